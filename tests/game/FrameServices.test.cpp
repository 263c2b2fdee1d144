// What the frame loop drives besides the state: tweens, timers, sound, the volume keys, and
// the clean-up of all of them when the state changes.
#include <gtest/gtest.h>

#include <thread>

#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/FlxObject.hpp"
#include "core/FlxState.hpp"
#include "core/MainThreadQueue.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxKey.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTimerManager.hpp"
#include "tween/FlxTween.hpp"
#include "tween/FlxTweenManager.hpp"
#include "ui/FlxSoundTray.hpp"

namespace {
// The timer's callback captures `this`, so it may run only while the Probe exists; the test keeps
// the Probe alive through its own shared pointer.
struct Probe : FlxState {
    std::shared_ptr<FlxObject> object = std::make_shared<FlxObject>();
    int timerFires = 0;
    void create() override {
        add(object);
        FlxTween::tween(object, {{"x", 100.0}}, 1.0);
        auto timer = std::make_shared<FlxTimer>();
        timer->start(0.5, [this](FlxTimer&) { ++timerFires; });
        timers.push_back(timer);
    }
    std::vector<std::shared_ptr<FlxTimer>> timers;
};
}  // namespace

TEST(FrameServices, TweensAndTimersAdvanceWithTheFrameAndEndWithTheirState) {
    Harness harness;
    auto probe = std::make_shared<Probe>();
    ASSERT_TRUE(harness.boot(probe));
    // Thirty steps of 1/60 s make 0.5 s: the tween has gone from 0 to 50 of its 100, and the 0.5 s
    // timer has just reached its end and fired once.
    harness.step(30, 1.0 / 60.0);
    EXPECT_NEAR(probe->object->x, 50.0, 1e-6) << "half of a one-second linear tween";
    EXPECT_EQ(probe->timerFires, 1);

    harness.pushState(std::make_shared<FlxState>());
    double xAtSwitch = probe->object->x;
    // Sixty more steps are a full second, enough for a tween still running to carry x from 50 to
    // 100, so an unchanged x shows that it stopped.
    harness.step(60, 1.0 / 60.0);
    EXPECT_EQ(probe->object->x, xAtSwitch) << "the old state's tween was cleared at the switch";
}

TEST(FrameServices, WorkPostedFromAnotherThreadRunsAtTheNextFrame) {
    Harness harness;
    ASSERT_TRUE(harness.boot());
    int ran = 0;
    // Joining first makes the next check meaningful: the work has surely been posted, and `ran` is
    // still 0 because posting only queues it. It also keeps the two threads from touching `ran` at
    // once.
    std::thread([&] { MainThreadQueue::post([&] { ++ran; }); }).join();
    EXPECT_EQ(ran, 0);
    harness.step();
    EXPECT_EQ(ran, 1);
}

TEST(FrameServices, VolumeKeysChangeTheGlobalVolumeOnRelease) {
    Harness harness;
    ASSERT_TRUE(harness.boot());
    ScriptedInput::clearDevices();
    FlxG::sound.setVolume(0.5);
    FlxG::sound.setMuted(false);
    int notified = 0;
    FlxGame::onVolumeChanged = [&] { ++notified; };

    struct Case {
        int key;
        double volume;
        bool muted;
    };
    // The rows run in order on one shared sound state, so each expects what the row before left:
    // 0.5 goes up to 0.6, back to 0.5, then ZERO mutes and unmutes without changing the volume.
    const Case cases[] = {
        {FlxKey::PLUS, 0.6, false},
        {FlxKey::NUMPADMINUS, 0.5, false},
        {FlxKey::ZERO, 0.5, true},
        {FlxKey::ZERO, 0.5, false},
    };
    for (const auto& c : cases) {
        InputEvent down;
        down.type = InputEvent::Type::KeyDown;
        down.key = c.key;
        InputEvent up = down;
        up.type = InputEvent::Type::KeyUp;
        ScriptedInput::send(down);
        // Press and release are each given a frame of their own, and the result is read after the
        // release frame.
        harness.step();
        ScriptedInput::send(up);
        harness.step();
        EXPECT_NEAR(FlxG::sound.volume(), c.volume, 1e-9) << "key " << c.key;
        EXPECT_EQ(FlxG::sound.muted(), c.muted) << "key " << c.key;
    }
    // One call for each of the four keys, mute toggles included. The volume and mute set up above
    // are not counted, since the hook was installed after them.
    EXPECT_EQ(notified, 4);
    // The hook is static and refers to the local `notified`, so it must be gone before the test
    // returns.
    FlxGame::onVolumeChanged = nullptr;
    ScriptedInput::clearDevices();
}

