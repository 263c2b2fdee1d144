/*
 * Checks the hue, saturation and brightness shader in two stages. A double-precision model of the
 * shader's arithmetic is first pinned to colours worked out by hand, and then predicts what the
 * renderer should draw for a palette under many shifts. Settings travel from the ColorSwap setters
 * into the shader's uTime vector, and sprites take only the shader, so the pixel tests place
 * sprites, draw one frame and compare it. The last test covers transparent texels and the outline
 * switch.
 */
#include "characters/ColorSwap.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "PixelFixture.hpp"

using namespace dialoguetest;

namespace {
using Rgb = std::array<double, 3>;

// Lands in [0, 1) for negative input too: fract(-0.25) is 0.75, where std::fmod would give -0.25.
// Hue shifts below 0 or above 1 wrap round the colour circle because of this.
double fract(double v) {
    return v - std::floor(v);
}

// The shader's arithmetic on one opaque colour, step by step as the game defines it.
Rgb swapped(Rgb c, double hueShift, double satShift, double brightShift) {
    double r = c[0], g = c[1], b = c[2];
    // Sorts green and blue so that the larger comes first. The last two entries carry the hue
    // offsets that belong to that order.
    std::array<double, 4> p =
        g >= b ? std::array<double, 4>{g, b, 0, -1.0 / 3} : std::array<double, 4>{b, g, -1, 2.0 / 3};
    // Brings red into the order, so q[0] is the largest channel. Pure red gives p = {0, 0, 0,
    // -1/3} and q = {1, 0, 0, 0}, hence d = 1 and hue 0.
    std::array<double, 4> q =
        r >= p[0] ? std::array<double, 4>{r, p[1], p[2], p[0]} : std::array<double, 4>{p[0], p[1], p[3], r};
    // d is the largest channel minus the smallest. The tiny e keeps both divisions below finite: d
    // is 0 for any grey, and q[0] is 0 for black.
    double d = q[0] - std::min(q[3], q[1]), e = 1.0e-10;
    double hue = std::abs(q[2] + (q[3] - q[1]) / (6 * d + e)) + hueShift;
    double sat = std::clamp(d / (q[0] + e) + satShift, 0.0, 1.0);
    // Not clamped, unlike the saturation: a brightness shift can push channels above 1, and toArgb
    // cuts them off.
    double value = q[0] * (1 + brightShift);
    const double k[3] = {1, 2.0 / 3, 1.0 / 3};
    Rgb out;
    for (int i = 0; i < 3; ++i) {
        // Red with hue 0.5: for i = 0, fract(1.5) * 6 - 3 is 0 and the clamp gives 0; for the
        // other two the absolute value is 2 and the clamp gives 1. The result is (0, 1, 1), cyan.
        double pi = std::abs(fract(hue + k[i]) * 6 - 3);
        out[i] = value * ((1 - sat) + std::clamp(pi - 1, 0.0, 1.0) * sat);
    }
    return out;
}

uint32_t toArgb(Rgb c) {
    // The clamp keeps a channel above 1 from spilling into its neighbour's bits. Rounding is to
    // the nearest step: 0.5 * 255 = 127.5 becomes 128.
    auto byte = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return 0xFF000000u | (byte(c[0]) << 16) | (byte(c[1]) << 8) | byte(c[2]);
}

Rgb fromArgb(uint32_t c) {
    return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0};
}

void expectNear(Rgb got, Rgb want, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << what << " component " << i;
}

// Opaque test colours: primaries, a half-saturated one, greys, and a few in between.
constexpr uint32_t PALETTE[16] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFF8080, 0xFF808080, 0xFFFFFFFF,
                                  0xFF000000, 0xFF336699, 0xFFC0A020, 0xFF10F0B0, 0xFF7F007F, 0xFF204010,
                                  0xFFFFFF00, 0xFF00FFFF, 0xFFE0E0F0, 0xFF402000};
// Row by row, with x and y both from 0 to 3: (1, 2) reads entry 9.
uint32_t paletteAt(int x, int y) {
    return PALETTE[y * 4 + x];
}

// 1/255 for the output rounding, plus a little for the GPU's single precision.
constexpr int CHANNEL_TOLERANCE = 2;

void expectPixel(uint32_t got, uint32_t want, const std::string& what) {
    // Only red, green and blue are compared; the alpha byte is left out.
    for (int shift : {16, 8, 0}) {
        int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
        EXPECT_LE(std::abs(g - w), CHANNEL_TOLERANCE)
            << what << std::hex << " got " << got << " want " << want;
    }
}
}  // namespace

TEST(ColorSwap, ReferenceKnownColours) {
    const Rgb red{1, 0, 0};
    expectNear(swapped(red, 0.5, 0, 0), {0, 1, 1}, "hue 0.5 turns red cyan");
    expectNear(swapped(red, 1.0, 0, 0), red, "hue 1.0 keeps red");
    expectNear(swapped({0.2, 0.6, 0.4}, 0, -1, 0), {0.6, 0.6, 0.6}, "saturation -1: grey of the maximum");
    expectNear(swapped({1, 0.5, 0.5}, 0, 1, 0), {1, 0, 0}, "saturation +1 caps at full");
    expectNear(swapped({0.3, 0.7, 0.1}, 0, 0, -1), {0, 0, 0}, "brightness -1: black");
    expectNear(swapped({0.4, 0.2, 0.1}, 0, 0, 1), {0.8, 0.4, 0.2}, "brightness +1 doubles");
    expectNear(swapped({0.3, 0.7, 0.1}, 0, 0, 0), {0.3, 0.7, 0.1}, "no shift");
}

