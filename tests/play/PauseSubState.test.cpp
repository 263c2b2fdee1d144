#include "play/PauseSubState.hpp"

#include "GameplayFixture.hpp"
#include "app/Alphabet.hpp"
#include "audio/FlxSound.hpp"
#include "gfx/FlxText.hpp"

using namespace gameplaytest;

namespace {

class PauseTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        // Only these two difficulties get a chart. Their speeds, 1.5 and 2.5, later tell which one
        // is loaded.
        writeChart("tin-roof", "-hard", 1.5);
        writeChart("tin-roof", "-wretched", 2.5);
        // The "-wretched" chart goes with storyDifficulty 1, which the base SetUp() has just set,
        // so song and difficulty agree at the start.
        PlayStateStatics::SONG = Song::loadFromJson("tin-roof-wretched", "tin-roof");
        ASSERT_TRUE(PlayStateStatics::SONG);
    }

    // The overlay open on a fresh stand-in play screen.
    std::shared_ptr<PauseSubState> open() {
        play = bootPlay();
        auto pause = std::make_shared<PauseSubState>(0, 0);
        play->openSubState(pause);
        // The overlay becomes the play screen's subState during a frame, so one is stepped before
        // the check.
        harness->step(1, FRAME);
        EXPECT_EQ(play->subState, pause);
        return pause;
    }

    // Empty slots in the group are skipped, so the result holds just the labels present, in menu
    // order.
    static std::vector<std::string> labels(const PauseSubState& pause) {
        std::vector<std::string> out;
        for (const auto& label : pause.grpMenuShit->members)
            if (label) out.push_back(label->text);
        return out;
    }
    // The label drawn fully opaque; the others are dimmed.
    static std::string highlighted(const PauseSubState& pause) {
        // The texts of all opaque labels are joined: if two rows were lit, the result would be
        // something like "ResumeBotplay" and match no single name.
        std::string out;
        for (const auto& label : pause.grpMenuShit->members) {
            if (label->alpha == 1.0)
                out += label->text;
            else
                EXPECT_DOUBLE_EQ(label->alpha, 0.6) << label->text;
        }
        return out;
    }
    // Gives the first text in member order that begins with `start`, case included, or an empty
    // string if there is none.
    static std::string textStartingWith(const PauseSubState& pause, const std::string& start) {
        for (const auto& member : pause.members)
            if (auto text = std::dynamic_pointer_cast<FlxText>(member))
                if (text->text().starts_with(start)) return text->text();
        return "";
    }
    void choose(const std::string& label, PauseSubState& pause) {
        // The menu wraps, so going down reaches any row from any other. Ten presses are more than
        // the six rows of the main list, and the limit ends the loop if the label does not exist.
        for (int i = 0; i < 10 && pause.menuItems[pause.curSelected] != label; ++i) press(FlxKey::DOWN);
        // A failed assert returns from this helper only: Enter is not pressed on a wrong row, but
        // the calling test goes on.
        ASSERT_EQ(pause.menuItems[pause.curSelected], label);
        press(FlxKey::ENTER);
    }
    // Frames until a new play screen is current.
    int framesUntilRestart(int limit = 120) {
        // Watches the counter that PlayStandIn::create() raises. If no restart comes the result is
        // `limit`, so callers compare it with a smaller number.
        const int before = PlayStandIn::created;
        int frames = 0;
        while (PlayStandIn::created == before && frames < limit) {
            harness->step(1, FRAME);
            ++frames;
        }
        return frames;
    }

    // The screen booted by the latest open(), kept so that tests can look at its subState
    // afterwards.
    std::shared_ptr<PlayStandIn> play;
};

// In menu order: "Resume" is row 0, and going up from it wraps to "Exit to menu" in row 5.
const std::vector<std::string> MAIN = {"Resume",  "Restart Song", "Change Difficulty", "Toggle Practice Mode",
                                       "Botplay", "Exit to menu"};

}  // namespace

