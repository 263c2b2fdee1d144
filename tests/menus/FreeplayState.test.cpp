/*
 * Writes week files, charts and scores, opens free play on them and checks the song list,
 * selection, score display, reset overlay and song start. The data has to be in place before the
 * state opens, because the list and the first score come from it. curSelected, curDifficulty,
 * vocals and the PlayStateStatics fields are static and belong to no single menu object, so some
 * tests set a starting value before opening.
 */
#include "MenusFixture.hpp"
#include "app/Alphabet.hpp"
#include "gfx/FlxText.hpp"
#include "menus/ResetScoreSubState.hpp"
#include "songdata/Song.hpp"

using namespace menutest;

namespace {

class FreeplayStateTest : public MenusTest {
protected:
    std::vector<std::string> rowNames(const FreeplayState& state) const {
        std::vector<std::string> names;
        for (const auto& row : state.songs) names.push_back(row.songName);
        return names;
    }
};

TEST_F(FreeplayStateTest, ListComesFromWeeksAndTheLegacyList) {
    // Colour channels are clamped: 300 becomes FF, -5 becomes 00 and 7 stays 07, giving
    // 0xFFFF0007.
    writeWeek("one", {"Alpha", "Beta"}, "", "[300, -5, 7]");
    writeWeek("hidden", {"Gamma"}, R"(, "hideFreeplay": true)");
    // Delta is listed although its week does not start unlocked. Its colour has two numbers
    // instead of three, so DEFAULT_COLOR applies, and its week number is 1 because the hidden week
    // takes none.
    writeWeek("locked", {"Delta"}, R"(, "startUnlocked": false, "weekBefore": "one")", "[1, 2]");
    // Legacy lines read name:icon:colour. The blank line is dropped, outer spaces are trimmed, hex
    // and decimal colours both parse, and a missing or unreadable colour such as abc gives 0.
    // These rows get week 0.
    dir.write("assets/data/freeplaySonglist.txt",
              "tutorial:gf\n\n  song b:face:0xFF9271FD \nc:d:123\ne:f:abc\ng\n");
    auto menu = open(std::make_shared<FreeplayState>());
    EXPECT_EQ(rowNames(*menu),
              (std::vector<std::string>{"Alpha", "Beta", "Delta", "tutorial", "song b", "c", "e", "g"}));
    struct Row {
        int week;
        std::string icon;
        uint32_t color;
    };
    const Row rows[] = {{0, "dad", 0xFFFF0007},
                        {0, "dad", 0xFFFF0007},
                        {1, "dad", FreeplayState::DEFAULT_COLOR},
                        {0, "gf", 0},
                        {0, "face", 0xFF9271FD},
                        {0, "d", 123},
                        {0, "f", 0},
                        {0, "", 0}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(menu->songs[i].week, rows[i].week) << i;
        EXPECT_EQ(menu->songs[i].songCharacter, rows[i].icon) << i;
        EXPECT_EQ(menu->songs[i].color, rows[i].color) << i;
    }
    EXPECT_EQ(menu->iconArray.size(), menu->songs.size());
    EXPECT_EQ(menu->grpSongs->length(), static_cast<int>(menu->songs.size()));
}

TEST_F(FreeplayStateTest, SelectionWithShiftLandsOnTheEnds) {
    writeWeek("one", {"A", "B", "C", "D", "E"});
    FreeplayState::curSelected = 1;
    open(std::make_shared<FreeplayState>());
    // With Shift, a move past an end stops on an end row: of five rows, up from 1 lands on 4 and
    // down from 4 on 0. The plain moves then show ordinary wrapping.
    const std::vector<std::pair<std::vector<int>, int>> moves = {
        {{FlxKey::SHIFT, FlxKey::UP}, 4},
        {{FlxKey::SHIFT, FlxKey::DOWN}, 0},
        {{FlxKey::UP}, 4},
        {{FlxKey::DOWN}, 0},
        {{FlxKey::DOWN}, 1},
    };
    for (const auto& [keys, expected] : moves) {
        for (int key : keys) tap(key);
        harness->step(1, FRAME);
        for (int key : keys) release(key);
        // A frame with the keys up lets the second DOWN in a row count as a new press.
        harness->step(1, FRAME);
        EXPECT_EQ(FreeplayState::curSelected, expected);
    }
}

TEST_F(FreeplayStateTest, DifficultyAndScoreDisplay) {
    writeWeek("one", {"Rival Rumble"});
    Highscore::setScore(Highscore::formatSong("Rival Rumble", 1), 12345);
    Highscore::setRating(Highscore::formatSong("Rival Rumble", 1), 0.8567);
    // The state is booted directly here because the score count has to be caught on its first
    // frame, before the fade-in is waited out.
    harness = nullptr;
    boot(std::make_shared<FreeplayState>());
    auto* menu = current<FreeplayState>();
    EXPECT_EQ(menu->diffText->text(), "< WRETCHED >");
    harness->step(1, FRAME);
    EXPECT_EQ(menu->lerpScore, 4938) << "0 + 12345 * 0.4, floored";
    // The screen stands still under its fade-in.
    harness->step(FADE_IN_FRAMES + 60, FRAME);
    // The rating is cut, not rounded: 0.8567 shows as 85, not 86.
    EXPECT_EQ(menu->scoreText->text(), "PERSONAL BEST: 12345 (85%)");
    // With two difficulties, right from 1 wraps to 0. The score was saved for 1, so 0 has nothing
    // to show.
    press(FlxKey::RIGHT);
    EXPECT_EQ(FreeplayState::curDifficulty, 0);
    EXPECT_EQ(menu->diffText->text(), "< HARD >");
    EXPECT_EQ(menu->intendedScore, 0);
    press(FlxKey::RIGHT);
    EXPECT_EQ(menu->diffText->text(), "< WRETCHED >");
    // The difficulty line is centred under the score strip.
    EXPECT_NEAR(menu->diffText->x + menu->diffText->width / 2, menu->scoreBG->x + 0.5, 1.0);
}

TEST_F(FreeplayStateTest, ResetOverlayEndsWithTheScoreRunningDown) {
    writeWeek("one", {"Song"});
    Highscore::setScore(Highscore::formatSong("Song", 1), 500);
    auto menu = open(std::make_shared<FreeplayState>());
    run(1);
    EXPECT_EQ(menu->lerpScore, 500);
    press(FlxKey::R);
    auto overlay = std::dynamic_pointer_cast<ResetScoreSubState>(menu->subState);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->song, "Song");
    EXPECT_EQ(overlay->difficulty, 1);
    press(FlxKey::LEFT);
    press(FlxKey::ENTER);
    EXPECT_EQ(menu->subState, nullptr);
    // The target score drops as soon as the overlay closes; lerpScore needs the following second
    // to count down from 500.
    EXPECT_EQ(menu->intendedScore, 0);
    run(1);
    EXPECT_EQ(menu->lerpScore, 0);
}

