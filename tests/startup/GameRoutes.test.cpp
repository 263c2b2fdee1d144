// The game as shipped, walked by keys: its own start-up, routes, screens, content and video
// player on the harness's fixed clock, with the saves in a temp folder. A restart tears the game
// down and starts it again over the same saves, with the run's statics back at their start.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/Highscore.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "app/StoryProgress.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/MainThreadQueue.hpp"
#include "editors/EditorUnsavedPrompt.hpp"
#include "editors/chart/ChartEditorTabs.hpp"
#include "editors/chart/ChartingState.hpp"
#include "editors/content/MasterEditorMenu.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSprite.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxKey.hpp"
#include "menus/ControlsSubstate.hpp"
#include "menus/CreditsState.hpp"
#include "menus/FreeplayState.hpp"
#include "menus/MainMenuState.hpp"
#include "menus/OptionsState.hpp"
#include "menus/PreferencesSubstate.hpp"
#include "menus/StoryMenuState.hpp"
#include "menus/TitleState.hpp"
#include "play/GameOverSubstate.hpp"
#include "play/PlayState.hpp"
#include "save/FlxSave.hpp"
#include "screens/CustomFadeTransition.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "songdata/WeekData.hpp"
#include "startup/ApplicationMain.hpp"
#include "startup/Main.hpp"
#include "startup/PreloadState.hpp"
#include "support/GameStatics.hpp"
#include "support/MenuStatics.hpp"
#include "support/TempDir.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUITabMenu.hpp"
#include "ui/FlxUIText.hpp"