TEST(FrameServices, AVolumeKeyDropsInTheVolumeDisplay) {
    if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    Harness harness(Harness::Options{true, 320, 180});
    ASSERT_TRUE(harness.boot());
    ScriptedInput::clearDevices();
    FlxSoundTray* tray = harness.game().soundTray();
    ASSERT_NE(tray, nullptr);
    EXPECT_FALSE(tray->visible());

    FlxG::sound.setVolume(0.5);
    InputEvent down;
    down.type = InputEvent::Type::KeyDown;
    down.key = FlxKey::MINUS;
    InputEvent up = down;
    up.type = InputEvent::Type::KeyUp;
    ScriptedInput::send(down);
    harness.step();
    ScriptedInput::send(up);
    harness.step();
    EXPECT_TRUE(tray->visible());
    EXPECT_EQ(tray->litBars(), 4) << "volume 0.4 lights four of ten bars";
    ScriptedInput::clearDevices();
}

TEST(FrameServices, FixedStepsKeepUpWithTheClockWhenDrawingIsSlow) {
    // Every picture takes 70 ms (about 14 a second); the game steps at 60 a second.
    double clock = 0;
    FlxGame game(320, 180, std::make_shared<FlxState>());
    FlxGame::BootOptions boot;
    boot.mode = Window::Mode::HEADLESS;
    boot.clock = [&] { return clock; };
    ASSERT_TRUE(game.boot(boot));
    // Time moves only here, so each picture owes the game 0.07 * 60 = 4.2 steps. With one step a
    // picture, the timer's 180 steps would take 180 * 0.07 = 12.6 s of this clock instead of about
    // 3.
    FlxG::signals().postDraw.push_back([&] { clock += 0.07; });
    double firedAt = -1;
    auto timer = std::make_shared<FlxTimer>();
    timer->start(3.0, [&](FlxTimer&) {
        firedAt = clock;
        // This is what ends `run()` below; nothing else in the test asks the loop to stop.
        game.quit(0);
    });
    game.run();
    // The listener refers to the local `clock` and must not outlive it. Taking the last entry is
    // right only while nothing has added a listener after it.
    FlxG::signals().postDraw.pop_back();
    EXPECT_NEAR(firedAt, 3.0, 0.1) << "a 3 s timer lasts about 3 s of the clock";
}

TEST(FrameServices, WithoutFocusOnlyAnswersTheUserGaveOutsideTheGameAreTaken) {
    Harness harness;
    ASSERT_TRUE(harness.boot());
    harness.game().notifyFocus(false);
    int work = 0, answers = 0;
    std::thread([&] {
        MainThreadQueue::post([&] { ++work; });
        // Posted second, so its running while `work` is still 0 shows that an urgent item does not
        // wait behind an ordinary one.
        MainThreadQueue::postUrgent([&] { ++answers; });
    }).join();
    harness.step();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(work, 0) << "the rest of the game holds still";
    harness.game().notifyFocus(true);
    harness.step();
    // The ordinary work was held back, not dropped, and the urgent item does not run a second
    // time.
    EXPECT_EQ(work, 1);
    EXPECT_EQ(answers, 1);
}
