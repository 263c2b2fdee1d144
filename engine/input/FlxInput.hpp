#pragma once

#include <cstdint>

#include "platform/InputEvent.hpp"

// Entry points the game loop calls: events as they arrive, then one update per frame.
namespace FlxInput {
// Hands an event to the keyboard, mouse or gamepads. Safe at any time; the change shows in the
// next update().
void handle(const InputEvent& event);
// Advances just-pressed / just-released states; called once per frame before the state updates.
void update();
// Number of update() calls so far: the frame that per-frame caches are keyed by.
std::uint64_t frameCount();
// Every key and button up, the mouse wheel still, nothing pending; pads stay connected.
void reset();
}  // namespace FlxInput