namespace {

// A screen's fade-in lasts a second; input under it is ignored.
constexpr int FADE_IN_FRAMES = 62;
constexpr int SECONDS = 60;  // frames
// The game's 1280 x 720 shows in a 320 x 180 window.
constexpr double WINDOW_SHRINK = 4;

class GameRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        previousBase_ = FileSystem::baseDir();
        previousCwd_ = std::filesystem::current_path();
        // The game runs from its own folder: the video player opens its files from there.
        std::filesystem::current_path(VSQ_RUNTIME_DIR);
        FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
        FlxSave::setBaseDir(dir_.path() / "save");
        CoolUtil::urlOpener = [this](const std::string& url) { opened_.push_back(url); };
        freshRun();
    }

    void TearDown() override {
        if (!Harness::displayAvailable()) return;
        shutDown();
        CoolUtil::urlOpener = nullptr;
        FileSystem::setBaseDir(previousBase_);
        std::filesystem::current_path(previousCwd_);
    }

    // What a new process starts with: the statics a run keeps, back at their start values.
    static void freshRun() {
        resetGameStatics();
        resetMenuStatics();
    }

    // The game's own start-up, on the fixed clock with the audio mixed in step with it.
    void startGame() {
        Harness::Options options;
        options.window = true;
        options.width = 1280;
        options.height = 720;
        options.pullAudio = true;
        harness_ = std::make_unique<Harness>(options);
        root_ =
            ApplicationMain::start({"--window-width=320", "--window-height=180"}, harness_->bootOptions());
        harness_->drive(*root_->game());
        harness_->setDrawing(false);
    }

    void shutDown() {
        root_.reset();
        harness_.reset();
        while (MainThreadQueue::drain() > 0) {
        }
        FlxTween::globalManager.clear();
        FlxTimer::globalManager.clear();
        FlxG::sound.music = nullptr;
        FlxG::bitmap.reset();
        Paths::destroyLoadedImages(true);
        Assets::reset();
    }

    void restart() {
        shutDown();
        freshRun();
        startGame();
    }

    template <class T>
    static T* current() {
        return dynamic_cast<T*>(FlxG::state());
    }
    static std::string currentName() {
        auto* state = FlxG::state();
        return state ? typeid(*state).name() : "no screen";
    }

    // Steps until a T other than `was` is current, then waits out its fade-in.
    template <class T>
    T* reach(int maxFrames = 10 * SECONDS, const FlxState* was = nullptr) {
        const bool there =
            harness_->runUntil([was] { return current<T>() && FlxG::state() != was; }, maxFrames);
        EXPECT_TRUE(there) << "wanted " << typeid(T).name() << ", on " << currentName();
        if (!there) return nullptr;
        harness_->step(FADE_IN_FRAMES);
        return current<T>();
    }

    void press(int key) {
        harness_->tapKey(key);
        harness_->step(2);
    }

    // A click where the game shows the screen point (x, y), as a hand does: hover, press, release.
    void clickScreen(double x, double y) {
        const int wx = static_cast<int>(x / WINDOW_SHRINK), wy = static_cast<int>(y / WINDOW_SHRINK);
        ScriptedInput::sendMouseMove(wx, wy);
        harness_->step();
        ScriptedInput::sendMouseButton(true, wx, wy);
        harness_->step();
        ScriptedInput::sendMouseButton(false, wx, wy);
        harness_->step(2);
    }
    // The chart editor's Song tab button with that label, clicked (the tab first, when another shows).
    void clickSongButton(ChartingState& editor, const std::string& label) {
        FlxUITabMenu& box = *editor.UI_box;
        for (int i = 0; i < box.numTabs() && box.selectedTabId() != "Song"; ++i) {
            if (box.tabs()[static_cast<size_t>(i)].name != "Song") continue;
            auto tab = box.getTab(i);
            clickScreen(tab->x + tab->width / 2, tab->y + tab->height / 2);
        }
        ASSERT_EQ(box.selectedTabId(), "Song");
        for (const auto& member : editor.songTab->page->members) {
            auto button = std::dynamic_pointer_cast<FlxUIButton>(member);
            if (!button || !button->getLabel() || button->getLabel()->text() != label) continue;
            clickScreen(button->x + button->width / 2, button->y + button->height / 2);
            return;
        }
        ADD_FAILURE() << "no button " << label;
    }

    // The preload screen decodes its pictures on a thread, in real time: the clock waits for it.
    TitleState* reachTitle() {
        for (int i = 0; i < 60 * SECONDS && !current<TitleState>(); ++i) {
            harness_->step();
            if (current<PreloadState>()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return reach<TitleState>();
    }

    // Start-up to the main menu: preload, the title's intro skipped, the title confirmed.
    MainMenuState* toMainMenu() {
        if (!reachTitle()) return nullptr;
        press(FlxKey::ENTER);  // ends the intro
        press(FlxKey::ENTER);  // confirms
        return reach<MainMenuState>();
    }

    // Accept on the main menu's entry `id`, from wherever the selection is.
    void chooseOnMainMenu(MainMenuState& menu, const std::string& id) {
        for (int i = 0; i < 8 && menu.optionShit[static_cast<size_t>(MainMenuState::curSelected)] != id; ++i)
            press(FlxKey::DOWN);
        ASSERT_EQ(menu.optionShit[static_cast<size_t>(MainMenuState::curSelected)], id);
        press(FlxKey::ENTER);
    }

    // A story week from the story menu to the main menu, played by the game itself; lines of
    // dialogue are read on with accept. Returns the songs that were played, in order.
    std::vector<std::string> playWeek(int week) {
        std::vector<std::string> songs;
        auto* story = reach<StoryMenuState>();
        if (!story) return songs;
        for (int i = 0; i < 12 && StoryMenuState::curWeek != week; ++i) press(FlxKey::DOWN);
        EXPECT_EQ(StoryMenuState::curWeek, week);
        PlayStateStatics::cpuControlled = true;
        press(FlxKey::ENTER);
        for (int frame = 0; frame < 8 * 60 * SECONDS && !current<MainMenuState>(); ++frame) {
            if (auto* play = current<PlayState>()) {
                const std::string song = PlayStateStatics::SONG ? PlayStateStatics::SONG->song() : "";
                if (songs.empty() || songs.back() != song) songs.push_back(song);
                if (play->inCutscene && !play->startedCountdown && frame % 20 == 0) {
                    harness_->tapKey(FlxKey::ENTER);
                    continue;
                }
            }
            harness_->step();
        }
        EXPECT_NE(reach<MainMenuState>(), nullptr) << "the week ends on the main menu";
        return songs;
    }

    // What the save file holds under "weekCompleted", read through a slot of its own.
    static Json::Value savedWeeks() {
        FlxSave reread;
        if (!reread.bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY)) return {};
        const Json::Value* weeks = reread.get("weekCompleted");
        return weeks ? *weeks : Json::Value();
    }

    // The song under way: dialogue read on with accept, the countdown over.
    bool untilSongRuns(int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            auto* play = current<PlayState>();
            if (play && !play->subState && play->startedCountdown && Conductor::songPosition > 0) return true;
            if (play && play->inCutscene && frame % 20 == 0)
                harness_->tapKey(FlxKey::ENTER);
            else
                harness_->step();
        }
        return false;
    }

    static GameOverSubstate* gameOver() {
        return FlxG::state() ? dynamic_cast<GameOverSubstate*>(FlxG::state()->subState.get()) : nullptr;
    }

    // Pixels of one drawn frame that are not black: the screen shows something.
    int drawnPixels() {
        harness_->setDrawing(true);
        harness_->step();
        const HarnessFrame frame = harness_->readFrame();
        harness_->setDrawing(false);
        int lit = 0;
        for (int y = 0; y < frame.height; y += 4)
            for (int x = 0; x < frame.width; x += 4)
                if ((frame.pixel(x, y) & 0xFFFFFF) != 0) ++lit;
        return lit;
    }

    static bool padlockOn(const StoryMenuState& story, int week) {
        for (const auto& lock : story.grpLocks->members)
            if (lock && lock->ID == week) return true;
        return false;
    }

    TempDir dir_;
    std::unique_ptr<Harness> harness_;
    std::unique_ptr<Main> root_;
    std::vector<std::string> opened_;
    std::filesystem::path previousBase_;
    std::filesystem::path previousCwd_;
};

}  // namespace

