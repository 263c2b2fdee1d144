#pragma once

#include <memory>
#include <string>

#include "app/Alphabet.hpp"

// A letter-sprite text glued to another sprite: before its own update each frame it moves to the
// tracked sprite's position plus the offsets and, by default, copies its visibility.
//
// sprTracker is never owned: when the tracked sprite is gone the text stays where it was.
class AttachedText : public Alphabet {
public:
    explicit AttachedText(const std::string& text = "", double offsetX = 0, double offsetY = 0,
                          bool bold = false);

    double offsetX = 0;
    double offsetY = 0;
    std::weak_ptr<FlxSprite> sprTracker;
    bool copyVisible = true;

    void update(double elapsed) override;
};
