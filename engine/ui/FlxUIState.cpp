#include "ui/FlxUIState.hpp"

void FlxUIState::getEvent(const std::string&, FlxBasic*, const std::any&, const std::vector<std::any>&) {}

void FlxUIState::destroy() {
    focus = nullptr;
    FlxState::destroy();
}
