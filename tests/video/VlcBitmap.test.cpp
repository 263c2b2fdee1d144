/*
 * Drives a VlcBitmap on a headless game against a fake native player and checks what reaches the
 * player, the callbacks and the shown pixels. The fake's emit and decode leave an event or a
 * picture waiting, and frame() then steps the game so that the bitmap polls it, which is why most
 * expectations follow a frame(). The fixture's counters record the callbacks, while fakes.log
 * records the calls made on the player. The last test needs neither game nor player and calls the
 * picture format negotiation directly.
 */
#include "video/VlcBitmap.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "FakeVlcPlayer.hpp"
#include "VideoTestSupport.hpp"
#include "core/FlxG.hpp"
#include "display/Stage.hpp"

using vlc::VlcBitmap;

namespace {

// Opaque colours as 0xAARRGGBB, the layout getPixel32 returns, so a comparison checks the alpha as
// well. An untouched pixel reads 0 and cannot be mistaken for either.
constexpr uint32_t RED = 0xFFFF0000, BLUE = 0xFF0000FF;

// Member order matters: fakes is built before the game and the bitmap, and is destroyed after
// both, so the log is still there when the bitmap goes away.
class VlcBitmapTest : public ::testing::Test {
protected:
    FakePlayers fakes;
    std::unique_ptr<Harness> harness = bootGame();
    std::shared_ptr<VlcBitmap> bitmap = VlcBitmap::create();
    int ready = 0, completes = 0, errors = 0, pauses = 0, progress = 0;

