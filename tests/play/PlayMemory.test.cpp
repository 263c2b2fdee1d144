// What the play screen keeps in memory while it loads: each picture it decodes goes into its
// texture at once and lets go of its pixels, and nothing of the screen before it is left when it
// starts loading. In a real window, with drawing off, so that only the loading itself uploads.
#include <epoxy/gl.h>

#include "PlayFixture.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/Renderer.hpp"
#include "songdata/Song.hpp"

namespace {

// The file-backed pictures of the screen's own sprites, the characters' sheets among them.
std::vector<std::shared_ptr<FlxGraphic>> filePictures(PlayState& state) {
    std::vector<std::shared_ptr<FlxGraphic>> out;
    auto take = [&](const std::shared_ptr<FlxBasic>& member) {
        auto sprite = std::dynamic_pointer_cast<FlxSprite>(member);
        if (sprite && sprite->graphic() && sprite->graphic()->key.find(".png") != std::string::npos)
            out.push_back(sprite->graphic());
    };
    for (const auto& member : state.members) take(member);
    for (auto character : {std::static_pointer_cast<FlxBasic>(state.gf), std::static_pointer_cast<FlxBasic>(state.dad),
                           std::static_pointer_cast<FlxBasic>(state.boyfriend)})
        take(character);
    return out;
}

}  // namespace

TEST_F(PlayFixture, TheWinterStageLoadsOnePictureAtATimeAndInheritsNothingOfTheScreenBefore) {
    if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    useGameContent();
    boot(true);
    harness_->setDrawing(false);

    // The screen before, with a picture of its own in a texture.
    auto before = std::make_shared<FlxState>();
    harness_->pushState(before);
    auto art = Paths::image("menuDesat");
    ASSERT_NE(art, nullptr);
    before->add(std::make_shared<FlxSprite>(0, 0, art));
    ASSERT_NE(Renderer::current(), nullptr);
    const unsigned int texture = Renderer::current()->textureFor(*art);
    ASSERT_EQ(glIsTexture(texture), GL_TRUE);
    const std::string artKey = art->key;
    art.reset();

    // The stage script starts while the screen is being built, before the characters.
    bool artCached = true;
    bool artTextureAlive = true;
    PlayState::scriptStarter = [&](const std::string&, PlayState&) -> std::shared_ptr<PlayScriptHost> {
        artCached = FlxG::bitmap.checkCache(artKey);
        artTextureAlive = glIsTexture(texture) == GL_TRUE;
        return nullptr;
    };
    auto state = play(Song::loadFromJson("cocoa-hard", "cocoa"));
    ASSERT_EQ(current(), state.get());
    ASSERT_EQ(PlayState::curStage, "mall");
    EXPECT_FALSE(artCached) << "the screen before's picture is still cached";
    EXPECT_FALSE(artTextureAlive) << "the screen before's texture is still there";

    const auto pictures = filePictures(*state);
    ASSERT_GE(pictures.size(), 8u) << "the stage's props and the three characters";
    for (const auto& picture : pictures)
        EXPECT_FALSE(picture->pixelsInMemory()) << picture->key << " keeps its pixels after loading";
    // Nothing is lost: a picture still gives its pixels when asked.
    const auto& sheet = state->boyfriend->graphic();
    EXPECT_EQ(sheet->pixels().size(), static_cast<size_t>(sheet->width) * sheet->height * 4);
}
