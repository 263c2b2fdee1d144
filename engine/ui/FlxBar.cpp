/*
 * Holds a number within a range and paints it as a filled length into the sprite's own bitmap.
 * Direct calls and the bound source both go through setValue(), which clamps and then calls
 * redraw(). There the value becomes a pixel length, and painting is skipped when neither that
 * length nor the direction has changed.
 */
#include "ui/FlxBar.hpp"

#include <algorithm>
#include <cmath>

#include "core/NumberCast.hpp"
#include "gfx/FlxGraphic.hpp"
#include "reflect/Reflect.hpp"
#include "reflect/Reflectable.hpp"

namespace {
// The engine's default look: dark green empty part, bright green filled part.
constexpr uint32_t DEFAULT_EMPTY = 0xFF005100;
constexpr uint32_t DEFAULT_FILL = 0xFF00F400;
constexpr double MAX_PERCENT = 100;
}  // namespace

FlxBar::FlxBar(double x_, double y_, FlxBarFillDirection direction, int width_, int height_,
               std::weak_ptr<Reflectable> parentRef, const std::string& variable, double min_v, double max_v,
               bool showBorder)
    : FlxSprite(x_, y_),
      fillDirection(direction),
      barWidth_(std::max(width_, 1)),
      barHeight_(std::max(height_, 1)),
      emptyColor_(DEFAULT_EMPTY),
      fillColor_(DEFAULT_FILL),
      showBorder_(showBorder),
      drawnDirection_(direction) {
    // The graphic comes before setRange(), which already tries to paint; redraw() does nothing
    // without one.
    loadGraphic(FlxGraphic::fromColor(barWidth_, barHeight_, emptyColor_));
    setRange(min_v, max_v);
    if (!variable.empty()) setParent(std::move(parentRef), variable);
    updateBar();
}

void FlxBar::setParent(std::weak_ptr<Reflectable> parent, const std::string& variable) {
    parent_ = std::move(parent);
    variable_ = variable;
    // readParent() tries the getter first, so a leftover one would hide the new field.
    getterOwner_.reset();
    getter_ = nullptr;
}

void FlxBar::setParent(std::weak_ptr<const void> owner, Getter getter) {
    getterOwner_ = std::move(owner);
    getter_ = std::move(getter);
    parent_.reset();
    variable_.clear();
}

void FlxBar::setRange(double min_v, double max_v) {
    if (max_v < min_v) std::swap(min_v, max_v);
    min_ = min_v;
    max_ = max_v;
    // Fits the old value to the new range: 80 becomes 50 when the range shrinks to 0..50.
    setValue(value_);
}

void FlxBar::setValue(double v) {
    // NaN fails both comparisons in clamp and would come through it unchanged.
    if (std::isnan(v)) return;
    value_ = std::clamp(v, min_, max_);
    redraw();
}

double FlxBar::percent() const {
    if (range() <= 0) return 0;
    // Answering the top directly keeps floating-point error from flooring a full bar to 99. An
    // empty range has already given 0.
    if (value_ >= max_) return MAX_PERCENT;
    return std::floor((value_ - min_) / range() * MAX_PERCENT);
}

void FlxBar::setPercent(double p) {
    // Percents outside 0..100 are ignored, not clamped. On a range of 50..150, 25 percent sets 75.
    if (p < 0 || p > MAX_PERCENT) return;
    setValue(min_ + range() * p / MAX_PERCENT);
}

void FlxBar::createFilledBar(FlxColor empty, FlxColor fill, bool showBorder, FlxColor border) {
    emptyColor_ = empty;
    fillColor_ = fill;
    showBorder_ = showBorder;
    borderColor_ = border;
    // No real length is -1, so this forces a repaint; redraw() doesn't compare colours.
    drawnLength_ = -1;
    redraw();
}

// An empty result means "keep the current value". A getter whose owner is an empty weak pointer is
// never called, since that counts as expired.
std::optional<double> FlxBar::readParent() const {
    if (getter_) {
        if (getterOwner_.expired()) return std::nullopt;
        return getter_();
    }
    if (variable_.empty()) return std::nullopt;
    auto parent = parent_.lock();
    if (!parent) return std::nullopt;
    const Value v = Reflect::getProperty(parent, variable_);
    if (!v.isInt() && !v.isFloat()) return std::nullopt;  // a missing or non-number field keeps the value
    return v.toNumber();
}

// Also redraws when nothing is bound, so it can be called to show a changed fillDirection or
// numDivisions.
void FlxBar::updateBar() {
    if (auto v = readParent())
        setValue(*v);
    else
        redraw();
}

void FlxBar::update(double elapsed) {
    // A bound value outside the range differs from the clamped one on every update, but redraw()
    // then stops before painting.
    if (auto v = readParent(); v && *v != value_) setValue(*v);
    FlxSprite::update(elapsed);
}

void FlxBar::redraw() {
    auto g = graphic();
    if (!g) return;
    const bool horizontal = fillDirection == FlxBarFillDirection::LEFT_TO_RIGHT ||
                            fillDirection == FlxBarFillDirection::RIGHT_TO_LEFT;
    const int maxLength = horizontal ? barWidth_ : barHeight_;
    const double fraction = range() > 0 ? (value_ - min_) / range() : 0.0;
    // The filled length moves in numDivisions steps, rounded to whole pixels.
    const int divisions = std::max(numDivisions, 1);
    // With 100 px and 10 divisions a step is 10 px. A fraction of 0.37 is 3.7 steps, cut to 3, so
    // 30 px are filled.
    const double interval = static_cast<double>(maxLength) / divisions;
    const int length =
        std::clamp(Std::roundToInt(std::trunc(fraction * maxLength / interval) * interval), 0, maxLength);
    if (length == drawnLength_ && fillDirection == drawnDirection_) return;
    drawnLength_ = length;
    drawnDirection_ = fillDirection;

    // Painting order matters: the empty colour wipes the old fill, the new fill goes over it, and
    // the border comes last to cover the edges of both.
    g->fillRect(0, 0, barWidth_, barHeight_, emptyColor_);
    switch (fillDirection) {
        case FlxBarFillDirection::LEFT_TO_RIGHT:
            g->fillRect(0, 0, length, barHeight_, fillColor_);
            break;
        case FlxBarFillDirection::RIGHT_TO_LEFT:
            // Anchored at the far edge: 30 filled px of 100 start at x 70.
            g->fillRect(barWidth_ - length, 0, length, barHeight_, fillColor_);
            break;
        case FlxBarFillDirection::TOP_TO_BOTTOM:
            g->fillRect(0, 0, barWidth_, length, fillColor_);
            break;
        case FlxBarFillDirection::BOTTOM_TO_TOP:
            g->fillRect(0, barHeight_ - length, barWidth_, length, fillColor_);
            break;
    }
    if (showBorder_) {
        g->fillRect(0, 0, barWidth_, 1, borderColor_);
        g->fillRect(0, barHeight_ - 1, barWidth_, 1, borderColor_);
        g->fillRect(0, 0, 1, barHeight_, borderColor_);
        g->fillRect(barWidth_ - 1, 0, 1, barHeight_, borderColor_);
    }
}

void FlxBar::destroy() {
    // With the getter and parent dropped, readParent() finds nothing to read, and whatever the
    // getter captured is released.
    getter_ = nullptr;
    parent_.reset();
    FlxSprite::destroy();
}
