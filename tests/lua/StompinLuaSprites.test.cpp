// Script sprites and how objects look: making, placing, removing, graphics, animations, size,
// camera and blend.
#include <algorithm>

#include "LuaGameFixture.hpp"
#include "app/Paths.hpp"
#include "gfx/FlxGraphic.hpp"

namespace {

// The host turns debug mode on from the start, because missing-object messages are shown only
// then. Without it the checks that a function is silent would pass for the wrong reason.
class SpritesTest : public LuaGameFixture {
protected:
    void SetUp() override {
        LuaGameFixture::SetUp();
        // The size of 6 by 4 is the base of the widths and heights expected in the tests below.
        writeImage("mods/images/block.png", 6, 4, 0xFF336699);
        writeAtlas("spinner");
        host = run("function onCreate() luaDebugMode = true end");
    }
    // Gives the position in the play screen's list, where later entries are drawn in front, or -1
    // for an object that is not in it.
    int indexOf(const std::shared_ptr<FlxBasic>& object) const {
        auto it = std::find(game->members.begin(), game->members.end(), object);
        return it == game->members.end() ? -1 : static_cast<int>(it - game->members.begin());
    }
    std::shared_ptr<FlxSprite> made(const std::string& tag) const {
        auto it = game->modchartSprites.find(tag);
        return it == game->modchartSprites.end() ? nullptr : it->second;
    }
    std::shared_ptr<StompinLua> host;
};

TEST_F(SpritesTest, MakeStoresUnderTheTagWithoutFullStops) {
    eval(*host, "makeLuaSprite('my.sprite', 'block', 10, 20)");
    auto first = made("mysprite");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->x, 10);
    EXPECT_EQ(first->y, 20);
    EXPECT_EQ(first->frameWidth, 6) << "the mod image";
    // Making a sprite under a used tag disposes of the old one before the new one takes over.
    // `first` still points at the old object, so its state can be checked.
    eval(*host, "makeLuaSprite('mysprite', '', 0, 0)");
    EXPECT_NE(made("mysprite"), first) << "one tag names one sprite";
    EXPECT_FALSE(first->exists) << "the old one is disposed of";
    EXPECT_FALSE(made("mysprite")->graphic()) << "an empty image name loads nothing";
    EXPECT_EQ(indexOf(made("mysprite")), -1) << "made, not shown";

    eval(*host, "makeLuaSprite(nil, 'block')");
    eval(*host, "makeLuaSprite('climb', '../../../etc/passwd')");
    // The backslashes are escaped once for C++ and once for Lua, so the script passes `a\..\b`. A
    // climbing path is refused with either kind of slash, and no sprite is stored under the tag.
    eval(*host, "makeLuaSprite('back', 'a\\\\..\\\\b')");
    EXPECT_FALSE(made("climb"));
    EXPECT_FALSE(made("back"));
    EXPECT_FALSE(made("")) << "a nil tag makes nothing";
}

TEST_F(SpritesTest, AnimatedSpritesGetTheAtlasButNoAnimation) {
    eval(*host, "makeAnimatedLuaSprite('spin', 'spinner', 5, 5)");
    auto sprite = made("spin");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->numFrames(), 4);
    EXPECT_FALSE(sprite->animation.curAnim());
}