TEST_F(FreeplayStateTest, SpaceOnThePreviewedRowStartsTheSong) {
    writeWeek("one", {"Song", "Other"});
    writeChart("song", "-wretched");
    auto menu = open(std::make_shared<FreeplayState>());
    press(FlxKey::SPACE);
    EXPECT_EQ(menu->instPlaying, 0);
    ASSERT_NE(PlayStateStatics::SONG, nullptr) << "the preview loads the chart";
    ASSERT_NE(FreeplayState::vocals, nullptr);
    EXPECT_TRUE(FreeplayState::vocals->persist);
    // Down and up again returns to row 0, which instPlaying still names, so SPACE there starts the
    // song instead of another preview.
    press(FlxKey::DOWN);
    EXPECT_EQ(menu->instPlaying, 0) << "moving does not stop the preview";
    press(FlxKey::UP);
    press(FlxKey::SPACE);
    EXPECT_TRUE(loggedContaining("CURRENT WEEK: one")) << "the second space is accept";
    EXPECT_EQ(FreeplayState::vocals, nullptr);
    EXPECT_FALSE(PlayStateStatics::isStoryMode);
}

TEST_F(FreeplayStateTest, MissingChartFallsBackToTheSongAlone) {
    writeWeek("one", {"Song"});
    dir.write("assets/data/song/song.json", R"({"song": {"song": "Song", "bpm": 100, "notes": []}})");
    // The song has just its plain song.json, so the chart for difficulty 0 is not found and the
    // choice falls back to 1.
    FreeplayState::curDifficulty = 0;
    open(std::make_shared<FreeplayState>());
    press(FlxKey::ENTER);
    EXPECT_TRUE(loggedContaining("Couldnt find file"));
    EXPECT_EQ(FreeplayState::curDifficulty, 1);
    EXPECT_EQ(PlayStateStatics::storyDifficulty, 1);
    ASSERT_NE(PlayStateStatics::SONG, nullptr);
}

TEST_F(FreeplayStateTest, EmptyListShowsTheScreenAndIgnoresAccept) {
    // A selection of 3, as a longer list could leave behind, must be pulled back to 0 when there
    // are no rows; the keys below then have no song to act on.
    FreeplayState::curSelected = 3;
    auto menu = open(std::make_shared<FreeplayState>());
    EXPECT_TRUE(menu->songs.empty());
    EXPECT_EQ(FreeplayState::curSelected, 0);
    press(FlxKey::DOWN);
    press(FlxKey::SPACE);
    press(FlxKey::ENTER);
    press(FlxKey::R);
    EXPECT_EQ(menu->subState, nullptr);
    EXPECT_EQ(PlayStateStatics::SONG, nullptr);
    EXPECT_EQ(menu->scoreText->text(), "PERSONAL BEST: 0 (0%)");
}

}  // namespace
