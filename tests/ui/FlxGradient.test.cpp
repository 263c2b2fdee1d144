#include "ui/FlxGradient.hpp"

#include <gtest/gtest.h>

#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSprite.hpp"

namespace {
uint32_t alphaOf(uint32_t argb) {
    return argb >> 24;
}
}  // namespace

TEST(FlxGradient, VerticalCurtainFromTransparentToBlack) {
    // The fade-in curtain: transparent black at the top, opaque black at the bottom.
    auto curtain = FlxGradient::createGradientFlxSprite(1280, 720, {0x00000000, 0xFF000000});
    EXPECT_DOUBLE_EQ(curtain->width, 1280);
    EXPECT_DOUBLE_EQ(curtain->height, 720);
    const auto& g = *curtain->graphic();
    EXPECT_EQ(g.getPixel32(0, 0), 0x00000000u);
    EXPECT_EQ(g.getPixel32(0, g.height - 1), 0xFF000000u);
    EXPECT_NEAR(alphaOf(g.getPixel32(0, g.height / 2)), 128, 1);
    for (int y = 1; y < g.height; ++y)
        EXPECT_GE(alphaOf(g.getPixel32(0, y)), alphaOf(g.getPixel32(0, y - 1)));

    // Reversed (bottom to top), and in hard bands without interpolation.
    auto up = FlxGradient::createGradientFlxSprite(10, 100, {0xFF000000, 0x00000000}, 1, 270);
    EXPECT_EQ(up->graphic()->getPixel32(0, 0), 0x00000000u);
    auto bands =
        FlxGradient::createGradientFlxSprite(10, 90, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, 1, 90, false);
    EXPECT_EQ(bands->graphic()->getPixel32(0, 10), 0xFFFF0000u);
    EXPECT_EQ(bands->graphic()->getPixel32(0, 45), 0xFF00FF00u);
    EXPECT_EQ(bands->graphic()->getPixel32(0, 80), 0xFF0000FFu);
}

TEST(FlxGradient, HugeSizesStayCheap) {
    // A curtain for the main camera at its smallest zoom (0.05): 25600 x 14400 on screen.
    auto curtain = FlxGradient::createGradientFlxSprite(25600, 14400, {0xFF000000, 0x00000000});
    EXPECT_DOUBLE_EQ(curtain->width, 25600);
    EXPECT_DOUBLE_EQ(curtain->height, 14400);
    EXPECT_EQ(curtain->graphic()->width, 1);
    EXPECT_LE(curtain->graphic()->height, FlxGradient::MAX_STEPS);

    // Chunks of 10 px hold one colour each.
    auto chunky = FlxGradient::createGradientFlxSprite(4, 100, {0xFF000000, 0xFFFFFFFF}, 10);
    EXPECT_EQ(chunky->graphic()->getPixel32(0, 10), chunky->graphic()->getPixel32(0, 19));
    EXPECT_NE(chunky->graphic()->getPixel32(0, 19), chunky->graphic()->getPixel32(0, 20));
}
