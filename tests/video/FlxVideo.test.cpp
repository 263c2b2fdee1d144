/*
 * Runs FlxVideo cut-scenes against FakeVlcPlayer, so no real decoding takes place. A test creates
 * a cut-scene, stores events in the slots of the newest fake player, steps a frame so that they
 * are handled, then reads the bitmap, the shared call log, the display list and the finish count.
 * FlxVideo::vlcBitmap is static and holds the bitmap of the latest cut-scene, even after that one
 * has ended, so the fixture has to reset it between tests.
 */
#include "video/FlxVideo.hpp"

#include <gtest/gtest.h>

#include "FakeVlcPlayer.hpp"
#include "VideoTestSupport.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "display/Stage.hpp"
#include "game/FlxGame.hpp"
#include "screens/FlxTransitionableState.hpp"
#include "screens/MusicBeatState.hpp"
#include "video/VlcBitmap.hpp"

namespace {

class FlxVideoTest : public ::testing::Test {
protected:
    // Declared before the harness, so the fake factory is installed before the game boots and is
    // removed only after the harness is gone, as members are destroyed in reverse order.
    FakePlayers fakes;
    std::unique_ptr<Harness> harness = bootGame(1280, 720);
    int finished = 0;

    // This body runs before the members are destroyed, so the static lets go of its bitmap while
    // the game and the factory still exist.
    ~FlxVideoTest() override { FlxVideo::vlcBitmap.reset(); }
    std::shared_ptr<FlxVideo> cutscene(const std::string& path = "/v/cut.mp4") {
        auto video = FlxVideo::create(path);
        // Set after create returns, so a finish reported during create itself would not be
        // counted.
        video->finishCallback = [this] { ++finished; };
        return video;
    }
    void frame() { harness->step(1, 0.03); }
};

TEST_F(FlxVideoTest, FitsTheWindowHeightAt16By9) {
    struct Case {
        int w, h;
        double width, height;
    };
    // The height is the window's and the width follows as height * 16 / 9: 800 gives 1422.22. A
    // 1000x1000 window gives 1777.78, wider than the window, and the width is not reduced to fit.
    for (const Case& c :
         std::vector<Case>{{1280, 720, 1280, 720}, {1920, 800, 1422.22, 800}, {1000, 1000, 1777.78, 1000}}) {
        harness->game().notifyResize(c.w, c.h);
        auto video = cutscene();
        EXPECT_NEAR(FlxVideo::vlcBitmap->getWidth(), c.width, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(FlxVideo::vlcBitmap->getHeight(), c.height, 0.01) << c.w << "x" << c.h;
        EXPECT_EQ(FlxVideo::vlcBitmap->repeat, 0);
        video->onVLCComplete();
    }
}

TEST_F(FlxVideoTest, FollowsTheEngineVolumeAndMute) {
    struct Case {
        double engine;
        bool muted;
        double video;
    };
    auto video = cutscene();
    fakes.last->emit(vlc::SLOT_PLAYING);
    // Audible volumes map to engine / 2 + 0.5, so 0.5 gives 0.75 and 0.02 gives 0.51. At 0.01 the
    // result is 0 instead of 0.505, so the cut to silence lies between those two. Mute gives 0 at
    // either volume.
    for (const Case& c : std::vector<Case>{{1.0, false, 1.0},
                                           {0.5, false, 0.75},
                                           {0.02, false, 0.51},
                                           {0.01, false, 0},
                                           {0.0, false, 0},
                                           {1.0, true, 0},
                                           {0.5, true, 0}}) {
        FlxG::sound.setVolume(c.engine);
        FlxG::sound.setMuted(c.muted);
        frame();
        EXPECT_NEAR(FlxVideo::vlcBitmap->get_volume(), c.video, 1e-9)
            << c.engine << (c.muted ? " muted" : "");
        EXPECT_EQ(fakes.log->volumes.back(), int(c.video * 100)) << c.engine;
    }
    FlxG::sound.setMuted(false);
    FlxG::sound.setVolume(1.0);
}

TEST_F(FlxVideoTest, TheEndRemovesTheBitmapAndFinishesOnce) {
    // The returned shared_ptr is a temporary that dies with this statement, so from here the test
    // itself owns nothing of the cut-scene.
    std::weak_ptr<FlxVideo> weak = cutscene();
    ASSERT_FALSE(weak.expired()) << "a running cut-scene keeps itself";
    auto bitmap = FlxVideo::vlcBitmap;
    fakes.last->emit(vlc::SLOT_PLAYING);
    frame();
    fakes.last->emit(vlc::SLOT_END_REACHED);
    fakes.last->emit(vlc::SLOT_ERROR);  // a late error after the end changes nothing
    frame();
    // One more frame, in which a second finish would show up in the count.
    frame();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(bitmap->isDisposed);
    EXPECT_EQ(harness->game().displayList().numChildren(), 0);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(FlxVideo::vlcBitmap, bitmap);  // kept for the focus handlers
}

TEST_F(FlxVideoTest, AnUnplayableFileLogsAndFinishes) {
    TraceLog traces;
    auto video = cutscene("/v/broken.mp4");
    // The error comes without a PLAYING event before it, as for a file that never starts.
    fakes.last->emit(vlc::SLOT_ERROR);
    frame();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(traces.count("VLC ERROR - File not found?"), 1);
    EXPECT_EQ(traces.count("An error has occured while trying to load the video.\nPlease, check if the file "
                           "you're loading exists."),
              1);
    EXPECT_EQ(harness->game().displayList().numChildren(), 0);
}

TEST_F(FlxVideoTest, TheScreenPausesTheLatestCutsceneWhileTheWindowHasNoFocus) {
    FlxTransitionableState::skipNextTransOut = true;
    harness->pushState(std::make_shared<MusicBeatState>());
    auto first = cutscene("/v/one.mp4");
    fakes.last->emit(vlc::SLOT_PLAYING);
    frame();
    auto second = cutscene("/v/two.mp4");
    fakes.last->emit(vlc::SLOT_PLAYING);
    frame();
    // Both players write to this one log. If the first bitmap reacted to focus as well, the list
    // below would hold four entries instead of two.
    fakes.log->pauses.clear();
    harness->game().notifyFocus(false);
    // No frame is stepped in between: the flag changes within notifyFocus itself.
    EXPECT_FALSE(FlxVideo::vlcBitmap->isPlaying);
    harness->game().notifyFocus(true);
    EXPECT_TRUE(FlxVideo::vlcBitmap->isPlaying);
    // Only the second one heard it: each call went to its player alone.
    EXPECT_EQ(fakes.log->pauses, (std::vector<bool>{true, false}));
    EXPECT_NE(FlxVideo::vlcBitmap, nullptr);
    // libvlc's late answer to the pause does not stop the picture.
    fakes.last->emit(vlc::SLOT_PAUSED);
    frame();
    EXPECT_TRUE(FlxVideo::vlcBitmap->isPlaying);
}

TEST_F(FlxVideoTest, FocusChangesAfterTheEndTouchNoPlayer) {
    FlxTransitionableState::skipNextTransOut = true;
    harness->pushState(std::make_shared<MusicBeatState>());
    auto video = cutscene();
    video->onVLCComplete();
    EXPECT_EQ(finished, 1);
    harness->game().notifyFocus(false);
    harness->game().notifyFocus(true);
    EXPECT_TRUE(fakes.log->pauses.empty());
    // The flag still reads true after the end, so it does not tell whether a player is left.
    EXPECT_TRUE(FlxVideo::vlcBitmap->isPlaying);
}

}  // namespace