TEST_F(SpritesTest, AddPlacesBelowTheLowestCharacterGroupOrInFront) {
    // Taken before anything is added, because 'back' is inserted at this very place and moves the
    // group up by one. The two assertions make sure that this group is the lowest of the three.
    const int gfAt = indexOf(game->gfGroup);
    ASSERT_LT(gfAt, indexOf(game->dadGroup));
    ASSERT_LT(gfAt, indexOf(game->boyfriendGroup));
    eval(*host, "makeLuaSprite('back', 'block') makeLuaSprite('front', 'block')");
    eval(*host, "addLuaSprite('back') addLuaSprite('front', true)");
    EXPECT_EQ(indexOf(made("back")), gfAt);
    EXPECT_EQ(indexOf(game->gfGroup), gfAt + 1);
    EXPECT_EQ(indexOf(made("front")), static_cast<int>(game->members.size()) - 1);

    const size_t count = game->members.size();
    eval(*host, "addLuaSprite('back') addLuaSprite('front', true) addLuaSprite('nobody')");
    EXPECT_EQ(game->members.size(), count) << "added once";

    // A script took the girlfriend's group out: its index reads -1, and the sprite goes to the
    // bottom rather than to a negative place.
    eval(*host, "removeLuaSprite('back', false)");
    game->remove(std::static_pointer_cast<FlxBasic>(game->gfGroup), true);
    eval(*host, "addLuaSprite('back')");
    EXPECT_EQ(indexOf(made("back")), 0);
}

TEST_F(SpritesTest, RemoveKeepsOrFreesTheTag) {
    eval(*host, "makeLuaSprite('s', 'block') addLuaSprite('s', true)");
    auto sprite = made("s");
    // With false the sprite only leaves the screen; it still exists under its tag and can be shown
    // again. Without the second argument, as further down, the tag is freed as well.
    eval(*host, "removeLuaSprite('s', false)");
    EXPECT_EQ(indexOf(sprite), -1);
    EXPECT_EQ(made("s"), sprite);
    EXPECT_TRUE(sprite->exists);
    eval(*host, "addLuaSprite('s')");
    EXPECT_NE(indexOf(sprite), -1) << "shown again";
    eval(*host, "removeLuaSprite('s')");
    EXPECT_EQ(indexOf(sprite), -1);
    EXPECT_FALSE(made("s"));
    const size_t count = game->members.size();
    // After the tag is freed each of these finds nothing, so the list keeps its length.
    eval(*host, "addLuaSprite('s') removeLuaSprite('s') removeLuaSprite(nil)");
    EXPECT_EQ(game->members.size(), count);
}

TEST_F(SpritesTest, PrecacheImageLoadsModImagesOnly) {
    eval(*host,
         "precacheImage('block') precacheImage('nothing') precacheImage('../block') precacheImage(nil)");
    EXPECT_TRUE(Paths::customImagesLoaded.count("block"));
    // Exactly one entry means that the missing image, the climbing path and nil left nothing in
    // the cache, not even an empty record.
    EXPECT_EQ(Paths::customImagesLoaded.size(), 1u);
}

TEST_F(SpritesTest, MakeGraphicFollowsTheColourTextRule) {
    eval(*host, "makeLuaSprite('g', '')");
    // A colour written with `0x` brings its own alpha, so '0xFF0000' is red with alpha 0, while
    // 'FF0000' gets a full alpha in front. nil gives 0x000000FF, a transparent blue.
    const std::vector<std::pair<std::string, uint32_t>> table = {
        {"'FF0000'", 0xFFFF0000},   {"'0xFF0000'", 0x00FF0000}, {"'0X00FF00'", 0x00000FF0},
        {"'FF0000FF'", 0xFFFFFFFF}, {"nil", 0x000000FF},
    };
    for (const auto& [text, argb] : table) {
        eval(*host, "makeGraphic('g', 3, 2, " + text + ")");
        auto graphic = made("g")->graphic();
        ASSERT_TRUE(graphic) << text;
        EXPECT_EQ(graphic->width, 3);
        // Straight alpha: a transparent pixel keeps its colour channels.
        EXPECT_EQ(graphic->getPixel32(1, 1), argb) << text;
    }
    // A sprite member of the play screen works too; a display object that is no sprite does not.
    eval(*host, "makeGraphic('boyfriend', 5, 5, 'FF00FF00')");
    EXPECT_EQ(game->boyfriend->graphic()->getPixel32(0, 0), 0xFFFFFFFFu) << "saturates";
    eval(*host, "makeGraphic('camFollowPos', 5, 5, '00FF00')");
    eval(*host, "makeGraphic('nobody', 5, 5, '00FF00')");
    // Both sizes are out of range, one far too large and one negative. The call still has to leave
    // a usable graphic, as the next line reads its width.
    eval(*host, "makeGraphic('g', 1e12, -5, 'FF')");
    EXPECT_LE(made("g")->graphic()->width, 4096) << "a script cannot ask for a gigantic graphic";
    EXPECT_TRUE(debugLines().empty()) << "makeGraphic is silent";
}

