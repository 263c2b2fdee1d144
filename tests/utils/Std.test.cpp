/*
 * Checks how text is read as numbers, how values are written as text and how doubles are narrowed
 * to integers. Reading takes the longest number the text starts with and ignores the rest. With
 * none there, parseInt gives an empty optional and parseFloat gives NaN. Narrowing cuts the
 * fraction and stops at the limits of the integer type.
 */
#include "core/Std.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

TEST(Std, ParseIntFollowsTheRuntimeRules) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    // Hexadecimal input of up to 32 bits is taken as a bit pattern, so 0xFF9271FD comes out
    // negative. 0x123456789 needs 33 bits and saturates to all bits set, which is -1, whereas
    // decimal input saturates at the int limits.
    const Case cases[] = {
        {"42", 42},
        {"  \t\n-17", -17},
        {"+8", 8},
        {"12abc", 12},
        {"3.9", 3},
        {"0x1F", 31},
        {"0XfF", 255},
        {"-0x10", -16},
        {"0xFF9271FD", static_cast<int>(0xFF9271FDu)},
        {"0x", 0},  // the "0" is read, the "x" stops it
        {"0xg", 0},
        {"007", 7},
        {"99999999999", std::numeric_limits<int>::max()},
        {"-99999999999", std::numeric_limits<int>::min()},
        {"0x123456789", -1},  // more than 32 bits saturates
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"- 5", std::nullopt},
        {"x12", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Std::parseInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Std, ParseFloatFollowsTheRuntimeRules) {
    struct Case {
        const char* text;
        double expected;  // NaN stands for "no number"
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An exponent without digits is left unread, so "1e+" gives 1. Too large a number becomes
    // infinity with its sign, and too small a one becomes 0.
    const Case cases[] = {
        {"1.5", 1.5},
        {"  -0.25", -0.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"+3", 3.0},
        {"1e3", 1000.0},
        {"2.5E-2x", 0.025},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"7 apples", 7.0},
        {"0.6, 2", 0.6},
        {"1e400", std::numeric_limits<double>::infinity()},
        {"-1e400", -std::numeric_limits<double>::infinity()},
        {"1e-400", 0.0},
        {"", nan},
        {".", nan},
        {"-", nan},
        {"e5", nan},
        {"abc", nan},
    };
    for (const auto& c : cases) {
        double got = Std::parseFloat(c.text);
        // NaN is not equal even to itself, so a plain comparison would fail on the rows that
        // expect it.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << '"' << c.text << "\" gave " << got;
        else
            EXPECT_DOUBLE_EQ(got, c.expected) << '"' << c.text << '"';
    }
}

TEST(Std, ValuesTakenAsText) {
    struct Case {
        Json::Value value;
        const char* text;
    };
    // Whole doubles lose their decimal point, so 3 and 3.0 give the same text. Strings get no
    // quotes, even inside an array.
    const Case cases[] = {
        {nullptr, "null"},
        {true, "true"},
        {false, "false"},
        {3, "3"},
        {-3, "-3"},
        {3.0, "3"},
        {0.1, "0.1"},
        {2.35, "2.35"},
        {1e21, "1e+21"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {"gf", "gf"},
        {Json::Value::array({1, "a", nullptr}), "[1,a,null]"},
        {Json::Value::object(), "{}"},
    };
    for (const auto& c : cases) EXPECT_EQ(Std::string(c.value), c.text);
    auto record = *Json::parse(R"({"b": 1, "a": [2.5]})");
    // Fields keep the order they were parsed in, b before a. The blanks inside the braces appear
    // only when there are fields, as the empty object above gives "{}".
    EXPECT_EQ(Std::string(record), "{ b : 1, a : [2.5] }");
    EXPECT_EQ(Std::string(7), "7");
    EXPECT_EQ(Std::string(false), "false");
}

TEST(Std, ToIntTruncatesTowardsZero) {
    EXPECT_EQ(Std::toInt(2.9), 2);
    EXPECT_EQ(Std::toInt(-2.9), -2);
    EXPECT_EQ(Std::toInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Std::toInt(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(Std::toInt(-1e300), std::numeric_limits<int>::min());
}

TEST(Std, ConversionsToIntegersSaturateAtEveryEdge) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        int asInt;
        int64_t asInt64;
    };
    constexpr int IMAX = std::numeric_limits<int>::max(), IMIN = std::numeric_limits<int>::min();
    constexpr int64_t LMAX = std::numeric_limits<int64_t>::max(), LMIN = std::numeric_limits<int64_t>::min();
    // 9223372036854775808.0 is 2 to the 63rd, one more than the largest int64_t. That largest
    // value has no exact double and rounds up to this same number, so a test for "greater than the
    // maximum" would let it through to a cast with undefined behaviour. The negative counterpart
    // is exactly the minimum and fits.
    const Case cases[] = {
        {nan, 0, 0},
        {inf, IMAX, LMAX},
        {-inf, IMIN, LMIN},
        {2147483647.9, IMAX, 2147483647},
        {2147483648.0, IMAX, 2147483648LL},
        {-2147483648.9, IMIN, -2147483648LL},
        {9223372036854775808.0, IMAX, LMAX},
        {-9223372036854775808.0, IMIN, LMIN},
        {1e30, IMAX, LMAX},
        {-0.5, 0, 0},
        {1.7e12, IMAX, 1700000000000LL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Std::toInt(c.value), c.asInt) << c.value;
        EXPECT_EQ(Std::toInt64(c.value), c.asInt64) << c.value;
    }
}
