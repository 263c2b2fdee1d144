// The deprecated script functions: their warnings under the two switches, tag-only targets and
// the music pair.
#include "LuaGameFixture.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "audio/SoundFade.hpp"
#include "gfx/FlxGraphic.hpp"

namespace {

// Checks the older script functions that act on a tagged sprite or on the music. SetUp has the
// script store one atlas sprite under 's', and the tests call the functions through eval, then
// read that sprite, the music or the debug lines. What gets logged depends on the Lua globals
// luaDebugMode and luaDeprecatedWarnings. These stay set in the script between eval calls, so a
// test that needs other values must assign them first.
class DeprecatedTest : public LuaGameFixture {
protected:
    void SetUp() override {
        LuaGameFixture::SetUp();
        writeAtlas("spinner");
        host = run("");
        eval(*host, "makeAnimatedLuaSprite('s', 'spinner')");
    }
    // Looks the sprite up on each use, because makeAnimatedLuaSprite can put a new one under the
    // same tag and a stored pointer would then show the old one.
    std::shared_ptr<FlxSprite> s() const { return game->modchartSprites.at("s"); }
    std::shared_ptr<StompinLua> host;
};

TEST_F(DeprecatedTest, EveryWarningShowsOnlyWithBothSwitches) {
    writeSound("mods/music/groove.ogg", 1.0);
    // Gives the two music rows a current track to fade.
    eval(*host, "playMusic('groove')");
    // The texts are compared in full: the two music messages end with a full stop, the sprite
    // messages do not.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"luaSpriteMakeGraphic('s', 2, 2, 'FF0000')",
         "luaSpriteMakeGraphic is deprecated! Use makeGraphic instead"},
        {"luaSpriteAddAnimationByPrefix('s', 'a', 'spin')",
         "luaSpriteAddAnimationByPrefix is deprecated! Use addAnimationByPrefix instead"},
        {"luaSpriteAddAnimationByIndices('s', 'b', 'spin', '1,2')",
         "luaSpriteAddAnimationByIndices is deprecated! Use addAnimationByIndices instead"},
        {"luaSpritePlayAnimation('s', 'a')",
         "luaSpritePlayAnimation is deprecated! Use objectPlayAnimation instead"},
        {"setLuaSpriteCamera('s', 'hud')", "setLuaSpriteCamera is deprecated! Use setObjectCamera instead"},
        {"setLuaSpriteScrollFactor('s', 1, 1)",
         "setLuaSpriteScrollFactor is deprecated! Use setScrollFactor instead"},
        {"scaleLuaSprite('s', 1, 1)", "scaleLuaSprite is deprecated! Use scaleObject instead"},
        {"getPropertyLuaSprite('s', 'x')", "getPropertyLuaSprite is deprecated! Use getProperty instead"},
        {"setPropertyLuaSprite('s', 'x', 1)", "setPropertyLuaSprite is deprecated! Use setProperty instead"},
        {"musicFadeIn(0.1)", "musicFadeIn is deprecated! Use soundFadeIn instead."},
        {"musicFadeOut(0.1)", "musicFadeOut is deprecated! Use soundFadeOut instead."},
    };
    // debug mode, deprecated warnings -> shown
    const std::vector<std::tuple<bool, bool, bool>> switches = {
        {false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& [debug, warnings, shown] : switches) {
        // Assigns both globals in each round, so nothing carries over from the previous
        // combination.
        eval(*host, std::string("luaDebugMode = ") + (debug ? "true" : "false") +
                        " luaDeprecatedWarnings = " + (warnings ? "true" : "false"));
        for (const auto& [call, text] : table) {
            // The count is taken before each call because the last line alone cannot show a double
            // warning or an unwanted one: with 7 lines before, there must be 8 after when shown,
            // and still 7 when not.
            const size_t before = debugLines().size();
            eval(*host, call);
            if (shown) {
                EXPECT_EQ(lastLine(), text) << call;
                EXPECT_EQ(debugLines().size(), before + 1) << call;
            } else {
                EXPECT_EQ(debugLines().size(), before)
                    << call << " debug " << debug << " warnings " << warnings;
            }
        }
    }
}

