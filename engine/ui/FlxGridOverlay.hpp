#pragma once

#include <memory>

#include "core/FlxColor.hpp"

class FlxGraphic;
class FlxSprite;

// Grid sprites: cells of two colours, as a checkerboard (alternate) or in columns.
class FlxGridOverlay {
public:
    static constexpr uint32_t DEFAULT_COLOR1 = 0xFFE7E6E6;
    static constexpr uint32_t DEFAULT_COLOR2 = 0xFFD9D5D5;
    // Largest side of a grid bitmap: the usual GPU texture limit, so a grid too big to draw is cut
    // rather than failing to upload.
    static constexpr int MAX_SIDE = 16384;

    // A width x height sprite of cellWidth x cellHeight cells (-1: the game's width or height).
    // The first cell has color1. Sizes are kept within 1..MAX_SIDE (a larger one is logged and
    // cut); cells of less than 1 px count as 1.
    static std::shared_ptr<FlxSprite> create(int cellWidth, int cellHeight, int width = -1, int height = -1,
                                             bool alternate = true, FlxColor color1 = DEFAULT_COLOR1,
                                             FlxColor color2 = DEFAULT_COLOR2);
    static std::shared_ptr<FlxGraphic> createGrid(int cellWidth, int cellHeight, int width, int height,
                                                  bool alternate = true, FlxColor color1 = DEFAULT_COLOR1,
                                                  FlxColor color2 = DEFAULT_COLOR2);
};
