#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "tween/FlxTween.hpp"

// Fades between two 0xAARRGGBB colours, each channel on its own, into an object's `color` member
// (by reflection) and/or a callback.
class ColorTween : public FlxTween {
public:
    // `target` may be null: the tween then changes nothing but still runs and completes.
    ColorTween(const std::shared_ptr<Reflectable>& target, std::function<void(uint32_t)> onColor,
               uint32_t fromColor, uint32_t toColor, TweenOptions options);

    uint32_t color = 0;  // the current colour

    std::shared_ptr<Reflectable> target() const override { return target_.lock(); }
    bool drives(const std::string& field) const override { return field == "color"; }

    // Each channel from `from` to `to` by factor (0..1, clamped per channel).
    static uint32_t interpolate(uint32_t from, uint32_t to, double factor);

protected:
    bool apply() override;

private:
    std::weak_ptr<Reflectable> target_;
    bool hasTarget_;
    std::function<void(uint32_t)> onColor_;
    uint32_t from_;
    uint32_t to_;
};
