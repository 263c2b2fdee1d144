/*
 * Answers whether an action fires in the current frame by asking its inputs, then runs the
 * callback. The answer is kept with the frame number, so check() and update() can both be called
 * in a frame without a second callback. Inputs are owned here and compared by origin when added,
 * but by address when removed.
 */
#include "input/FlxActionDigital.hpp"

#include <algorithm>

#include "input/FlxActionInputDigitalGamepad.hpp"
#include "input/FlxActionInputDigitalKeyboard.hpp"
#include "input/FlxGamepadInputID.hpp"
#include "input/FlxInput.hpp"
#include "input/FlxKey.hpp"

FlxActionDigital::FlxActionDigital(std::string actionName, Callback onTrigger)
    : name(std::move(actionName)), callback(std::move(onTrigger)) {}

FlxActionDigital& FlxActionDigital::add(std::unique_ptr<FlxActionInput> input) {
    // A refused input is deleted on return, since the parameter owns it.
    if (!input || destroyed_ || holdsCopyOf(*input)) return *this;
    inputs_.push_back(std::move(input));
    return *this;
}

FlxActionDigital& FlxActionDigital::addKey(int key, FlxInputState trigger) {
    if (key == FlxKey::NONE) return *this;
    return add(std::make_unique<FlxActionInputDigitalKeyboard>(key, trigger));
}

FlxActionDigital& FlxActionDigital::addGamepad(int inputID, FlxInputState trigger, int gamepadID) {
    if (inputID == FlxGamepadInputID::NONE) return *this;
    return add(std::make_unique<FlxActionInputDigitalGamepad>(inputID, trigger, gamepadID));
}

std::unique_ptr<FlxActionInput> FlxActionDigital::remove(const FlxActionInput* input, bool destroy) {
    auto it = std::find_if(inputs_.begin(), inputs_.end(), [&](auto& held) { return held.get() == input; });
    if (it == inputs_.end()) return nullptr;
    // Ownership moves out before the erase, which would otherwise delete the input the caller may
    // want back.
    auto taken = std::move(*it);
    inputs_.erase(it);
    if (destroy) return nullptr;
    return taken;
}

std::vector<std::unique_ptr<FlxActionInput>> FlxActionDigital::removeAll(bool destroy) {
    auto taken = std::move(inputs_);
    inputs_.clear();
    if (destroy) taken.clear();
    return taken;
}

bool FlxActionDigital::holdsCopyOf(const FlxActionInput& input) const {
    return std::any_of(inputs_.begin(), inputs_.end(),
                       [&](auto& held) { return held->origin() == input.origin(); });
}

bool FlxActionDigital::check() {
    if (destroyed_) return triggered = false;
    if (checkedFrame_ == FlxInput::frameCount()) return triggered;
    // Stamped before the callback runs, so a check() made inside it returns the stored answer
    // instead of recursing.
    checkedFrame_ = FlxInput::frameCount();
    // Stops at the first input that matches. The walk is over before the callback, which may
    // therefore add or remove inputs.
    triggered = std::any_of(inputs_.begin(), inputs_.end(), [](auto& input) { return input->check(); });
    if (triggered && callback) {
        auto call = callback;  // the callback may replace itself
        call(*this);
    }
    return triggered;
}

void FlxActionDigital::update() {
    check();
}

void FlxActionDigital::destroy() {
    inputs_.clear();
    callback = nullptr;
    triggered = false;
    destroyed_ = true;
}
