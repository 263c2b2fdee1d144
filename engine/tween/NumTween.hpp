#pragma once

#include <functional>

#include "tween/FlxTween.hpp"

// Tweens a plain number and hands it to a callback every frame.
class NumTween : public FlxTween {
public:
    NumTween(double from, double to, std::function<void(double)> onValue, TweenOptions options);

    double value = 0.0;  // the current number

protected:
    bool apply() override;

private:
    double from_;
    double to_;
    std::function<void(double)> onValue_;
};
