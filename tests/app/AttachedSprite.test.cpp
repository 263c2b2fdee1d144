/*
 * Checks that an attached sprite takes its position, angle, scroll factor and alpha from its
 * tracker, plus its own offsets. The copying happens inside the sprite's update, so each test
 * changes the tracker, calls update and only then compares.
 */
#include "app/AttachedSprite.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "WidgetContent.hpp"

class AttachedSpriteTest : public WidgetContent {};

TEST_F(AttachedSpriteTest, FollowsItsTrackerEveryFrame) {
    auto tracker = std::make_shared<FlxSprite>(100, 50);
    tracker->alpha = 0.5;
    tracker->angle = 30;
    tracker->scrollFactor.set(0.5, 0.25);

    AttachedSprite bar("alphabet");
    // Overwritten by the update: the 0.75 expected below is the tracker's 0.5 plus alphaAdd 0.25.
    bar.alpha = 0.2;
    bar.sprTracker = tracker;
    bar.xAdd = 10;
    bar.yAdd = -5;
    bar.alphaAdd = 0.25;
    bar.update(1.0 / 60);
    EXPECT_DOUBLE_EQ(bar.x, 110);
    EXPECT_DOUBLE_EQ(bar.y, 45);
    EXPECT_DOUBLE_EQ(bar.alpha, 0.75);
    EXPECT_DOUBLE_EQ(bar.angle, 30);
    EXPECT_DOUBLE_EQ(bar.scrollFactor.x, 0.5);
    EXPECT_DOUBLE_EQ(bar.scrollFactor.y, 0.25);

    // Moved later: followed on the next update, not before.
    tracker->x = 300;
    tracker->visible = false;
    EXPECT_DOUBLE_EQ(bar.x, 110);
    // With copying off, the 0.1 set next must survive the update instead of becoming 0.75 again.
    bar.copyAlpha = false;
    bar.alpha = 0.1;
    bar.update(1.0 / 60);
    EXPECT_DOUBLE_EQ(bar.x, 310);
    EXPECT_DOUBLE_EQ(bar.alpha, 0.1);
    EXPECT_TRUE(bar.visible);  // visibility is not copied by default
    bar.copyVisible = true;
    bar.update(1.0 / 60);
    EXPECT_FALSE(bar.visible);
}

TEST_F(AttachedSpriteTest, StandsStillWithoutATrackerAndOutlivesIt) {
    AttachedSprite icon("alphabet");
    icon.setPosition(7, 8);
    icon.update(1.0 / 60);
    EXPECT_DOUBLE_EQ(icon.x, 7);
    EXPECT_DOUBLE_EQ(icon.scrollFactor.x, 0);
    EXPECT_DOUBLE_EQ(icon.scrollFactor.y, 0);

    auto tracker = std::make_shared<FlxSprite>(40, 60);
    icon.sprTracker = tracker;
    icon.update(1.0 / 60);
    tracker->destroy();
    tracker.reset();  // the tracked sprite is gone; the attached one is not keeping it
    // With the tracker gone, the update must leave the last copied position in place.
    icon.update(1.0 / 60);
    EXPECT_DOUBLE_EQ(icon.x, 40);
    EXPECT_DOUBLE_EQ(icon.y, 60);
}

TEST_F(AttachedSpriteTest, AtlasFormWithAPrefixThatMatchesNothing) {
    AttachedSprite withAnim("alphabet", "no such prefix");
    ASSERT_NE(withAnim.frames(), nullptr);
    EXPECT_GT(withAnim.numFrames(), 0);
    // An unmatched prefix still loads the atlas frames but adds no animation; the matching one
    // below is registered as "idle" and is already current after construction.
    EXPECT_FALSE(withAnim.animation.exists("idle"));

    AttachedSprite looped("checkboxThingie", "Check Box selecting animation", std::nullopt, true);
    ASSERT_NE(looped.animation.curAnim(), nullptr);
    EXPECT_EQ(looped.animation.name(), "idle");
    EXPECT_TRUE(looped.animation.curAnim()->looped);
}
