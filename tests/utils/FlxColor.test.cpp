/*
 * Checks colours held as 32-bit alpha, red, green and blue values: reading them from text and
 * writing them back, converting to and from hue, saturation and brightness, and blending two of
 * them. Most checks compare the packed value exactly, so a rounding change of one step in a
 * channel fails here.
 */
#include "core/FlxColor.hpp"

#include <gtest/gtest.h>

TEST(FlxColor, TextForms) {
    struct Case {
        const char* text;
        std::optional<uint32_t> color;
    };
    // Six digits get full alpha, while eight bring their own, first. Blanks around the text and a
    // capital X are accepted, so " 0X00ff00 " gives 0xFF00FF00. A name must match whole, which is
    // why "reddish" is no colour.
    const Case cases[] = {
        {"#FF9271", 0xFFFF9271u},    {"#ff9271", 0xFFFF9271u},   {"0xFF9271FD", 0xFF9271FDu},
        {"0x809271FD", 0x809271FDu}, {"#80112233", 0x80112233u}, {" 0X00ff00 ", 0xFF00FF00u},
        {"red", FlxColor::RED},      {"White", FlxColor::WHITE}, {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},   {"0x", std::nullopt},       {"", std::nullopt},
        {"reddish", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = FlxColor::fromString(c.text);
        EXPECT_EQ(got.has_value(), c.color.has_value()) << c.text;
        if (got && c.color) {
            EXPECT_EQ(got->value, *c.color) << c.text;
        }
    }
    EXPECT_EQ(FlxColor(0xFF9271FDu).toHexString(), "0xFF9271FD");
    // The first flag drops the alpha pair, the second the "0x" prefix.
    EXPECT_EQ(FlxColor(0x0A0B0C0Du).toHexString(false), "0x0B0C0D");
    EXPECT_EQ(FlxColor(0x0A0B0C0Du).toHexString(true, false), "0A0B0C0D");
    EXPECT_EQ(FlxColor(0x80ABCDEFu).toWebString(), "#ABCDEF");
    EXPECT_EQ(FlxColor::fromString(FlxColor(0x12345678u).toHexString())->value, 0x12345678u);
}

TEST(FlxColor, HueSaturationBrightness) {
    struct Case {
        uint32_t color;
        double hue, saturation, brightness;
    };
    // Greys have no hue of their own and report 0, with saturation 0. Only brightness tells them
    // apart: 0x80 is 128, hence 128 / 255.
    const Case cases[] = {
        {0xFFFF0000, 0, 1, 1},   {0xFF00FF00, 120, 1, 1}, {0xFF0000FF, 240, 1, 1},
        {0xFFFFFF00, 60, 1, 1},  {0xFF000000, 0, 0, 0},   {0xFF808080, 0, 0, 128 / 255.0},
        {0xFFFF00FF, 300, 1, 1},
    };
    for (const auto& c : cases) {
        FlxColor col(c.color);
        EXPECT_NEAR(col.hue(), c.hue, 0.01) << std::hex << c.color;
        EXPECT_NEAR(col.saturation(), c.saturation, 0.001) << std::hex << c.color;
        EXPECT_NEAR(col.brightness(), c.brightness, 0.001) << std::hex << c.color;
        // Back from HSB to the same colour.
        EXPECT_EQ(FlxColor::fromHSB(c.hue, c.saturation, c.brightness).value, c.color) << std::hex << c.color;
    }
    EXPECT_EQ(FlxColor::fromHSB(480, 1, 1).value, 0xFF00FF00u);  // 480 degrees is 120
    EXPECT_EQ(FlxColor::fromHSB(-120, 1, 1).value, 0xFF0000FFu);
    // Half of 255 is 127.5, which rounds up to 128, or 0x80, in both alpha and green.
    EXPECT_EQ(FlxColor::fromRGBFloat(1, 0.5, 0, 0.5).value, 0x80FF8000u);
    EXPECT_EQ(FlxColor::fromRGBFloat(2, -1, 0).value, 0xFFFF0000u);
}

TEST(FlxColor, Interpolate) {
    // Leaving out the factor gives the midpoint. Here 127.5 is cut to 0x7F, not rounded up as in
    // fromRGBFloat.
    EXPECT_EQ(FlxColor::interpolate(0xFF000000u, 0xFFFFFFFFu).value, 0xFF7F7F7Fu);
    EXPECT_EQ(FlxColor::interpolate(0x00FF0000u, 0xFF0000FFu, 0.0).value, 0x00FF0000u);
    EXPECT_EQ(FlxColor::interpolate(0x00FF0000u, 0xFF0000FFu, 1.0).value, 0xFF0000FFu);
    EXPECT_EQ(FlxColor::interpolate(0xFF102030u, 0xFF203040u, 0.5).value, 0xFF182838u);
}
