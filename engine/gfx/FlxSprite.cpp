/*
 * Gives a game object a picture: picks and cuts a graphic into frames, shows one of them, and
 * draws it through each camera. The loading methods end in setFrames, which drops the animations,
 * swaps the frames through replaceFrames and resets the hitbox and origin; setGraphic keeps the
 * graphic's use count in step. Drawing splits the transform in two: placement covers flips,
 * origin, scale and angle and is the same for every camera, while scrolled adds position and
 * scroll. During draw() the first part is held in placed_, so drawMatrix and drawComplex can reuse
 * it for the frame being drawn.
 */
#include "gfx/FlxSprite.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxGraphic.hpp"

FlxSprite::FlxSprite(double x_, double y_) : FlxObject(x_, y_) {}

// A null graphic leaves the sprite without frames, and draw() then does nothing.
FlxSprite::FlxSprite(double x_, double y_, std::shared_ptr<FlxGraphic> graphic) : FlxObject(x_, y_) {
    if (graphic) loadGraphic(std::move(graphic));
}

FlxSprite::FlxSprite(double x_, double y_, const std::string& imagePath) : FlxObject(x_, y_) {
    if (!imagePath.empty()) loadGraphic(imagePath);
}

// Gives back this sprite's use of the graphic even when destroy() was not called; after destroy()
// the graphic is already null and this returns at once.
FlxSprite::~FlxSprite() {
    setGraphic(nullptr);
}

void FlxSprite::setGraphic(std::shared_ptr<FlxGraphic> graphic) {
    // Setting the same graphic again must not touch the count; dropping it to 0 here could release
    // a graphic still in use.
    if (graphic == graphic_) return;
    if (graphic) ++graphic->useCount;
    // The old pointer is kept in a local, so the graphic stays alive through the release call, by
    // which time this sprite already shows the new one.
    auto old = std::move(graphic_);
    graphic_ = std::move(graphic);
    // Only the cache's own entry is released; a graphic nobody cached dies with its last holder.
    if (old && --old->useCount <= 0 && old->destroyOnNoUse && !old->persist) FlxG::bitmap.release(old);
}

// Without `animated` the cell size is passed on as 0 x 0. With it, a size of 0 or less picks a
// default: a 100 x 40 graphic gets 40 x 40 cells. A null graphic changes nothing.
FlxSprite& FlxSprite::loadGraphic(std::shared_ptr<FlxGraphic> graphic, bool animated, int fw, int fh) {
    if (!graphic) return *this;
    if (!animated) {
        fw = 0;
        fh = 0;
    } else {
        // The engine's defaults: square cells as tall as the graphic, never wider than it.
        if (fw <= 0) fw = std::min(graphic->height, graphic->width);
        if (fh <= 0) fh = std::min(fw, graphic->height);
        // Requested cells larger than the graphic are cut down to it, so 64 x 64 on a 50 x 80
        // graphic becomes 50 x 64.
        fw = std::min(fw, graphic->width);
        fh = std::min(fh, graphic->height);
    }
    // Every sprite cutting a cached graphic the same way shares one frame set.
    const std::string key = "grid:" + std::to_string(fw) + "x" + std::to_string(fh);
    // The key is built after the sizes are settled, so a default size and the same size given
    // explicitly find the same set.
    auto frames = FlxG::bitmap.getFrames(graphic, key);
    if (!frames)
        frames = FlxG::bitmap.addFrames(graphic, key, FlxFramesCollection::fromGrid(graphic, fw, fh));
    setFrames(std::move(frames));
    return *this;
}

FlxSprite& FlxSprite::loadGraphic(const std::string& imagePath, bool animated, int fw, int fh,
                                  const std::string& key) {
    auto graphic = FlxG::bitmap.add(imagePath, key);
    if (!graphic) {
        Log::trace(imagePath + ": cannot load the image; the sprite keeps its graphic");
        return *this;
    }
    return loadGraphic(graphic, animated, fw, fh);
}

