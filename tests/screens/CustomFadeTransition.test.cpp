/*
 * Measures the curtain overlay that plays between screens by running a small game one frame at a
 * time, or by building the overlay directly where no game is needed. Timing tests boot a screen,
 * request a switch and count frames until the current state or its overlay changes. Screens and
 * overlays communicate through statics: two skip flags, the finish callback and the next camera. A
 * switch or a new overlay uses these up, so a test has to set them right before the step that
 * reads them.
 */
#include "screens/CustomFadeTransition.hpp"

#include <cmath>
#include <functional>

#include "AppcoreFixture.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSprite.hpp"
#include "reflect/Reflect.hpp"
#include "screens/MusicBeatState.hpp"

namespace {

// Counts ScreenA constructions since SetUp, so a reset can be told apart from the old screen
// staying on.
int screensMade = 0;

class ScreenA : public MusicBeatState {
public:
    ScreenA() { ++screensMade; }
};
class ScreenB : public MusicBeatState {};

// Null for a null state, for a state with no overlay and for an overlay of another type. The
// state's subState owns the result, so look it up again after stepping instead of keeping the
// pointer.
CustomFadeTransition* fadeOn(FlxState* state) {
    return state ? dynamic_cast<CustomFadeTransition*>(state->subState.get()) : nullptr;
}

}  // namespace

class CustomFadeTransitionTest : public AppcoreTest {
protected:
    void SetUp() override {
        AppcoreTest::SetUp();
        screensMade = 0;
        // ScreenA is the class that a test resets; ScreenB is handed over as a ready instance.
        FlxGame::registerState<ScreenA>();
    }
    // Frames until `done` holds, at most `limit`; the number stepped.
    int framesUntil(const std::function<bool()>& done, int limit = 600) {
        int frames = 0;
        // The condition is tested before the first step, so one that already holds gives 0.
        // Running into the limit is not reported here: the caller sees it as a count of 600 (10 s)
        // or in its next expectation.
        while (!done() && frames < limit) {
            harness->step(1, FRAME);
            ++frames;
        }
        return frames;
    }
};

TEST_F(CustomFadeTransitionTest, FadeOutTakesPointSevenSecondsAndFadeInOneSecond) {
    auto a = std::make_shared<ScreenA>();
    // A zero-length frame lets the screen open its fade-in without using up any of the fade's
    // time, so the count below starts at 0 s.
    boot(a).step(1, 0.0);
    ASSERT_NE(fadeOn(a.get()), nullptr);
    EXPECT_TRUE(fadeOn(a.get())->isTransIn);
    // The fade-in closes itself after 1.0 s (60 frames at most one frame late).
    const int inFrames = framesUntil([&] { return a->subState == nullptr; });
    EXPECT_NEAR(inFrames * FRAME, 1.0, 2 * FRAME);

    auto b = std::make_shared<ScreenB>();
    MusicBeatState::switchState(b);
    const int outFrames = framesUntil([&] { return FlxG::state() == b.get(); });
    // 0.7 s is 42 frames. The tolerance of two frames leaves room for the frame that opens the
    // overlay and the one that performs the switch.
    EXPECT_NEAR(outFrames * FRAME, 0.7, 2 * FRAME);
    // The new screen opens its own fade-in.
    harness->step(1, FRAME);
    ASSERT_NE(fadeOn(b.get()), nullptr);
    EXPECT_TRUE(fadeOn(b.get())->isTransIn);
}

