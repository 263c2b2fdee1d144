// The three places a video stands in a player's way, in the game as shipped: the main menu's
// credits, the end of a story week and a song's cut-scene. The game starts as the application
// does (libraries, classes, routes, then the title) on the shipped content, is driven by keys,
// and plays its videos through libvlc; only the video that never ends is a stand-in player. Each
// case puts its own "Credits" video in place: none, an unreadable one, one cut short, the 2 s clip
// (played out in real time before the timers run out, or outlasting them).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "FakeVlcPlayer.hpp"
#include "app/ClientPrefs.hpp"
#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/MainThreadQueue.hpp"
#include "display/DisplayObjectContainer.hpp"
#include "game/FlxGame.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxKey.hpp"
#include "menus/MainMenuState.hpp"
#include "menus/OutdatedState.hpp"
#include "menus/StoryMenuState.hpp"
#include "menus/TitleState.hpp"
#include "play/PlayState.hpp"
#include "save/FlxSave.hpp"
#include "startup/ApplicationMain.hpp"
#include "startup/ManifestResources.hpp"
#include "support/TempDir.hpp"  // readFile
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"
#include "video/VlcBitmap.hpp"

namespace fs = std::filesystem;

namespace {

constexpr double FRAME = 1.0 / 60.0;

enum class Video { NeverEnds, Missing, Unreadable, CutShort, EndsEarly, EndsLate };

const char* nameOf(Video v) {
    switch (v) {
        case Video::NeverEnds:
            return "never ends";
        case Video::Missing:
            return "missing";
        case Video::Unreadable:
            return "unreadable";
        case Video::CutShort:
            return "cut short";
        case Video::EndsEarly:
            return "ends early";
        case Video::EndsLate:
            return "ends late";
    }
    return "?";
}

const Video ALL[] = {Video::NeverEnds, Video::Missing,   Video::Unreadable,
                     Video::CutShort,  Video::EndsEarly, Video::EndsLate};

class VideoRoutesTest : public ::testing::Test {
protected:
    // The shipped game folder, with its "videos" folder and "mods" of this test's own.
    void makeGameFolder(Video video, const std::string& songScript) {
        const fs::path shipped = VSQ_RUNTIME_DIR;
        // Beside the build's game folder, so its files can be linked rather than copied (the game
        // takes no symbolic links); the shipped credits video is taken away.
        // A folder per test, as the tests may run side by side.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root = fs::path(VSQ_BUILD_DIR) / "tests/video-routes" / test / std::to_string(++cases);
        fs::remove_all(root);
        fs::create_directories(root / "mods/videos");
        const auto links = fs::copy_options::recursive | fs::copy_options::create_hard_links;
        fs::copy(shipped / "assets", root / "assets", links);
        fs::copy(shipped / "manifest", root / "manifest", links);
        fs::remove(root / "assets/videos/Credits.mp4");
        const fs::path credits = root / "mods/videos/Credits.mp4";
        const std::string clip = readFile(VSQ_TEST_VIDEO);
        switch (video) {
            case Video::NeverEnds:
            case Video::EndsEarly:
            case Video::EndsLate:
                fs::copy_file(VSQ_TEST_VIDEO, credits);
                break;
            case Video::Missing:
                break;
            case Video::Unreadable:
                write("mods/videos/Credits.mp4", "this is no video at all");
                break;
            case Video::CutShort:
                write("mods/videos/Credits.mp4", clip.substr(0, clip.size() / 3));
                break;
        }
        if (!songScript.empty()) write("mods/data/tutorial/script.lua", songScript);
    }
    void write(const std::string& relative, const std::string& content) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << content;
    }

    // What the application's start-up does before its window opens, then the title. The song's
    // end takes the route it is asked for (no exitState), as the main menu expects of it.
    void startGame(Video video, const std::string& songScript = "") {
        makeGameFolder(video, songScript);
        fs::current_path(root);  // libvlc opens videos from the working folder
        FileSystem::setBaseDir(root);
        FlxSave::setBaseDir(root / "save");
        Assets::reset();
        // A new process: the title's first visit, the menus' first selection.
        TitleState::initialized = false;
        TitleState::closedState = false;
        MainMenuState::curSelected = 0;
        StoryMenuState::curWeek = 0;
        MenuRoutes::factory = nullptr;
        vlc::setLibVlcArguments({"--aout=adummy"});
        if (video == Video::NeverEnds) fakes = std::make_unique<FakePlayers>();
        ManifestResources::init();
        ManifestResources::loadLibraries();
        ApplicationMain::registerClasses();
        OutdatedState::mainMenuFactory = [] { return MenuRoutes::mainMenu(); };
        Paths::getModFolders();
        ClientPrefs::startControls();
        Harness::Options options;
        options.width = 1280;
        options.height = 720;
        harness = std::make_unique<Harness>(options);
        // The preload screen's pictures load on a worker against the wall clock: the run starts
        // where it leads, the title.
        ASSERT_TRUE(harness->boot(std::make_shared<TitleState>()));
    }

