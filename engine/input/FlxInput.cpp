#include "input/FlxInput.hpp"

namespace FlxInput {
void handle(const InputEvent&) {}
void update() {}
}  // namespace FlxInput
