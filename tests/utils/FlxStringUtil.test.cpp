/*
 * Checks how seconds become a clock text and how a count is joined to its singular or plural noun.
 */
#include "core/FlxStringUtil.hpp"

#include <gtest/gtest.h>

TEST(FlxStringUtil, FormatTime) {
    struct Case {
        double seconds;
        bool showMS;
        const char* text;
    };
    // Fractions are cut, not rounded: 59.99 stays at 0:59 and 3.075 shows 03.07. 754.5 is 12 * 60
    // + 34 with the half second dropped, and negative time shows as zero.
    const Case cases[] = {
        {0, false, "0:00"},      {5, false, "0:05"},       {59.99, false, "0:59"},   {60, false, "1:00"},
        {754.5, false, "12:34"}, {61.25, true, "1:01.25"}, {3.075, true, "0:03.07"}, {-4, false, "0:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlxStringUtil::formatTime(c.seconds, c.showMS), c.text) << c.seconds;
}

TEST(FlxStringUtil, FormatCountTakesThePluralForEveryCountButOne) {
    EXPECT_EQ(FlxStringUtil::formatCount(1, "note"), "1 note");
    EXPECT_EQ(FlxStringUtil::formatCount(2, "note"), "2 notes");
    EXPECT_EQ(FlxStringUtil::formatCount(0, "hold"), "0 holds");
    EXPECT_EQ(FlxStringUtil::formatCount(-1, "byte"), "-1 bytes");
    EXPECT_EQ(FlxStringUtil::formatCount(1, "entry", "entries"), "1 entry");
    EXPECT_EQ(FlxStringUtil::formatCount(3, "entry", "entries"), "3 entries");
}
