#pragma once

#include <functional>

#include "core/FlxPoint.hpp"
#include "input/FlxInputTracker.hpp"

class FlxBasic;

// The mouse (FlxG::mouse). Positions are in game pixels: the window position mapped through
// the letterboxed game scale that the window loop hands over with setWindowTransform.
// Button and wheel events become visible in the next update(), as keys do.
class FlxMouse {
public:
    // What the mouse needs to know of a camera: its place on the game screen and its view of
    // the world. Units: game pixels; zoom is about the camera's centre.
    struct CameraView {
        double x = 0.0, y = 0.0;  // top-left on the game screen
        double width = 0.0, height = 0.0;
        double zoom = 1.0;
        double initialZoom = 1.0;  // the zoom at which width / height were given
        double scrollX = 0.0, scrollY = 0.0;
    };
    // Reads a camera's public fields (x, y, width, height, zoom, scroll.x, scroll.y), so input
    // need not link the drawing layer.
    template <typename Camera>
    static CameraView viewOf(const Camera& camera) {
        CameraView v;
        v.x = camera.x;
        v.y = camera.y;
        v.width = camera.width;
        v.height = camera.height;
        v.zoom = camera.zoom;
        v.scrollX = camera.scroll.x;
        v.scrollY = camera.scroll.y;
        return v;
    }

    // Whether the system cursor is shown; applied by FlxInput::update.
    bool visible = true;
    // While false the buttons answer false and the wheel reads 0.
    bool enabled = true;

    // Position on the game screen, whole game pixels.
    int screenX = 0, screenY = 0;
    // Position in the world as the main camera sees it (see setMainCameraView); equal to the
    // screen position while no main camera is known.
    double x = 0.0, y = 0.0;
    // Wheel steps of this frame (positive: away from the user).
    int wheel = 0;

    bool justMoved() const { return justMoved_; }

    bool pressed() const { return enabled && left_.isDown(); }
    bool justPressed() const { return enabled && left_.state() == FlxInputState::JUST_PRESSED; }
    bool justReleased() const { return enabled && left_.state() == FlxInputState::JUST_RELEASED; }
    bool pressedRight() const { return enabled && right_.isDown(); }
    bool justPressedRight() const { return enabled && right_.state() == FlxInputState::JUST_PRESSED; }
    bool justReleasedRight() const { return enabled && right_.state() == FlxInputState::JUST_RELEASED; }
    bool pressedMiddle() const { return enabled && middle_.isDown(); }
    bool justPressedMiddle() const { return enabled && middle_.state() == FlxInputState::JUST_PRESSED; }
    bool justReleasedMiddle() const { return enabled && middle_.state() == FlxInputState::JUST_RELEASED; }

    // Position inside the camera's view before scrolling (game pixels of the view).
    FlxPoint getScreenPosition(const CameraView& camera) const;
    // Position in the world as that camera shows it.
    FlxPoint getWorldPosition(const CameraView& camera) const;
    template <typename Camera>
    FlxPoint getWorldPosition(const Camera& camera) const {
        return getWorldPosition(viewOf(camera));
    }

    // Whether the pointer lies over the object's hitbox as the camera draws it (the object's
    // scrollFactor included); for a group, over any member.
    bool overlaps(const FlxBasic& objectOrGroup, const CameraView& camera) const;

    // Window coordinates -> game pixels: game = (window - offset) / scale. Called by the window
    // loop whenever the window is resized.
    void setWindowTransform(double scale, double offsetX, double offsetY);
    // Where x / y come from each frame (the drawing layer installs the main camera's view).
    void setMainCameraView(std::function<CameraView()> provider) { mainCamera_ = std::move(provider); }

    void reset();

    // Called by FlxInput.
    void onMove(int windowX, int windowY);
    void onButton(int button, bool down);
    void onWheel(int steps);
    void update();

private:
    FlxInputTracker left_, middle_, right_;
    double scale_ = 1.0, offsetX_ = 0.0, offsetY_ = 0.0;
    int windowX_ = 0, windowY_ = 0;
    int pendingWheel_ = 0;
    bool justMoved_ = false;
    std::function<CameraView()> mainCamera_;
};
