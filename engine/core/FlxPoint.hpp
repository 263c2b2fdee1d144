#pragma once

// A 2D point or vector in pixels (or a pair of factors, as for scale and scrollFactor).
struct FlxPoint {
    double x = 0.0;
    double y = 0.0;

    FlxPoint() = default;
    FlxPoint(double x_, double y_) : x(x_), y(y_) {}

    FlxPoint& set(double x_ = 0.0, double y_ = 0.0) {
        x = x_;
        y = y_;
        return *this;
    }
    bool operator==(const FlxPoint&) const = default;
};
