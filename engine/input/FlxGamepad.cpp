/*
 * Turns button and axis events into per-frame button states. onButton() and onAxis() push into the
 * trackers, update() advances them by a frame, and the queries read them through checkStatus().
 * Sticks and triggers also feed trackers, so they can be asked about like buttons.
 */
#include "input/FlxGamepad.hpp"

#include <algorithm>
#include <cmath>

bool FlxGamepad::checkStatus(int inputID, FlxInputState state) const {
    // A disconnected pad answers false for every state, RELEASED included.
    if (!connected) return false;
    if (inputID == FlxGamepadInputID::ANY) return anyButton(state);
    // The range test comes first because the id indexes buttons_ below.
    if (!tracked(inputID) || !FlxGamepadInputID::isNamed(inputID)) return false;
    return buttons_[inputID].hasState(state);
}

bool FlxGamepad::anyPressed(const std::vector<int>& ids) const {
    return std::any_of(ids.begin(), ids.end(), [this](int i) { return pressed(i); });
}

bool FlxGamepad::anyJustPressed(const std::vector<int>& ids) const {
    return std::any_of(ids.begin(), ids.end(), [this](int i) { return justPressed(i); });
}

bool FlxGamepad::anyJustReleased(const std::vector<int>& ids) const {
    return std::any_of(ids.begin(), ids.end(), [this](int i) { return justReleased(i); });
}

bool FlxGamepad::anyButton(FlxInputState state) const {
    if (!connected) return false;
    for (auto& [inputID, name] : FlxGamepadInputID::toStringMap())
        if (tracked(inputID) && buttons_[inputID].hasState(state)) return true;
    return false;
}

double FlxGamepad::getAxis(InputEvent::Axis axis) const {
    if (!connected || axis < 0 || axis >= InputEvent::AXIS_COUNT) return 0.0;
    double v = axes_[axis];
    // The value is cut off, not rescaled: with a dead zone of 0.15, 0.15 gives 0 and 0.16 gives
    // 0.16.
    return std::abs(v) > deadZone ? v : 0.0;
}

void FlxGamepad::onButton(int inputID, bool down) {
    if (tracked(inputID)) buttons_[inputID].push(down);
}

void FlxGamepad::onAxis(int axis, double value) {
    if (axis < 0 || axis >= InputEvent::AXIS_COUNT) return;
    value = std::clamp(value, -1.0, 1.0);
    // Stored without the dead zone, so getAxis() applies the current one; the digital directions
    // use the one in force when the event arrives.
    axes_[axis] = value;
    using ID = FlxGamepadInputID;
    // Each axis drives the digital direction(s) it stands for.
    switch (axis) {
        case InputEvent::LEFT_X:
            // Both directions are pushed on every event: a jump from -0.5 to 0.5 releases left and
            // presses right.
            onButton(ID::LEFT_STICK_DIGITAL_LEFT, value < -deadZone);
            onButton(ID::LEFT_STICK_DIGITAL_RIGHT, value > deadZone);
            break;
        case InputEvent::LEFT_Y:
            onButton(ID::LEFT_STICK_DIGITAL_UP, value < -deadZone);
            onButton(ID::LEFT_STICK_DIGITAL_DOWN, value > deadZone);
            break;
        case InputEvent::RIGHT_X:
            onButton(ID::RIGHT_STICK_DIGITAL_LEFT, value < -deadZone);
            onButton(ID::RIGHT_STICK_DIGITAL_RIGHT, value > deadZone);
            break;
        case InputEvent::RIGHT_Y:
            onButton(ID::RIGHT_STICK_DIGITAL_UP, value < -deadZone);
            onButton(ID::RIGHT_STICK_DIGITAL_DOWN, value > deadZone);
            break;
        case InputEvent::LEFT_TRIGGER:
            onButton(ID::LEFT_TRIGGER, value > deadZone);
            break;
        case InputEvent::RIGHT_TRIGGER:
            onButton(ID::RIGHT_TRIGGER, value > deadZone);
            break;
        default:
            break;
    }
}

bool FlxGamepad::update() {
    bool wentDown = false;
    // The |= does not short-circuit, so every tracker advances even after one has reported a
    // press.
    for (auto& b : buttons_) wentDown |= b.update();
    return wentDown;
}

void FlxGamepad::reset() {
    for (auto& b : buttons_) b.reset();
    axes_.fill(0.0);
}

void FlxGamepad::disconnect() {
    // Clears the state as well, so nothing held at the disconnect remains in the trackers or axes.
    reset();
    connected = false;
}
