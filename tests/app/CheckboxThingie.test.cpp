/*
 * Checks the box's animation states, switched by set_daValue and advanced by update, and its
 * placement beside a tracked sprite.
 */
#include "app/CheckboxThingie.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "WidgetContent.hpp"

namespace {
constexpr double TICK_FRAME = 1.0 / 24;  // one frame of the box's animations
}

class CheckboxThingieTest : public WidgetContent {};

TEST_F(CheckboxThingieTest, AnimationFollowsTheState) {
    CheckboxThingie box(0, 0, false);
    EXPECT_EQ(box.animation.name(), "static");
    EXPECT_EQ(box.width, static_cast<int>(BOX_WIDTH * 0.6));

    box.set_daValue(true);
    EXPECT_EQ(box.animation.name(), "checked");
    EXPECT_EQ(box.animation.curAnim()->curFrame(), 0);
    // Two frame lengths get the tick past frame 0 but short of frame 3, so the repeated set lands
    // mid-animation.
    box.update(TICK_FRAME * 2);
    const int during = box.animation.curAnim()->curFrame();
    EXPECT_GT(during, 0);
    EXPECT_TRUE(box.set_daValue(true));  // ticking: not restarted
    EXPECT_EQ(box.animation.curAnim()->curFrame(), during);

    // Ten more frame lengths outlast frames 0 to 3, so the tick has ended.
    for (int i = 0; i < 10; ++i) box.update(TICK_FRAME);
    EXPECT_TRUE(box.animation.finished());
    EXPECT_EQ(box.animation.curAnim()->curFrame(), 3);  // rests on the last frame
    box.set_daValue(true);
    EXPECT_EQ(box.animation.curAnim()->curFrame(), 3);

    // Going through false is what makes the next true play from the start.
    box.set_daValue(false);
    EXPECT_EQ(box.animation.name(), "static");
    box.set_daValue(true);
    EXPECT_EQ(box.animation.curAnim()->curFrame(), 0);  // the whole tick again

    CheckboxThingie on(0, 0, true);
    EXPECT_EQ(on.animation.name(), "checked");
}

TEST_F(CheckboxThingieTest, StandsLeftOfItsTracker) {
    auto text = std::make_shared<FlxSprite>(300, 200);
    CheckboxThingie box(11, 12);
    box.update(1.0 / 60);
    EXPECT_DOUBLE_EQ(box.x, 11);
    box.sprTracker = text;
    box.update(1.0 / 60);
    // 300 - 130 and 200 + 30: a fixed offset from the tracker's position.
    EXPECT_DOUBLE_EQ(box.x, 170);
    EXPECT_DOUBLE_EQ(box.y, 230);
    text.reset();
    box.update(1.0 / 60);
    EXPECT_DOUBLE_EQ(box.x, 170);
}
