/*
 * Checks the small number helpers one value at a time, including out-of-range, negative and zero
 * input.
 */
#include "core/FlxMath.hpp"

#include <gtest/gtest.h>

TEST(FlxMath, Helpers) {
    EXPECT_EQ(FlxMath::bound(5, 0, 3), 3);
    EXPECT_EQ(FlxMath::bound(-1, 0, 3), 0);
    EXPECT_EQ(FlxMath::bound(2, 0, 3), 2);
    EXPECT_DOUBLE_EQ(FlxMath::lerp(10, 20, 0.25), 12.5);
    EXPECT_DOUBLE_EQ(FlxMath::remapToRange(5, 0, 10, 100, 200), 150);
    // Input outside the source range is not clamped: 15 is 1.5 of the way from 0 to 10, and 1 +
    // 1.5 * (0 - 1) is -0.5.
    EXPECT_DOUBLE_EQ(FlxMath::remapToRange(15, 0, 10, 1, 0), -0.5);
    EXPECT_DOUBLE_EQ(FlxMath::roundDecimal(2.345678, 2), 2.35);
    EXPECT_DOUBLE_EQ(FlxMath::roundDecimal(2.6, 0), 3);
    EXPECT_TRUE(FlxMath::equal(0.1 + 0.2, 0.3));
    EXPECT_FALSE(FlxMath::equal(1.0, 1.001));
    EXPECT_EQ(FlxMath::maxInt(3, -4), 3);
    EXPECT_EQ(FlxMath::minInt(3, -4), -4);
    EXPECT_TRUE(FlxMath::isOdd(3));
    EXPECT_TRUE(FlxMath::isOdd(-3));
    EXPECT_TRUE(FlxMath::isEven(0));
    EXPECT_EQ(FlxMath::signOf(-0.5), -1);
    // Zero counts as positive, so a caller can multiply by the sign without losing the value.
    EXPECT_EQ(FlxMath::signOf(0), 1);
}