// The flag names run opposite to the fade directions: skipNextTransIn drops the fade-out over the
// screen being left, skipNextTransOut drops the fade-in of the screen being entered.
TEST_F(CustomFadeTransitionTest, SkipFlagsSuppressOneFadeEachAndAreCleared) {
    struct Case {
        bool skipIn, skipOut;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "skipIn " << c.skipIn << " skipOut " << c.skipOut);
        // Keeps the first screen free of its own fade-in, which fadeOn(a) would otherwise mistake
        // for the fade-out checked below.
        FlxTransitionableState::skipNextTransOut = true;
        auto a = std::make_shared<ScreenA>();
        boot(a).step(1, 0.0);
        auto b = std::make_shared<ScreenB>();
        // Set after the boot, because creating the first screen clears skipNextTransOut.
        FlxTransitionableState::skipNextTransIn = c.skipIn;
        FlxTransitionableState::skipNextTransOut = c.skipOut;
        MusicBeatState::switchState(b);
        // Cleared by switchState itself, before a frame runs.
        EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
        harness->step(1, FRAME);
        // With skipIn the switch happens in this very frame, without an overlay.
        EXPECT_EQ(FlxG::state() == b.get(), c.skipIn);
        // The local shared_ptr keeps the old screen alive, so it can still be inspected after the
        // switch.
        EXPECT_EQ(fadeOn(a.get()) != nullptr, !c.skipIn);
        framesUntil([&] { return FlxG::state() == b.get(); });
        EXPECT_FALSE(FlxTransitionableState::skipNextTransOut);  // every creation clears it
        harness->step(1, FRAME);
        EXPECT_EQ(fadeOn(b.get()) != nullptr, !c.skipOut);
        // boot() constructs the next harness before its assignment drops the old one. Without this
        // reset, the old harness would be torn down after the new one had been constructed.
        harness.reset();
    }
}

TEST_F(CustomFadeTransitionTest, FadeOutCallsItsFinishOnceAndAResetMakesOneNewScreen) {
    FlxTransitionableState::skipNextTransOut = true;
    auto a = std::make_shared<ScreenA>();
    boot(a).step(1, 0.0);
    ASSERT_EQ(screensMade, 1);
    MusicBeatState::resetState();
    int finishes = 0;
    // Keep the callback that resetState installed: the counting wrapper replaces it in the static
    // and has to forward to it, or the reset would not happen.
    auto reset = CustomFadeTransition::finishCallback;
    ASSERT_TRUE(reset);
    CustomFadeTransition::finishCallback = [&] {
        ++finishes;
        reset();
    };
    // Comparing addresses is reliable here because `a` still owns the old screen, so the new one
    // cannot reuse its address.
    framesUntil([&] { return FlxG::state() != a.get(); });
    // The old screen and its fade-out are destroyed by the switch: no second call.
    harness->step(10, FRAME);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(screensMade, 2);
    EXPECT_NE(dynamic_cast<ScreenA*>(FlxG::state()), nullptr);
}

TEST_F(CustomFadeTransitionTest, FadeOutDestroyedEarlyStillRequestsItsTargetOnce) {
    int finishes = 0;
    CustomFadeTransition::finishCallback = [&] { ++finishes; };
    auto fade = std::make_shared<CustomFadeTransition>(0.7, false);
    // Destroyed before a single frame ran: the first call still delivers the callback, the second
    // must not repeat it.
    fade->destroy();
    fade->destroy();
    EXPECT_EQ(finishes, 1);

    auto fadeIn = std::make_shared<CustomFadeTransition>(1.0, true);
    fadeIn->destroy();
    EXPECT_EQ(finishes, 1);  // a fade-in never calls it
}

// The size is the 1280x720 view divided by the zoom, with the zoom held between 0.05 and 1. Zoom
// 0.5 gives 2560 wide at x = (1280 - 2560) / 2 = -640. Zoom 0.01 counts as 0.05, giving 25600
// wide, and zoom 2 counts as 1.
TEST_F(CustomFadeTransitionTest, CurtainCoversTheViewAtEveryZoom) {
    boot(std::make_shared<FlxState>()).step(1, 0.0);
    struct Case {
        double cameraZoom;
        double width, height, x;
    };
    for (const Case c : {Case{1, 1280, 720, 0}, Case{2, 1280, 720, 0}, Case{0.5, 2560, 1440, -640},
                         Case{0.01, 25600, 14400, -12160}}) {
        SCOPED_TRACE(c.cameraZoom);
        FlxG::camera->zoom = c.cameraZoom;
        CustomFadeTransition out(0.7, false);
        EXPECT_DOUBLE_EQ(out.transGradient->width, c.width);
        EXPECT_DOUBLE_EQ(out.transGradient->height, c.height);
        EXPECT_DOUBLE_EQ(out.transBlack->width, c.width);
        EXPECT_DOUBLE_EQ(out.transBlack->height, c.height + 400);
        EXPECT_DOUBLE_EQ(out.transGradient->x, c.x);
        EXPECT_DOUBLE_EQ(out.transBlack->x, c.x);
        EXPECT_DOUBLE_EQ(out.transGradient->y, -c.height);
    }
}

