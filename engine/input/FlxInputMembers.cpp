/*
 * Registers the keyboard, mouse and gamepad classes with the reflection layer, so that a dotted
 * path can be followed from FlxG down to a single button. Each step of a path relies on a class
 * name given as a string: the sub-objects of FlxG and of the gamepad manager name the class that
 * describes them. Those strings must match the names passed to ClassBuilder exactly. Key and
 * button states are exposed as records built from the name tables of FlxKey and FlxGamepadInputID,
 * so a new row there shows up here without further work.
 */
#include "input/FlxInputMembers.hpp"

#include "core/FlxG.hpp"
#include "input/FlxGamepad.hpp"
#include "input/FlxGamepadInputID.hpp"
#include "input/FlxGamepadManager.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "input/FlxMouse.hpp"
#include "reflect/ClassBuilder.hpp"

namespace {
// Every named key with its state, as a record of flags ("SPACE": true ...).
Value keyStates(const FlxKeyboard& keys, FlxInputState state) {
    // Each call builds a new record, a snapshot that does not follow later frames. The table
    // includes ANY, so the record also has an "ANY" flag that is true when at least one key is in
    // the state. While the keyboard is disabled, checkStatus makes every flag false.
    Value out = Value::record();
    for (const auto& [code, name] : FlxKey::toStringMap())
        out.getRecord()->set(name, keys.checkStatus(code, state));
    return out;
}

Value buttonStates(const FlxGamepad& pad, FlxInputState state) {
    // Works like keyStates, but asks one pad, with the names from the gamepad table.
    Value out = Value::record();
    for (const auto& [id, name] : FlxGamepadInputID::toStringMap())
        out.getRecord()->set(name, pad.checkStatus(id, state));
    return out;
}
}  // namespace

void registerFlxInputMembers() {
    // The static's initialiser runs on the first call only, so calling this function again
    // registers nothing twice.
    static const bool registered = [] {
        ClassBuilder<FlxKeyboard>("flixel.input.keyboard.FlxKeyboard")
            .property("pressed", [](FlxKeyboard& k) { return keyStates(k, FlxInputState::PRESSED); })
            .property("justPressed", [](FlxKeyboard& k) { return keyStates(k, FlxInputState::JUST_PRESSED); })
            .property("justReleased",
                      [](FlxKeyboard& k) { return keyStates(k, FlxInputState::JUST_RELEASED); })
            .field("enabled", &FlxKeyboard::enabled, Access::ReadOnly);

        // The visible field is the one registered without Access::ReadOnly. FlxInput::update()
        // compares it with the cursor's last known state each frame, so a change to it reaches the
        // window system at the next update.
        ClassBuilder<FlxMouse>("flixel.input.mouse.FlxMouse")
            .field("x", &FlxMouse::x, Access::ReadOnly)
            .field("y", &FlxMouse::y, Access::ReadOnly)
            .field("screenX", &FlxMouse::screenX, Access::ReadOnly)
            .field("screenY", &FlxMouse::screenY, Access::ReadOnly)
            .field("wheel", &FlxMouse::wheel, Access::ReadOnly)
            .field("visible", &FlxMouse::visible)
            .property("pressed", [](FlxMouse& m) { return m.pressed(); })
            .property("justPressed", [](FlxMouse& m) { return m.justPressed(); })
            .property("justReleased", [](FlxMouse& m) { return m.justReleased(); })
            .property("pressedRight", [](FlxMouse& m) { return m.pressedRight(); })
            .property("justPressedRight", [](FlxMouse& m) { return m.justPressedRight(); })
            .property("justReleasedRight", [](FlxMouse& m) { return m.justReleasedRight(); })
            .property("pressedMiddle", [](FlxMouse& m) { return m.pressedMiddle(); })
            .property("justPressedMiddle", [](FlxMouse& m) { return m.justPressedMiddle(); })
            .property("justReleasedMiddle", [](FlxMouse& m) { return m.justReleasedMiddle(); })
            .property("justMoved", [](FlxMouse& m) { return m.justMoved(); });

        ClassBuilder<FlxGamepad>("flixel.input.gamepad.FlxGamepad")
            .property("pressed", [](FlxGamepad& p) { return buttonStates(p, FlxInputState::PRESSED); })
            .property("justPressed",
                      [](FlxGamepad& p) { return buttonStates(p, FlxInputState::JUST_PRESSED); })
            .property("justReleased",
                      [](FlxGamepad& p) { return buttonStates(p, FlxInputState::JUST_RELEASED); });

        // lastActive is looked up through a function because the pad changes over time and may be
        // null. The raw pointer it returns does not own the pad; the manager's slot does.
        ClassBuilder<FlxGamepadManager>("flixel.input.gamepad.FlxGamepadManager")
            .property("numActiveGamepads", [](FlxGamepadManager& g) { return g.numActiveGamepads(); })
            .subVia(
                "lastActive", [](FlxGamepadManager& g) { return g.lastActive().get(); },
                "flixel.input.gamepad.FlxGamepad");

        // These are the roots of the paths: the addresses of FlxG's static devices, each paired
        // with a class name registered above.
        ClassBuilder<FlxG>("flixel.FlxG")
            .staticSub("keys", &FlxG::keys, "flixel.input.keyboard.FlxKeyboard")
            .staticSub("mouse", &FlxG::mouse, "flixel.input.mouse.FlxMouse")
            .staticSub("gamepads", &FlxG::gamepads, "flixel.input.gamepad.FlxGamepadManager");
        return true;
    }();
    (void)registered;
}
