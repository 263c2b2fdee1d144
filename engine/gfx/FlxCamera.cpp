/*
 * Shows a scrolled, zoomed and turned view of the world and draws it through the renderer, either
 * into the camera's own picture or straight onto the screen. Each frame, update advances following
 * and effects, then beginFrame or beginFrameOnScreen opens drawing, drawPixels and fillRect add
 * quads, and endFrame lays flash and fade on top and closes it. Draw calls outside that span do
 * nothing, because canDraw checks drawing_. Scroll is not part of the view matrix, so callers pass
 * positions with scroll already taken off.
 */
#include "gfx/FlxCamera.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "core/FlxG.hpp"
#include "core/NumberCast.hpp"
#include "gfx/CameraTarget.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxShader.hpp"
#include "gfx/Renderer.hpp"

namespace {

constexpr double DEG_TO_RAD = 3.14159265358979323846 / 180.0;
// The follow lerp is given per frame at 60 fps.
constexpr double LERP_REFERENCE_FPS = 60.0;

// One engine serves all cameras, so cameras shaking at the same time draw from a single sequence
// in turn.
std::minstd_rand& shakeRandom() {
    static std::minstd_rand engine(20240607u);  // fixed seed: a shake looks the same in every run
    return engine;
}

}  // namespace

// Sizes of zero or less fall back to the game's size. A zoom that is not above zero, NaN included,
// becomes 1, since the view size is found by dividing by zoom.
FlxCamera::FlxCamera(double x_, double y_, int width_, int height_, double zoom_)
    : x(x_),
      y(y_),
      width(width_ > 0 ? width_ : FlxG::width),
      height(height_ > 0 ? height_ : FlxG::height),
      zoom(zoom_ > 0 ? zoom_ : 1.0),
      renderTarget_(std::make_unique<CameraTarget>()) {}

// Defined here because destroying the unique_ptr needs the complete CameraTarget type, which this
// file includes.
FlxCamera::~FlxCamera() = default;

// Only stores the settings; scroll first moves in the next updateFollow. The weak pointer does not
// keep the target alive, and once it is gone the camera stays where it is.
void FlxCamera::follow(std::weak_ptr<FlxObject> target_, FollowStyle style_, double lerp) {
    target = std::move(target_);
    style = style_;
    followLerp = lerp;
}

void FlxCamera::focusOn(const FlxPoint& point) {
    // Puts the point in the middle: with a width of 1280, x = 1000 gives scroll.x = 360. A
    // followed target still pulls the camera on from there at the next update.
    scroll.set(point.x - width * 0.5, point.y - height * 0.5);
}

void FlxCamera::flash(uint32_t color, double duration, std::function<void()> onComplete, bool force) {
    // A refused flash discards its own onComplete, while a forced one replaces the running flash's
    // callback without calling it.
    if (!force && fxFlashAlpha_ > 0.0) return;
    fxFlashColor_ = color;
    fxFlashDuration_ = duration > 0 ? duration : 0.000001;  // zero shows one frame of the colour
    fxFlashAlpha_ = 1.0;
    fxFlashComplete_ = std::move(onComplete);
}

void FlxCamera::fade(uint32_t color, double duration, bool fadeIn, std::function<void()> onComplete,
                     bool force) {
    // The completed flag tells whether a fade is running, not the alpha, because a finished
    // fade-out rests at alpha 1 and must still let the next fade start.
    if (!fxFadeCompleted_ && !force) return;
    fxFadeColor_ = color;
    fxFadeDuration_ = duration > 0 ? duration : 0.000001;
    fxFadeIn_ = fadeIn;
    // Fading in starts with the colour covering the view and uncovers it; fading out starts near
    // zero and covers it.
    fxFadeAlpha_ = fadeIn ? 0.999999 : 0.000001;
    fxFadeCompleted_ = false;
    fxFadeComplete_ = std::move(onComplete);
}

void FlxCamera::shake(double intensity, double duration, std::function<void()> onComplete, bool force,
                      FlxObject::Axes axes) {
    if (!force && fxShakeDuration_ > 0) return;
    // Intensity is a share of the camera's size: 0.05 on a width of 1280 moves the picture up to
    // 64 pixels either way at zoom 1. The duration field doubles as the time left, which is how a
    // running shake is recognised.
    fxShakeIntensity_ = intensity;
    fxShakeDuration_ = duration;
    fxShakeComplete_ = std::move(onComplete);
    fxShakeAxes_ = axes;
}