TEST_F(GameRoutesTest, EveryMainMenuEntryAndEveryOptionsOverlayOpensAndComesBack) {
    startGame();
    auto* menu = toMainMenu();
    ASSERT_NE(menu, nullptr);

    chooseOnMainMenu(*menu, "story_mode");
    ASSERT_NE(reach<StoryMenuState>(), nullptr);
    press(FlxKey::ESCAPE);
    ASSERT_NE(menu = reach<MainMenuState>(), nullptr);

    chooseOnMainMenu(*menu, "options");
    auto* options = reach<OptionsState>();
    ASSERT_NE(options, nullptr) << "the options open";
    // The two overlays open over the options and close back onto them.
    for (const char* entry : {"Controls", "Preferences"}) {
        SCOPED_TRACE(entry);
        while (options->options[static_cast<size_t>(OptionsState::curSelected)] != entry) press(FlxKey::DOWN);
        press(FlxKey::ENTER);
        harness_->step(10);
        ASSERT_NE(options->subState, nullptr);
        if (std::string(entry) == "Controls")
            EXPECT_NE(dynamic_cast<ControlsSubstate*>(options->subState.get()), nullptr);
        else
            EXPECT_NE(dynamic_cast<PreferencesSubstate*>(options->subState.get()), nullptr);
        press(FlxKey::ESCAPE);
        harness_->step(10);
        EXPECT_EQ(options->subState, nullptr);
        EXPECT_EQ(current<OptionsState>(), options);
    }
    // The credits list leaves for the main menu.
    press(FlxKey::DOWN);
    ASSERT_EQ(options->options[static_cast<size_t>(OptionsState::curSelected)], "Nimbus Credits");
    press(FlxKey::ENTER);
    ASSERT_NE(reach<CreditsState>(), nullptr);
    press(FlxKey::ESCAPE);
    ASSERT_NE(menu = reach<MainMenuState>(), nullptr);
    EXPECT_EQ(menu->optionShit[static_cast<size_t>(MainMenuState::curSelected)], "options");

    // The credits video, then a fresh main menu with the music back.
    chooseOnMainMenu(*menu, "credits");
    const FlxState* before = menu;
    ASSERT_NE(menu = reach<MainMenuState>(50 * SECONDS, before), nullptr) << "the credits come back";
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_TRUE(FlxG::sound.music->playing());

    // The web page opens in the browser and the menu stays.
    chooseOnMainMenu(*menu, "donate");
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_FALSE(menu->selectedSomethin);
    EXPECT_EQ(current<MainMenuState>(), menu);

    press(FlxKey::SEVEN);
    ASSERT_NE(reach<MasterEditorMenu>(), nullptr) << "the editor menu";
    press(FlxKey::ESCAPE);
    ASSERT_NE(menu = reach<MainMenuState>(), nullptr);

    press(FlxKey::ESCAPE);
    EXPECT_NE(reach<TitleState>(), nullptr) << "back from the main menu is the title";
}