TEST(ColorSwap, SettersWriteTheVectorAndStartWithoutOutline) {
    ColorSwap swap;
    EXPECT_EQ(swap.shader->getFloatArray("uTime"), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(swap.shader->getBool("awesomeOutline"), false);
    EXPECT_EQ(swap.set_hue(0.25), 0.25);
    EXPECT_EQ(swap.set_saturation(-0.5), -0.5);
    EXPECT_EQ(swap.set_brightness(3.0), 3.0);  // no range check
    // All three numbers are exact in single precision, so plain equality holds.
    EXPECT_EQ(swap.shader->getFloatArray("uTime"), (std::vector<float>{0.25f, -0.5f, 3.0f}));
    EXPECT_EQ(swap.hue(), 0.25);
}

class ColorSwapPixels : public PixelTest {};

TEST_F(ColorSwapPixels, ShiftsMatchTheReference) {
    struct Shift {
        double hue, saturation, brightness;
    };
    // Hues of -0.25 and 2.7 lie outside one turn and exercise the wrap. The last two rows mix all
    // three shifts, so the order in which they apply matters as well.
    const Shift shifts[] = {{0, 0, 0},    {0.5, 0, 0},      {1.0, 0, 0},     {-0.25, 0, 0},
                            {0, -1, 0},   {0, 1, 0},        {0, 0, -1},      {0, 0, 1},
                            {0, -0.4, 0}, {0.3, 0.2, -0.3}, {2.7, -0.6, 0.5}};
    const int count = static_cast<int>(std::size(shifts));
    auto picture = pictureOf(4, 4, paletteAt);
    for (int i = 0; i < count; ++i) {
        auto swap = std::make_shared<ColorSwap>();
        swap->set_hue(shifts[i].hue);
        swap->set_saturation(shifts[i].saturation);
        swap->set_brightness(shifts[i].brightness);
        // A pitch of 8 leaves 4 background pixels between the 4-pixel sprites. The local ColorSwap
        // goes away at the end of each pass, so the sprite must work from the shader alone.
        spriteAt(4 + i * 8, 4, picture)->shader = swap->shader;
    }
    HarnessFrame frame = draw();
    ASSERT_GT(frame.width, 0);
    for (int i = 0; i < count; ++i)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const Shift& s = shifts[i];
                uint32_t want = toArgb(swapped(fromArgb(paletteAt(x, y)), s.hue, s.saturation, s.brightness));
                expectPixel(
                    frame.pixel(4 + i * 8 + x, 4 + y), want,
                    "shift " + std::to_string(i) + " texel " + std::to_string(x) + "," + std::to_string(y));
            }
}

TEST_F(ColorSwapPixels, OneHolderRecoloursEverySpriteSharingIt) {
    auto swap = std::make_shared<ColorSwap>();
    auto picture = pictureOf(4, 4, [](int, int) { return 0xFFFF0000u; });
    spriteAt(10, 10, picture)->shader = swap->shader;
    spriteAt(30, 10, picture)->shader = swap->shader;
    // Set after both sprites took the shader, so the change has to reach them through the shared
    // object.
    swap->set_hue(0.5);
    HarnessFrame frame = draw();
    ASSERT_GT(frame.width, 0);
    EXPECT_EQ(frame.pixel(11, 11), 0xFF00FFFFu);
    EXPECT_EQ(frame.pixel(31, 11), 0xFF00FFFFu);
}

TEST_F(ColorSwapPixels, TransparentStaysTransparentUnlessOutlined) {
    constexpr int SIZE = 17;
    constexpr int DOT = 8;  // the one opaque texel
    auto picture =
        pictureOf(SIZE, SIZE, [](int x, int y) { return x == DOT && y == DOT ? 0xFF3060C0u : 0u; });

    auto plain = std::make_shared<ColorSwap>();
    plain->set_hue(0.4);
    plain->set_brightness(1);
    spriteAt(4, 4, picture)->shader = plain->shader;

    auto outlined = std::make_shared<ColorSwap>();
    outlined->shader->setBool("awesomeOutline", true);
    spriteAt(40, 4, picture)->shader = outlined->shader;

    HarnessFrame frame = draw();
    ASSERT_GT(frame.width, 0);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            // The plain sprite's dot is recoloured, so it has no place in the background check;
            // the outlined dot is checked after the loop.
            if (x == DOT && y == DOT) continue;
            EXPECT_EQ(frame.pixel(4 + x, 4 + y), BACKGROUND) << "plain " << x << "," << y;
            // White where a texel 3 away along a row or column is opaque.
            bool ring = (y == DOT && std::abs(x - DOT) == 3) || (x == DOT && std::abs(y - DOT) == 3);
            // With the dot at (8, 8) the ring is just four texels: (5, 8), (11, 8), (8, 5) and (8,
            // 11).
            EXPECT_EQ(frame.pixel(40 + x, 4 + y), ring ? 0xFFFFFFFFu : BACKGROUND)
                << "outlined " << x << "," << y;
        }
    EXPECT_EQ(frame.pixel(40 + DOT, 4 + DOT), 0xFF3060C0u);
}
