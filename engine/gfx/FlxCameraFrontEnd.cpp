/*
 * Keeps the ordered list of cameras and the subset that objects draw to by default, and mirrors
 * both into static state that other code reads. Changes to either list end in syncDefaults, which
 * republishes the pointer to the defaults and the first camera. A camera's ID is kept equal to its
 * index in the list.
 */
#include "gfx/FlxCameraFrontEnd.hpp"

#include <algorithm>

#include "core/FlxG.hpp"
#include "gfx/FlxCamera.hpp"

FlxCameraFrontEnd FlxG::cameras;
std::shared_ptr<FlxCamera> FlxG::camera;

FlxCameraFrontEnd::FlxCameraFrontEnd() {
    FlxBasic::defaultCameras = &defaults;
}

void FlxCameraFrontEnd::reset(std::shared_ptr<FlxCamera> camera) {
    // The copy keeps the old cameras alive until they are destroyed, by which time both lists are
    // already empty.
    auto old = list;
    list.clear();
    defaults.clear();
    for (auto& c : old)
        if (c != camera) c->destroy();
    if (!camera) camera = std::make_shared<FlxCamera>(0, 0, FlxG::width, FlxG::height);
    add(camera, true);
}

std::shared_ptr<FlxCamera> FlxCameraFrontEnd::add(std::shared_ptr<FlxCamera> camera, bool defaultDrawTarget) {
    if (!camera) return nullptr;
    if (std::find(list.begin(), list.end(), camera) != list.end()) return camera;
    camera->ID = static_cast<int>(list.size());
    list.push_back(camera);
    if (defaultDrawTarget) defaults.push_back(camera);
    syncDefaults();
    return camera;
}

void FlxCameraFrontEnd::remove(const std::shared_ptr<FlxCamera>& camera, bool destroy) {
    auto it = std::find(list.begin(), list.end(), camera);
    if (it == list.end()) return;
    auto keep = camera;  // the caller's reference may be the list entry itself
    list.erase(it);
    defaults.erase(std::remove(defaults.begin(), defaults.end(), keep), defaults.end());
    // Later cameras have moved down one place: removing index 1 of three turns ID 2 into 1.
    for (size_t i = 0; i < list.size(); ++i) list[i]->ID = static_cast<int>(i);
    if (destroy) keep->destroy();
    syncDefaults();
}

void FlxCameraFrontEnd::setDefaultDrawTarget(const std::shared_ptr<FlxCamera>& camera, bool value) {
    if (std::find(list.begin(), list.end(), camera) == list.end()) return;
    auto at = std::find(defaults.begin(), defaults.end(), camera);
    if (value && at == defaults.end()) {
        // Keep the defaults in draw order.
        auto old = defaults;
        defaults.clear();
        // Rebuilt by walking the list: with A, B, C listed and A, C as defaults, enabling B gives
        // A, B, C rather than A, C, B.
        for (auto& c : list)
            if (c == camera || std::find(old.begin(), old.end(), c) != old.end()) defaults.push_back(c);
    } else if (!value && at != defaults.end()) {
        defaults.erase(at);
    }
    syncDefaults();
}

void FlxCameraFrontEnd::update(double elapsed) {
    // A callback of an effect may add or remove cameras: a copy, into storage kept between frames
    // (a fresh one if an effect's callback updates the cameras once more).
    std::vector<std::shared_ptr<FlxCamera>> nested;
    auto& snapshot = updating_ ? nested : snapshot_;
    // A camera added by a callback waits for the next call, while one removed is still visited if
    // it stays existing and active.
    snapshot.assign(list.begin(), list.end());
    const bool outer = !updating_;
    updating_ = true;
    for (auto& c : snapshot)
        if (c->exists && c->active) c->update(elapsed);
    // Drops the references, so a removed camera is not kept alive until the next frame, but keeps
    // the storage.
    snapshot.clear();
    if (outer) updating_ = false;
}

void FlxCameraFrontEnd::syncDefaults() {
    FlxBasic::defaultCameras = &defaults;
    FlxG::camera = list.empty() ? nullptr : list.front();
}