TEST_F(GameRoutesTest, PreferencesChangedInTheOptionsHoldAfterARestart) {
    startGame();
    auto* menu = toMainMenu();
    ASSERT_NE(menu, nullptr);
    chooseOnMainMenu(*menu, "options");
    auto* options = reach<OptionsState>();
    ASSERT_NE(options, nullptr);
    while (options->options[static_cast<size_t>(OptionsState::curSelected)] != "Preferences")
        press(FlxKey::DOWN);
    press(FlxKey::ENTER);
    harness_->step(10);
    ASSERT_NE(dynamic_cast<PreferencesSubstate*>(options->subState.get()), nullptr);
    auto selectRow = [&](const std::string& row) {
        for (int i = 0;
             i < 40 &&
             PreferencesSubstate::options[static_cast<size_t>(PreferencesSubstate::curSelected)] != row;
             ++i)
            press(FlxKey::DOWN);
        ASSERT_EQ(PreferencesSubstate::options[static_cast<size_t>(PreferencesSubstate::curSelected)], row);
    };
    selectRow("Downscroll");
    press(FlxKey::ENTER);
    EXPECT_TRUE(ClientPrefs::downScroll);
    selectRow("Note Delay");
    for (int i = 0; i < 3; ++i) press(FlxKey::RIGHT);
    EXPECT_EQ(ClientPrefs::noteOffset, 3);
    press(FlxKey::ESCAPE);
    harness_->step(10);
    ASSERT_EQ(options->subState, nullptr);

    restart();
    EXPECT_FALSE(ClientPrefs::downScroll) << "a new run starts from the defaults";
    ASSERT_NE(reachTitle(), nullptr);
    EXPECT_TRUE(ClientPrefs::downScroll);
    EXPECT_EQ(ClientPrefs::noteOffset, 3);
}

TEST_F(GameRoutesTest, AFinishedWeekUnlocksTheNextAtOnceAndAfterARestart) {
    startGame();
    auto* menu = toMainMenu();
    ASSERT_NE(menu, nullptr);
    chooseOnMainMenu(*menu, "story_mode");
    auto* story = reach<StoryMenuState>();
    ASSERT_NE(story, nullptr);
    ASSERT_GE(WeekData::weeksList.size(), 3u);
    ASSERT_EQ(WeekData::weeksList[1], "week1");
    EXPECT_TRUE(story->weekIsLocked(2)) << "a new save has week 2 locked";
    EXPECT_TRUE(padlockOn(*story, 2));

    EXPECT_EQ(playWeek(1), (std::vector<std::string>{"Backyard Stomp", "Tin Roof", "Lamplight"}));
    ASSERT_NE(menu = current<MainMenuState>(), nullptr);
    EXPECT_TRUE(StoryProgress::weekCompleted["week1"]);
    EXPECT_EQ(savedWeeks(), (Json::Value{{"week1", true}}));
    chooseOnMainMenu(*menu, "story_mode");
    ASSERT_NE(story = reach<StoryMenuState>(), nullptr);
    EXPECT_FALSE(story->weekIsLocked(2)) << "unlocked in the same run";
    EXPECT_FALSE(padlockOn(*story, 2));

    // A new run keeps week 1, and finishing another week adds to it.
    restart();
    ASSERT_TRUE(StoryProgress::weekCompleted.empty());
    ASSERT_NE(menu = toMainMenu(), nullptr);
    EXPECT_TRUE(StoryProgress::weekCompleted["week1"]);
    chooseOnMainMenu(*menu, "story_mode");
    ASSERT_NE(story = reach<StoryMenuState>(), nullptr);
    EXPECT_FALSE(story->weekIsLocked(2));
    EXPECT_FALSE(padlockOn(*story, 2));
    press(FlxKey::ESCAPE);
    ASSERT_NE(menu = reach<MainMenuState>(), nullptr);
    chooseOnMainMenu(*menu, "story_mode");
    EXPECT_EQ(playWeek(0), (std::vector<std::string>{"Tutorial"}));
    EXPECT_EQ(savedWeeks(), (Json::Value{{"tutorial", true}, {"week1", true}}));
}

