#pragma once

#include "input/FlxActionInput.hpp"
#include "input/FlxInputDevice.hpp"

// A button or digital stick direction of a gamepad: the pad in slot gamepadID, any pad
// (FlxInputDeviceID::ALL) or the first connected one (FIRST_ACTIVE). A missing pad never counts.
class FlxActionInputDigitalGamepad : public FlxActionInput {
public:
    FlxActionInputDigitalGamepad(int inputID, FlxInputState trigger, int gamepadID = FlxInputDeviceID::ALL);

    // With ALL, RELEASED means no connected pad holds the button; the other states need one pad
    // in that state.
    bool check() const override;
    std::unique_ptr<FlxActionInput> clone() const override;
};