FlxSprite& FlxSprite::makeGraphic(int w, int h, FlxColor c, bool unique, const std::string& key) {
    // A graphic needs at least one pixel.
    w = std::max(w, 1);
    h = std::max(h, 1);
    auto graphic = FlxG::bitmap.create(w, h, c, unique, key);
    return loadGraphic(graphic);
}

// A fresh start: animations are gone, frame 0 shows, and the hitbox and origin follow its size.
// Use replaceFrames to keep the animations and hitbox.
void FlxSprite::setFrames(std::shared_ptr<FlxFramesCollection> collection) {
    animation.destroyAnimations();
    replaceFrames(std::move(collection));
    resetHelpers();
}

void FlxSprite::replaceFrames(std::shared_ptr<FlxFramesCollection> collection) {
    frames_ = std::move(collection);
    // The graphic always follows the collection's parent, so the use count covers the sheet the
    // frames were cut from. A null collection lets go of it.
    setGraphic(frames_ ? frames_->parent : nullptr);
    frame_ = frames_ ? frames_->getByIndex(0) : nullptr;
    if (frame_) {
        frameWidth = Std::toInt(frame_->sourceSize.x);
        frameHeight = Std::toInt(frame_->sourceSize.y);
    } else {
        frameWidth = frameHeight = 0;
    }
}

// The hitbox becomes the unscaled frame size; scale and offset stay as they are, and updateHitbox
// is the one that accounts for scale.
void FlxSprite::resetHelpers() {
    width = frameWidth;
    height = frameHeight;
    centerOrigin();
}

void FlxSprite::showFrame(int index) {
    auto next = frames_ ? frames_->getByIndex(index) : nullptr;
    // With no frame for the index, the current one stays on show.
    if (!next) return;
    // The frame size follows the new frame, but width, height and origin do not, so the hitbox
    // holds still while an animation plays.
    frame_ = std::move(next);
    frameWidth = Std::toInt(frame_->sourceSize.x);
    frameHeight = Std::toInt(frame_->sourceSize.y);
}

// Sets the scale that gives the frame this size; a side below 1 means "keep the proportions". For
// a 200 x 100 frame, (50, 0) gives scale.x 0.25 and then scale.y 0.25. The hitbox is unchanged
// until updateHitbox is called.
void FlxSprite::setGraphicSize(double w, double h) {
    w = std::trunc(w);
    h = std::trunc(h);
    // Written as a negation so that NaN also counts as 0.
    if (!(w >= 1)) w = 0;
    if (!(h >= 1)) h = 0;
    if ((w == 0 && h == 0) || frameWidth <= 0 || frameHeight <= 0) return;
    double sx = w / frameWidth;
    double sy = h / frameHeight;
    scale.set(sx, sy);
    if (w == 0)
        scale.x = sy;
    else if (h == 0)
        scale.y = sx;
}

// Makes the hitbox match the scaled picture. A 100 wide frame at scale 2 gets width 200 and offset
// -50, so the picture, growing both ways from its centre, again starts at x. The absolute value
// keeps the size positive for a negative scale.
void FlxSprite::updateHitbox() {
    width = std::abs(scale.x) * frameWidth;
    height = std::abs(scale.y) * frameHeight;
    offset.set(-0.5 * (width - frameWidth), -0.5 * (height - frameHeight));
    centerOrigin();
}

// Centres the hitbox within the unscaled frame: a 60 wide hitbox in a 100 wide frame gives offset
// 20. With adjustPosition x also moves by 20, which cancels the offset on screen if it was 0
// before.
void FlxSprite::centerOffsets(bool adjustPosition) {
    offset.x = (frameWidth - width) * 0.5;
    offset.y = (frameHeight - height) * 0.5;
    if (adjustPosition) {
        x += offset.x;
        y += offset.y;
    }
}

void FlxSprite::centerOrigin() {
    origin.set(frameWidth * 0.5, frameHeight * 0.5);
}

FlxPoint FlxSprite::getGraphicMidpoint() const {
    return {x + frameWidth * 0.5, y + frameHeight * 0.5};
}