// Giving up and trying again, as a player does: R ends the song, the game over shows the dead
// player on black (the song's own pictures have left the driver meanwhile), and accept plays the
// song again with its stage and characters drawn anew.
TEST_F(GameRoutesTest, GivingUpShowsTheGameOverAndAcceptPlaysTheSongAgain) {
    startGame();
    auto* menu = toMainMenu();
    ASSERT_NE(menu, nullptr);
    chooseOnMainMenu(*menu, "story_mode");
    ASSERT_NE(reach<StoryMenuState>(), nullptr);
    press(FlxKey::ENTER);  // the first week
    ASSERT_TRUE(untilSongRuns(30 * SECONDS)) << "on " << currentName();
    const std::string song = PlayStateStatics::SONG->song();
    const int playing = drawnPixels();

    press(FlxKey::R);
    ASSERT_TRUE(harness_->runUntil([] { return gameOver() != nullptr; }, 5 * SECONDS));
    harness_->step(3 * SECONDS);
    ASSERT_NE(gameOver()->bf, nullptr);
    const int dead = drawnPixels();
    EXPECT_GT(dead, 100) << "the dead player is drawn";
    EXPECT_LT(dead, playing) << "on black, without the stage";

    press(FlxKey::ENTER);
    ASSERT_TRUE(
        harness_->runUntil([] { return gameOver() == nullptr && current<PlayState>(); }, 10 * SECONDS));
    ASSERT_TRUE(untilSongRuns(30 * SECONDS)) << "on " << currentName();
    EXPECT_EQ(PlayStateStatics::SONG->song(), song);
    EXPECT_GT(drawnPixels(), dead) << "the stage is back";
}

// The chart editor opened from a song: a load asks before it drops an edit, and reloads the chart
// of the difficulty being played.
TEST_F(GameRoutesTest, TheChartEditorAsksBeforeAReloadDropsAnEditAndReloadsTheChartBeingPlayed) {
    startGame();
    auto* menu = toMainMenu();
    ASSERT_NE(menu, nullptr);
    chooseOnMainMenu(*menu, "story_mode");
    ASSERT_NE(reach<StoryMenuState>(), nullptr);
    press(FlxKey::ENTER);  // the first week
    ASSERT_TRUE(untilSongRuns(30 * SECONDS)) << "on " << currentName();
    const std::string chart =
        Highscore::formatSong(PlayStateStatics::SONG->song(), PlayStateStatics::storyDifficulty);
    press(FlxKey::SEVEN);
    auto* editor = reach<ChartingState>();
    ASSERT_NE(editor, nullptr);
    const std::string opened = Json::stringify(editor->_song->json()["notes"][0]);
    EXPECT_FALSE(editor->hasUnsavedChanges());

    // A click on the grid adds a note (or takes one away).
    clickScreen(ChartingState::GRID_SIZE * 7.5 - FlxG::camera->scroll.x,
                ChartingState::GRID_SIZE * 1.5 - FlxG::camera->scroll.y);
    ASSERT_NE(Json::stringify(editor->_song->json()["notes"][0]), opened);
    clickSongButton(*editor, "Reload JSON");
    EXPECT_TRUE(editor->prompt->open());
    EXPECT_TRUE(editor->prompt->view->visible);
    press(FlxKey::N);
    EXPECT_FALSE(editor->prompt->open());
    harness_->step(SECONDS);
    ASSERT_EQ(current<ChartingState>(), editor) << "kept editing";
    EXPECT_NE(Json::stringify(editor->_song->json()["notes"][0]), opened);

    clickSongButton(*editor, "Reload JSON");
    ASSERT_TRUE(editor->prompt->open());
    press(FlxKey::Y);
    auto* reloaded = reach<ChartingState>(10 * SECONDS, editor);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->fileMessage(), "Reloaded " + chart + ".json");
    EXPECT_EQ(Json::stringify(reloaded->_song->json()["notes"][0]), opened)
        << "the chart as the song played it";
    EXPECT_FALSE(reloaded->hasUnsavedChanges());
}
