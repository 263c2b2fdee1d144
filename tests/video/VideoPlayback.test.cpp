// The real libvlc on the generated 2 s clip (red for a second, then blue, with a tone), sound
// output off. libvlc plays on the wall clock, so these tests step frames until a condition holds,
// with a generous bound that only a broken player reaches.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <lua.hpp>
#include <thread>

#include "VideoTestSupport.hpp"
#include "core/FlxG.hpp"
#include "display/DisplayObjectContainer.hpp"
#include "game/FlxGame.hpp"
#include "screens/FlxTransitionableState.hpp"
#include "screens/MusicBeatState.hpp"
#include "support/TempDir.hpp"
#include "video/FlxVideo.hpp"
#include "video/MP4Handler.hpp"
#include "video/VlcBitmap.hpp"

namespace {

constexpr double WAIT_LIMIT_S = 20;  // a 2 s clip; far beyond any working run

struct Rgb {
    int r, g, b;
};
Rgb rgbOf(uint32_t argb) {
    return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
}
bool isRed(uint32_t argb) {
    const Rgb c = rgbOf(argb);
    return c.r > 200 && c.g < 50 && c.b < 50;
}
bool isBlue(uint32_t argb) {
    const Rgb c = rgbOf(argb);
    return c.b > 200 && c.r < 50 && c.g < 50;
}

class VideoPlaybackTest : public ::testing::Test {
protected:
    VideoPlaybackTest() {
        vlc::setLibVlcArguments({"--aout=adummy", "--quiet", "--no-video-title-show", "--no-stats"});
    }
    ~VideoPlaybackTest() override {
        FlxVideo::vlcBitmap.reset();
        vlc::setLibVlcArguments({});
    }

    std::unique_ptr<Harness> harness = bootGame(320, 180);
    const std::string clip = VSQ_TEST_VIDEO;

    // Steps frames (30 ms of game time each, a few ms of wall time) until `done` holds; false
    // when it never did.
    bool runUntil(const std::function<bool()>& done, double limit = WAIT_LIMIT_S) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limit)
                return false;
            harness->step(1, 0.03);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Steps frames for `seconds` of wall time.
    void runFor(double seconds) {
        const auto start = std::chrono::steady_clock::now();
        runUntil([&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds;
        });
    }
};

