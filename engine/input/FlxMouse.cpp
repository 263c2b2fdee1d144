/*
 * Maps raw window positions into game pixels and world coordinates, and tests the pointer against
 * objects and groups. The event handlers just store the latest position, push button changes into
 * the trackers and add up wheel steps. update() then publishes all of it in one go, so a burst of
 * events between two frames shows up as a single change.
 */
#include "input/FlxMouse.hpp"

#include <cmath>

#include "core/FlxG.hpp"
#include "core/FlxObject.hpp"
#include "core/FlxTypedGroup.hpp"
#include "core/NumberCast.hpp"
#include "platform/InputEvent.hpp"

FlxMouse FlxG::mouse;

namespace {

// A scale below this would map the whole window onto one pixel: the window is minimised or the
// loop has not measured it yet, so the last good transform stays.
constexpr double MIN_WINDOW_SCALE = 1e-6;

// The box is half-open: its left and top edges count, its right and bottom edges do not, so two
// touching objects do not both match. With scrollX 100, scroll factor 0.5 and object.x 80, the
// left edge sits at 30.
bool objectOverlaps(const FlxObject& object, const FlxPoint& world, const FlxMouse::CameraView& camera) {
    // Compare in the camera's unscrolled space, where an object with scroll factor f sits at
    // x - scroll * f.
    double px = world.x - camera.scrollX;
    double py = world.y - camera.scrollY;
    double ox = object.x - camera.scrollX * object.scrollFactor.x;
    double oy = object.y - camera.scrollY * object.scrollFactor.y;
    return px >= ox && px < ox + object.width && py >= oy && py < oy + object.height;
}

bool anyOverlaps(const FlxBasic& basic, const FlxPoint& world, const FlxMouse::CameraView& camera) {
    if (!basic.exists) return false;
    if (auto* group = dynamic_cast<const FlxGroupBase*>(&basic)) {
        for (auto& member : group->basicMembers())
            if (member && anyOverlaps(*member, world, camera)) return true;
        return false;
    }
    if (auto* object = dynamic_cast<const FlxObject*>(&basic)) return objectOverlaps(*object, world, camera);
    return false;
}

}  // namespace

FlxPoint FlxMouse::getScreenPosition(const CameraView& camera) const {
    // A zero zoom counts as 1, which keeps the divisions below finite.
    double zoom = camera.zoom != 0.0 ? camera.zoom : 1.0;
    // Undoes a zoom about the view's centre. For a 1280 wide camera at x 0 with zoom 2 and
    // initialZoom 1, screenX 640 stays 640 while screenX 0 becomes 320.
    return {(screenX - camera.x + 0.5 * camera.width * (zoom - camera.initialZoom)) / zoom,
            (screenY - camera.y + 0.5 * camera.height * (zoom - camera.initialZoom)) / zoom};
}

FlxPoint FlxMouse::getWorldPosition(const CameraView& camera) const {
    auto p = getScreenPosition(camera);
    return {p.x + camera.scrollX, p.y + camera.scrollY};
}

bool FlxMouse::overlaps(const FlxBasic& objectOrGroup, const CameraView& camera) const {
    return anyOverlaps(objectOrGroup, getWorldPosition(camera), camera);
}

void FlxMouse::setWindowTransform(double scale, double offsetX, double offsetY) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(scale > MIN_WINDOW_SCALE) || !std::isfinite(scale)) return;
    scale_ = scale;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
}

void FlxMouse::reset() {
    left_.reset();
    middle_.reset();
    right_.reset();
    pendingWheel_ = 0;
    wheel = 0;
    justMoved_ = false;
}

void FlxMouse::onMove(int windowX, int windowY) {
    windowX_ = windowX;
    windowY_ = windowY;
}

void FlxMouse::onButton(int button, bool down) {
    switch (button) {
        case InputEvent::MOUSE_LEFT:
            left_.push(down);
            break;
        case InputEvent::MOUSE_MIDDLE:
            middle_.push(down);
            break;
        case InputEvent::MOUSE_RIGHT:
            right_.push(down);
            break;
        default:
            break;
    }
}

void FlxMouse::onWheel(int steps) {
    pendingWheel_ += steps;
}

void FlxMouse::update() {
    int oldX = screenX, oldY = screenY;
    // floor, not truncation: with offset 100 and scale 2, window x 99 gives -1, outside the game,
    // instead of 0.
    screenX = Std::toInt(std::floor((windowX_ - offsetX_) / scale_));
    screenY = Std::toInt(std::floor((windowY_ - offsetY_) / scale_));
    justMoved_ = screenX != oldX || screenY != oldY;

    left_.update();
    middle_.update();
    right_.update();
    wheel = enabled ? pendingWheel_ : 0;
    pendingWheel_ = 0;

    // Has to follow the screen position update, because getWorldPosition reads screenX and
    // screenY.
    if (mainCamera_) {
        auto p = getWorldPosition(mainCamera_());
        x = p.x;
        y = p.y;
    } else {
        x = screenX;
        y = screenY;
    }
}