void FlxCamera::stopFX() {
    fxFlashAlpha_ = 0.0;
    fxFadeAlpha_ = 0.0;
    // Marking the fade completed lets a new one start without force. The stored callbacks are not
    // run.
    fxFadeCompleted_ = true;
    fxShakeDuration_ = 0.0;
    shakeOffset_ = {};
}

double FlxCamera::viewLeft() const {
    // Zoom works about the centre, so the visible part shrinks evenly from both sides. With width
    // 1280 and zoom 2, 640 units are visible and the left edge lies 320 past scroll.x. Angle and
    // shake are not counted here.
    return scroll.x + (width - width / zoom) * 0.5;
}
double FlxCamera::viewTop() const {
    return scroll.y + (height - height / zoom) * 0.5;
}
double FlxCamera::viewWidth() const {
    return width / zoom;
}
double FlxCamera::viewHeight() const {
    return height / zoom;
}

void FlxCamera::update(double elapsed) {
    // The order shows when callbacks start effects: a fade started from the flash's onComplete
    // already advances in this same update, by the full elapsed time.
    updateFollow(elapsed);
    updateFlash(elapsed);
    updateFade(elapsed);
    updateShake(elapsed);
}

void FlxCamera::updateFollow(double elapsed) {
    auto followed = target.lock();
    if (!followed) return;
    // Every style keeps the target centred (the game only uses LOCKON).
    FlxPoint mid = followed->getMidpoint();
    double goalX = mid.x + targetOffset.x - width * 0.5;
    double goalY = mid.y + targetOffset.y - height * 0.5;
    // Jumping at 1 or more also keeps the base of the power below above zero, where a fractional
    // exponent would give NaN for a negative base.
    if (followLerp >= 1.0) {
        scroll.set(goalX, goalY);
        return;
    }
    // Frame-rate independent: lerp is the share covered in one 1/60 s frame.
    double share = 1.0 - std::pow(1.0 - std::max(followLerp, 0.0), elapsed * LERP_REFERENCE_FPS);
    // With a lerp of 0.5, a frame of 1/30 s covers 1 - 0.5^2 = 0.75 of the distance, just as two
    // frames of 1/60 s would. A negative lerp counts as 0 and leaves scroll in place.
    scroll.x += (goalX - scroll.x) * share;
    scroll.y += (goalY - scroll.y) * share;
}

void FlxCamera::updateFlash(double elapsed) {
    if (fxFlashAlpha_ <= 0.0) return;
    fxFlashAlpha_ -= elapsed / fxFlashDuration_;
    if (fxFlashAlpha_ <= 0.0) {
        fxFlashAlpha_ = 0.0;
        // The callback is taken out and the field cleared before the call, so a callback that
        // starts another flash keeps the new onComplete it stores. Alpha is already 0 by then, so
        // that flash needs no force.
        auto done = std::move(fxFlashComplete_);
        fxFlashComplete_ = nullptr;
        if (done) done();
    }
}

void FlxCamera::updateFade(double elapsed) {
    if (fxFadeCompleted_) return;
    if (fxFadeIn_) {
        fxFadeAlpha_ -= elapsed / fxFadeDuration_;
        if (fxFadeAlpha_ <= 0.0) {
            fxFadeAlpha_ = 0.0;
            fxFadeCompleted_ = true;
        }
    } else {
        fxFadeAlpha_ += elapsed / fxFadeDuration_;
        if (fxFadeAlpha_ >= 1.0) {
            fxFadeAlpha_ = 1.0;  // a fade-out holds the colour until stopFX or the next fade
            fxFadeCompleted_ = true;
        }
    }
    // Reached in the update that finishes the fade, in either direction. The flag is set before
    // the callback runs, so the callback may start the next fade, for example fading in after a
    // fade-out.
    if (fxFadeCompleted_) {
        auto done = std::move(fxFadeComplete_);
        fxFadeComplete_ = nullptr;
        if (done) done();
    }
}

