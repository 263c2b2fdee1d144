#pragma once

#include <optional>

#include "platform/InputEvent.hpp"

union SDL_Event;

// Turns window-system events into engine input events (and opens / closes gamepads on hot-plug).
namespace InputBackend {
std::optional<InputEvent> translate(const SDL_Event& event);
}
