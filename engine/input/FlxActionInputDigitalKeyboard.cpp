/*
 * Reads one key's state from FlxG::keys on each check.
 */
#include "input/FlxActionInputDigitalKeyboard.hpp"

#include "core/FlxG.hpp"
#include "input/FlxKeyboard.hpp"

FlxActionInputDigitalKeyboard::FlxActionInputDigitalKeyboard(int key, FlxInputState state)
    : FlxActionInput(FlxInputDevice::KEYBOARD, key, state, FlxInputDeviceID::FIRST_ACTIVE) {}

bool FlxActionInputDigitalKeyboard::check() const {
    return FlxG::keys.checkStatus(inputID, trigger);
}

// The copy constructor carries the origin over, so an action holding the original refuses this
// clone.
std::unique_ptr<FlxActionInput> FlxActionInputDigitalKeyboard::clone() const {
    return std::unique_ptr<FlxActionInput>(new FlxActionInputDigitalKeyboard(*this));
}
