/*
 * Tracks the current screen: destroying a state clears the pointer only while it still names that
 * state, so a newer screen stays current.
 */
#include "ui/FlxUIState.hpp"

void FlxUIState::getEvent(const std::string&, FlxBasic*, const std::any&, const std::vector<std::any>&) {}

void FlxUIState::create() {
    current_ = this;
    FlxState::create();
}

void FlxUIState::update(double elapsed) {
    current_ = this;
    FlxState::update(elapsed);
}

void FlxUIState::destroy() {
    focus = nullptr;
    if (current_ == this) current_ = nullptr;
    FlxState::destroy();
}

FlxUIState::~FlxUIState() {
    if (current_ == this) current_ = nullptr;
}