    void TearDown() override { stopGame(); }
    void stopGame() {
        harness.reset();
        while (MainThreadQueue::drain() > 0) {
        }
        FlxTween::globalManager.clear();
        FlxTimer::globalManager.clear();
        ScriptedInput::clearDevices();
        ClientPrefs::mainSave() = FlxSave();
        fakes.reset();
        vlc::setLibVlcArguments({});
        fs::current_path(VSQ_BUILD_DIR);
        if (!root.empty()) fs::remove_all(root);
    }

    // Steps frames of game time until `done` or `seconds` of game time have passed.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        return harness->runUntil(done, static_cast<int>(seconds / FRAME) + 1, FRAME);
    }
    void run(double seconds) { harness->step(static_cast<int>(seconds / FRAME), FRAME); }
    // Steps frames in real time (libvlc plays on the wall clock) until `done`; false after `limit` s.
    bool runInRealTime(const std::function<bool()>& done, double limit = 20) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limit)
                return false;
            harness->step(1, FRAME);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        return true;
    }
    void press(int key) {
        harness->tapKey(key, FRAME);
        harness->step(2, FRAME);
    }

    static int videosShown() {
        int n = 0;
        for (const auto& child : FlxG::game->displayList().children())
            if (std::dynamic_pointer_cast<vlc::VlcBitmap>(child)) ++n;
        return n;
    }
    template <typename S>
    static S* current() {
        return dynamic_cast<S*>(FlxG::state());
    }

    // The title, by keys, to the main menu with `item` selected.
    void toMainMenu(int item) {
        // A first run warns of flashing lights, then the intro, then the title picture.
        for (int i = 0; i < 6 && !current<MainMenuState>(); ++i) {
            run(0.5);
            press(FlxKey::ENTER);
            runUntil([] { return current<MainMenuState>() != nullptr; }, 2.5);
        }
        ASSERT_NE(current<MainMenuState>(), nullptr) << "the main menu";
        run(1.5);  // its fade-in
        for (int i = 0; i < item; ++i) press(FlxKey::DOWN);
        ASSERT_EQ(MainMenuState::curSelected, item);
    }

    // "Ends late" is the 2 s clip outlasting timers that the fixed clock runs through in less real
    // time; where the machine (a sanitizer build) took longer than that, the clip has ended anyway.
    static bool stillPlaying(std::chrono::steady_clock::time_point realStart) {
        return std::chrono::steady_clock::now() - realStart < std::chrono::milliseconds(1500);
    }

    // Waits the way the case needs before the timers: an early end plays out in real time.
    void letTheVideoDoWhatItDoes(Video video) {
        if (video == Video::NeverEnds || video == Video::EndsLate) {
            EXPECT_EQ(videosShown(), 1);
        } else {
            ASSERT_TRUE(runInRealTime([] { return videosShown() == 0; })) << "the video goes by itself";
        }
    }

    fs::path root;
    int cases = 0;
    std::unique_ptr<FakePlayers> fakes;
    std::unique_ptr<Harness> harness;
};

TEST_F(VideoRoutesTest, TheCreditsEntryComesBackToAFreshMainMenuAfter42SecondsWhateverTheVideoDoes) {
    for (Video video : ALL) {
        SCOPED_TRACE(nameOf(video));
        startGame(video);
        toMainMenu(2);  // "credits"
        auto* menu = current<MainMenuState>();
        press(FlxKey::ENTER);
        run(1.2);  // the item blinks, then the video starts
        ASSERT_TRUE(!FlxG::sound.music || !FlxG::sound.music->playing()) << "the music stops";
        const auto realStart = std::chrono::steady_clock::now();
        const double started = harness->time();
        letTheVideoDoWhatItDoes(video);
        run(std::max(0.0, 41.5 - (harness->time() - started)));
        EXPECT_EQ(current<MainMenuState>(), menu) << "still the old menu before 42 s";
        ASSERT_TRUE(runUntil([&] { return current<MainMenuState>() && current<MainMenuState>() != menu; }, 2))
            << "a fresh main menu";
        ASSERT_TRUE(FlxG::sound.music && FlxG::sound.music->playing()) << "the menu music is back";
        run(4.1);
        EXPECT_GE(FlxG::sound.music->volume(), 0.6) << "faded in";
        if (video == Video::EndsLate && stillPlaying(realStart)) {
            EXPECT_EQ(videosShown(), 1) << "a longer video plays on over the new menu";
            EXPECT_TRUE(runInRealTime([] { return videosShown() == 0; })) << "until its own end";
        }
        // The new menu takes keys.
        press(FlxKey::DOWN);
        EXPECT_EQ(MainMenuState::curSelected, 3);
        stopGame();
    }
}

