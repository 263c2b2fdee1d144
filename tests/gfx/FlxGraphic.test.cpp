#include "gfx/FlxGraphic.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

std::vector<uint8_t> picture(int w, int h, uint32_t seed, int runEvery) {
    // runEvery 0: one colour throughout; 1: every pixel differs; n: runs of n equal pixels.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    std::mt19937 random(seed);
    uint32_t word = 0x00000000;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        if (runEvery > 0 && (i / 4) % static_cast<size_t>(runEvery) == 0) word = random();
        std::memcpy(&rgba[i], &word, 4);
    }
    return rgba;
}

}  // namespace

TEST(FlxGraphic, PackedPixelsReadBackExactlyAndCostWhatTheirRunsCost) {
    struct Case {
        const char* name;
        int w, h, runEvery;
        double maxShare;  // of the plain size, packed
    } cases[] = {
        {"transparent sheet", 300, 200, 0, 0.001},
        {"noise stays plain", 64, 64, 1, 1.0},
        {"runs of two stay plain", 64, 64, 2, 1.0},
        {"runs of three", 64, 64, 3, 0.7},
        {"long runs", 512, 64, 100, 0.03},
        {"one pixel", 1, 1, 1, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto original = picture(c.w, c.h, 7, c.runEvery);
        auto graphic = FlxGraphic::fromPixels(c.w, c.h, original);
        ASSERT_TRUE(graphic);
        graphic->pack();
        const double plain = static_cast<double>(original.size());
        EXPECT_LE(static_cast<double>(graphic->cpuBytes()), plain * c.maxShare);
        EXPECT_EQ(graphic->getPixel32(c.w - 1, c.h - 1),
                  FlxGraphic::fromPixels(c.w, c.h, original)->getPixel32(c.w - 1, c.h - 1));
        EXPECT_EQ(graphic->pixels(), original);
        EXPECT_EQ(graphic->cpuBytes(), original.size());  // unpacked for good
    }
}

TEST(FlxGraphic, AChangeToAPackedGraphicLandsOnItsOwnPixels) {
    auto graphic = FlxGraphic::fromColor(40, 30, 0xFF102030);
    graphic->pack();
    graphic->setPixel32(39, 29, 0x80FFFFFF);
    EXPECT_EQ(graphic->getPixel32(39, 29), 0x80FFFFFFu);
    EXPECT_EQ(graphic->getPixel32(0, 0), 0xFF102030u);
    graphic->pack();
    graphic->destroy();
    EXPECT_EQ(graphic->cpuBytes(), 0u);
    EXPECT_EQ(graphic->getPixel32(0, 0), 0u);
}