void FlxCamera::updateShake(double elapsed) {
    // Cleared first, so the update in which the shake runs out leaves the picture back in its
    // place.
    shakeOffset_ = {};
    if (fxShakeDuration_ <= 0) return;
    fxShakeDuration_ -= elapsed;
    if (fxShakeDuration_ <= 0) {
        fxShakeDuration_ = 0;
        auto done = std::move(fxShakeComplete_);
        fxShakeComplete_ = nullptr;
        if (done) done();
        return;
    }
    // Each update picks a fresh offset instead of moving on from the last one, so the picture
    // jumps about its resting place without drifting.
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // Each test excludes only a shake limited to the other axis. The offset includes zoom because
    // the matrix adds it after zooming: intensity 0.01 on width 1280 at zoom 2 gives up to 25.6
    // pixels.
    if (fxShakeAxes_ != FlxObject::Axes::Y)
        shakeOffset_.x = unit(shakeRandom()) * fxShakeIntensity_ * width * zoom;
    if (fxShakeAxes_ != FlxObject::Axes::X)
        shakeOffset_.y = unit(shakeRandom()) * fxShakeIntensity_ * height * zoom;
}

// Gathers the values that the cached matrix and cull rectangle are computed from. A new input to
// either calculation must be added here, or the old result would still be returned after it
// changes. Scroll is absent because neither uses it.
FlxCamera::ViewKey FlxCamera::viewKey() const {
    return {width,    height,  zoom, angle, shakeOffset_.x, shakeOffset_.y, renderTarget_->scale,
            originX_, originY_};
}

FlxMatrix FlxCamera::viewToTargetMatrix() const {
    const ViewKey key = viewKey();
    if (key == matrixKey_) return viewToTarget_;
    // Zoom and rotate about the camera's centre, then shake; then into target pixels.
    const double cx = width * 0.5, cy = height * 0.5;
    FlxMatrix m;
    // Moving the centre to the origin first makes zoom and rotation keep it fixed. For a 1280 by
    // 720 camera at zoom 2, angle 0 and scale 1, the point (640, 360) stays put while (0, 0) goes
    // to (-640, -360).
    m.translate(-cx, -cy);
    m.scale(zoom, zoom);
    if (angle != 0.0) m.rotate(angle * DEG_TO_RAD);
    m.translate(cx + shakeOffset_.x, cy + shakeOffset_.y);
    const double s = renderTarget_->scale;
    m.scale(s, s);
    // The origin is in target pixels already, so it is added after the scale. It is zero for the
    // camera's own picture and the screen position when drawing directly.
    m.translate(originX_, originY_);
    matrixKey_ = key;
    viewToTarget_ = m;
    return m;
}

// Gives the upright box around the visible area in the coordinates that the view matrix takes in,
// before zoom and without scroll.
FlxRect FlxCamera::cullRect() const {
    const ViewKey key = viewKey();
    if (key == cullKey_) return cullRect_;
    double halfW = viewWidth() * 0.5, halfH = viewHeight() * 0.5;
    if (angle != 0.0) {
        const double rad = angle * std::numbers::pi / 180.0;
        const double cs = std::abs(std::cos(rad)), sn = std::abs(std::sin(rad));
        // Half sizes of the box around a turned rectangle: 640 by 360 at 90 degrees becomes 360 by
        // 640. Both lines need the old halfW, so the new one waits in turnedW.
        const double turnedW = halfW * cs + halfH * sn;
        halfH = halfW * sn + halfH * cs;
        halfW = turnedW;
    }
    if (zoom > 0) {
        // The shake is in pixels after zoom, so dividing brings it back to this rectangle's units:
        // a shift of 20 at zoom 2 widens each side by 10.
        halfW += std::abs(shakeOffset_.x) / zoom;
        halfH += std::abs(shakeOffset_.y) / zoom;
    }
    const double cx = width * 0.5, cy = height * 0.5;
    cullKey_ = key;
    cullRect_ = FlxRect(cx - halfW, cy - halfH, halfW * 2, halfH * 2);
    return cullRect_;
}

bool FlxCamera::canDraw() const {
    Renderer* renderer = Renderer::current();
    return renderer && drawing_ && (onScreen_ || renderTarget_->framebuffer()) && !destroyed_;
}

