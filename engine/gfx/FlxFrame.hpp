#pragma once

#include <memory>
#include <string>

#include "core/FlxPoint.hpp"
#include "core/FlxRect.hpp"

class FlxGraphic;

// One frame of an atlas: where its pixels lie in the graphic, and how it sits in its untrimmed box.
struct FlxFrame {
    std::string name;
    std::shared_ptr<FlxGraphic> parent;
    // Pixel rectangle in the graphic (for a rotated frame: as stored, i.e. width and height swapped).
    FlxRect frame;
    // Stored turned a quarter clockwise in the atlas (Sparrow rotated="true", as texture packers
    // write it): drawing turns it back counter-clockwise. Stored (x, y) is upright (y, frame.width - x).
    bool rotated = false;
    // Untrimmed size of the frame (frameWidth / frameHeight) and where the trimmed pixels start
    // inside it (-frameX, -frameY of the Sparrow format).
    FlxPoint sourceSize;
    FlxPoint offset;
};
