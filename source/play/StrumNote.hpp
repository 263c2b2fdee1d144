#pragma once

#include <memory>

#include "gfx/FlxSprite.hpp"

class ColorSwap;

// One receptor arrow of a strum row: rests on "static", shows "pressed" while its lane is held
// without a hit and "confirm" on a hit, and returns to rest by itself after resetAnim seconds.
class StrumNote : public FlxSprite {
public:
    StrumNote(double x, double y, int leData, int player);

    std::shared_ptr<ColorSwap> colorSwap;
    double resetAnim = 0;  // s left until "static"; 0: no timer
    int noteData = 0;
    int player = 0;  // 0 the opponent's row, 1 the player's

    void playAnim(const std::string& anim, bool force = false);
    void postAddedToGroup();
    void updateConfirmOffset();
    void update(double elapsed) override;
};