// Takes the frame's corners through the caller's matrix and the view matrix, skips quads outside
// the bounds, and hands the rest to the renderer with texture coordinates and colour change.
void FlxCamera::drawPixels(const FlxFrame& frame, const FlxMatrix& matrix, const ColorTransform& transform,
                           BlendMode blend, bool smoothing, const std::shared_ptr<FlxShader>& shader) {
    if (!canDraw() || !frame.parent || frame.parent->isDestroyed()) return;
    FlxGraphic& graphic = *frame.parent;
    // Texture coordinates are divided by these sizes further down.
    if (graphic.width <= 0 || graphic.height <= 0) return;
    const double w = frame.frame.width, h = frame.frame.height;
    // Corners run top left, top right, bottom right, bottom left. The texture coordinates must
    // keep the same order, or the picture would be flipped or twisted.
    const double local[8] = {0, 0, w, 0, w, h, 0, h};
    // Frame pixels straight to target pixels: one matrix for the four corners.
    FlxMatrix toTarget = matrix;
    toTarget.concat(viewToTargetMatrix());
    float xy[8];
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        xy[i * 2] = static_cast<float>(toTarget.transformX(local[i * 2], local[i * 2 + 1]));
        xy[i * 2 + 1] = static_cast<float>(toTarget.transformY(local[i * 2], local[i * 2 + 1]));
        // The running value comes first, so a NaN corner does not replace it. If all corners are
        // NaN, the starting extremes remain and the bounds test below drops the quad.
        minX = std::min(minX, xy[i * 2]);
        maxX = std::max(maxX, xy[i * 2]);
        minY = std::min(minY, xy[i * 2 + 1]);
        maxY = std::max(maxY, xy[i * 2 + 1]);
    }
    // Outside the camera: nothing to draw.
    if (maxX < bounds_.x || maxY < bounds_.y || minX > bounds_.right() || minY > bounds_.bottom()) return;

    // A sprite seen by several cameras asks for the same texture rectangle in a row.
    struct UvKey {
        double x = 0, y = 0, w = -1, h = -1;
        // Graphics of size zero have already returned, so this starting key matches no real
        // request and the first quad fills uv.
        int width = 0, height = 0;
        bool operator==(const UvKey&) const = default;
    };
    // Shared by all cameras and unguarded, so drawing has to stay on one thread. The texture
    // itself is not in the key because the coordinates depend on these six numbers alone.
    static UvKey lastUvKey;
    static float uv[8];
    const UvKey uvKey{frame.frame.x, frame.frame.y, w, h, graphic.width, graphic.height};
    if (!(uvKey == lastUvKey)) {
        // A frame at x = 64, 32 wide, in a graphic 256 wide spans 0.25 to 0.375.
        const float u0 = static_cast<float>(frame.frame.x / graphic.width);
        const float v0 = static_cast<float>(frame.frame.y / graphic.height);
        const float u1 = static_cast<float>((frame.frame.x + w) / graphic.width);
        const float v1 = static_cast<float>((frame.frame.y + h) / graphic.height);
        const float fresh[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
        std::copy(fresh, fresh + 8, uv);
        lastUvKey = uvKey;
    }
    const float multiplier[4] = {
        static_cast<float>(transform.redMultiplier), static_cast<float>(transform.greenMultiplier),
        static_cast<float>(transform.blueMultiplier), static_cast<float>(transform.alphaMultiplier)};
    // Offsets are nearly always 0, which needs no division (and keeps its sign without one).
    auto unit = [](double o) { return static_cast<float>(o == 0.0 ? o : o / 255.0); };
    // Offsets come in on the 0 to 255 colour scale and are passed on as fractions, so 51 becomes
    // 0.2.
    const float offset[4] = {unit(transform.redOffset), unit(transform.greenOffset),
                             unit(transform.blueOffset), unit(transform.alphaOffset)};
    Renderer* renderer = Renderer::current();
    renderer->bindTarget(renderTarget_.get());
    renderer->drawQuad(graphic, xy, uv, multiplier, offset, blend, smoothing, shader.get());
}

// The rectangle is in view coordinates, so it zooms, turns and shakes with the camera, unlike the
// overlays in endFrame.
void FlxCamera::fillRect(const FlxRect& rect, uint32_t argb, BlendMode blend) {
    if (!canDraw()) return;
    const double corners[8] = {rect.x,       rect.y,        rect.right(), rect.y,
                               rect.right(), rect.bottom(), rect.x,       rect.bottom()};
    const FlxMatrix toTarget = viewToTargetMatrix();
    float xy[8];
    for (int i = 0; i < 4; ++i) {
        xy[i * 2] = static_cast<float>(toTarget.transformX(corners[i * 2], corners[i * 2 + 1]));
        xy[i * 2 + 1] = static_cast<float>(toTarget.transformY(corners[i * 2], corners[i * 2 + 1]));
    }
    Renderer* renderer = Renderer::current();
    renderer->bindTarget(renderTarget_.get());
    renderer->drawSolid(xy, argb, blend);
}