    // On the stage with counting callbacks, playing `location`.
    void start(const std::string& location = "file:///v.mp4") {
        // Being added to the stage is what makes the native player, so this has to come before
        // play() and before any use of player().
        FlxG::addChildBelowMouse(bitmap);
        bitmap->onVideoReady = [this] { ++ready; };
        bitmap->onComplete = [this] { ++completes; };
        bitmap->onError = [this] { ++errors; };
        bitmap->onPause = [this] { ++pauses; };
        bitmap->onProgress = [this] { ++progress; };
        bitmap->play(location);
    }
    // The player made most recently. Once a test puts a second bitmap on the stage, this no longer
    // reaches the first one's player.
    FakeVlcPlayer& player() { return *fakes.last; }
    // A frame later than the upload interval, so the frame's copy is due.
    void frame() { harness->step(1, 0.03); }
};

TEST_F(VlcBitmapTest, MadeOnlyOnceOnTheStageAndPollsWithoutCopyingUntilPlayed) {
    EXPECT_EQ(bitmap->libvlc(), nullptr);
    FlxG::addChildBelowMouse(bitmap);
    ASSERT_NE(bitmap->libvlc(), nullptr);
    bitmap->onProgress = [this] { ++progress; };
    player().decode(8, 8, RED);  // nothing asked for it: nothing is shown
    // Three steps give three progress calls, although play() was never called: polling starts with
    // the stage, not with playback.
    harness->step(3, 0.03);
    EXPECT_EQ(progress, 3);
    EXPECT_EQ(bitmap->time, 0);
    EXPECT_EQ(bitmap->bitmapData, nullptr);
    EXPECT_TRUE(fakes.log->locations.empty());
}

TEST_F(VlcBitmapTest, PlayHandsTheLocationOverInMemoryModeSilentUntilReady) {
    // Set before start(), because play() passes the count on. The player gets the raw -1; turning
    // it into an option is left to mediaOptions.
    bitmap->repeat = -1;
    start("file:///a%20b.mp4");
    EXPECT_EQ(fakes.log->locations, std::vector<std::string>{"file:///a%20b.mp4"});
    EXPECT_EQ(player().repeat, -1);
    EXPECT_EQ(fakes.log->memoryCallbacks, 1);
    EXPECT_EQ(fakes.log->attaches, 1);
    EXPECT_EQ(fakes.log->plays, 1);
    EXPECT_EQ(fakes.log->volumes, std::vector<int>{0});
    // A volume set before the video is ready is kept for it, not applied.
    bitmap->set_volume(0.5);
    EXPECT_EQ(fakes.log->volumes, std::vector<int>{0});
    EXPECT_EQ(bitmap->getVolume(), 0);
    // The emit alone changes nothing; the next frame sees the report, makes the video ready and
    // applies the kept volume, 0.5 as 50.
    player().emit(vlc::SLOT_PLAYING);
    frame();
    EXPECT_EQ(fakes.log->volumes, (std::vector<int>{0, 50}));
}

// libvlc 3 plays a video with a negative repeat count once, so a looping video asks for the
// largest count libvlc takes.
TEST_F(VlcBitmapTest, MediaOptionsAskForHardwareDecodingThenTheRepeatCount) {
    const std::pair<int, std::string> cases[] = {
        {0, "input-repeat=0"}, {3, "input-repeat=3"}, {-1, "input-repeat=65535"}};
    for (const auto& [repeat, option] : cases) {
        const auto options = vlc::mediaOptions(repeat);
        // The size is checked with ASSERT because the lines below index up to 7, which would read
        // past a shorter list.
        ASSERT_EQ(options.size(), 8u);
        EXPECT_EQ(options[0], ":hwdec=vaapi");
        EXPECT_EQ(options[6], ":avcodec-hw=vaapi");
        EXPECT_EQ(options[7], option) << repeat;
    }
}

TEST_F(VlcBitmapTest, ReadyOnceAlthoughPlayingIsReportedTwice) {
    start();
    player().emit(vlc::SLOT_PLAYING);
    frame();
    // The first report was already handled by a frame, so this is a real second one. Running the
    // ready step again would raise the count to 2.
    player().emit(vlc::SLOT_PLAYING);
    frame();
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(bitmap->initComplete);
    EXPECT_TRUE(bitmap->isPlaying);
    EXPECT_EQ(bitmap->videoWidth, 64);
    EXPECT_EQ(bitmap->duration, 2000);
    ASSERT_NE(bitmap->bitmapData, nullptr);
    EXPECT_EQ(bitmap->bitmapData->getPixel32(0, 0), 0u);  // transparent until the first frame
}

TEST_F(VlcBitmapTest, SizeSetBeforePlayStaysElseTheVideosOwnAndAResizeFitsTheHeight) {
    auto other = VlcBitmap::create();
    bitmap->setWidth(300);
    bitmap->setHeight(100);
    start();
    // Must be sent before the other bitmap joins the stage, since from then on fakes.last is the
    // other's player.
    player().emit(vlc::SLOT_PLAYING);
    FlxG::addChildBelowMouse(other);
    other->play(std::string("file:///w.mp4"));
    fakes.last->emit(vlc::SLOT_PLAYING);
    frame();
    EXPECT_DOUBLE_EQ(bitmap->getWidth(), 300);
    EXPECT_DOUBLE_EQ(bitmap->getHeight(), 100);
    // The owner's size is reached by scaling the 64 pixel wide picture: 300 / 64 = 4.6875.
    EXPECT_DOUBLE_EQ(bitmap->scaleX, 300.0 / 64);
    EXPECT_DOUBLE_EQ(other->getWidth(), 64);
    EXPECT_DOUBLE_EQ(other->getHeight(), 36);
    // The new height fills the stage and the width follows the video's shape, not the 3:1 set
    // above: 1000 * 64 / 36 = 1777.78, wider than the stage.
    harness->game().notifyResize(1000, 1000);
    EXPECT_DOUBLE_EQ(bitmap->getHeight(), 1000);
    EXPECT_NEAR(bitmap->getWidth(), 1777.78, 0.01);
}

TEST_F(VlcBitmapTest, VolumeIsPercentCappedAtOneHundred) {
    start();
    player().emit(vlc::SLOT_PLAYING);
    frame();
    // The percentage is cut, not rounded (0.999 gives 99), and the cap applies just to what the
    // player gets: after 1.3 the field still reads 1.3.
    for (auto [volume, percent] :
         std::vector<std::pair<double, int>>{{0.5, 50}, {1.3, 100}, {0, 0}, {0.999, 99}}) {
        bitmap->set_volume(volume);
        EXPECT_EQ(fakes.log->volumes.back(), percent) << volume;
        EXPECT_DOUBLE_EQ(bitmap->get_volume(), volume);
    }
    // setVolume reaches libvlc but leaves the field alone.
    bitmap->setVolume(0.2);
    EXPECT_EQ(fakes.log->volumes.back(), 20);
    EXPECT_DOUBLE_EQ(bitmap->get_volume(), 0.999);
}

TEST_F(VlcBitmapTest, CopiesTheLatestPictureAtMostOnceEvery29Ms) {
    start();
    player().emit(vlc::SLOT_PLAYING);
    frame();
    player().decode(64, 36, RED);
    frame();
    EXPECT_EQ(bitmap->bitmapData->getPixel32(10, 10), RED);  // padding byte read as opaque
    player().decode(64, 36, BLUE);
    // render() is called directly, without stepping the game, so the age of the last copy is
    // exactly what oldTime makes it: 28 ms is too early, 29 ms is due. A copy then moves oldTime
    // to now.
    const int64_t now = FlxG::getTicks();
    bitmap->oldTime = now - 28;
    bitmap->render();
    EXPECT_EQ(bitmap->bitmapData->getPixel32(10, 10), RED);
    bitmap->oldTime = now - 29;
    bitmap->render();
    EXPECT_EQ(bitmap->bitmapData->getPixel32(10, 10), BLUE);
    EXPECT_EQ(bitmap->oldTime, now);
}

TEST_F(VlcBitmapTest, NothingIsCopiedBeforeTheFirstPictureOrWhilePaused) {
    start();
    player().emit(vlc::SLOT_PLAYING);
    frame();  // ready and playing, but no buffer yet
    EXPECT_EQ(bitmap->bitmapData->getPixel32(0, 0), 0u);
    bitmap->pause();
    player().decode(64, 36, RED);
    frame();
    EXPECT_EQ(bitmap->bitmapData->getPixel32(0, 0), 0u);
    // The picture decoded during the pause was kept, so the first frame after resuming shows it
    // without a new decode.
    bitmap->resume();
    frame();
    EXPECT_EQ(bitmap->bitmapData->getPixel32(0, 0), RED);
}

TEST_F(VlcBitmapTest, PicturesOfAnotherSizeThanReportedAreShownAtTheirOwnSize) {
    // libvlc reporting no size when ready, then a later format change: never read past a buffer.
    fakes.width = fakes.height = 0;
    bitmap->setWidth(320);
    bitmap->setHeight(180);
    start();
    player().emit(vlc::SLOT_PLAYING);
    frame();
    EXPECT_EQ(bitmap->bitmapData, nullptr);
    player().decode(16, 9, RED);
    frame();
    ASSERT_NE(bitmap->bitmapData, nullptr);
    EXPECT_EQ(bitmap->bitmapData->width(), 16);
    // The last pixel of a 16 by 9 picture, as (7, 3) is of the 8 by 4 one below; a copy using a
    // wrong width or height would miss it.
    EXPECT_EQ(bitmap->bitmapData->getPixel32(15, 8), RED);
    player().decode(8, 4, BLUE);
    frame();
    EXPECT_EQ(bitmap->bitmapData->width(), 8);
    EXPECT_EQ(bitmap->bitmapData->getPixel32(7, 3), BLUE);
    EXPECT_DOUBLE_EQ(bitmap->getWidth(), 320);  // still shown at the owner's size
    // The scale is worked out again for the new picture width: 320 / 8 = 40, where the 16 pixel
    // wide picture needed 20.
    EXPECT_DOUBLE_EQ(bitmap->scaleX, 40);
}

TEST_F(VlcBitmapTest, TheDecodersPaddingRowsStayOutOfThePicture) {
    start();
    player().emit(vlc::SLOT_PLAYING);
    frame();
    player().decode(64, 36, RED, 14, BLUE);  // 180 rows come as 194, say
    frame();
    EXPECT_EQ(bitmap->bitmapData->height(), 36);
    // The last visible pixel. The padding is blue, so a copy that took its rows from the wrong
    // place would show here.
    EXPECT_EQ(bitmap->bitmapData->getPixel32(63, 35), RED);
}

TEST_F(VlcBitmapTest, AFailedCopyIsLoggedAndSkippedAndPlaybackGoesOn) {
    TraceLog traces;
    start();
    player().emit(vlc::SLOT_PLAYING);
    frame();
    player().decode(64, 36, RED);
    bitmap->bitmapData->dispose();  // a bitmap that can no longer take pixels
    EXPECT_NO_THROW(frame());
    EXPECT_EQ(traces.count("error: the bitmap is disposed"), 1);
    EXPECT_EQ(traces.count("render broke xd"), 1);
    EXPECT_TRUE(bitmap->isPlaying);
    // The end is still noticed on the next frame, so a failed copy must not stop the polling of
    // events.
    player().emit(vlc::SLOT_END_REACHED);
    frame();
    EXPECT_EQ(completes, 1);
}

TEST_F(VlcBitmapTest, EventsBecomeCallbacksOnceEach) {
    start();
    player().emit(vlc::SLOT_PLAYING);
    // Playing and time have slots of their own, so both reports survive until the one frame that
    // handles them.
    player().emit(vlc::SLOT_TIME, 1234);
    frame();
    EXPECT_EQ(bitmap->time, 1234);
    player().emit(vlc::SLOT_PAUSED);
    frame();
    frame();
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(bitmap->isPlaying);
    // A handled report is marked in its slot, which keeps the second frame above from calling
    // onPause again.
    EXPECT_EQ(player().events[vlc::SLOT_PAUSED].load(), vlc::HANDLED);
    bitmap->resume();
    player().emit(vlc::SLOT_END_REACHED);
    frame();
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(bitmap->isPlaying);
    EXPECT_EQ(bitmap->getTime(), 1234);
}

TEST_F(VlcBitmapTest, APauseReportedAfterTheGameResumedLeavesThePictureMoving) {
    start();
    player().emit(vlc::SLOT_PLAYING);
    frame();
    // Focus lost and regained before the game saw libvlc's answer to the pause.
    bitmap->pause();
    bitmap->resume();
    player().emit(vlc::SLOT_PAUSED);
    frame();
    EXPECT_TRUE(bitmap->isPlaying);
    // True is the pause request and false the resume. The late report must not undo the resume, or
    // the picture would freeze while the player runs on.
    EXPECT_EQ(fakes.log->pauses, (std::vector<bool>{true, false}));
}

TEST_F(VlcBitmapTest, EndReachedWhilePausedOrBeforeReadyStillCompletes) {
    start();
    // Neither ready nor playing at this point, so the end report has to be handled independently
    // of both states.
    bitmap->pause();
    player().emit(vlc::SLOT_END_REACHED);
    frame();
    EXPECT_EQ(completes, 1);
}

TEST_F(VlcBitmapTest, AnErrorIsLoggedOnceForEachReportAndNeverMakesItReady) {
    TraceLog traces;
    start();
    player().emit(vlc::SLOT_ERROR);
    frame();
    frame();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(traces.count("VLC ERROR - File not found?"), 1);
    // The second frame() above found the first report already handled. A new report counts again,
    // even though it is the same error.
    player().emit(vlc::SLOT_ERROR);
    frame();
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(bitmap->initComplete);
    EXPECT_EQ(bitmap->bitmapData, nullptr);
}

TEST_F(VlcBitmapTest, AMediaThatCannotBeMadeReportsAnError) {
    fakes.log->plays = 0;
    // Replaced before start(), because the player is made when the bitmap joins the stage. It
    // shares fakes.log, so a play call on it would show up in plays.
    vlc::VlcBitmap::playerFactory = [this] {
        auto player = std::make_unique<FakeVlcPlayer>(fakes.log);
        player->failPath = true;
        return player;
    };
    start();
    frame();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(fakes.log->plays, 0);
}

TEST_F(VlcBitmapTest, DisposeReleasesTheNativePlayerAndStopsAllCallbacks) {
    start();
    player().emit(vlc::SLOT_PLAYING);
    frame();
    // Left uncopied on purpose: if a frame after dispose() still copied, the pixel checked below
    // would be red instead of 0.
    player().decode(64, 36, RED);
    int opening = 0;
    bitmap->onOpening = [&] { ++opening; };
    bitmap->dispose();
    EXPECT_EQ(fakes.log->stops, 1);
    EXPECT_EQ(fakes.log->releases, 1);
    EXPECT_EQ(bitmap->libvlc(), nullptr);
    EXPECT_TRUE(bitmap->isDisposed);
    EXPECT_FALSE(bitmap->onComplete);
    EXPECT_TRUE(bitmap->onOpening);  // the one callback dispose keeps
    EXPECT_FALSE(FlxG::game->stage().hasEventListener(Event::ENTER_FRAME));
    EXPECT_FALSE(FlxG::game->stage().hasEventListener(Event::RESIZE));
    frame();
    // The one progress call comes from the frame before dispose(); the frame after it adds none.
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(bitmap->bitmapData->getPixel32(0, 0), 0u);
    // Later focus changes only move the flag.
    bitmap->resume();
    EXPECT_TRUE(bitmap->isPlaying);
    bitmap->pause();
    EXPECT_FALSE(bitmap->isPlaying);
    // With the native player gone, neither call has anything to pass on to.
    EXPECT_TRUE(fakes.log->pauses.empty());
}

TEST_F(VlcBitmapTest, QueriesAnswerZeroBeforeReady) {
    start();
    // Reported before the video is ready: the queries answer 0 for now, and the 500 is kept and
    // returned once the playing report has been handled.
    player().emit(vlc::SLOT_TIME, 500);
    EXPECT_EQ(bitmap->getFPS(), 0);
    EXPECT_EQ(bitmap->getTime(), 0);
    player().emit(vlc::SLOT_PLAYING);
    frame();
    EXPECT_EQ(bitmap->getFPS(), 24);
    EXPECT_EQ(bitmap->getTime(), 500);
}

}  // namespace