// A null camera means the default one, and with none at all the world position is returned. A
// scroll factor of 0 pins the sprite to the view; at 0.5, x 100 under a scroll of 40 gives 80.
FlxPoint FlxSprite::getScreenPosition(const FlxCamera* camera) const {
    if (!camera) camera = FlxG::camera.get();
    if (!camera) return {x, y};
    return {x - camera->scroll.x * scrollFactor.x, y - camera->scroll.y * scrollFactor.y};
}

// The part of the transform that no camera affects, leaving the origin at (0, 0). A null frame
// means the untrimmed box itself, without trimming or flips. The steps must keep this order: flips
// work within the box, and scale and rotation work about the origin.
FlxMatrix FlxSprite::placement(const FlxFrame* frame, double cs, double sn) const {
    FlxMatrix m;
    if (frame) {
        // Stored pixels -> the untrimmed, upright frame box. A rotated frame is stored turned a
        // quarter clockwise: stored (x, y) is upright (y, storedWidth - x).
        if (frame->rotated) {
            // Gives x' = y + offset.x and y' = storedWidth - x + offset.y. With a stored width of
            // 10 and no offset, stored (10, 0) lands on the upright top left (0, 0).
            m.a = 0;
            m.b = -1;
            m.c = 1;
            m.d = 0;
            m.tx = frame->offset.x;
            m.ty = frame->frame.width + frame->offset.y;
        } else {
            m.tx = frame->offset.x;
            m.ty = frame->offset.y;
        }
        bool animFlipX = animation.curAnim() && animation.curAnim()->flipX;
        bool animFlipY = animation.curAnim() && animation.curAnim()->flipY;
        // The sprite's flip and the animation's cancel out when both are set.
        if (flipX != animFlipX) {
            m.scale(-1, 1);
            // Mirroring sends the box to negative x, and this brings it back: in a 100 wide frame,
            // x 30 goes to -30 and then to 70. Using the source size mirrors the trimmed margins
            // too.
            m.translate(frame->sourceSize.x, 0);
        }
        if (flipY != animFlipY) {
            m.scale(1, -1);
            m.translate(0, frame->sourceSize.y);
        }
    }
    m.translate(-origin.x, -origin.y);
    m.scale(scale.x, scale.y);
    if (angle != 0.0) m.rotate(cs, sn);
    return m;
}

// Puts back the origin that placement took out and adds the view position. It only translates, so
// it can be applied per camera to a matrix worked out once.
FlxMatrix FlxSprite::scrolled(FlxMatrix m, const FlxCamera& camera) const {
    FlxPoint p = getScreenPosition(&camera);
    m.translate(p.x - offset.x + origin.x, p.y - offset.y + origin.y);
    return m;
}

namespace {
double toRadians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The screen box around a w x h box placed by `m`.
FlxRect boxBounds(const FlxMatrix& m, int w, int h) {
    // All four corners are needed, since rotation or a negative scale can make any of them the
    // outermost.
    const double cx[4] = {0, double(w), 0, double(w)};
    const double cy[4] = {0, 0, double(h), double(h)};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        double sx = m.transformX(cx[i], cy[i]), sy = m.transformY(cx[i], cy[i]);
        minX = std::min(minX, sx);
        maxX = std::max(maxX, sx);
        minY = std::min(minY, sy);
        maxY = std::max(maxY, sy);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}
}  // namespace

FlxMatrix FlxSprite::drawMatrix(const FlxCamera& camera, const FlxFrame& frame) const {
    // Matched by address, so an equal copy of the frame does not count and is placed afresh.
    // Outside draw() placed_ is null and the full calculation runs.
    if (placed_ && &frame == placed_->frame) return scrolled(placed_->matrix, camera);
    const double rad = toRadians(angle);
    return scrolled(placement(&frame, std::cos(rad), std::sin(rad)), camera);
}

