/*
 * Computes the colour for the eased progress in `scale`, then hands it to the target's field and
 * to the callback.
 */
#include "tween/ColorTween.hpp"

#include <algorithm>

#include "core/FlxBasic.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "reflect/Reflect.hpp"
#include "reflect/Reflectable.hpp"

ColorTween::ColorTween(const std::shared_ptr<Reflectable>& target, std::function<void(uint32_t)> onColor,
                       uint32_t fromColor, uint32_t toColor, TweenOptions options)
    : FlxTween(std::move(options)),
      color(fromColor),
      target_(target),
      hasTarget_(target != nullptr),
      onColor_(std::move(onColor)),
      from_(fromColor),
      to_(toColor) {}

uint32_t ColorTween::interpolate(uint32_t from, uint32_t to, double factor) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // From 0 to 255, factor 0.5 gives 127.5, stored as 127; factor 1.1 gives 280.5, held at
        // 255 so it cannot spill into the next channel.
        double a = (from >> shift) & 0xFF;
        double b = (to >> shift) & 0xFF;
        // Truncated like the engine's colour blend; clamped for overshooting eases.
        int channel = std::clamp(Std::toInt(a + (b - a) * factor), 0, 255);
        out |= static_cast<uint32_t>(channel) << shift;
    }
    return out;
}

bool ColorTween::apply() {
    color = interpolate(from_, to_, scale);
    if (hasTarget_) {
        auto target = target_.lock();
        auto* basic = dynamic_cast<FlxBasic*>(target.get());
        // A destroyed object may still be held elsewhere, so a successful lock is not enough. The
        // callback is skipped too.
        if (!target || (basic && basic->isDestroyed())) return false;
        Result r = Reflect::setField(Value::object(target), "color", Value(static_cast<int64_t>(color)));
        if (!r) {
            Log::trace("tween: " + r.error());
            // Logs a refused write once instead of on every step; the callback keeps receiving
            // colours.
            hasTarget_ = false;
        }
    }
    if (onColor_) onColor_(color);
    return true;
}
