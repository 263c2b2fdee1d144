/*
 * Connects incoming input events to the global keyboard, mouse and gamepads in FlxG. handle()
 * passes each event to its device, and update() then advances all three by one frame and brings
 * the real cursor in line with FlxG::mouse.visible. The frame counter and the cursor flag are the
 * only state held here, and reset() leaves both alone.
 */
#include "input/FlxInput.hpp"

#include "core/FlxG.hpp"
#include "input/FlxGamepadManager.hpp"
#include "input/FlxKeyboard.hpp"
#include "input/FlxMouse.hpp"
#include "platform/InputBackend.hpp"

namespace {
std::uint64_t frames = 0;
bool cursorShown = true;  // what the window system was last told
}  // namespace

namespace FlxInput {

void handle(const InputEvent& event) {
    using T = InputEvent::Type;
    switch (event.type) {
        case T::KeyDown:
            FlxG::keys.onKeyDown(event.key, event.repeat);
            break;
        case T::KeyUp:
            FlxG::keys.onKeyUp(event.key);
            break;
        case T::TextInput:
            FlxG::keys.onText(event.text);
            break;
        case T::MouseMove:
            FlxG::mouse.onMove(event.x, event.y);
            break;
        case T::MouseDown:
            // The position goes in before the button, so the press is handled where the event took
            // place even if no MouseMove came first.
            FlxG::mouse.onMove(event.x, event.y);
            FlxG::mouse.onButton(event.button, true);
            break;
        case T::MouseUp:
            FlxG::mouse.onMove(event.x, event.y);
            FlxG::mouse.onButton(event.button, false);
            break;
        case T::MouseWheel:
            FlxG::mouse.onWheel(event.y);
            break;
        case T::GamepadAdded:
            FlxG::gamepads.onAdded(event.gamepadId);
            break;
        case T::GamepadRemoved:
            FlxG::gamepads.onRemoved(event.gamepadId);
            break;
        case T::GamepadButtonDown:
            FlxG::gamepads.onButton(event.gamepadId, event.button, true);
            break;
        case T::GamepadButtonUp:
            FlxG::gamepads.onButton(event.gamepadId, event.button, false);
            break;
        case T::GamepadAxis:
            // For axis events, event.button carries the axis number.
            FlxG::gamepads.onAxis(event.gamepadId, event.button, event.axisValue);
            break;
    }
}

void update() {
    // Pads need the window system; their subsystem starts with the first frame after it is up.
    InputBackend::init();
    // Counted before the devices update, so a frameCount() call made during their updates already
    // gets the new frame's number.
    ++frames;
    FlxG::keys.update();
    FlxG::gamepads.update();
    FlxG::mouse.update();
    // The backend is told only about changes. The flag starts as true, so a mouse hidden before
    // the first frame causes one call then, and no more until visible flips again.
    if (FlxG::mouse.visible != cursorShown) {
        cursorShown = FlxG::mouse.visible;
        InputBackend::setCursorVisible(cursorShown);
    }
}

std::uint64_t frameCount() {
    return frames;
}

void reset() {
    FlxG::keys.reset();
    FlxG::mouse.reset();
    FlxG::gamepads.reset();
}

}  // namespace FlxInput