TEST_F(PauseTest, MenuWrapsBothWaysAndTheDifficultyListReturnsToTheMainList) {
    auto pause = open();
    EXPECT_EQ(labels(*pause), MAIN);
    EXPECT_EQ(highlighted(*pause), "Resume");

    press(FlxKey::UP);
    EXPECT_EQ(highlighted(*pause), "Exit to menu");
    press(FlxKey::DOWN);
    EXPECT_EQ(highlighted(*pause), "Resume");

    choose("Change Difficulty", *pause);
    EXPECT_EQ(labels(*pause), (std::vector<std::string>{"Hard", "Wretched", "BACK"}));
    EXPECT_EQ(highlighted(*pause), "Hard");
    // A copy of the pointers, which keeps the old labels alive after the list is rebuilt so that
    // they can be asked whether they were destroyed.
    std::vector<std::shared_ptr<Alphabet>> difficultyLabels = pause->grpMenuShit->members;

    press(FlxKey::UP);
    EXPECT_EQ(highlighted(*pause), "BACK");
    press(FlxKey::ENTER);
    EXPECT_EQ(labels(*pause), MAIN);
    // Back on the first row, not on "Change Difficulty" in row 2, from which the list was opened.
    EXPECT_EQ(pause->curSelected, 0);
    EXPECT_EQ(highlighted(*pause), "Resume");
    for (const auto& old : difficultyLabels) EXPECT_TRUE(old->isDestroyed()) << old->text;
    EXPECT_EQ(play->subState, pause) << "no label of the lists leaves the overlay";
}

TEST_F(PauseTest, TogglesSetTheirFlagAndMarkerAndAlwaysMarkPracticeAsUsed) {
    // Pairs a static flag with the overlay member that shows it. The marker is a pointer to member
    // because each pass opens a new overlay.
    struct Case {
        const char* label;
        bool* flag;
        std::shared_ptr<FlxText> PauseSubState::*marker;
    };
    for (const Case& c :
         {Case{"Toggle Practice Mode", &PlayStateStatics::practiceMode, &PauseSubState::practiceText},
          Case{"Botplay", &PlayStateStatics::cpuControlled, &PauseSubState::botplayText}}) {
        SCOPED_TRACE(c.label);
        // Cleared on each pass; otherwise the second would pass on the value left by the first.
        PlayStateStatics::usedPractice = false;
        auto pause = open();
        EXPECT_FALSE((*pause.*c.marker)->visible);
        choose(c.label, *pause);
        EXPECT_TRUE(*c.flag);
        EXPECT_TRUE((*pause.*c.marker)->visible);
        // The selection stays on the same row after Enter, so pressing it again switches the flag
        // back.
        press(FlxKey::ENTER);
        EXPECT_FALSE(*c.flag) << "twice: as it was";
        EXPECT_FALSE((*pause.*c.marker)->visible);
        EXPECT_TRUE(PlayStateStatics::usedPractice) << "so the week is not marked completed";
        // The marker is right-aligned 20 pixels from the edge.
        EXPECT_NEAR((*pause.*c.marker)->x + (*pause.*c.marker)->width, FlxG::width - 20, 1e-9);
    }
}

TEST_F(PauseTest, InfoTextsShowSongDifficultyAndFails) {
    // Set before open(), because the overlay builds its texts from the statics.
    PlayStateStatics::deathCounter = 3;
    auto pause = open();
    EXPECT_EQ(textStartingWith(*pause, "tin"), "tin-roof");
    EXPECT_EQ(textStartingWith(*pause, "WRE"), "WRETCHED");
    EXPECT_EQ(textStartingWith(*pause, "Fails"), "Fails: 3");
}

TEST_F(PauseTest, ADifficultyReloadsTheChartAndRestartsWithoutAutoPlay) {
    // Switched on first, so that the check below shows the difficulty change clearing it.
    PlayStateStatics::cpuControlled = true;
    auto pause = open();
    PauseSubState::transCamera = FlxG::camera;
    choose("Change Difficulty", *pause);
    // The difficulty list opens with its first row selected, so Enter alone takes it.
    press(FlxKey::ENTER);  // "Hard"
    ASSERT_TRUE(PlayStateStatics::SONG);
    EXPECT_DOUBLE_EQ(PlayStateStatics::SONG->speed(), 1.5) << "the -hard chart";
    EXPECT_EQ(PlayStateStatics::storyDifficulty, 0);
    EXPECT_TRUE(PlayStateStatics::changedDifficulty);
    EXPECT_FALSE(PlayStateStatics::cpuControlled);
    // A restart that never comes returns 120 and fails here as well.
    EXPECT_LE(framesUntilRestart(), 45) << "after the 0.7 s fade-out";
}

