/*
 * Holds the shared flags: kill and revive switch `alive` and `exists` together, while destroy
 * clears `exists` but leaves `alive` as it was.
 */
#include "core/FlxBasic.hpp"

std::vector<std::shared_ptr<FlxCamera>>* FlxBasic::defaultCameras = nullptr;

FlxBasic::FlxBasic() = default;
FlxBasic::~FlxBasic() = default;

void FlxBasic::update(double) {}
void FlxBasic::draw() {}

void FlxBasic::destroy() {
    destroyed_ = true;
    exists = false;
    cameras.clear();
}

void FlxBasic::kill() {
    alive = false;
    exists = false;
}

void FlxBasic::revive() {
    alive = true;
    exists = true;
}

const std::vector<std::shared_ptr<FlxCamera>>& FlxBasic::getCameras() const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::vector<std::shared_ptr<FlxCamera>> none;
    if (!cameras.empty()) return cameras;
    return defaultCameras ? *defaultCameras : none;
}