TEST_F(VideoPlaybackTest, ACutsceneShowsItsFramesAndFinishesOnceAtTheEnd) {
    int finished = 0;
    auto video = FlxVideo::create(clip);
    video->finishCallback = [&] { ++finished; };
    auto bitmap = FlxVideo::vlcBitmap;
    bool sawRed = false, sawBlue = false;
    ASSERT_TRUE(runUntil([&] {
        if (bitmap->bitmapData && !bitmap->isDisposed) {
            const uint32_t px = bitmap->bitmapData->getPixel32(160, 90);
            // The clip turns blue at 1000 ms; allow for the copy lagging the reported time.
            if (bitmap->time > 100 && bitmap->time < 800 && isRed(px)) sawRed = true;
            if (bitmap->time > 1400 && isBlue(px)) sawBlue = true;
        }
        return finished > 0;
    }));
    EXPECT_TRUE(bitmap->initComplete);
    EXPECT_EQ(bitmap->videoWidth, 320);
    EXPECT_EQ(bitmap->videoHeight, 180);
    EXPECT_NEAR(bitmap->duration, 2000, 100);
    EXPECT_NEAR(bitmap->length, 2000, 100);
    EXPECT_TRUE(sawRed);
    EXPECT_TRUE(sawBlue);
    runFor(0.3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(bitmap->isDisposed);
    EXPECT_EQ(harness->game().displayList().numChildren(), 0);
}

TEST(VideoOnScreen, TheCutsceneIsDrawnOverTheGame) {
    if (!Harness::displayAvailable()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    vlc::setLibVlcArguments({"--aout=adummy", "--quiet", "--no-video-title-show", "--no-stats"});
    Harness harness({true, 320, 180});
    ASSERT_TRUE(harness.boot());
    int finished = 0;
    auto video = FlxVideo::create(VSQ_TEST_VIDEO);
    video->finishCallback = [&] { ++finished; };
    auto bitmap = FlxVideo::vlcBitmap;
    bool sawRed = false, sawBlue = false;
    const auto start = std::chrono::steady_clock::now();
    while (!finished && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        harness.step(1, 0.03);
        const uint32_t px = harness.readFrame().pixel(160, 90);
        if (bitmap->time > 100 && bitmap->time < 800 && isRed(px)) sawRed = true;
        if (bitmap->time > 1400 && isBlue(px)) sawBlue = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(sawRed);
    EXPECT_TRUE(sawBlue);
    harness.step(1, 0.03);
    EXPECT_EQ(harness.readFrame().pixel(160, 90), 0xFF000000u) << "the bitmap is gone with the video";
    FlxVideo::vlcBitmap.reset();
}

TEST_F(VideoPlaybackTest, TheFullScreenVideoPlaysToItsEndAndGoes) {
    std::weak_ptr<MP4Handler> weak;
    std::shared_ptr<vlc::VlcBitmap> bitmap;
    {
        auto handler = std::make_shared<MP4Handler>();
        handler->playMP4(clip);
        weak = handler;
        bitmap = handler->bitmap;
    }
    ASSERT_TRUE(runUntil([&] { return weak.expired(); }));
    EXPECT_TRUE(bitmap->initComplete);
    EXPECT_TRUE(bitmap->isDisposed);
    EXPECT_GE(bitmap->time, 1500);
    EXPECT_EQ(harness->game().displayList().numChildren(), 0);
}

TEST_F(VideoPlaybackTest, LosingFocusPausesTheCutsceneAndRegainingItResumes) {
    FlxTransitionableState::skipNextTransOut = true;
    harness->pushState(std::make_shared<MusicBeatState>());
    int finished = 0;
    auto video = FlxVideo::create(clip);
    video->finishCallback = [&] { ++finished; };
    auto bitmap = FlxVideo::vlcBitmap;
    ASSERT_TRUE(runUntil([&] { return bitmap->time > 300; }));
    harness->game().notifyFocus(false);
    EXPECT_FALSE(bitmap->isPlaying);
    // The pause lands on libvlc's own thread: wait until the time stands still, then check it stays.
    bool still = false;
    const auto start = std::chrono::steady_clock::now();
    while (!still && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        const int before = bitmap->getTime();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        still = bitmap->getTime() == before;
    }
    ASSERT_TRUE(still) << "the player went on while the window had no focus";
    const int pausedAt = bitmap->getTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(bitmap->getTime(), pausedAt);
    EXPECT_LT(pausedAt, 1900);
    EXPECT_EQ(finished, 0);
    harness->game().notifyFocus(true);
    EXPECT_TRUE(bitmap->isPlaying);
    ASSERT_TRUE(runUntil([&] { return finished > 0; }));
    EXPECT_EQ(finished, 1);
    EXPECT_GE(bitmap->time, 1500);
}

TEST_F(VideoPlaybackTest, AMissingOrTruncatedFileFinishesAtOnce) {
    TempDir dir;
    const std::string whole = readFile(clip);
    ASSERT_GT(whole.size(), 1000u);
    const auto truncated = dir.write("cut short/trunc#1.mp4", whole.substr(0, whole.size() / 3));
    for (const std::string& path : {(dir.path() / "no such video.mp4").string(), truncated.string()}) {
        int finished = 0, handlerFinished = 0;
        auto video = FlxVideo::create(path);
        video->finishCallback = [&] { ++finished; };
        auto handler = std::make_shared<MP4Handler>();
        handler->finishCallback = [&] { ++handlerFinished; };
        handler->playMP4(path);
        std::weak_ptr<MP4Handler> weak = handler;
        handler.reset();
        // "At once": well before the clip could have played; the missing one errors, the cut one
        // errors or ends, and either way both front ends are done.
        EXPECT_TRUE(runUntil([&] { return finished > 0 && weak.expired(); }, 5)) << path;
        EXPECT_EQ(finished, 1) << path;
        EXPECT_LE(handlerFinished, 1) << path;
        EXPECT_EQ(harness->game().displayList().numChildren(), 0) << path;
    }
}

TEST_F(VideoPlaybackTest, PlaysBesideTheGamesOwnLua) {
    // libvlc's Lua plugin is built for another Lua; the game's LuaJIT must not stand in for it
    // (it did when LuaJIT's symbols were global: the first stream libvlc opened crashed).
    lua_State* L = luaL_newstate();
    ASSERT_NE(L, nullptr);
    luaL_openlibs(L);
    EXPECT_EQ(luaL_dostring(L, "return 1 + 1"), 0);
    lua_close(L);
    int finished = 0;
    auto video = FlxVideo::create(clip);
    video->finishCallback = [&] { ++finished; };
    ASSERT_TRUE(runUntil([&] { return finished > 0; }));
    EXPECT_TRUE(FlxVideo::vlcBitmap->initComplete);
}

TEST_F(VideoPlaybackTest, TwentyVideosInARowLeaveNothingBehind) {
    // Under AddressSanitizer the exit leak check covers every libvlc object and frame buffer.
    for (int i = 0; i < 20; ++i) {
        auto bitmap = vlc::VlcBitmap::create();
        FlxG::addChildBelowMouse(bitmap);
        bitmap->play(MP4Handler::checkFile(clip));
        ASSERT_TRUE(runUntil([&] { return bitmap->bitmapData && bitmap->bitmapData->getPixel32(1, 1) != 0; }))
            << i;
        bitmap->stop();
        bitmap->dispose();
        harness->game().displayList().removeChild(bitmap.get());
    }
    EXPECT_EQ(harness->game().displayList().numChildren(), 0);
}

}  // namespace
