#pragma once

#include <deque>
#include <memory>

#include "gfx/FlxSpriteGroup.hpp"

class FlxGraphic;

// A motion trail: `length` copies of a target sprite showing where it was, one recorded every
// `delay` updates (frames, not seconds), the newest first. The first copy has alpha `alpha`, each
// later one `diff` less.
//
// The copies show the target's frames (or `graphic`, when given) and copy its frame, angle,
// scale, origin and flip at the time recorded. The target is not owned; once it is gone the
// copies stay where they were. Insert the trail below the target to draw it behind.
class FlxTrail : public FlxSpriteGroup {
public:
    FlxTrail(const std::shared_ptr<FlxSprite>& target, std::shared_ptr<FlxGraphic> graphic = nullptr,
             int length = 10, int delay = 3, double alpha = 0.4, double diff = 0.05);

    std::weak_ptr<FlxSprite> target;
    // Updates between two recorded positions.
    int delay;

    // Forgets the recorded positions and hides the copies.
    void resetTrail();

    void update(double elapsed) override;
    void destroy() override;

private:
    struct Record {
        double x, y;
        double angle;
        FlxPoint scale;
        FlxPoint origin;
        int frameIndex;
        bool flipX, flipY;
    };

    int length_;
    int counter_ = 0;
    bool ownFrames_;             // true when the copies show the target's frames
    std::deque<Record> recent_;  // newest first, at most length_
};
