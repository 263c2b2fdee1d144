#pragma once

#include <string>

#include "gfx/FlxSprite.hpp"

// One week's title picture in the story menu's list (images/storymenu/<week>.png): glides to the
// height of its list slot and, once accepted, flashes between cyan and white. Main thread only.
class MenuItem : public FlxSprite {
public:
    MenuItem(double x, double y, const std::string& weekName = "");

    // Slot relative to the selection: 0 the selected week, 1 the next, -1 the one before.
    double targetY = 0;
    int flashingInt = 0;
    bool isFlashing = false;
    // Frames per flash cycle (about 0.1 s), fixed from the frame time at construction; at least 1.
    int fakeFramerate = 1;

    static constexpr double SLOT_HEIGHT = 120;
    static constexpr double SELECTED_Y = 480;
    static constexpr uint32_t FLASH_COLOR = 0xFF33FFFF;

    void startFlashing() { isFlashing = true; }
    void update(double elapsed) override;
};
