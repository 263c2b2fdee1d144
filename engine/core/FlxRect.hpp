/*
 * An axis-aligned rectangle stored as its top-left corner and size, with y growing downwards.
 */
#pragma once

struct FlxRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    FlxRect() = default;
    FlxRect(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

    double left() const { return x; }
    double right() const { return x + width; }
    double top() const { return y; }
    double bottom() const { return y + height; }
    // Strict comparisons: rectangles that merely share an edge, such as x 0 to 10 and x 10 to 20,
    // do not overlap.
    bool overlaps(const FlxRect& o) const {
        return o.x + o.width > x && o.x < x + width && o.y + o.height > y && o.y < y + height;
    }
    // Unlike in overlaps, all four edges count as inside.
    bool containsPoint(double px, double py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
    bool operator==(const FlxRect&) const = default;
};
