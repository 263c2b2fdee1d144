#pragma once

#include <optional>

#include "platform/InputEvent.hpp"

union SDL_Event;

// Turns window-system events into engine input events (and opens / closes gamepads on
// hot-plug). Main thread only, like the event loop that calls it.
namespace InputBackend {
// Starts the game-controller subsystem so pads announce themselves (those connected at start
// arrive as GamepadAdded events). Does nothing until the window system's events are up, then
// tries once; false while not started or after a failure (the game then runs without pads).
// FlxInput::update calls it, so any loop that drives the game gets pads.
bool init();
// Closes every open pad.
void shutdown();

// Nothing for events that are not input, unmapped keys and buttons, and key repeats of keys
// the engine does not name.
std::optional<InputEvent> translate(const SDL_Event& event);

// The FlxKey code of a key, -1 when the engine has none. Keys are named by what they type in the
// current layout (the key cap the player reads in the bindings menu), so a letter follows the
// layout; a key whose symbol the engine does not know (a digit-row key of a layout that types
// accented letters there) falls back to the US key at the same physical place.
int keyFromSdl(int keycode, int scancode);
// The FlxGamepadInputID of a standard pad button, -1 for buttons the engine does not know.
int gamepadButtonFromSdl(int button);

// Shows or hides the system cursor over the window (no effect before the window exists).
void setCursorVisible(bool visible);
}  // namespace InputBackend