FlxRect FlxSprite::getScreenBounds(const FlxCamera& camera) const {
    // The untrimmed frame box through origin, scale, rotation and position.
    const double rad = toRadians(angle);
    const FlxMatrix m = scrolled(placement(nullptr, std::cos(rad), std::sin(rad)), camera);
    return boxBounds(m, frameWidth, frameHeight);
}

bool FlxSprite::isOnScreen(const FlxCamera& camera) const {
    // The view rectangle is in world pixels; our bounds are in view coordinates (scroll removed).
    return getScreenBounds(camera).overlaps(camera.cullRect());
}

FlxSprite::BoxSpan FlxSprite::boxSpan(const FlxMatrix& box) const {
    // The corners before the translation; adding the same number to each keeps their order, so
    // min + t is exactly the min of the translated corners getScreenBounds takes.
    const double cx[4] = {0, double(frameWidth), 0, double(frameWidth)};
    const double cy[4] = {0, 0, double(frameHeight), double(frameHeight)};
    BoxSpan span{INFINITY, INFINITY, -INFINITY, -INFINITY, box.tx, box.ty};
    for (int i = 0; i < 4; ++i) {
        double sx = box.a * cx[i] + box.c * cy[i], sy = box.b * cx[i] + box.d * cy[i];
        span.minX = std::min(span.minX, sx);
        span.maxX = std::max(span.maxX, sx);
        span.minY = std::min(span.minY, sy);
        span.maxY = std::max(span.maxY, sy);
    }
    return span;
}

// Sends only the translation through scrolled, then shifts the stored extents by it, so the test
// for each further camera needs no corner work.
bool FlxSprite::spanOnScreen(const BoxSpan& span, const FlxCamera& camera) const {
    FlxMatrix t;
    t.tx = span.tx;
    t.ty = span.ty;
    t = scrolled(t, camera);
    const double minX = span.minX + t.tx, maxX = span.maxX + t.tx;
    const double minY = span.minY + t.ty, maxY = span.maxY + t.ty;
    return FlxRect(minX, minY, maxX - minX, maxY - minY).overlaps(camera.cullRect());
}

// Needs a current frame. The clip rectangle is in upright, untrimmed frame coordinates, before
// flips and scale. Returns a copy, since the frame itself may be shared; nullopt means nothing is
// left to draw.
std::optional<FlxFrame> FlxSprite::clippedFrame() const {
    FlxFrame f = *frame_;
    if (!clipRect) return f;
    // The trimmed pixels as they sit upright in the frame box, cut by the clip rectangle.
    double uprightW = f.rotated ? f.frame.height : f.frame.width;
    double uprightH = f.rotated ? f.frame.width : f.frame.height;
    // With offset 10, upright width 50 and a clip from 20 to 40, left is 20 and right 40, so u0
    // below is 10: ten trimmed pixels are skipped.
    double left = std::max(clipRect->x, f.offset.x);
    double top = std::max(clipRect->y, f.offset.y);
    double right = std::min(clipRect->right(), f.offset.x + uprightW);
    double bottom = std::min(clipRect->bottom(), f.offset.y + uprightH);
    if (!(right > left && bottom > top)) return std::nullopt;
    double u0 = left - f.offset.x, v0 = top - f.offset.y;
    double w = right - left, h = bottom - top;
    if (f.rotated) {
        // Upright (u, v) is stored (storedWidth - v, u).
        f.frame = FlxRect(f.frame.x + f.frame.width - v0 - h, f.frame.y + u0, h, w);
    } else {
        f.frame = FlxRect(f.frame.x + u0, f.frame.y + v0, w, h);
    }
    // The offset moves with the cut so the remaining pixels stay where they were; sourceSize is
    // left alone, so flips still mirror about the full frame.
    f.offset = FlxPoint(left, top);
    return f;
}

// The tint comes from the red, green and blue of `color`; opacity comes from `alpha` alone.
ColorTransform FlxSprite::colorTransform() const {
    ColorTransform t;
    t.redMultiplier = color.redFloat();
    t.greenMultiplier = color.greenFloat();
    t.blueMultiplier = color.blueFloat();
    t.alphaMultiplier = alpha;
    return t;
}

