// The in-song cut-scene as the play screen starts it: a stand-in screen with the play screen's
// HUD camera, countdown and song end runs the play screen's startVideo steps, so the front end's
// side of that contract is checked before the play screen exists.
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeVlcPlayer.hpp"
#include "VideoTestSupport.hpp"
#include "app/Paths.hpp"
#include "core/FlxG.hpp"
#include "display/DisplayObjectContainer.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxCameraFrontEnd.hpp"
#include "gfx/FlxSprite.hpp"
#include "screens/FlxTransitionableState.hpp"
#include "screens/MusicBeatState.hpp"
#include "support/TempDir.hpp"
#include "video/FlxVideo.hpp"
#include "video/VlcBitmap.hpp"

namespace {

// Counts how often each way out of a video is taken, so a test can tell a missing call from a
// doubled one.
class StandInPlayScreen : public MusicBeatState {
public:
    std::shared_ptr<FlxCamera> camHUD;
    std::shared_ptr<FlxSprite> backdrop;  // the black cover while the video plays
    bool endingSong = false;
    int countdowns = 0, songEnds = 0;

    void create() override {
        MusicBeatState::create();
        camHUD = std::make_shared<FlxCamera>();
        // Colour 0 has zero alpha, so the HUD camera lets the picture beneath it show through.
        camHUD->bgColor = 0;
        // With false the camera is not a default draw target, as in HaxeFlixel, so whatever
        // belongs on it has to name it in its own camera list, as the backdrop does.
        FlxG::cameras.add(camHUD, false);
    }
    void startCountdown() { ++countdowns; }
    void endSong() { ++songEnds; }
    void goOn() {
        if (endingSong)
            endSong();
        else
            startCountdown();
    }

