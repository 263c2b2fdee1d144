// Pictures of the play screen mid-song, written to the build tree for a person to look at, with
// a few checks that the scene, the notes and the HUD are drawn.
#include <filesystem>

#include "PlayFixture.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "gfx/FlxCamera.hpp"
#include "input/FlxKey.hpp"
#include "lua/StompinLua.hpp"
#include "play/GameOverSubstate.hpp"
#include "play/Note.hpp"
#include "play/PauseSubState.hpp"
#include "play/StrumNote.hpp"
#include "songdata/Song.hpp"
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

namespace {

// Mean brightness (0 to 255) of a sampled block of the picture.
double brightness(const HarnessFrame& frame, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; y += 4)
        for (int x = x0; x < x1; x += 4) {
            const uint32_t p = frame.pixel(x, y);
            sum += (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3.0;
            ++n;
        }
    return n ? sum / n : 0;
}

HarnessFrame savedFrame(Harness& harness, const std::string& name) {
    const HarnessFrame frame = harness.readFrame();
    const std::filesystem::path out = std::filesystem::path(VSQ_BUILD_DIR) / "pictures" / name;
    std::filesystem::create_directories(out.parent_path());
    EXPECT_TRUE(frame.savePng(out.string())) << out;
    return frame;
}

}  // namespace

// The pause key mid-song, then a death: the two overlays over the real play screen.
TEST_F(PlayFixture, PicturesOfThePauseOverlayAndTheGameOverMidSong) {
    if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    useGameContent();
    boot(true);
    auto state = play(Song::loadFromJson("tin-roof-hard", "tin-roof"));
    PlayState::practiceMode = true;  // the misses until the pause must not kill
    harness_->setDrawing(false);
    ASSERT_TRUE(harness_->stepToSongTime(20000));
    harness_->setDrawing(true);
    harness_->step(1);
    const HarnessFrame before = savedFrame(*harness_, "play-before-pause.png");

    harness_->input().keyTap(harness_->frames(), FlxKey::ENTER);
    harness_->step(60);  // the dim and the texts fade in within a second
    ASSERT_TRUE(std::dynamic_pointer_cast<PauseSubState>(state->subState));
    const HarnessFrame paused = savedFrame(*harness_, "play-pause.png");
    // The scene under the menu is dimmed to about 40 %.
    const double scene = brightness(before, 400, 400, 900, 700);
    EXPECT_NEAR(brightness(paused, 400, 400, 900, 700), scene * 0.4, scene * 0.1 + 2);
    // The song's name stands at the top right, the highlighted "Resume" on the left.
    EXPECT_GT(brightness(paused, 1000, 15, 1270, 50), brightness(before, 1000, 15, 1270, 50) * 0.4 + 10);

    // Resumed, then the health runs out.
    harness_->input().keyTap(harness_->frames(), FlxKey::ENTER);
    harness_->step(2);
    ASSERT_EQ(state->subState, nullptr);
    PlayState::practiceMode = false;
    state->health = 0;
    harness_->step(2);
    ASSERT_TRUE(std::dynamic_pointer_cast<GameOverSubstate>(state->subState));
    harness_->step(150);
    const HarnessFrame over = savedFrame(*harness_, "play-gameover.png");
    // Only the dead player character on black: the corners are black, the middle is not.
    EXPECT_LT(brightness(over, 0, 0, 200, 150), 1);
    EXPECT_LT(brightness(over, 1080, 570, 1280, 720), 1);
    EXPECT_GT(brightness(over, 340, 160, 940, 560), 5);
}

// The shipped stage scripts show the girlfriend the play screen starts hidden, on every stage,
// but not where she is the opponent herself.
TEST_F(PlayFixture, TheShippedStagesShowTheGirlfriendUnlessSheSings) {
    useGameContent();
    boot();
    StompinLua::install();
    const std::pair<const char*, const char*> songs[] = {{"backyard-stomp", "backyard-stomp-hard"},
                                                         {"creepers", "creepers-hard"},
                                                         {"rook", "rook-hard"},
                                                         {"velvet-night", "velvet-night-hard"},
                                                         {"cocoa", "cocoa-hard"},
                                                         {"frost-hollow", "frost-hollow-hard"},
                                                         {"prefect", "prefect-hard"},
                                                         {"brambles", "brambles-hard"},
                                                         {"stalactite", "stalactite-hard"}};
    for (const auto& [folder, file] : songs) {
        auto state = play(Song::loadFromJson(file, folder));
        harness_->step(2);
        SCOPED_TRACE(PlayState::curStage);
        EXPECT_TRUE(state->gf->visible);
    }
    auto herSong = chart("Her Own Song", Json::Value::array({section(false, Json::Value::array())}));
    herSong->setPlayer2("gf");
    auto sheSings = play(herSong);
    harness_->step(2);
    EXPECT_FALSE(sheSings->gf->visible) << "the opponent stands at her spot instead";
}
