#pragma once

#include "platform/InputEvent.hpp"

// Entry points the game loop calls: events as they arrive, then one update per frame.
namespace FlxInput {
void handle(const InputEvent& event);
// Advances just-pressed / just-released states; called once per frame before the state updates.
void update();
}  // namespace FlxInput