// The tutorial week's only song, ended by a script as soon as it starts.
constexpr const char* ENDS_AT_ONCE = R"(
function onSongStart()
    endSong()
end
)";

TEST_F(VideoRoutesTest, TheLastSongOfAWeekGoesToTheMainMenu43SecondsAfterItsEndWhateverTheVideoDoes) {
    for (Video video : ALL) {
        SCOPED_TRACE(nameOf(video));
        startGame(video, ENDS_AT_ONCE);
        toMainMenu(0);  // "story_mode"
        press(FlxKey::ENTER);
        ASSERT_TRUE(runUntil([] { return current<StoryMenuState>() != nullptr; }, 3)) << "the story menu";
        run(1);
        press(FlxKey::ENTER);  // the first week, the tutorial
        ASSERT_TRUE(runUntil([] { return current<PlayState>() != nullptr; }, 5)) << "the song";
        auto* song = current<PlayState>();
        ASSERT_TRUE(runUntil([&] { return song->transitioning; }, 20)) << "the song ends";
        const auto realStart = std::chrono::steady_clock::now();
        const double ended = harness->time();
        letTheVideoDoWhatItDoes(video);
        run(std::max(0.0, 42.5 - (harness->time() - ended)));
        EXPECT_EQ(current<PlayState>(), song) << "the week's end waits out its timer";
        ASSERT_TRUE(runUntil([] { return current<MainMenuState>() != nullptr; }, 2)) << "the main menu";
        EXPECT_NEAR(harness->time() - ended, 43 + MusicBeatState::FADE_OUT_SECONDS, 0.5);
        ASSERT_TRUE(FlxG::sound.music && FlxG::sound.music->playing()) << "the menu music";
        if (video == Video::EndsLate && stillPlaying(realStart)) {
            EXPECT_EQ(videosShown(), 1) << "a longer video plays on over the menu";
            EXPECT_TRUE(runInRealTime([] { return videosShown() == 0; })) << "until its own end";
        }
        stopGame();
    }
}

// A cut-scene before the tutorial's countdown, as a mod's song script starts one.
constexpr const char* CUTSCENE_FIRST = R"(
local shown = false
function onStartCountdown()
    if shown then return Function_Continue end
    shown = true
    startVideo('Credits')
    return Function_Stop
end
)";

TEST_F(VideoRoutesTest, ACutsceneHandsOverToTheCountdownOnceItEndsOrFails) {
    for (Video video : ALL) {
        SCOPED_TRACE(nameOf(video));
        startGame(video, CUTSCENE_FIRST);
        toMainMenu(0);
        press(FlxKey::ENTER);
        ASSERT_TRUE(runUntil([] { return current<StoryMenuState>() != nullptr; }, 3));
        run(1);
        press(FlxKey::ENTER);
        ASSERT_TRUE(runUntil([] { return current<PlayState>() != nullptr; }, 5));
        auto* song = current<PlayState>();
        const auto realStart = std::chrono::steady_clock::now();
        run(0.5);
        switch (video) {
            case Video::Missing:
                // A script that holds the countdown for a video that is not there keeps it held
                // (and is told why); the script may still go on by itself.
                run(5);
                EXPECT_FALSE(song->startedCountdown);
                EXPECT_EQ(videosShown(), 0);
                break;
            case Video::NeverEnds:
                run(60);
                EXPECT_FALSE(song->startedCountdown) << "the song waits for the video";
                EXPECT_EQ(videosShown(), 1);
                break;
            case Video::EndsLate:
                run(60);  // game time, far beyond the clip's 2 s of wall time
                if (stillPlaying(realStart)) {
                    EXPECT_FALSE(song->startedCountdown) << "the song waits for the video";
                }
                [[fallthrough]];
            default:
                ASSERT_TRUE(runInRealTime([&] { return song->startedCountdown; })) << "the countdown follows";
                EXPECT_EQ(videosShown(), 0);
        }
        if (song->startedCountdown) {
            ASSERT_TRUE(runUntil([&] { return song->startingSong == false; }, 5)) << "the song starts";
            EXPECT_EQ(current<PlayState>(), song);
        }
        stopGame();
    }
}

}  // namespace
