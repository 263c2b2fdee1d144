// What the play screen keeps in memory: each picture it decodes goes into its texture at once and
// lets go of its pixels, nothing of the screen before it is left when it starts loading, and its
// textures leave under the game over. In a real window, with drawing off, so that only the
// loading itself uploads.
#include <epoxy/gl.h>

#include <algorithm>
#include <functional>

#include "PlayFixture.hpp"
#include "assets/SafePath.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/Renderer.hpp"
#include "play/GameOverSubstate.hpp"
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
    for (auto character :
         {std::static_pointer_cast<FlxBasic>(state.gf), std::static_pointer_cast<FlxBasic>(state.dad),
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

TEST_F(PlayFixture, UnderTheGameOverTheWinterStageHoldsNoTexturesAndTheDeadCharacterIsDrawn) {
    if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    useGameContent();
    boot(true);
    harness_->setDrawing(false);
    // A menu picture preloaded at start-up and drawn since: kept through every screen switch.
    auto preloaded = Paths::image("menuDesat");
    ASSERT_NE(preloaded, nullptr);
    preloaded->persist = true;
    ASSERT_NE(Renderer::current(), nullptr);
    const unsigned int preloadedTexture = Renderer::current()->textureFor(*preloaded);

    auto state = play(Song::loadFromJson("cocoa-hard", "cocoa"));
    ASSERT_EQ(current(), state.get());
    ASSERT_EQ(glIsTexture(preloadedTexture), GL_TRUE)
        << "the song starts with the menu picture in the driver";

    std::vector<std::pair<std::string, unsigned int>> textures{{preloaded->key, preloadedTexture}};
    for (const auto& picture : filePictures(*state))
        textures.emplace_back(picture->key, Renderer::current()->textureFor(*picture));
    for (const auto& [key, texture] : textures) ASSERT_EQ(glIsTexture(texture), GL_TRUE) << key;

    state->health = 0;
    ASSERT_TRUE(harness_->runUntil([&] { return state->isDead; }, 60 * 5));
    auto over = std::dynamic_pointer_cast<GameOverSubstate>(state->subState);
    ASSERT_TRUE(over);
    for (const auto& [key, texture] : textures)
        EXPECT_EQ(glIsTexture(texture), GL_FALSE) << key << " is still in the driver under the game over";

    // The overlay itself draws as before: the dead character stands on black.
    harness_->setDrawing(true);
    harness_->step(2);
    const HarnessFrame frame = harness_->readFrame();
    int drawn = 0;
    for (int y = 0; y < frame.height; y += 4)
        for (int x = 0; x < frame.width; x += 4) drawn += (frame.pixel(x, y) & 0xFFFFFF) != 0;
    EXPECT_GT(drawn, 200) << "the dead character is on the screen";

    // A sheet of the screen drawn again is read from its file and uploaded anew.
    FlxGraphic& sheet = *state->gf->graphic();
    const unsigned int again = Renderer::current()->textureFor(sheet);
    EXPECT_EQ(glIsTexture(again), GL_TRUE);
    EXPECT_FALSE(sheet.pixelsInMemory());
    // The menu picture stays cached and comes back from its file for the menu.
    EXPECT_TRUE(FlxG::bitmap.checkCache(preloaded->key));
    EXPECT_EQ(preloaded->pixels().size(), static_cast<size_t>(preloaded->width) * preloaded->height * 4);
}

// Pop-ups and splashes come and go with every hit; once a song is under way none of them is read
// from disk again, nor is any file looked up, on a plain stage and on a pixel one (whose pop-ups
// are pictures of their own).
TEST_F(PlayFixture, NoPictureIsReadNorFileLookedUpAfterTheFirstSecondOfASong) {
    if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    // A player note every 20 ms: splashes overlap by the dozen, and their pool grows mid-song.
    auto dense = [] {
        constexpr double SECTION_MS = 16 * 150.0;  // 100 BPM
        Json::Value sections = Json::Value::array();
        for (int s = 0; s < 6; ++s) {
            Json::Value entries = Json::Value::array();
            for (double t = std::max(1000.0, s * SECTION_MS); t < (s + 1) * SECTION_MS; t += 20)
                entries.push_back(Json::Value::array({t, static_cast<int>(t / 20) % 4, 0}));
            sections.push_back(section(true, entries));
        }
        return chart("Dense Fixture", sections);
    };
    struct Case {
        const char* song;
        std::function<std::shared_ptr<SongFile>()> chart;
        bool pixel;
    };
    const Case cases[] = {{"tutorial", [] { return Song::loadFromJson("tutorial", "tutorial"); }, false},
                          {"prefect", [] { return Song::loadFromJson("prefect-hard", "prefect"); }, true},
                          {"dense", dense, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song);
        useGameContent();
        boot(true);
        harness_->setDrawing(false);  // pictures still go to their textures as they load
        PlayState::cpuControlled = true;
        auto state = play(c.chart());
        ASSERT_EQ(current(), state.get());
        EXPECT_EQ(state->isPixelStage, c.pixel);
        ASSERT_TRUE(harness_->stepToSongTime(1000));
        const auto decodes = FlxGraphic::decodesOnThisThread();
        const auto checks = SafePath::checksOnThisThread();
        ASSERT_TRUE(harness_->stepToSongTime(12000));
        EXPECT_GE(state->combo, 10) << "the auto-player hit notes, each with its pop-ups";
        EXPECT_EQ(FlxGraphic::decodesOnThisThread() - decodes, 0u);
        EXPECT_EQ(SafePath::checksOnThisThread() - checks, 0u) << "content paths checked during play";
        harness_.reset();
        FlxG::bitmap.reset();
        PlayState::cpuControlled = false;
    }
}
