#include "ui/FlxUINumericStepper.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/FlxG.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIAssets.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUISpriteButton.hpp"

namespace {
// The kit's layout: a 25 px field and two square buttons as tall as the field.
constexpr double FIELD_WIDTH = 25;

std::shared_ptr<FlxSprite> mark(const std::string& image) {
    auto face = std::make_shared<FlxSprite>();
    face->loadGraphic(FlxUIAssets::resolve(image));
    return face;
}
}  // namespace

FlxUINumericStepper::FlxUINumericStepper(double x_, double y_, double stepSize_, double defaultValue,
                                         double min_, double max_, int decimals_)
    : FlxUIGroup(x_, y_),
      stepSize(stepSize_),
      min(std::min(min_, max_)),
      max(std::max(min_, max_)),
      decimals(std::max(0, decimals_)) {
    field_ = std::make_shared<FlxUIInputText>(0, 0, FIELD_WIDTH, "", 8);
    // The field speaks through the stepper, and only once the typing is done: a half-typed number
    // ("1" on the way to "17", or to nothing) is never taken.
    field_->broadcastToFlxUI = false;
    field_->focusLost = [this] { commitTyped(); };
    const double side = field_->height;
    plus_ = std::make_shared<FlxUISpriteButton>(FIELD_WIDTH, 0, mark(FlxUIAssets::IMG_PLUS),
                                                [this] { stepBy(stepSize); });
    plus_->resize(side, side);
    minus_ = std::make_shared<FlxUISpriteButton>(FIELD_WIDTH + side, 0, mark(FlxUIAssets::IMG_MINUS),
                                                 [this] { stepBy(-stepSize); });
    minus_->resize(side, side);
    add(field_);
    add(plus_);
    add(minus_);
    setValue(defaultValue);
}

FlxUINumericStepper::~FlxUINumericStepper() {
    if (field_) field_->focusLost = nullptr;
}

void FlxUINumericStepper::setValue(double v) {
    if (std::isnan(v)) v = min;
    value_ = std::clamp(v, min, max);
    field_->setText(formatValue());
    field_->setCaretIndex(static_cast<int>(field_->text().size()));
}

std::string FlxUINumericStepper::formatValue() const {
    const double factor = std::pow(10.0, decimals);
    double shown = std::round(value_ * factor) / factor;
    if (shown == 0) shown = 0;  // no "-0"
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, shown);
    std::string s = buffer;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

void FlxUINumericStepper::stepBy(double amount) {
    setValue(value_ + amount);
    if (broadcastToFlxUI) FlxUI::event(CHANGE_EVENT, this, value_, params);
}

void FlxUINumericStepper::commitTyped() {
    const std::string text = field_->text();
    const char* begin = text.c_str();
    char* end = nullptr;
    const double typed = std::strtod(begin, &end);
    const double before = value_;
    if (end != begin && !std::isnan(typed)) value_ = std::clamp(typed, min, max);
    setValue(value_);
    if (value_ != before && broadcastToFlxUI) FlxUI::event(CHANGE_EVENT, this, value_, params);
}

void FlxUINumericStepper::update(double elapsed) {
    FlxUIGroup::update(elapsed);
    // Enter confirms what was typed; leaving the field takes it as well (focusLost).
    if (field_->hasFocus() && FlxG::keys.justPressed(FlxKey::ENTER)) field_->setHasFocus(false);
}
