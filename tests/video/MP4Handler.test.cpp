/*
 * Runs MP4Handler against FakeVlcPlayer, from playMP4 through the ways a video can end: the end
 * event, a direct onVLCComplete call and an error. Events go into the slots of the newest fake
 * player and are handled when a frame is stepped. Each handler has a bitmap of its own, and a
 * playing handler stays alive without an outside owner until its video is over. The finish
 * callback belongs to the error path, while a normal end only cleans up.
 */
#include "video/MP4Handler.hpp"

#include <gtest/gtest.h>

#include "FakeVlcPlayer.hpp"
#include "VideoTestSupport.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/FlxState.hpp"
#include "display/Stage.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSprite.hpp"
#include "video/VlcBitmap.hpp"

namespace {

class MP4HandlerTest : public ::testing::Test {
protected:
    // The harness below is destroyed first, so the game never outlives the fake factory that its
    // bitmaps get their players from.
    FakePlayers fakes;
    std::unique_ptr<Harness> harness = bootGame(1280, 720);
    void frame() { harness->step(1, 0.03); }
};

TEST_F(MP4HandlerTest, FitsTheStageAt16By9FromTheTopLeft) {
    struct Case {
        int w, h;
        double width, height;
    };
    // The largest 16:9 box inside the stage. 1920x800 is limited by height, 800 * 16 / 9 =
    // 1422.22, and 1000x1000 by width, 1000 * 9 / 16 = 562.5.
    for (const Case& c :
         std::vector<Case>{{1280, 720, 1280, 720}, {1920, 800, 1422.22, 800}, {1000, 1000, 1000, 562.5}}) {
        harness->game().notifyResize(c.w, c.h);
        auto handler = std::make_shared<MP4Handler>();
        handler->playMP4("assets/videos/Menu.mp4");
        EXPECT_NEAR(handler->bitmap->getWidth(), c.width, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(handler->bitmap->getHeight(), c.height, 0.01) << c.w << "x" << c.h;
        // The box is not centred: on the 1920x800 stage the spare 497.78 all lies to the right.
        EXPECT_EQ(handler->bitmap->x, 0);
        EXPECT_EQ(handler->bitmap->y, 0);
        // Ends this video before the next size, since a playing one would keep its handler and
        // stay on the display list.
        handler->onVLCComplete();
    }
}

TEST_F(MP4HandlerTest, LoopsOnRequestAndHandsLibvlcAFileLocation) {
    auto handler = std::make_shared<MP4Handler>();
    handler->playMP4("/v/Menu.mp4", true);
    EXPECT_EQ(handler->bitmap->repeat, -1);
    // The loop setting has to reach the native player too, not just the bitmap.
    EXPECT_EQ(fakes.last->repeat, -1);
    // Comparing the whole list also proves that the location was set once. It must come before the
    // second handler, which adds its own entry to the same log.
    EXPECT_EQ(fakes.log->locations, std::vector<std::string>{"file:///v/Menu.mp4"});
    EXPECT_TRUE(harness->game().displayList().contains(handler->bitmap.get()));
    auto once = std::make_shared<MP4Handler>();
    once->playMP4("/v/Credits.mp4");
    EXPECT_EQ(once->bitmap->repeat, 0);
}

TEST_F(MP4HandlerTest, FollowsTheEngineVolumePlusAThirdIgnoringMute) {
    struct Case {
        double engine;
        bool muted;
        double video;
        int percent;
    };
    auto handler = std::make_shared<MP4Handler>();
    handler->playMP4("/v/Credits.mp4");
    fakes.last->emit(vlc::SLOT_PLAYING);
    frame();
    // Audible volumes get 0.3 added: 0.2 gives 0.5, and 1.0 gives 1.3, which the bitmap reports as
    // it is while the player receives at most 100 percent. At 0.1 the result is 0 instead of 0.4,
    // so the cut to silence lies between 0.1 and 0.2.
    for (const Case& c : std::vector<Case>{{0.1, false, 0, 0},
                                           {0.2, false, 0.5, 50},
                                           {1.0, false, 1.3, 100},
                                           {1.0, true, 1.3, 100},
                                           {0.05, false, 0, 0}}) {
        FlxG::sound.setVolume(c.engine);
        FlxG::sound.setMuted(c.muted);
        frame();
        EXPECT_NEAR(handler->bitmap->get_volume(), c.video, 1e-9) << c.engine;
        EXPECT_EQ(fakes.log->volumes.back(), c.percent) << c.engine;
    }
    FlxG::sound.setMuted(false);
}

TEST_F(MP4HandlerTest, TheEndStopsDisposesAndRemovesTheBitmapOnceAndLetsTheHandlerGo) {
    int finished = 0;
    std::weak_ptr<MP4Handler> weak;
    std::shared_ptr<vlc::VlcBitmap> bitmap;
    {
        auto handler = std::make_shared<MP4Handler>();
        handler->finishCallback = [&] { ++finished; };
        handler->playMP4("/v/Credits.mp4");
        weak = handler;
        // A share of the bitmap of its own, so its state can still be read once the handler is
        // gone.
        bitmap = handler->bitmap;
    }
    ASSERT_FALSE(weak.expired()) << "a playing video keeps its handler";
    fakes.last->emit(vlc::SLOT_PLAYING);
    frame();
    fakes.last->emit(vlc::SLOT_END_REACHED);
    frame();
    EXPECT_TRUE(bitmap->isDisposed);
    EXPECT_FALSE(harness->game().displayList().contains(bitmap.get()));
    EXPECT_EQ(finished, 0);  // the end is not a finish for this front end
    EXPECT_TRUE(weak.expired());
    // Asks the stage for any listener of this kind, so it would also fail if something other than
    // the handler were still registered.
    EXPECT_FALSE(FlxG::game->stage().hasEventListener(Event::ENTER_FRAME));
}

TEST_F(MP4HandlerTest, AUserEndingTheLoopEarlyIsTheSameEnd) {
    // What the title screen does when its intro is skipped with accept.
    auto handler = std::make_shared<MP4Handler>();
    handler->playMP4("/v/Menu.mp4", true);
    fakes.last->emit(vlc::SLOT_PLAYING);
    frame();
    handler->onVLCComplete();
    handler->onVLCComplete();
    EXPECT_EQ(fakes.log->stops, 2);  // bitmap.stop and dispose's stop, once
    // The fake does not count a repeated release of the same player, so it is the stop count above
    // that shows the second call did nothing.
    EXPECT_EQ(fakes.log->releases, 1);
    EXPECT_EQ(harness->game().displayList().numChildren(), 0);
}

TEST_F(MP4HandlerTest, AnErrorFinishesAtOnceOrSwitchesToTheStateCallback) {
    TraceLog traces;
    int finished = 0;
    auto handler = std::make_shared<MP4Handler>();
    handler->finishCallback = [&] { ++finished; };
    handler->playMP4("/v/missing.mp4");
    fakes.last->emit(vlc::SLOT_ERROR);
    frame();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(traces.count("VLC ERROR - File not found?"), 1);
    EXPECT_EQ(harness->game().displayList().numChildren(), 0);

    auto target = std::make_shared<FlxState>();
    auto other = std::make_shared<MP4Handler>();
    other->stateCallback = target;
    other->playMP4("/v/missing.mp4");
    // The second playMP4 made a new player, so this error goes to the second handler and not to
    // the first.
    fakes.last->emit(vlc::SLOT_ERROR);
    frame();
    frame();
    EXPECT_EQ(FlxG::state(), target.get());
}

TEST_F(MP4HandlerTest, AnOutputSpriteShowsTheFramesInsteadOfTheBitmap) {
    auto sprite = std::make_shared<FlxSprite>();
    auto handler = std::make_shared<MP4Handler>();
    handler->playMP4("/v/Credits.mp4", false, sprite);
    // The bitmap is made invisible, yet it remains the source of the sprite's pictures.
    EXPECT_EQ(handler->bitmap->alpha, 0);
    fakes.last->emit(vlc::SLOT_PLAYING);
    frame();
    // The size equals what the fake reports as the video's, 64x36. The picture only fills the
    // player's buffer here; the frame stepped next brings it to the sprite.
    fakes.last->decode(64, 36, 0x00FF00);
    frame();
    ASSERT_NE(sprite->graphic(), nullptr);
    // The decoded fourth byte is 0, but the pixel must come out opaque, so the alpha of 0xFF is
    // filled in on the way.
    EXPECT_EQ(sprite->graphic()->getPixel32(5, 5), 0xFF00FF00u);
}

}  // namespace
