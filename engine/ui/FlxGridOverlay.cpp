/*
 * Paints a two-coloured grid into a bitmap and wraps it in a sprite. create() settles the default
 * sizes and passes them to createGrid(), which bounds them, fills everything with the second
 * colour and paints the first colour's cells on top.
 */
#include "ui/FlxGridOverlay.hpp"

#include <algorithm>
#include <string>

#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSprite.hpp"

namespace {
// Oversized sides are cut with a log line; zero and negative ones become 1 silently.
int boundSide(int size, const char* what) {
    if (size > FlxGridOverlay::MAX_SIDE) {
        Log::trace(std::string("FlxGridOverlay: ") + what + " " + std::to_string(size) + " is above " +
                   std::to_string(FlxGridOverlay::MAX_SIDE) + "; cut to it");
        return FlxGridOverlay::MAX_SIDE;
    }
    return std::max(size, 1);
}
}  // namespace

std::shared_ptr<FlxGraphic> FlxGridOverlay::createGrid(int cellWidth, int cellHeight, int width, int height,
                                                       bool alternate, FlxColor color1, FlxColor color2) {
    width = boundSide(width, "width");
    height = boundSide(height, "height");
    cellWidth = std::max(cellWidth, 1);
    cellHeight = std::max(cellHeight, 1);
    auto graphic = FlxGraphic::fromColor(width, height, color2);
    if (!graphic) return nullptr;
    for (int row = 0, cy = 0; row < height; row += cellHeight, ++cy)
        for (int col = 0, cx = 0; col < width; col += cellWidth, ++cx) {
            // The cell at column 1, row 1 has sum 2 and gets color1 in a checkerboard; without
            // `alternate` only the column counts, so it gets color2.
            const bool first = alternate ? (cx + cy) % 2 == 0 : cx % 2 == 0;
            if (first) graphic->fillRect(col, row, cellWidth, cellHeight, color1);
        }
    return graphic;
}

std::shared_ptr<FlxSprite> FlxGridOverlay::create(int cellWidth, int cellHeight, int width, int height,
                                                  bool alternate, FlxColor color1, FlxColor color2) {
    // -1 has to be replaced here, because createGrid() would turn it into 1.
    if (width == -1) width = FlxG::width;
    if (height == -1) height = FlxG::height;
    auto sprite = std::make_shared<FlxSprite>(0, 0);
    if (auto graphic = createGrid(cellWidth, cellHeight, width, height, alternate, color1, color2))
        sprite->loadGraphic(graphic);
    // If no bitmap could be made, the caller still gets a sprite, just without the grid.
    return sprite;
}