namespace {

TEST(FrameFormat, SoftwarePicturesComeAsRv32AndGraphicsCardSurfacesAreRefused) {
    struct Case {
        const char* offered;
        bool taken;
    };
    const Case cases[] = {{"I420", true},  {"J420", true},  {"NV12", true},  {"I0AL", true},
                          {"RV32", true},  {"VAOP", false}, {"VAO0", false}, {"VDV0", false},
                          {"VDV4", false}, {"VDO0", false}};
    for (const auto& c : cases) {
        // A fresh context for each case, so that a null bufferA really shows that this format
        // allocated nothing.
        vlc::FrameContext frame;
        void* opaque = &frame;
        // A chroma code is four characters with no terminator; the fifth byte stays zero so that
        // it can be compared as a string.
        char chroma[5] = {};
        std::memcpy(chroma, c.offered, 4);
        unsigned width = 64, height = 36, pitches[3] = {}, lines[3] = {};
        // Follows libvlc's format callback: the chroma is rewritten in place to the format wanted,
        // pitches and lines are filled in, and a return of 0 buffers refuses the format.
        const unsigned buffers =
            vlc::FrameContext::formatSetup(&opaque, chroma, &width, &height, pitches, lines);
        SCOPED_TRACE(c.offered);
        EXPECT_EQ(buffers != 0, c.taken);
        std::lock_guard lock(frame.frameMutex);
        if (c.taken) {
            EXPECT_STREQ(chroma, "RV32");
            // RV32 takes four bytes a pixel, so a row of 64 pixels is 256 bytes.
            EXPECT_EQ(pitches[0], 64u * 4);
            EXPECT_EQ(lines[0], 36u);
            EXPECT_EQ(frame.bufferWidth, 64u);
        } else {
            EXPECT_EQ(frame.bufferA, nullptr) << "nothing allocated for a refused format";
        }
    }
}

}  // namespace
