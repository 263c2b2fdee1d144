/*
 * Checks that an AttachedText places itself and its letters relative to a tracked sprite on
 * update, copies that sprite's visibility, and stays put once the sprite is gone.
 */
#include "app/AttachedText.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "WidgetContent.hpp"

class AttachedTextTest : public WidgetContent {};

TEST_F(AttachedTextTest, FollowsWithOffsetsAndCopiesVisibility) {
    auto tracker = std::make_shared<FlxSprite>(100, 50);
    AttachedText value("ab", 30, -10, true);
    EXPECT_FALSE(value.isMenuItem);
    ASSERT_EQ(value.lettersArray.size(), 2u);
    value.sprTracker = tracker;
    value.update(1.0 / 60);
    // 100 + 30 and 50 - 10: the offsets are added to the tracker's position.
    EXPECT_DOUBLE_EQ(value.x, 130);
    EXPECT_DOUBLE_EQ(value.y, 40);
    EXPECT_DOUBLE_EQ(value.lettersArray[0]->x, 130);

    tracker->visible = false;
    value.update(1.0 / 60);
    EXPECT_FALSE(value.visible);
    EXPECT_FALSE(value.lettersArray[0]->visible);

    // After the test gives up its reference, the text must keep its last position.
    tracker.reset();
    value.update(1.0 / 60);
    EXPECT_DOUBLE_EQ(value.x, 130);
}

TEST_F(AttachedTextTest, EmptyTextStillFollows) {
    auto tracker = std::make_shared<FlxSprite>(5, 6);
    AttachedText value;
    EXPECT_TRUE(value.lettersArray.empty());
    value.sprTracker = tracker;
    value.update(1.0 / 60);
    EXPECT_DOUBLE_EQ(value.x, 5);
    EXPECT_DOUBLE_EQ(value.y, 6);
}