TEST_F(PauseTest, AMissingChartKeepsTheCurrentOneAndTheOverlay) {
    // SetUp() has already loaded the other chart, so the current song is unaffected by the
    // removal.
    std::filesystem::remove(dir.path() / "assets/data/tin-roof/tin-roof-hard.json");
    const auto chart = PlayStateStatics::SONG;
    auto pause = open();
    choose("Change Difficulty", *pause);
    press(FlxKey::ENTER);  // "Hard", which has no chart
    // Compares pointers: it must be the very same song object, not an equal one loaded again.
    EXPECT_EQ(PlayStateStatics::SONG, chart);
    EXPECT_EQ(PlayStateStatics::storyDifficulty, 1);
    EXPECT_FALSE(PlayStateStatics::changedDifficulty);
    // Longer than the 0.7 s fade-out, so a restart under way would have made a second play screen
    // by now. The one counted below comes from open().
    run(1.0);
    EXPECT_EQ(PlayStandIn::created, 1) << "no restart";
    EXPECT_EQ(play->subState, pause);
    EXPECT_TRUE(loggedContaining("keeping the current one"));
}

TEST_F(PauseTest, RestartKeepsTheRunsStaticsAndResumeCloses) {
    PlayStateStatics::deathCounter = 2;
    auto pause = open();
    choose("Toggle Practice Mode", *pause);
    // From row 3 the walk down passes rows 4, 5 and 0 to reach row 1, which works only because the
    // overlay stays open after a toggle.
    choose("Restart Song", *pause);
    EXPECT_LE(framesUntilRestart(), 45);
    EXPECT_EQ(PlayStateStatics::deathCounter, 2);
    EXPECT_TRUE(PlayStateStatics::usedPractice);
    // The test's own pointer keeps the closed overlay readable.
    EXPECT_TRUE(pause->isDestroyed());

    auto again = open();
    press(FlxKey::ENTER);  // "Resume"
    // Closing, like opening, is given a frame before the check.
    harness->step(1, FRAME);
    EXPECT_EQ(play->subState, nullptr);
    EXPECT_TRUE(again->isDestroyed());
}

TEST_F(PauseTest, ExitLeavesForTheMenuOfTheModeAndClearsTheRun) {
    for (bool story : {true, false}) {
        SCOPED_TRACE(story);
        routes.clear();
        // All of the run's statics are filled again on each pass, because the exit in the pass
        // before has cleared them.
        PlayStateStatics::isStoryMode = story;
        PlayStateStatics::deathCounter = 4;
        PlayStateStatics::seenCutscene = true;
        PlayStateStatics::usedPractice = PlayStateStatics::changedDifficulty =
            PlayStateStatics::cpuControlled = true;
        auto pause = open();
        choose("Exit to menu", *pause);
        // Comparing with a list of one also shows that the exit asked for a menu just once.
        EXPECT_EQ(routes, std::vector<MenuRoutes::Menu>{story ? MenuRoutes::Menu::StoryMenu
                                                              : MenuRoutes::Menu::Freeplay});
        EXPECT_EQ(PlayStateStatics::deathCounter, 0);
        EXPECT_FALSE(PlayStateStatics::seenCutscene || PlayStateStatics::usedPractice ||
                     PlayStateStatics::changedDifficulty || PlayStateStatics::cpuControlled);
    }
}

TEST_F(PauseTest, PauseMusicStartsSilentRisesSlowlyAndStopsWithTheOverlay) {
    // Written before open(), so that the overlay finds its music when it starts.
    writeMusic("breakfast", 2.0);
    auto pause = open();
    ASSERT_TRUE(pause->pauseMusic);
    EXPECT_TRUE(pause->pauseMusic->playing());
    EXPECT_TRUE(pause->pauseMusic->looped);
    // For this 2 s tone, no later than 1 s in. Without a device the position holds still until a
    // test mixes audio, so it can still be read after the frames stepped by open().
    EXPECT_LE(pause->pauseMusic->time(), pause->pauseMusic->length() / 2) << "starts within the first half";
    // Ten seconds at 0.01 a second give the 0.1 expected below.
    run(10.0);
    EXPECT_NEAR(pause->pauseMusic->volume(), 0.1, 0.002) << "0.01 a second";
    // Holds the sound itself, so that it can be checked after the overlay has gone.
    auto music = pause->pauseMusic;
    press(FlxKey::ENTER);  // "Resume"
    harness->step(1, FRAME);
    EXPECT_FALSE(music->playing());
    // -1 means the sound is no longer in the list, so it does not stay behind after the overlay
    // closes.
    EXPECT_EQ(FlxG::sound.list.indexOf(music), -1);
}