void FlxSprite::drawComplex(FlxCamera& camera, const FlxFrame& f) {
    camera.drawPixels(f, drawMatrix(camera, f),
                      placed_ && &f == placed_->frame ? placed_->transform : colorTransform(), blend,
                      antialiasing, shader);
}

void FlxSprite::draw() {
    if (!frame_ || alpha == 0.0) return;
    std::optional<FlxFrame> clipped;
    const FlxFrame* f = frame_.get();
    if (clipRect) {
        clipped = clippedFrame();
        if (!clipped) return;
        f = &*clipped;
    }
    // Origin, scale and angle are the same for every camera: worked out once, then only the
    // camera's scroll is added.
    double cs = 1.0, sn = 0.0;  // placement turns only by a non-zero angle
    if (angle != 0.0) {
        const double rad = toRadians(angle);
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    // Taken from the whole frame box even when a clip rectangle is set, so visibility does not
    // depend on the clip.
    const BoxSpan span = boxSpan(placement(nullptr, cs, sn));
    const Placed placed{f, placement(f, cs, sn), colorTransform()};
    // placed_ points at a local of this call, so it is cleared on every way out, an exception
    // included; otherwise a later drawMatrix would read a dead object.
    struct Unplace {
        const Placed*& placed;
        ~Unplace() { placed = nullptr; }
    } unplace{placed_};
    placed_ = &placed;
    for (auto& camera : getCameras()) {
        if (!camera || !camera->visible || !camera->exists || !spanOnScreen(span, *camera)) continue;
        drawComplex(*camera, *f);
    }
}

void FlxSprite::prefetch() const {
    // The playing animation (its timer and flags) lives in an allocation of its own.
    if (const FlxAnimation* anim = animation.curAnim().get()) {
        const char* at = reinterpret_cast<const char*>(anim);
        __builtin_prefetch(at);
        // The first and last bytes are both hinted because the object may straddle cache lines. A
        // prefetch only affects speed, not results.
        __builtin_prefetch(at + sizeof(FlxAnimation) - 1);
    }
}

void FlxSprite::update(double elapsed) {
    FlxObject::update(elapsed);
    animation.update(elapsed);
}

// Reads by upright, untrimmed frame coordinates, ignoring flips, scale, tint and clip. Trimmed
// margins and anything outside the frame are transparent.
uint32_t FlxSprite::getPixel32(int px, int py) {
    if (!frame_ || !frame_->parent) return FlxColor::TRANSPARENT;
    const FlxFrame& f = *frame_;
    double u = px - f.offset.x, v = py - f.offset.y;
    double uprightW = f.rotated ? f.frame.height : f.frame.width;
    double uprightH = f.rotated ? f.frame.width : f.frame.height;
    if (u < 0 || v < 0 || u >= uprightW || v >= uprightH) return FlxColor::TRANSPARENT;
    // Pixel centres: upright (u, v) is stored (storedWidth - 1 - v, u) for a rotated frame.
    double sx = f.rotated ? f.frame.width - 1 - v : u;
    double sy = f.rotated ? u : v;
    int gx = Std::toInt(std::floor(f.frame.x + sx));
    int gy = Std::toInt(std::floor(f.frame.y + sy));
    const FlxGraphic& g = *f.parent;
    // The frame's rectangle may reach past the graphic, so the final position is checked as well.
    if (gx < 0 || gy < 0 || gx >= g.width || gy >= g.height) return FlxColor::TRANSPARENT;
    return g.getPixel32(gx, gy);
}

void FlxSprite::destroy() {
    animation.destroyAnimations();
    // The frames go before the graphic is given up, so they no longer hold anything on this
    // sprite's behalf when the cache is told. With frame_ null, draw() and getPixel32 return
    // early.
    frames_.reset();
    frame_.reset();
    setGraphic(nullptr);
    shader.reset();
    FlxObject::destroy();
}
