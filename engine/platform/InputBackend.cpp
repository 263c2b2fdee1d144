#include "platform/InputBackend.hpp"

#include <SDL.h>

namespace InputBackend {
std::optional<InputEvent> translate(const SDL_Event&) { return std::nullopt; }
}  // namespace InputBackend
