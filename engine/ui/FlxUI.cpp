#include "ui/FlxUI.hpp"

#include "core/FlxG.hpp"
#include "gfx/FlxCamera.hpp"
#include "input/FlxMouse.hpp"
#include "ui/FlxUIState.hpp"

FlxUI::FlxUI(FlxUITabMenu* parent) : parent_(parent) {}

namespace {
FlxUIState* currentUIState() {
    return FlxUIState::current();
}
}  // namespace

void FlxUI::event(const std::string& name, FlxBasic* sender, const std::any& data,
                  const std::vector<std::any>& params) {
    if (auto* state = currentUIState()) state->getEvent(name, sender, data, params);
}

void FlxUI::forceFocus(bool on, const FlxBasic* widget) {
    auto* state = currentUIState();
    if (!state) return;
    if (on)
        state->focus = widget;
    else if (state->focus == widget)
        state->focus = nullptr;
}

const FlxBasic* FlxUI::focusHolder() {
    auto* state = currentUIState();
    return state ? state->focus : nullptr;
}

bool FlxUI::mouseAllowed(const FlxBasic* widget, const FlxBasic* owner) {
    const FlxBasic* holder = focusHolder();
    return !holder || holder == widget || (owner && holder == owner);
}

bool FlxUI::pointerOver(const FlxObject& object) {
    for (const auto& camera : object.getCameras())
        if (camera && FlxG::mouse.overlaps(object, FlxMouse::viewOf(*camera))) return true;
    return false;
}
