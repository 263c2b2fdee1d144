/*
 * Checks the cell pattern of generated grids by sampling pixels on both sides of cell borders,
 * then the limits put on their size. create() gives a sprite and createGrid() the bare graphic.
 */
#include "ui/FlxGridOverlay.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSprite.hpp"

TEST(FlxGridOverlay, CheckerboardAndColumns) {
    // The chart grid: 40 px cells, 9 columns, 16 rows.
    auto grid = FlxGridOverlay::create(40, 40, 360, 640);
    EXPECT_DOUBLE_EQ(grid->width, 360);
    EXPECT_DOUBLE_EQ(grid->height, 640);
    const auto& g = *grid->graphic();
    constexpr uint32_t A = FlxGridOverlay::DEFAULT_COLOR1, B = FlxGridOverlay::DEFAULT_COLOR2;
    EXPECT_EQ(g.getPixel32(0, 0), A);
    EXPECT_EQ(g.getPixel32(39, 39), A);
    EXPECT_EQ(g.getPixel32(40, 0), B);
    EXPECT_EQ(g.getPixel32(0, 40), B);
    EXPECT_EQ(g.getPixel32(40, 40), A);
    // 359 / 40 is column 8 and 639 / 40 is row 15; their sum, 23, is odd, which selects the second
    // colour.
    EXPECT_EQ(g.getPixel32(359, 639), B);  // column 8, row 15

    // With alternation off, the colour depends on the column alone.
    auto columns = FlxGridOverlay::createGrid(10, 10, 40, 40, false, 0xFF111111, 0xFF222222);
    EXPECT_EQ(columns->getPixel32(5, 5), 0xFF111111u);
    EXPECT_EQ(columns->getPixel32(5, 15), 0xFF111111u);
    EXPECT_EQ(columns->getPixel32(15, 15), 0xFF222222u);

    auto screen = FlxGridOverlay::create(16, 16);
    EXPECT_DOUBLE_EQ(screen->width, FlxG::width);
    EXPECT_DOUBLE_EQ(screen->height, FlxG::height);
}

TEST(FlxGridOverlay, SizesAreBounded) {
    std::vector<std::string> log;
    Log::setSink([&](const std::string& line) { log.push_back(line); });
    auto tall = FlxGridOverlay::createGrid(40, 40, 360, 1 << 20);
    auto empty = FlxGridOverlay::create(40, 40, 360, 0);  // a section of no steps
    // The sink writes to a local vector, so it is removed before that goes out of scope.
    Log::setSink(nullptr);
    EXPECT_EQ(tall->height, FlxGridOverlay::MAX_SIDE);
    // Only the height that was cut is logged; an empty grid becomes 1 px high silently.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("FlxGridOverlay: height 1048576"), std::string::npos);
    ASSERT_NE(empty->graphic(), nullptr);
    EXPECT_EQ(empty->graphic()->height, 1);
}