void FlxCamera::beginFrame() {
    // Cleared before the checks so that each early return leaves the camera refusing draws for
    // this frame.
    drawing_ = false;
    onScreen_ = false;
    // An earlier beginFrameOnScreen may have left a screen position here, which would shift the
    // drawing inside the camera's own picture.
    originX_ = originY_ = 0;
    Renderer* renderer = Renderer::current();
    if (!renderer || destroyed_) return;
    const double s = renderer->presentationScale();
    // Rounded up so a fractional scale does not cut off the last column or row: 853 at 1.5 gives
    // 1279.5, hence 1280 pixels.
    if (!renderTarget_->ensureSize(Std::toInt(std::ceil(width * s)), Std::toInt(std::ceil(height * s))))
        return;
    renderTarget_->scale = s;
    bounds_ = FlxRect(0, 0, renderTarget_->width(), renderTarget_->height());
    renderer->setTargetClip(renderTarget_.get(), nullptr);
    renderer->bindTarget(renderTarget_.get());
    renderer->clear(bgColor);
    drawing_ = true;
}

void FlxCamera::beginFrameOnScreen(double screenX, double screenY, bool clearBackground) {
    drawing_ = false;
    Renderer* renderer = Renderer::current();
    if (!renderer || destroyed_) return;
    // Its own picture is not needed while it draws onto the screen.
    if (renderTarget_->framebuffer()) renderTarget_->release();
    onScreen_ = true;
    const double s = renderer->presentationScale();
    renderTarget_->scale = s;
    // Whole pixels, as a picture composited 1:1 lands.
    originX_ = std::round(screenX);
    originY_ = std::round(screenY);
    const CameraTarget& screen = renderer->screen();
    // Cuts the camera's area to the screen: placed at -100 and 400 pixels wide, it keeps 0 to 300.
    // The matrix still uses the uncut origin, so the picture is cropped, not moved.
    const double left = std::max(originX_, 0.0), top = std::max(originY_, 0.0);
    const double right = std::min(originX_ + std::ceil(width * s), static_cast<double>(screen.width()));
    const double bottom = std::min(originY_ + std::ceil(height * s), static_cast<double>(screen.height()));
    // Off the screen, or placed at NaN by a script: nothing of it shows. Past this the clip lies
    // within the screen.
    if (!(right > left) || !(bottom > top)) return;
    // The same area serves drawPixels for skipping quads and endFrame for the size of the
    // overlays.
    bounds_ = FlxRect(left, top, right - left, bottom - top);
    const Renderer::Clip clip{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                              static_cast<int>(bottom - top)};
    renderer->setTargetClip(renderTarget_.get(), &clip);
    renderer->bindTarget(renderTarget_.get());
    renderer->clear(clearBackground ? bgColor : 0);
    drawing_ = true;
}

void FlxCamera::endFrame() {
    if (!canDraw()) return;
    Renderer* renderer = Renderer::current();
    renderer->bindTarget(renderTarget_.get());
    const float l = static_cast<float>(bounds_.x), t = static_cast<float>(bounds_.y);
    const float r = static_cast<float>(bounds_.right()), b = static_cast<float>(bounds_.bottom());
    const float whole[8] = {l, t, r, t, r, b, l, b};
    // The effects cover the whole camera whatever its zoom and angle.
    auto overlay = [&](uint32_t color, double fxAlpha) {
        if (!(fxAlpha > 0.0)) return;  // NaN too
        // Multiplies the colour's own alpha by the effect's progress: 0x80 at 0.5 gives 64. The
        // cap at 1 keeps the result within eight bits before the shift.
        double a = ((color >> 24) & 0xFF) / 255.0 * std::min(fxAlpha, 1.0);
        uint32_t argb = (static_cast<uint32_t>(Std::roundToInt(a * 255.0)) << 24) | (color & 0xFFFFFF);
        renderer->drawSolid(whole, argb);
    };
    // Flash is drawn before fade, so a fully opaque fade hides a flash running at the same time.
    overlay(fxFlashColor_, fxFlashAlpha_);
    overlay(fxFadeColor_, fxFadeAlpha_);
    renderer->flush();
    drawing_ = false;
}

void FlxCamera::destroy() {
    if (destroyed_) return;
    target.reset();
    // Dropping the callbacks frees whatever they captured; none of them is run.
    fxFlashComplete_ = nullptr;
    fxFadeComplete_ = nullptr;
    fxShakeComplete_ = nullptr;
    if (Renderer* renderer = Renderer::current()) {
        // The renderer was given a raw pointer to this target, so it must finish pending work and
        // forget the pointer before the target is released.
        renderer->flush();
        renderer->forgetBoundTarget();
    }
    renderTarget_->release();
    FlxBasic::destroy();
}
