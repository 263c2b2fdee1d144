// Pictures of the play screen mid-song, written to the build tree for a person to look at, with
// a few checks that the scene, the notes and the HUD are drawn.
#include <filesystem>

#include "Boyfriend.hpp"
#include "Note.hpp"
#include "PlayFixture.hpp"
#include "StrumNote.hpp"
#include "gfx/FlxCamera.hpp"
#include "ui/FlxBar.hpp"

TEST_F(PlayFixture, MidSongPictureOfTheStageStage) {
    if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    useGameContent();
    boot(true);
    PlayState::cpuControlled = true;
    auto state = play(Song::loadFromJson("tin-roof-hard", "tin-roof"));
    harness_->setDrawing(false);
    ASSERT_TRUE(harness_->stepToSongTime(30000));
    harness_->setDrawing(true);
    harness_->step(1);
    const HarnessFrame frame = harness_->readFrame();
    ASSERT_EQ(frame.width, 1280);
    const std::filesystem::path out = std::filesystem::path(VSQ_BUILD_DIR) / "pictures" / "play-stage.png";
    std::filesystem::create_directories(out.parent_path());
    EXPECT_TRUE(frame.savePng(out.string())) << out;

    EXPECT_EQ(PlayState::curStage, "stage");
    EXPECT_GT(state->notes->countLiving(), 0) << "notes on screen";
    // The background is drawn: few pixels are the clear colour.
    int black = 0;
    for (int y = 0; y < frame.height; y += 8)
        for (int x = 0; x < frame.width; x += 8) black += (frame.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_LT(black, (frame.width / 8) * (frame.height / 8) / 2);
    // The health bar's middle shows one of the two characters' colours, not the stage.
    const auto& bar = *state->healthBar;
    // Full health: the player's colour fills the bar.
    ASSERT_DOUBLE_EQ(state->health, 2);
    // The HUD camera zooms about the screen's centre on the beat.
    const double zoom = state->camHUD->zoom;
    const double barY = 360 + (bar.y + bar.height / 2 - 360) * zoom;
    const uint32_t inBar = frame.pixel(640, static_cast<int>(barY));
    const auto& rgb = state->boyfriend->healthColorArray;
    EXPECT_EQ(inBar & 0xFFFFFF, static_cast<uint32_t>((rgb[0] << 16) | (rgb[1] << 8) | rgb[2]));
}

// Every built-in stage with a small chart, for a person to look at once the stage content is
// there (a stage whose images are missing shows its characters and HUD on black).
TEST_F(PlayFixture, MidSongPicturesOfEveryBuiltInStage) {
    if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    useGameContent();
    boot(true);
    PlayState::cpuControlled = true;
    for (const std::string stage :
         {"stage", "cave", "spooky", "harbor", "convoy", "mall", "mallEvil", "school", "schoolEvil"}) {
        Json::Value entries = Json::Value::array();
        for (int i = 0; i < 40; ++i)
            entries.push_back(Json::Value::array({1000 + i * 250, i % 8, i % 5 == 0 ? 400 : 0}));
        auto state =
            play(chart("Picture " + stage, Json::Value::array({section(false, entries)}), 120, 1, stage));
        harness_->setDrawing(false);
        ASSERT_TRUE(harness_->stepToSongTime(4000));
        harness_->setDrawing(true);
        harness_->step(1);
        const HarnessFrame frame = harness_->readFrame();
        const std::filesystem::path out =
            std::filesystem::path(VSQ_BUILD_DIR) / "pictures" / ("play-stage-" + stage + ".png");
        std::filesystem::create_directories(out.parent_path());
        EXPECT_TRUE(frame.savePng(out.string())) << out;
        EXPECT_EQ(PlayState::curStage, stage);
        EXPECT_GT(state->notes->countLiving(), 0) << stage;
    }
}

TEST_F(PlayFixture, MidSongPictureWithDownScrollAndMiddleScroll) {
    if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    useGameContent();
    boot(true);
    ClientPrefs::downScroll = true;
    ClientPrefs::middleScroll = true;
    PlayState::cpuControlled = true;
    auto state = play(Song::loadFromJson("tin-roof-hard", "tin-roof"));
    harness_->setDrawing(false);
    ASSERT_TRUE(harness_->stepToSongTime(30000));
    harness_->setDrawing(true);
    harness_->step(1);
    const HarnessFrame frame = harness_->readFrame();
    const std::filesystem::path out =
        std::filesystem::path(VSQ_BUILD_DIR) / "pictures" / "play-stage-downscroll.png";
    std::filesystem::create_directories(out.parent_path());
    EXPECT_TRUE(frame.savePng(out.string())) << out;
    EXPECT_EQ(state->playerStrums->members[0]->y, 720 - 150);
}
