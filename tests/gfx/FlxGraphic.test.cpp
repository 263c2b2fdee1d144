#include "gfx/FlxGraphic.hpp"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <random>

#include "support/TempDir.hpp"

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
        {"transparent sheet", 300, 200, 0, 0.001},  {"noise stays plain", 64, 64, 1, 1.0},
        {"runs of two stay plain", 64, 64, 2, 1.0}, {"runs of three", 64, 64, 3, 0.7},
        {"long runs", 512, 64, 100, 0.03},          {"one pixel", 1, 1, 1, 1.0},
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

// A screen-sized fill waits packed until its pixels are needed, and then reads as the colour
// everywhere; a change after that lands on its own pixel only.
TEST(FlxGraphic, ALargeSolidFillReadsAsItsColourEverywhere) {
    const int w = 2560, h = 1440;
    auto graphic = FlxGraphic::fromColor(w, h, 0x80102030);
    EXPECT_LT(graphic->cpuBytes(), 64u);
    EXPECT_EQ(graphic->getPixel32(w - 1, h - 1), 0x80102030u);
    const auto& pixels = graphic->pixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(w) * h * 4);
    for (size_t i : {size_t{0}, pixels.size() / 2, pixels.size() - 4})
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + i, pixels.begin() + i + 4),
                  (std::vector<uint8_t>{0x10, 0x20, 0x30, 0x80}));
    graphic->setPixel32(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(graphic->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(graphic->getPixel32(1, 0), 0x80102030u);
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

// The game's sheets (8-bit RGBA, not interlaced) decode through their own short path; every row
// filter a writer may choose must give back the very pixels written, and any other PNG (RGB here)
// or a damaged one still goes through the general decoder.
TEST(FlxGraphic, EveryRowFilterOfAnRgbaPngDecodesToThePixelsWritten) {
    TempDir dir;
    struct Case {
        const char* name;
        int filter;  // -1: the writer picks per row
        int w, h;
    } cases[] = {{"none", 0, 37, 9},     {"sub", 1, 37, 9},       {"up", 2, 37, 9},
                 {"average", 3, 37, 9},  {"paeth", 4, 37, 9},     {"chosen per row", -1, 64, 40},
                 {"one pixel", 4, 1, 1}, {"one column", 3, 1, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Noise over a gradient: every filter's predictions are both right and wrong somewhere.
        std::vector<uint8_t> rgba(static_cast<size_t>(c.w) * c.h * 4);
        std::mt19937 random(static_cast<uint32_t>(c.w * 31 + c.filter));
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = static_cast<uint8_t>((i / 4 % c.w) * 5 + (i / 4 / c.w) * 3 + (random() % 9));
        const std::string path = (dir.path() / (std::string(c.name) + ".png")).string();
        stbi_write_force_png_filter = c.filter;
        ASSERT_TRUE(stbi_write_png(path.c_str(), c.w, c.h, 4, rgba.data(), c.w * 4));
        stbi_write_force_png_filter = -1;
        auto graphic = FlxGraphic::fromFile(path);
        ASSERT_TRUE(graphic);
        EXPECT_EQ(graphic->width, c.w);
        EXPECT_EQ(graphic->height, c.h);
        EXPECT_TRUE(graphic->pixels() == rgba);
    }

    std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    const std::string rgbPath = (dir.path() / "rgb.png").string();
    ASSERT_TRUE(stbi_write_png(rgbPath.c_str(), 2, 2, 3, rgb.data(), 6));
    auto opaque = FlxGraphic::fromFile(rgbPath);
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->getPixel32(1, 0), 0xFF00FF00u);
    EXPECT_EQ(opaque->getPixel32(1, 1), 0xFF090909u);

    // Pixel data cut short inside a valid file: refused, not shown as half a picture.
    std::ifstream in(dir.path() / "paeth.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    for (size_t i = idat + 20; i < idat + 40 && i < bytes.size(); ++i) bytes[i] = 0;
    const auto broken = dir.write("broken.png", bytes);
    EXPECT_FALSE(FlxGraphic::fromFile(broken.string()));
}
