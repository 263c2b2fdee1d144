/*
 * Each step sets `value` to `from_` plus `scale` times the distance to `to_`, then calls back.
 */
#include "tween/NumTween.hpp"

NumTween::NumTween(double from, double to, std::function<void(double)> onValue, TweenOptions options)
    : FlxTween(std::move(options)), value(from), from_(from), to_(to), onValue_(std::move(onValue)) {}

bool NumTween::apply() {
    value = from_ + (to_ - from_) * scale;
    if (onValue_) onValue_(value);
    return true;
}