TEST_F(CustomFadeTransitionTest, CurtainSlidesFromAboveToBelowTheView) {
    boot(std::make_shared<FlxState>()).step(1, 0.0);
    auto in = std::make_shared<CustomFadeTransition>(1.0, true);
    FlxG::state()->openSubState(in);
    // For a fade-in the black block leads from above: its height of 720 + 400 puts the gradient's
    // start at -1120.
    EXPECT_DOUBLE_EQ(in->transGradient->y, -1120);
    harness->step(1, 0.0);
    EXPECT_DOUBLE_EQ(in->transBlack->y, -400);  // directly below the gradient
    // 61 frames in total, one more than the 1.0 s needs, so rounding in the summed frame times
    // cannot leave the slide unfinished. 770 is 50 below the 720 view.
    harness->step(59, FRAME);
    harness->step(2, FRAME);
    EXPECT_DOUBLE_EQ(in->transGradient->y, 770);
    EXPECT_EQ(FlxG::state()->subState, nullptr);  // closed itself

    // An empty callback lets the fade-out finish without requesting a screen, so its resting
    // position can be read.
    CustomFadeTransition::finishCallback = [] {};
    auto out = std::make_shared<CustomFadeTransition>(0.7, false);
    FlxG::state()->openSubState(out);
    harness->step(44, FRAME);
    EXPECT_DOUBLE_EQ(out->transGradient->y, 770);
    EXPECT_DOUBLE_EQ(out->transBlack->y, -350);  // the block spans -350 .. 770
    EXPECT_DOUBLE_EQ(out->transBlack->y + out->transBlack->height, 770);
}

TEST_F(CustomFadeTransitionTest, NextCameraServesOneTransition) {
    boot(std::make_shared<FlxState>()).step(1, 0.0);
    auto hud = std::make_shared<FlxCamera>();
    // The first overlay constructed takes this camera for both sprites and nulls the static; the
    // second one is left with an empty camera list.
    CustomFadeTransition::nextCamera = hud;
    CustomFadeTransition first(1.0, true);
    EXPECT_EQ(first.transBlack->cameras, std::vector<std::shared_ptr<FlxCamera>>{hud});
    EXPECT_EQ(first.transGradient->cameras, std::vector<std::shared_ptr<FlxCamera>>{hud});
    EXPECT_EQ(CustomFadeTransition::nextCamera, nullptr);
    CustomFadeTransition second(1.0, true);
    EXPECT_TRUE(second.transBlack->cameras.empty());
}

TEST_F(CustomFadeTransitionTest, StaticsAndStepCountersAreReachableByName) {
    auto screen = std::make_shared<ScreenB>();
    // Set by hand: this screen is never booted, so no update recalculates the counters.
    screen->curStep = 12;
    screen->curBeat = 3;
    EXPECT_EQ(Reflect::getProperty(screen, "curStep").toNumber(), 12);
    EXPECT_EQ(Reflect::getProperty(screen, "curBeat").toNumber(), 3);

    EXPECT_TRUE(Reflect::getStatic("CustomFadeTransition", "finishCallback").isNull());
    int calls = 0;
    ASSERT_TRUE(
        Reflect::setStatic("CustomFadeTransition", "finishCallback", Value::function([&](std::vector<Value>) {
                               ++calls;
                               return Value();
                           })));
    ASSERT_TRUE(CustomFadeTransition::finishCallback);
    CustomFadeTransition::finishCallback();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(Reflect::setStatic("FlxTransitionableState", "skipNextTransIn", Value(true)));
    EXPECT_TRUE(FlxTransitionableState::skipNextTransIn);
    EXPECT_TRUE(Reflect::getStatic("CustomFadeTransition", "nextCamera").isNull());
}

TEST_F(CustomFadeTransitionTest, LeavingAScreenWithoutBeatTrackingSwitchesWithoutAFade) {
    // The preload screen is such a screen: there is nothing to lay a fade-out over.
    auto plain = std::make_shared<FlxState>();
    boot(plain).step(1, 0.0);
    auto b = std::make_shared<ScreenB>();
    // What counts is the screen being left: the target does track beats, yet no fade-out is laid
    // and no callback is installed.
    MusicBeatState::switchState(b);
    EXPECT_EQ(fadeOn(plain.get()), nullptr);
    EXPECT_FALSE(CustomFadeTransition::finishCallback);
    harness->step(1, FRAME);
    EXPECT_EQ(FlxG::state(), b.get());
}
