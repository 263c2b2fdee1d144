#pragma once

#include <algorithm>

// A sprite's opacity: whatever is assigned, it holds a value within 0..1.
class SpriteAlpha {
public:
    SpriteAlpha(double value = 1.0) : value_(clamp(value)) {}
    SpriteAlpha& operator=(double value) {
        value_ = clamp(value);
        return *this;
    }
    operator double() const { return value_; }
    SpriteAlpha& operator+=(double d) { return *this = value_ + d; }
    SpriteAlpha& operator-=(double d) { return *this = value_ - d; }
    SpriteAlpha& operator*=(double f) { return *this = value_ * f; }

private:
    // NaN counts as 0: a broken tween or script value hides the sprite rather than poisoning draws.
    static double clamp(double v) { return v > 0 ? std::min(v, 1.0) : 0.0; }
    double value_;
};
