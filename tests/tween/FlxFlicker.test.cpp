/*
 * Drives flickers with nothing but hand-fed updates of the shared timer manager, so time passes
 * only when frames() is called. A flicker runs on a timer in that manager, which toggles the
 * object's visibility. TearDown clears the manager, because timers left in it would otherwise run
 * on in the next test.
 */
#include "tween/FlxFlicker.hpp"

#include <gtest/gtest.h>

#include "core/FlxObject.hpp"
#include "tween/FlxTimer.hpp"

namespace {
class FlxFlickerTest : public ::testing::Test {
protected:
    void TearDown() override { FlxTimer::globalManager.clear(); }
    static void frames(int n, double dt) {
        for (int i = 0; i < n; ++i) FlxTimer::globalManager.update(dt);
    }
    std::shared_ptr<FlxObject> object = std::make_shared<FlxObject>();
};
}  // namespace

TEST_F(FlxFlickerTest, TogglesEveryIntervalAndEndsAtTheRequestedVisibility) {
    for (bool endVisibility : {false, true}) {
        object->visible = true;
        int completions = 0;
        std::vector<bool> seen;
        FlxFlicker::flicker(
            object, 1.0, 0.1, endVisibility, true, [&](FlxFlicker&) { ++completions; },
            [&](FlxFlicker&) { seen.push_back(object->visible); });
        frames(3, 0.1);
        EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
        EXPECT_TRUE(FlxFlicker::isFlickering(object));
        // Three frames and these seven make ten intervals of 0.1 s, the whole 1 s. Ten plain
        // toggles would end on visible, so the pass that ends hidden shows that the final state is
        // set on purpose.
        frames(7, 0.1);
        EXPECT_EQ(object->visible, endVisibility);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(FlxFlicker::isFlickering(object));
        frames(5, 0.1);
        EXPECT_EQ(object->visible, endVisibility);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(FlxFlickerTest, StoppingLeavesTheObjectVisibleWithoutCompletion) {
    bool completed = false;
    FlxFlicker::flicker(object, 1.0, 0.1, false, true, [&](FlxFlicker&) { completed = true; });
    frames(1, 0.1);
    EXPECT_FALSE(object->visible);
    FlxFlicker::stopFlickering(object);
    // The end visibility of false applies to a flicker that runs out; stopping early shows the
    // object instead.
    EXPECT_TRUE(object->visible);
    frames(20, 0.1);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(object->visible);
}

TEST_F(FlxFlickerTest, WithoutForceRestartTheRunningFlickerIsKept) {
    auto first = FlxFlicker::flicker(object, 1.0, 0.1);
    EXPECT_EQ(FlxFlicker::flicker(object, 5.0, 0.2, true, false), first);
    auto replaced = FlxFlicker::flicker(object, 5.0, 0.2, true, true);
    EXPECT_NE(replaced, first);
    EXPECT_EQ(replaced->duration, 5.0);
}

TEST_F(FlxFlickerTest, AnObjectThatGoesAwayEndsItsFlickerQuietly) {
    bool completed = false;
    FlxFlicker::flicker(object, 1.0, 0.1, true, true, [&](FlxFlicker&) { completed = true; });
    frames(2, 0.1);
    // This drops the test's own reference; a flicker that kept the object alive would still
    // complete within the next 20 frames.
    object.reset();
    frames(20, 0.1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(FlxTimer::globalManager.size(), 0u);
}
