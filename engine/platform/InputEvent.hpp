#pragma once

#include <string>

// A window-system input event, already in engine terms: key codes are FlxKey codes, gamepad
// buttons FlxGamepadInputID ids, so the input layer never sees a window-system value.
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
    // Axis ids of GamepadAxis events (the standard pad layout).
    enum Axis : int {
        LEFT_X = 0,
        LEFT_Y = 1,  // positive down
        RIGHT_X = 2,
        RIGHT_Y = 3,  // positive down
        LEFT_TRIGGER = 4,
        RIGHT_TRIGGER = 5,
        AXIS_COUNT = 6,
    };
    // Mouse buttons of MouseDown / MouseUp events.
    enum MouseButton : int { MOUSE_LEFT = 0, MOUSE_MIDDLE = 1, MOUSE_RIGHT = 2 };

    Type type = Type::KeyDown;
    int key = -1;         // FlxKey code for key events (-1 = unmapped)
    bool repeat = false;  // KeyDown sent by the keyboard's auto-repeat
    int button = 0;       // MouseButton, FlxGamepadInputID id, or Axis id
    // Mouse position in window coordinates; for MouseWheel, y is the steps (positive: away from the user).
    int x = 0, y = 0;
    int gamepadId = -1;      // backend instance id of the pad (not its slot)
    double axisValue = 0.0;  // sticks -1..1, triggers 0..1
    std::string text;        // TextInput: UTF-8
};
