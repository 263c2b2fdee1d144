/*
 * Steps the shared timer manager by hand and checks when callbacks fire, how loops are counted and
 * what a callback may do to timers during an update. Each test starts its timers, feeds fixed time
 * steps through frames() and compares the recorded calls. The manager is global, so TearDown
 * empties it between tests.
 */
#include "tween/FlxTimer.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
class FlxTimerTest : public ::testing::Test {
protected:
    void TearDown() override { FlxTimer::globalManager.clear(); }
    static void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) FlxTimer::globalManager.update(dt);
    }
};
}  // namespace

TEST_F(FlxTimerTest, CountsLoopsDownAndLeavesTheManagerBeforeTheLastCallback) {
    std::vector<std::pair<int, int>> calls;  // (loops, loopsLeft)
    std::vector<bool> managedDuringCall;
    auto timer = std::make_shared<FlxTimer>();
    timer->start(
        0.5,
        [&](FlxTimer& t) {
            calls.emplace_back(t.loops, t.loopsLeft());
            managedDuringCall.push_back(FlxTimer::globalManager.contains(t));
        },
        4);
    frames(29);
    EXPECT_TRUE(calls.empty());
    EXPECT_NEAR(timer->progress(), 29.0 / 30.0, 1e-9);
    frames(1);  // 30 frames of 1/60 s: the first half second, despite rounding
    // Another 90 frames are 1.5 s, three more loops of 0.5 s, which brings the total to the four
    // requested.
    frames(90);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{4, 3}, {4, 2}, {4, 1}, {4, 0}}));
    // The timer is out of the manager before its last callback, so that callback can start it
    // again without the restart being undone.
    EXPECT_EQ(managedDuringCall, (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(timer->finished);
    EXPECT_EQ(timer->elapsedLoops(), 4);
    frames(60);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(FlxTimerTest, EndlessTimersCountLoopsLeftBelowZero) {
    std::vector<int> left;
    auto timer = std::make_shared<FlxTimer>();
    timer->start(
        0.25, [&](FlxTimer& t) { left.push_back(t.loopsLeft()); }, 0);
    frames(3, 0.25);
    // With 0 loops requested, loops left is 0 minus the loops run: -1, -2, -3. It never reaches 0,
    // so the timer goes on until cancelled.
    EXPECT_EQ(left, (std::vector<int>{-1, -2, -3}));
    EXPECT_FALSE(timer->finished);
    timer->cancel();
    frames(3, 0.25);
    EXPECT_EQ(left.size(), 3u);
}

TEST_F(FlxTimerTest, RestartedFromItsOwnLastCallbackRunsAgainFromZero) {
    int calls = 0;
    auto timer = std::make_shared<FlxTimer>();
    timer->start(
        0.5,
        [&](FlxTimer& t) {
            // Restarts on the first two calls only, giving three runs of 0.5 s, 1 s and 1 s.
            if (++calls < 3) t.reset(1.0);
        },
        1);
    frames(1, 0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timer->finished);
    EXPECT_EQ(timer->time, 1.0);
    EXPECT_EQ(timer->elapsedTime(), 0.0);  // restarted during the update: not advanced in it
    frames(1, 0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(timer->timeLeft(), 0.5);
    frames(1, 0.5);
    EXPECT_EQ(calls, 2);
    frames(2, 0.5);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(timer->finished);
    EXPECT_FALSE(FlxTimer::globalManager.contains(*timer));
}

TEST_F(FlxTimerTest, ACallbackThatCancelsAnotherDueTimerSilencesIt) {
    std::vector<const char*> order;
    auto second = std::make_shared<FlxTimer>();
    auto first = std::make_shared<FlxTimer>();
    auto started = std::make_shared<FlxTimer>();
    first->start(0.5, [&](FlxTimer&) {
        order.push_back("first");
        second->cancel();
        // Even a zero-length timer waits for the next update when it is started inside one, so
        // "started" is missing from the first frame's order.
        started->start(0.0, [&](FlxTimer&) { order.push_back("started"); });
    });
    second->start(0.5, [&](FlxTimer&) { order.push_back("second"); });
    frames(1, 0.5);
    EXPECT_EQ(order, (std::vector<const char*>{"first"}));
    frames(1, 0.5);
    EXPECT_EQ(order, (std::vector<const char*>{"first", "started"}));
}

TEST_F(FlxTimerTest, PausedTimersDoNotAdvance) {
    int calls = 0;
    auto timer = std::make_shared<FlxTimer>();
    timer->start(1.0, [&](FlxTimer&) { ++calls; });
    frames(1, 0.5);
    timer->active = false;
    // Two seconds pass while paused, twice the timer's length, yet it keeps its 0.5 s and needs
    // just one more half second afterwards.
    frames(4, 0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_DOUBLE_EQ(timer->elapsedTime(), 0.5);
    timer->active = true;
    frames(1, 0.5);
    EXPECT_EQ(calls, 1);
}
