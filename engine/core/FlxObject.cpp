/*
 * Moves an object by one frame and centres it on the logical screen. update passes the frame's
 * seconds to updateMotion, which turns the angle at a constant rate and then treats both axes
 * alike: computeVelocity gives the new speed, and the position advances by the average of the old
 * and new speeds.
 */
#include "core/FlxObject.hpp"

#include <algorithm>
#include <cmath>

#include "core/FlxG.hpp"

FlxObject::FlxObject(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

void FlxObject::update(double elapsed) {
    if (moves) updateMotion(elapsed);
}

namespace {
// Same integration as the engine: half the velocity change before moving, half after.
double computeVelocity(double v, double accel, double dragAmount, double maxV, double elapsed) {
    if (accel != 0.0) {
        v += accel * elapsed;
    } else if (dragAmount != 0.0) {
        double d = dragAmount * elapsed;
        // Drag stops an object but never reverses it: with d = 5, a speed of 10 drops to 5, while
        // a speed of 3 passes neither test and becomes 0.
        if (v - d > 0)
            v -= d;
        else if (v + d < 0)
            v += d;
        else
            v = 0;
    }
    // A maximum of 0 means no limit. It must not be negative, since std::clamp needs its lower
    // bound at or below the upper.
    if (v != 0.0 && maxV != 0.0) v = std::clamp(v, -maxV, maxV);
    return v;
}
}  // namespace

void FlxObject::updateMotion(double elapsed) {
    // At rest and with no push, nothing below changes anything; most objects are so.
    if (velocity.x == 0 && velocity.y == 0 && acceleration.x == 0 && acceleration.y == 0 &&
        angularVelocity == 0 && drag.x >= 0 && drag.y >= 0 && elapsed >= 0 && elapsed < INFINITY)
        return;
    angle += angularVelocity * elapsed;

    // The old speed is kept for the average: from rest, an acceleration of 100 over 0.1 s gives a
    // speed of 10 and a move of (0 + 10) * 0.5 * 0.1 = 0.5 pixels.
    double vx0 = velocity.x;
    velocity.x = computeVelocity(velocity.x, acceleration.x, drag.x, maxVelocity.x, elapsed);
    x += (vx0 + velocity.x) * 0.5 * elapsed;

    double vy0 = velocity.y;
    velocity.y = computeVelocity(velocity.y, acceleration.y, drag.y, maxVelocity.y, elapsed);
    y += (vy0 + velocity.y) * 0.5 * elapsed;
}

FlxObject& FlxObject::screenCenter(Axes axes) {
    if (axes != Axes::Y) x = (FlxG::width - width) / 2.0;
    if (axes != Axes::X) y = (FlxG::height - height) / 2.0;
    return *this;
}