TEST_F(SpritesTest, AnimationsAutoPlayOnlyTheFirst) {
    eval(*host, "makeAnimatedLuaSprite('a', 'spinner')");
    eval(*host, "addAnimationByPrefix('a', 'turn', 'spin', 12)");
    auto sprite = made("a");
    EXPECT_EQ(sprite->animation.name(), "turn");
    EXPECT_TRUE(sprite->animation.curAnim()->looped);
    // The pieces of the text are read one by one: 'x' is no number and counts as 0, which gives
    // the frames 0, 1, 2, 0 checked below.
    eval(*host, "addAnimationByIndices('a', 'some', 'spin', ' 0,1, 2,x')");
    EXPECT_EQ(sprite->animation.name(), "turn") << "the second only adds";
    eval(*host, "objectPlayAnimation('a', 'some', true)");
    EXPECT_EQ(sprite->animation.name(), "some");
    EXPECT_EQ(sprite->animation.curAnim()->frames(), (std::vector<int>{0, 1, 2, 0}));
    // Animations added by indices play once, unlike the one added by prefix above, which loops by
    // default.
    EXPECT_FALSE(sprite->animation.curAnim()->looped);

    eval(*host,
         "makeAnimatedLuaSprite('b', 'spinner') addAnimationByIndices('b', 'once', 'spin', '3,2', 30)");
    // This one plays at once although it was added by indices: what counts is being the sprite's
    // first animation.
    EXPECT_EQ(made("b")->animation.name(), "once");
    eval(*host,
         "addAnimationByPrefix('nobody', 'x', 'y') addAnimationByIndices('nobody', 'x', 'y', '1') "
         "objectPlayAnimation('nobody', 'x')");
    EXPECT_TRUE(debugLines().empty()) << "silent for a missing object";
}

TEST_F(SpritesTest, IndicesTexts) {
    // Leading blanks are skipped and a number ends at its first other character, so ' 7y' is 7.
    // Each comma starts a new piece, and an empty piece is 0, so '-3,+2, 7y,' has a fourth entry.
    // Empty and missing text give one 0, never an empty list.
    const std::vector<std::pair<std::optional<std::string>, std::vector<int>>> table = {
        {" 0,1, 2,x", {0, 1, 2, 0}},
        {"4", {4}},
        {"", {0}},
        {std::nullopt, {0}},
        {"-3,+2, 7y,", {-3, 2, 7, 0}},
        {"  \t5 ,6  ", {5, 6}},
    };
    for (const auto& [text, indices] : table)
        EXPECT_EQ(StompinLua::indicesFromText(text), indices) << text.value_or("(nil)");
}

TEST_F(SpritesTest, ScrollFactorTakesAnyDisplayObject) {
    // `camFollowPos` is a display object but no sprite, which is enough for a scroll factor.
    eval(*host, "setScrollFactor('camFollowPos', 0.5, 0.25)");
    EXPECT_EQ(game->camFollowPos->scrollFactor.x, 0.5);
    EXPECT_EQ(game->camFollowPos->scrollFactor.y, 0.25);
    eval(*host, "setScrollFactor('nobody', 1, 1)");
    EXPECT_TRUE(debugLines().empty());
}

