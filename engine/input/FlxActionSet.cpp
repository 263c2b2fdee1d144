/*
 * Keeps an ordered list of shared actions without duplicates and updates them in that order.
 * Destroying an action here also ends it for other holders of the pointer.
 */
#include "input/FlxActionSet.hpp"

#include <algorithm>

FlxActionSet::FlxActionSet(std::string setName, std::vector<std::shared_ptr<FlxActionDigital>> actions)
    : name(std::move(setName)) {
    for (auto& action : actions) add(std::move(action));
}

bool FlxActionSet::add(std::shared_ptr<FlxActionDigital> action) {
    if (!action) return false;
    if (std::find(digitalActions.begin(), digitalActions.end(), action) != digitalActions.end()) return false;
    digitalActions.push_back(std::move(action));
    return true;
}

bool FlxActionSet::remove(const std::shared_ptr<FlxActionDigital>& action, bool destroy) {
    auto it = std::find(digitalActions.begin(), digitalActions.end(), action);
    if (it == digitalActions.end()) return false;
    // Keeps the action alive past the erase, even if the argument refers to the erased element
    // itself.
    auto held = *it;
    digitalActions.erase(it);
    if (destroy) held->destroy();
    return true;
}

void FlxActionSet::update() {
    if (!active) return;
    // A callback may add or remove actions of this set: walk a snapshot.
    auto snapshot = digitalActions;
    // An action added by a callback waits for the next update; one removed without destroy still
    // runs in this one.
    for (auto& action : snapshot) action->update();
}

void FlxActionSet::destroy() {
    for (auto& action : digitalActions) action->destroy();
    digitalActions.clear();
}
