#pragma once

#include <memory>
#include <string>

#include "gfx/FlxText.hpp"

class FlxSprite;

// A text that follows a sprite: its position plus (xAdd, yAdd), its angle and its alpha, every
// frame after its own update.
class AttachedFlxText : public FlxText {
public:
    AttachedFlxText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "",
                    int size = 8);

    // Not owned; the text stops following when it is gone.
    std::weak_ptr<FlxSprite> sprTracker;
    double xAdd = 0;
    double yAdd = 0;

    void update(double elapsed) override;
    // Moves the text onto its sprite now (the grid places labels before the first update).
    void follow();
};
