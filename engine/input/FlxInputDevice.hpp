#pragma once

#include <string_view>

// The kind of device an action input reads.
enum class FlxInputDevice { NONE, KEYBOARD, GAMEPAD };

inline std::string_view toString(FlxInputDevice device) {
    switch (device) {
        case FlxInputDevice::KEYBOARD:
            return "KEYBOARD";
        case FlxInputDevice::GAMEPAD:
            return "GAMEPAD";
        default:
            return "NONE";
    }
}

// Which device of a kind an action input reads: a gamepad slot (0, 1, ...) or one of these.
struct FlxInputDeviceID {
    static constexpr int ALL = -1;           // any device of the kind
    static constexpr int FIRST_ACTIVE = -2;  // the first connected one (the keyboard's id)
    static constexpr int NONE = -3;
};