    // The play screen's startVideo, step by step.
    void startVideo(const std::string& name) {
        std::string path = Paths::modFolders("videos/" + name + ".mp4");
        if (!std::filesystem::exists(path)) path = Paths::video(name);
        if (!std::filesystem::exists(path)) {
            // A missing file still has to lead on to the countdown or the song's end, or the
            // screen would wait for a callback that never comes.
            goOn();
            return;
        }
        // The cover starts one screen left of and above the origin and is three screens wide and
        // high. At 1280 by 720 it spans -1280 to 2560 across, so a zoomed-out HUD camera shows no
        // edge. Scroll factor 0 keeps it there when the camera moves.
        auto bg = std::make_shared<FlxSprite>(-FlxG::width, -FlxG::height);
        bg->makeGraphic(FlxG::width * 3, FlxG::height * 3, FlxColor::BLACK);
        bg->scrollFactor.set(0, 0);
        bg->cameras = {camHUD};
        add(bg);
        backdrop = bg;
        auto video = FlxVideo::create(path);
        // The video may end after the screen is gone: hold it weakly.
        std::weak_ptr<StandInPlayScreen> weak = sharedAs<StandInPlayScreen>();
        // The cover is captured strongly so that it is still a live sprite when it has to be
        // removed.
        video->finishCallback = [weak, bg] {
            auto screen = weak.lock();
            // A successful lock is not enough: another owner, such as this fixture's screen
            // pointer, can keep a screen alive after it was destroyed, and it must not start a
            // countdown then.
            if (!screen || screen->isDestroyed()) return;
            screen->remove(bg, true);
            screen->goOn();
        };
    }
};

// Runs each test inside a temporary directory that holds one video among the assets and another
// among the mods.
class CutsceneFromThePlayScreenTest : public ::testing::Test {
protected:
    CutsceneFromThePlayScreenTest() {
        // The directory changes before the screen is pushed and before any video is looked up,
        // because the paths are resolved from the working directory.
        std::filesystem::current_path(dir.path());
        dir.write("assets/videos/intro.mp4", "stand-in; the fake player reads nothing");
        dir.write("mods/videos/modded.mp4", "stand-in");
        FlxTransitionableState::skipNextTransOut = true;
        harness->pushState(screen);
    }
    ~CutsceneFromThePlayScreenTest() override {
        // The bitmap is static and would outlive the test. The destructor body runs before the
        // members are destroyed, so it is let go while the fake players and the game still exist.
        FlxVideo::vlcBitmap.reset();
        std::filesystem::current_path(cwd);
    }
    // Members are initialised before the constructor body runs, so this holds the directory the
    // test started in. Going back to it in the destructor leaves the temporary directory before
    // that is destroyed.
    const std::filesystem::path cwd = std::filesystem::current_path();
    TempDir dir;
    // Declared before the harness, the fakes are in place when the game boots and are destroyed
    // after it.
    FakePlayers fakes;
    std::unique_ptr<Harness> harness = bootGame(1280, 720);
    std::shared_ptr<StandInPlayScreen> screen = std::make_shared<StandInPlayScreen>();
    void frame() { harness->step(1, 0.03); }
};

TEST_F(CutsceneFromThePlayScreenTest, TheCountdownFollowsTheVideoAndTheCoverGoes) {
    screen->startVideo("intro");
    ASSERT_NE(FlxVideo::vlcBitmap, nullptr);
    EXPECT_EQ(fakes.log->locations.size(), 1u);
    EXPECT_NE(fakes.log->locations[0].find("/assets/videos/intro.mp4"), std::string::npos);
    EXPECT_GE(screen->members.size(), 1u);
    EXPECT_EQ(screen->countdowns, 0);
    fakes.last->emit(vlc::SLOT_PLAYING);
    frame();
    fakes.last->emit(vlc::SLOT_END_REACHED);
    frame();
    frame();
    EXPECT_EQ(screen->countdowns, 1);
    EXPECT_EQ(screen->songEnds, 0);
    // The backdrop field keeps the removed sprite alive, so the search compares against a real
    // pointer rather than null.
    EXPECT_EQ(std::count(screen->members.begin(), screen->members.end(), screen->backdrop), 0);
    // The video must also have left the game's display list, not just the screen's members.
    EXPECT_EQ(harness->game().displayList().numChildren(), 0);
}

TEST_F(CutsceneFromThePlayScreenTest, AtTheSongsEndTheSongEndsAndAModCopyComesFirst) {
    screen->endingSong = true;
    screen->startVideo("modded");
    // at() throws on an empty log, which fails the test cleanly if no video was opened.
    EXPECT_NE(fakes.log->locations.at(0).find("/mods/videos/modded.mp4"), std::string::npos);
    fakes.last->emit(vlc::SLOT_ERROR);  // a file that cannot be played goes on the same way
    frame();
    EXPECT_EQ(screen->songEnds, 1);
    EXPECT_EQ(screen->countdowns, 0);
}

TEST_F(CutsceneFromThePlayScreenTest, NoFileGoesOnAtOnceWithoutAVideo) {
    screen->startVideo("nothing");
    EXPECT_EQ(screen->countdowns, 1);
    EXPECT_EQ(FlxVideo::vlcBitmap, nullptr);
    EXPECT_TRUE(fakes.log->locations.empty());
}

TEST_F(CutsceneFromThePlayScreenTest, AVideoEndingAfterTheScreenLeftTouchesNothing) {
    screen->startVideo("intro");
    auto* player = fakes.last;
    harness->pushState(std::make_shared<MusicBeatState>());
    std::weak_ptr<StandInPlayScreen> gone = screen;
    screen.reset();
    // This is the last owner only if the finish callback holds the screen weakly; a strong capture
    // would keep the screen alive and fail here.
    EXPECT_TRUE(gone.expired());
    player->emit(vlc::SLOT_PLAYING);
    frame();
    // The callback now finds its weak pointer empty and returns, yet the video still has to clear
    // itself from the display list.
    player->emit(vlc::SLOT_END_REACHED);
    frame();
    EXPECT_EQ(harness->game().displayList().numChildren(), 0);
}

}  // namespace