TEST_F(DeprecatedTest, SpriteAliasesActOnScriptSpritesOnly) {
    eval(*host, "luaSpriteMakeGraphic('s', 3, 3, 'FF0000')");
    // Six hex digits carry no alpha, and the pixel comes out opaque: FF0000 becomes FFFF0000.
    EXPECT_EQ(s()->graphic()->getPixel32(0, 0), 0xFFFF0000u);
    // Builds the sprite from the atlas again, since the plain graphic has replaced its frames. The
    // new sprite has no current animation, which the next check relies on.
    eval(*host, "makeAnimatedLuaSprite('s', 'spinner')");
    eval(*host, "luaSpriteAddAnimationByPrefix('s', 'turn', 'spin', 10)");
    EXPECT_EQ(s()->animation.name(), "turn") << "started: the sprite had no animation";
    eval(*host, "luaSpriteAddAnimationByIndices('s', 'some', 'spin', '3, 1')");
    // Adding a second animation does not switch to it, because "turn" is already current.
    EXPECT_EQ(s()->animation.name(), "turn");
    eval(*host, "luaSpritePlayAnimation('s', 'some', true)");
    // The frames keep the order of the index string, and the blank after the comma does no harm:
    // '3, 1' gives 3 then 1.
    EXPECT_EQ(s()->animation.curAnim()->frames(), (std::vector<int>{3, 1}));
    eval(*host, "setLuaSpriteScrollFactor('s', 0.5, 0.75)");
    EXPECT_EQ(s()->scrollFactor.x, 0.5);
    EXPECT_EQ(s()->scrollFactor.y, 0.75);
    eval(*host, "scaleLuaSprite('s', 2, 3)");
    // The frame is 8 by 8, so scales of 2 and 3 give a hitbox of 16 by 24.
    EXPECT_EQ(s()->width, 16) << "scaled, then the hitbox";
    EXPECT_EQ(s()->height, 24);
    EXPECT_EQ(eval(*host, "setLuaSpriteCamera('s', 'hud')"), Value(true));
    EXPECT_EQ(s()->cameras, std::vector<std::shared_ptr<FlxCamera>>{game->camHUD});

    // Reads back the 2 that scaleLuaSprite set, which shows that a dotted path is followed from
    // the sprite.
    EXPECT_EQ(eval(*host, "getPropertyLuaSprite('s', 'scale.x')"), Value(2));
    EXPECT_TRUE(eval(*host, "getProperty('s')").isNull()) << "a one-part path is a play-screen member";
    eval(*host, "setPropertyLuaSprite('s', 'scale.y', 5) setPropertyLuaSprite('s', 'alpha', 0.5)");
    EXPECT_EQ(s()->scale.y, 5);
    EXPECT_EQ(s()->alpha, 0.5);
    EXPECT_FALSE(eval(*host, "pcall(setPropertyLuaSprite, 's', 'noSuchField', 1)").toBool())
        << "a name the sprite lacks ends the call, as setProperty does";

    // The play screen's own sprites are not script sprites.
    const auto before = game->boyfriend->graphic();
    eval(*host, "luaSpriteMakeGraphic('boyfriend', 5, 5, 'FF0000')");
    // Compares the graphic's identity, so even a new graphic that looked the same would fail.
    EXPECT_EQ(game->boyfriend->graphic(), before);
}

TEST_F(DeprecatedTest, MissingTagsAreNamedByTwoOfThem) {
    // With deprecation warnings off, the last line can only be the one about the missing tag.
    eval(*host, "luaDebugMode = true luaDeprecatedWarnings = false");
    EXPECT_EQ(eval(*host, "setLuaSpriteCamera('nobody', 'hud')"), Value(false));
    EXPECT_EQ(lastLine(), "Lua sprite with tag: nobody doesn't exist!");
    eval(*host, "setPropertyLuaSprite('ghost', 'x', 1)");
    EXPECT_EQ(lastLine(), "Lua sprite with tag: ghost doesn't exist!");
    const size_t before = debugLines().size();
    EXPECT_TRUE(eval(*host, "getPropertyLuaSprite('nobody', 'x')").isNull());
    eval(*host,
         "luaSpriteMakeGraphic('nobody', 1, 1, 'FF') scaleLuaSprite(nil, 1, 1) luaSpritePlayAnimation('x')");
    EXPECT_EQ(debugLines().size(), before) << "the others are silent";
    eval(*host, "luaDeprecatedWarnings = true");
    eval(*host, "setLuaSpriteCamera('nobody')");
    auto lines = debugLines();
    // Stops here if there are too few lines, as both are indexed below. The newest line comes
    // first, so the warning at index 1 was logged before the missing tag at index 0.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "setLuaSpriteCamera is deprecated! Use setObjectCamera instead");
    EXPECT_EQ(lines[0], "Lua sprite with tag: nobody doesn't exist!");
}

TEST_F(DeprecatedTest, MusicFadesActEvenWithoutDebugMode) {
    writeSound("mods/music/groove.ogg", 2.0);
    eval(*host, "playMusic('groove', 1, true)");
    eval(*host, "musicFadeOut(0.1, 0.2)");
    // Twelve frames outlast the 0.1 s fade, so the volume has reached its end value and is not
    // caught on the way.
    frames(12);
    EXPECT_NEAR(FlxG::sound.music->volume(), 0.2, 1e-6);
    eval(*host, "musicFadeIn(0.1, 0, 0.7)");
    frames(12);
    EXPECT_NEAR(FlxG::sound.music->volume(), 0.7, 1e-6);
    EXPECT_TRUE(debugLines().empty());
    // With no music at all, both fades only have to return; nothing is checked after them.
    FlxG::sound.music.reset();
    eval(*host, "musicFadeIn(1) musicFadeOut(1)");
}

}  // namespace
