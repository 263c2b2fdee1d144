#pragma once

#include <string>

// A window-system input event, already in engine terms (key codes are FlxKey codes).
struct InputEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        GamepadAdded,
        GamepadRemoved,
        GamepadButtonDown,
        GamepadButtonUp,
        GamepadAxis,
        TextInput,
    };
    Type type = Type::KeyDown;
    int key = -1;        // FlxKey code for key events (-1 = unmapped)
    int button = 0;      // mouse button (0 left, 1 middle, 2 right) or gamepad button / axis id
    int x = 0, y = 0;    // mouse position in window pixels; wheel steps in y
    int gamepadId = -1;  // backend instance id of the pad
    double axisValue = 0.0;  // -1..1
    std::string text;    // TextInput: UTF-8
};
