#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The engine's gamepad button ids (a standard-layout pad), including the analog sticks read as
// four digital directions each. Bindings name buttons by these numbers.
struct FlxGamepadInputID {
    static constexpr int ANY = -2;
    static constexpr int NONE = -1;

    static constexpr int A = 0;
    static constexpr int B = 1;
    static constexpr int X = 2;
    static constexpr int Y = 3;
    static constexpr int LEFT_SHOULDER = 4;
    static constexpr int RIGHT_SHOULDER = 5;
    static constexpr int BACK = 6;
    static constexpr int START = 7;
    static constexpr int LEFT_STICK_CLICK = 8;
    static constexpr int RIGHT_STICK_CLICK = 9;
    static constexpr int GUIDE = 10;
    static constexpr int DPAD_UP = 11;
    static constexpr int DPAD_DOWN = 12;
    static constexpr int DPAD_LEFT = 13;
    static constexpr int DPAD_RIGHT = 14;
    // The analog triggers, pressed once pulled past the pad's dead zone.
    static constexpr int LEFT_TRIGGER = 15;
    static constexpr int RIGHT_TRIGGER = 16;

    // Stick directions, pressed while the stick is pushed past the pad's dead zone.
    static constexpr int LEFT_STICK_DIGITAL_UP = 34;
    static constexpr int LEFT_STICK_DIGITAL_RIGHT = 35;
    static constexpr int LEFT_STICK_DIGITAL_DOWN = 36;
    static constexpr int LEFT_STICK_DIGITAL_LEFT = 37;
    static constexpr int RIGHT_STICK_DIGITAL_UP = 38;
    static constexpr int RIGHT_STICK_DIGITAL_RIGHT = 39;
    static constexpr int RIGHT_STICK_DIGITAL_DOWN = 40;
    static constexpr int RIGHT_STICK_DIGITAL_LEFT = 41;

    // One past the highest id, for tables indexed by id.
    static constexpr int ID_LIMIT = 42;

    // The upper-case name of an id ("A", "START", "DPAD_UP"); nothing for NONE and unknown ids.
    static std::optional<std::string_view> toString(int id);
    // Whether toString names `id`: a table look-up, for the button checks of every frame.
    static bool isNamed(int id);
    // The id of a name, ignoring case; nothing for an unknown name.
    static std::optional<int> fromString(std::string_view name);
    // Every named id with its name, in ascending id order (ANY first).
    static const std::vector<std::pair<int, std::string_view>>& toStringMap();
};
