#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/FlxBasic.hpp"
#include "core/FlxColor.hpp"
#include "core/FlxObject.hpp"
#include "core/FlxPoint.hpp"
#include "core/FlxRect.hpp"
#include "gfx/BlendMode.hpp"
#include "gfx/ColorTransform.hpp"
#include "gfx/FlxFrame.hpp"
#include "gfx/FlxMatrix.hpp"

class FlxShader;
class CameraTarget;

// A view of the world drawn into its own offscreen target, then composited onto the window.
//
// Units: x, y, width, height are game (logical) pixels on the screen; scroll is the world point
// at the camera's top-left at zoom 1. `zoom` is a plain field (read at draw time) and scales the
// view about the camera's centre; `angle` is in degrees, clockwise.
class FlxCamera : public FlxBasic {
public:
    enum class FollowStyle { LOCKON, PLATFORMER, TOPDOWN, TOPDOWN_TIGHT, SCREEN_BY_SCREEN, NO_DEAD_ZONE };

    // width / height <= 0 take the game's size; zoom <= 0 means 1.
    FlxCamera(double x = 0, double y = 0, int width = 0, int height = 0, double zoom = 0);
    ~FlxCamera() override;

    double x = 0.0;
    double y = 0.0;
    int width = 0;
    int height = 0;
    double zoom = 1.0;
    double angle = 0.0;
    double alpha = 1.0;                  // 0..1, applied when compositing
    uint32_t bgColor = FlxColor::BLACK;  // cleared to every frame; may be transparent
    FlxPoint scroll;
    // Kept for the game's settings. Zoom and angle are applied while drawing into the camera's
    // target, which is already at window resolution, so compositing needs no smoothing of its own.
    bool antialiasing = false;

    // Follow: the target's midpoint (plus targetOffset) is kept at the centre of the view.
    std::weak_ptr<FlxObject> target;
    FollowStyle style = FollowStyle::LOCKON;
    FlxPoint targetOffset;
    // 0..1: fraction of the distance to the target covered per 1/60 s; 1 (or more) snaps.
    double followLerp = 1.0;

    void setZoom(double z) { zoom = z; }
    double getZoom() const { return zoom; }

    void follow(std::weak_ptr<FlxObject> target, FollowStyle style = FollowStyle::LOCKON, double lerp = 1.0);
    // Scrolls so that the world point is at the centre of the view.
    void focusOn(const FlxPoint& point);

    // A full-camera colour that fades out over `duration` seconds.
    void flash(uint32_t color = FlxColor::WHITE, double duration = 1.0,
               std::function<void()> onComplete = nullptr, bool force = false);
    // Fades to `color` (or, with fadeIn, from it) over `duration` seconds; a fade-out holds the colour.
    void fade(uint32_t color = FlxColor::BLACK, double duration = 1.0, bool fadeIn = false,
              std::function<void()> onComplete = nullptr, bool force = false);
    // Shakes the view by up to intensity * camera size, for `duration` seconds.
    void shake(double intensity = 0.05, double duration = 0.5, std::function<void()> onComplete = nullptr,
               bool force = true, FlxObject::Axes axes = FlxObject::Axes::XY);
    void stopFX();

    // The world rectangle the camera shows (zoom applied), for culling: world pixels.
    double viewLeft() const;
    double viewTop() const;
    double viewWidth() const;
    double viewHeight() const;
    double viewRight() const { return viewLeft() + viewWidth(); }
    double viewBottom() const { return viewTop() + viewHeight(); }
    FlxRect getViewRect() const { return {viewLeft(), viewTop(), viewWidth(), viewHeight()}; }

    // Draws the frame's stored pixel rectangle through `matrix` (frame-local pixels -> view
    // pixels: world position minus scroll * scrollFactor, before this camera's zoom and angle).
    // Main thread; a no-op without a renderer (headless) or for a destroyed graphic.
    void drawPixels(const FlxFrame& frame, const FlxMatrix& matrix, const ColorTransform& transform,
                    BlendMode blend = BlendMode::NORMAL, bool smoothing = false,
                    const std::shared_ptr<FlxShader>& shader = nullptr);
    // A solid rectangle in view pixels (same space as drawPixels).
    void fillRect(const FlxRect& rect, uint32_t argb, BlendMode blend = BlendMode::NORMAL);

    // Follow and effects; the game calls it once per frame after the state's update.
    void update(double elapsed) override;
    void destroy() override;

    // Renderer side (the game loop): clear to bgColor, then draw the effects over the content.
    void beginFrame();
    // The same, drawn straight onto the screen with the camera's top-left at (screenX, screenY)
    // screen pixels (rounded) and cut to the camera: it has no picture of its own to clear and
    // composite, so alpha is not applied. Its quads land when the renderer's drawOnScreen is
    // called for renderTarget(). Without `clearBackground` the screen below already shows bgColor.
    void beginFrameOnScreen(double screenX, double screenY, bool clearBackground = true);
    void endFrame();
    // Whether this frame draws straight onto the screen.
    bool drawsOnScreen() const { return onScreen_; }
    CameraTarget* renderTarget() const { return renderTarget_.get(); }
    // Screen offset of the shake this frame, in game pixels.
    FlxPoint shakeOffset() const { return shakeOffset_; }
    // The part of view space this camera shows, for culling: the box around the turned view,
    // widened by the shake (view pixels, so the shake is divided by the zoom).
    FlxRect cullRect() const;

private:
    void updateFollow(double elapsed);
    void updateFlash(double elapsed);
    void updateFade(double elapsed);
    void updateShake(double elapsed);
    // View pixels -> pixels of this camera's target (zoom, angle, shake, presentation scale).
    FlxMatrix viewToTargetMatrix() const;
    bool canDraw() const;

    // What viewToTargetMatrix and cullRect were last worked out from: a sprite asks per draw,
    // the answer changes only when one of these does.
    struct ViewKey {
        int width = -1, height = -1;
        double zoom = 0, angle = 0, shakeX = 0, shakeY = 0, scale = 0, originX = 0, originY = 0;
        bool operator==(const ViewKey&) const = default;
    };
    ViewKey viewKey() const;
    mutable ViewKey matrixKey_, cullKey_;
    mutable FlxMatrix viewToTarget_;
    mutable FlxRect cullRect_;

    std::unique_ptr<CameraTarget> renderTarget_;
    bool drawing_ = false;  // between beginFrame and endFrame
    bool onScreen_ = false;
    // Where the camera's top-left is in the pixels it draws to (0, 0 in its own picture), and the
    // part of those pixels it may cover.
    double originX_ = 0, originY_ = 0;
    FlxRect bounds_;

    uint32_t fxFlashColor_ = 0;
    double fxFlashDuration_ = 0.0;
    double fxFlashAlpha_ = 0.0;
    std::function<void()> fxFlashComplete_;

    uint32_t fxFadeColor_ = 0;
    double fxFadeDuration_ = 0.0;
    double fxFadeAlpha_ = 0.0;
    bool fxFadeIn_ = false;
    bool fxFadeCompleted_ = true;
    std::function<void()> fxFadeComplete_;

    double fxShakeIntensity_ = 0.0;
    double fxShakeDuration_ = 0.0;
    FlxObject::Axes fxShakeAxes_ = FlxObject::Axes::XY;
    std::function<void()> fxShakeComplete_;
    FlxPoint shakeOffset_;
};
