// The gamepad side of Controls: pad layouts and button bindings, each tied to one pad id so two
// players can answer only to their own pad.
#include "controls/Controls.hpp"
#include "input/FlxGamepadInputID.hpp"

// The menu directions and the lanes list the same buttons on purpose: one press of DPAD_UP feeds
// both the UI_UP and the NOTE_UP actions, and the calling screen decides which it asks for.
const Controls::ButtonLayout& Controls::defaultGamepadLayout() {
    using ID = FlxGamepadInputID;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static const ButtonLayout layout = {
        {Control::ACCEPT, {ID::A}},
        {Control::BACK, {ID::B}},
        {Control::UI_UP, {ID::DPAD_UP, ID::LEFT_STICK_DIGITAL_UP}},
        {Control::UI_DOWN, {ID::DPAD_DOWN, ID::LEFT_STICK_DIGITAL_DOWN}},
        {Control::UI_LEFT, {ID::DPAD_LEFT, ID::LEFT_STICK_DIGITAL_LEFT}},
        {Control::UI_RIGHT, {ID::DPAD_RIGHT, ID::LEFT_STICK_DIGITAL_RIGHT}},
        {Control::NOTE_UP, {ID::DPAD_UP, ID::LEFT_STICK_DIGITAL_UP}},
        {Control::NOTE_DOWN, {ID::DPAD_DOWN, ID::LEFT_STICK_DIGITAL_DOWN}},
        {Control::NOTE_LEFT, {ID::DPAD_LEFT, ID::LEFT_STICK_DIGITAL_LEFT}},
        {Control::NOTE_RIGHT, {ID::DPAD_RIGHT, ID::LEFT_STICK_DIGITAL_RIGHT}},
        {Control::PAUSE, {ID::START}},
        {Control::RESET, {ID::Y}},
    };
    return layout;
}

void Controls::addDefaultGamepad(int id) {
    addGamepadLiteral(id, defaultGamepadLayout());
}

// Nothing is unbound first: a second call with the same id records that id again and repeats the
// binding calls.
void Controls::addGamepadLiteral(int id, const ButtonLayout& layout) {
    gamepadsAdded.push_back(id);
    for (const auto& [control, buttons] : layout) bindButtons(control, id, buttons);
}

// A direction has three actions, so two buttons for UI_UP make six addGamepad calls: two each for
// held, just pressed and just released. The id is not recorded in gamepadsAdded here.
void Controls::bindButtons(Control control, int id, const std::vector<int>& buttons) {
    for (auto [action, trigger] : actionsOf(control)) addButtons(*action, buttons, trigger, id);
}

// The trigger goes unused because removal matches on button and pad alone; gamepadsAdded keeps the
// id.
void Controls::unbindButtons(Control control, int id, const std::vector<int>& buttons) {
    for (auto [action, trigger] : actionsOf(control)) removeButtons(*action, id, buttons);
}

void Controls::addButtons(FlxActionDigital& action, const std::vector<int>& buttons, FlxInputState trigger,
                          int id) {
    for (int button : buttons)
        if (button != FlxGamepadInputID::NONE) action.addGamepad(button, trigger, id);
}
