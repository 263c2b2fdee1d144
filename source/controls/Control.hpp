#pragma once

#include <array>
#include <optional>
#include <string_view>

// The twelve logical controls that bindings name. The order is fixed: scripts and layouts count
// controls by position, and RESET stands before ACCEPT.
enum class Control {
    UI_UP,
    UI_LEFT,
    UI_RIGHT,
    UI_DOWN,
    NOTE_UP,
    NOTE_LEFT,
    NOTE_RIGHT,
    NOTE_DOWN,
    RESET,
    ACCEPT,
    BACK,
    PAUSE
};

inline constexpr std::array<Control, 12> ALL_CONTROLS = {
    Control::UI_UP,   Control::UI_LEFT,   Control::UI_RIGHT,   Control::UI_DOWN,
    Control::NOTE_UP, Control::NOTE_LEFT, Control::NOTE_RIGHT, Control::NOTE_DOWN,
    Control::RESET,   Control::ACCEPT,    Control::BACK,       Control::PAUSE,
};

// The constructor name ("UI_UP").
constexpr std::string_view toString(Control control) {
    constexpr std::array<std::string_view, 12> names = {"UI_UP",   "UI_LEFT",   "UI_RIGHT",   "UI_DOWN",
                                                        "NOTE_UP", "NOTE_LEFT", "NOTE_RIGHT", "NOTE_DOWN",
                                                        "RESET",   "ACCEPT",    "BACK",       "PAUSE"};
    return names[static_cast<std::size_t>(control)];
}

// The control of a constructor name (exact case); nothing for any other text.
constexpr std::optional<Control> controlFromName(std::string_view name) {
    for (Control control : ALL_CONTROLS)
        if (toString(control) == name) return control;
    return std::nullopt;
}

// The four controls that own only a just-pressed action; the other eight are directions with
// held, just-pressed and just-released actions.
constexpr bool isDirection(Control control) {
    return static_cast<int>(control) < static_cast<int>(Control::RESET);
}
