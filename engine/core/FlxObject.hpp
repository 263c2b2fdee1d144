#pragma once

#include "core/FlxBasic.hpp"
#include "core/FlxPoint.hpp"
#include "core/FlxRect.hpp"

// An object with a position, a size and simple motion. Units: pixels, seconds, degrees.
class FlxObject : public FlxBasic {
public:
    FlxObject(double x = 0, double y = 0, double width = 0, double height = 0);

    // First, so they fill the room FlxBasic leaves after its own flags.
    bool moves = true;
    bool immovable = false;

    // The motion first, in one cache line: what update() reads of an object that does not move.
    FlxPoint velocity;             // px/s
    FlxPoint acceleration;         // px/s^2
    FlxPoint drag;                 // px/s^2 applied against velocity when there is no acceleration
    double angularVelocity = 0.0;  // deg/s
    double angle = 0.0;            // degrees, clockwise

    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    FlxPoint maxVelocity{10000.0, 10000.0};
    // How much the camera's scroll moves this object (1 = with the world, 0 = fixed to the screen).
    FlxPoint scrollFactor{1.0, 1.0};

    void update(double elapsed) override;

    void setPosition(double x_ = 0, double y_ = 0) {
        x = x_;
        y = y_;
    }
    void setSize(double w, double h) {
        width = w;
        height = h;
    }
    FlxPoint getMidpoint() const { return {x + width * 0.5, y + height * 0.5}; }
    FlxRect getHitbox() const { return {x, y, width, height}; }
    bool overlapsPoint(double px, double py) const { return getHitbox().containsPoint(px, py); }

    enum class Axes { X, Y, XY };
    // Centres the object on the game's logical screen (FlxG::width x FlxG::height).
    virtual FlxObject& screenCenter(Axes axes = Axes::XY);

protected:
    void updateMotion(double elapsed);
};
