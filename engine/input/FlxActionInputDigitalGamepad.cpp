/*
 * Reads one gamepad binding, with deviceID choosing which pads are asked on each check.
 */
#include "input/FlxActionInputDigitalGamepad.hpp"

#include "core/FlxG.hpp"
#include "input/FlxGamepadManager.hpp"

FlxActionInputDigitalGamepad::FlxActionInputDigitalGamepad(int button, FlxInputState state, int gamepadID)
    : FlxActionInput(FlxInputDevice::GAMEPAD, button, state, gamepadID) {}

bool FlxActionInputDigitalGamepad::check() const {
    auto& pads = FlxG::gamepads;
    switch (deviceID) {
        case FlxInputDeviceID::ALL:
            // RELEASED must hold for all pads together: with pad 0 holding the button and pad 1
            // not, asking for one released pad would answer true although the button is held.
            if (trigger == FlxInputState::RELEASED) return !pads.anyPressed(inputID);
            return pads.anyHasState(inputID, trigger);
        case FlxInputDeviceID::FIRST_ACTIVE: {
            auto pad = pads.firstActive();
            return pad && pad->checkStatus(inputID, trigger);
        }
        default: {
            auto pad = pads.getByID(deviceID);
            return pad && pad->checkStatus(inputID, trigger);
        }
    }
}

std::unique_ptr<FlxActionInput> FlxActionInputDigitalGamepad::clone() const {
    return std::unique_ptr<FlxActionInput>(new FlxActionInputDigitalGamepad(*this));
}
