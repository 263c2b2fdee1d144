/*
 * Keeps the connected pads in numbered slots and passes queries and events on to them. Events
 * carry an instance id, which byInstance turns into a pad, while getByID takes the slot number.
 * Button and axis events go to the pad as they arrive; update() then advances each pad and notes
 * the active one. The slots own the pads through shared_ptr, and lastActive_ is only a weak
 * reference.
 */
#include "input/FlxGamepadManager.hpp"

#include <algorithm>

#include "core/FlxG.hpp"
#include "core/Log.hpp"

FlxGamepadManager FlxG::gamepads;

int FlxGamepadManager::numActiveGamepads() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](auto& p) { return p != nullptr; }));
}

std::shared_ptr<FlxGamepad> FlxGamepadManager::getByID(int id) const {
    if (id < 0 || id >= static_cast<int>(slots_.size())) return nullptr;
    return slots_[id];
}

std::shared_ptr<FlxGamepad> FlxGamepadManager::firstActive() const {
    for (auto& p : slots_)
        if (p) return p;
    return nullptr;
}

std::vector<std::shared_ptr<FlxGamepad>> FlxGamepadManager::getActiveGamepads() const {
    std::vector<std::shared_ptr<FlxGamepad>> out;
    for (auto& p : slots_)
        if (p) out.push_back(p);
    return out;
}

bool FlxGamepadManager::anyButton(FlxInputState state) const {
    return std::any_of(slots_.begin(), slots_.end(), [&](auto& p) { return p && p->anyButton(state); });
}

bool FlxGamepadManager::anyHasState(int inputID, FlxInputState state) const {
    return std::any_of(slots_.begin(), slots_.end(),
                       [&](auto& p) { return p && p->checkStatus(inputID, state); });
}

bool FlxGamepadManager::anyPressed(int inputID) const {
    return anyHasState(inputID, FlxInputState::PRESSED);
}
bool FlxGamepadManager::anyJustPressed(int inputID) const {
    return anyHasState(inputID, FlxInputState::JUST_PRESSED);
}
bool FlxGamepadManager::anyJustReleased(int inputID) const {
    return anyHasState(inputID, FlxInputState::JUST_RELEASED);
}

std::shared_ptr<FlxGamepad> FlxGamepadManager::byInstance(int instanceId) const {
    for (auto& p : slots_)
        if (p && p->instanceId == instanceId) return p;
    return nullptr;
}

void FlxGamepadManager::onAdded(int instanceId) {
    if (byInstance(instanceId)) return;  // the window system may announce a pad twice
    auto free = std::find(slots_.begin(), slots_.end(), nullptr);
    // The index is worked out before push_back, which may invalidate the iterator. With no free
    // slot it equals the list's size, so the pad's id matches its slot either way, and onRemoved
    // relies on that.
    int id = static_cast<int>(free - slots_.begin());
    auto pad = std::make_shared<FlxGamepad>(id, instanceId);
    if (free == slots_.end())
        slots_.push_back(pad);
    else
        *free = pad;
    Log::trace("gamepad " + std::to_string(id) + " connected");
}

void FlxGamepadManager::onRemoved(int instanceId) {
    auto pad = byInstance(instanceId);
    if (!pad) return;
    pad->disconnect();
    // The local pointer keeps the pad alive for the log line below. Only empty slots at the end
    // are trimmed, as erasing an inner one would shift later pads away from their ids: with pads
    // in 0 and 1, removing 0 leaves a gap, and removing 1 then empties the list.
    slots_[pad->id] = nullptr;
    while (!slots_.empty() && !slots_.back()) slots_.pop_back();
    Log::trace("gamepad " + std::to_string(pad->id) + " disconnected");
}

void FlxGamepadManager::onButton(int instanceId, int inputID, bool down) {
    // An event for an instance that holds no slot, such as a pad already removed, is dropped.
    if (auto pad = byInstance(instanceId)) pad->onButton(inputID, down);
}

void FlxGamepadManager::onAxis(int instanceId, int axis, double value) {
    if (auto pad = byInstance(instanceId)) pad->onAxis(axis, value);
}

void FlxGamepadManager::update() {
    // When several pads report activity in the same frame, the highest slot wins because it is
    // assigned last.
    for (auto& p : slots_)
        if (p && p->update()) lastActive_ = p;
}

void FlxGamepadManager::reset() {
    for (auto& p : slots_)
        if (p) p->reset();
}

void FlxGamepadManager::disconnectAll() {
    for (auto& p : slots_)
        if (p) p->disconnect();
    slots_.clear();
    lastActive_.reset();
}