TEST_F(SpritesTest, SizeFunctionsNameAMissingObject) {
    eval(*host, "makeLuaSprite('s', 'block')");
    eval(*host, "setGraphicSize('s', 12)");
    EXPECT_EQ(made("s")->width, 12);
    // Width 12 from 6 is a scale of 2, which also takes the height from 4 to 8.
    EXPECT_EQ(made("s")->height, 8) << "0 keeps the aspect ratio";
    // The scale is set, not multiplied into the old one: 6 * 3 is 18 and 4 * 0.5 is 2, whatever
    // `setGraphicSize` did before.
    eval(*host, "scaleObject('s', 3, 0.5)");
    EXPECT_EQ(made("s")->width, 18);
    EXPECT_EQ(made("s")->height, 2);
    // Changing the scale directly does not touch the hitbox, so the width would stay at 18 until
    // `updateHitbox` brings it to 6.
    made("s")->scale.set(1, 1);
    eval(*host, "updateHitbox('s')");
    EXPECT_EQ(made("s")->width, 6);
    for (const std::string call : {"setGraphicSize('nobody', 5)", "scaleObject('nobody', 1, 1)",
                                   "updateHitbox('nobody')", "updateHitbox('camFollowPos')"}) {
        eval(*host, call);
        // Cuts the name out between the first two quotes. In `setGraphicSize('nobody', 5)` they
        // stand at 15 and 22, so six characters are taken from 16. For `camFollowPos` the object
        // exists, but `updateHitbox` wants a sprite and reports it as missing.
        const std::string missing =
            call.substr(call.find('\'') + 1, call.find('\'', call.find('\'') + 1) - call.find('\'') - 1);
        EXPECT_EQ(lastLine(), "Couldnt find object: " + missing) << call;
    }
    eval(*host, "luaDebugMode = false");
    const size_t lines = debugLines().size();
    eval(*host, "updateHitbox('nobody')");
    EXPECT_EQ(debugLines().size(), lines) << "shown only in debug mode";
}

TEST_F(SpritesTest, CameraAndBlendAnswerWhetherTheObjectExists) {
    eval(*host, "makeLuaSprite('s', 'block')");
    // Case does not matter and the `cam` in front may be left out. Empty, nil and unknown names
    // all mean the game camera, and the answer is still true because it speaks of the object, not
    // of the camera name.
    const std::vector<std::pair<std::string, std::shared_ptr<FlxCamera>>> cameras = {
        {"'hud'", game->camHUD},    {"'camhud'", game->camHUD},  {"'HUD'", game->camHUD},
        {"'CamHUD'", game->camHUD}, {"'other'", game->camOther}, {"''", game->camGame},
        {"nil", game->camGame},     {"'what'", game->camGame},
    };
    for (const auto& [name, camera] : cameras) {
        EXPECT_EQ(eval(*host, "setObjectCamera('s', " + name + ")"), Value(true)) << name;
        // One entry after every row shows that the new camera replaces the old list instead of
        // joining it.
        ASSERT_EQ(made("s")->cameras.size(), 1u);
        EXPECT_EQ(made("s")->cameras[0], camera) << name;
    }
    EXPECT_EQ(eval(*host, "setObjectCamera('camFollowPos', 'hud')"), Value(true));
    EXPECT_EQ(eval(*host, "setObjectCamera('nobody', 'hud')"), Value(false));
    EXPECT_EQ(lastLine(), "Object nobody doesn't exist!");

    EXPECT_EQ(eval(*host, "setBlendMode('s', 'ADD')"), Value(true));
    EXPECT_EQ(made("s")->blend, BlendMode::ADD);
    // The blend is ADD at this point, so NORMAL afterwards shows that nil resets it rather than
    // leaving it alone.
    EXPECT_EQ(eval(*host, "setBlendMode('s', nil)"), Value(true));
    EXPECT_EQ(made("s")->blend, BlendMode::NORMAL);
    EXPECT_EQ(eval(*host, "setBlendMode('camFollowPos', 'add')"), Value(false)) << "a sprite only";
    EXPECT_EQ(lastLine(), "Object camFollowPos doesn't exist!");
}

}  // namespace
