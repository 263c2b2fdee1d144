/*
 * Paints a button's three faces into one cached graphic and picks the face from the mouse state.
 * loadGraphicSlice9 remembers its arguments so that resize can paint the same skin at another
 * size. Each update works out hover, press and click, sets the face and then runs the click
 * handler; each draw places the label by the offset of the current status and draws it over the
 * skin.
 */
#include "ui/FlxUITypedButton.hpp"

#include <algorithm>

#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxGraphic.hpp"
#include "input/FlxMouse.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIAssets.hpp"

FlxUITypedButton::FlxUITypedButton(double x_, double y_, std::function<void()> onClick)
    : FlxSprite(x_, y_), onUp(std::move(onClick)) {}

void FlxUITypedButton::loadGraphicSlice9(const std::vector<std::string>& images, int w, int h,
                                         const std::vector<std::vector<int>>& slices, bool tile, int,
                                         bool isOneImage, int srcWidth, int srcHeight) {
    // When resize calls this, images and slices are these very members; assigning a vector to
    // itself leaves it unchanged.
    skinImages_ = images;
    skinSlices_ = slices;
    skinTile_ = tile;
    skinOneImage_ = isOneImage;
    skinSrcW_ = srcWidth;
    skinSrcH_ = srcHeight;
    w = std::max(1, w);
    h = std::max(1, h);

    // Buttons with the same key share one graphic, so whatever changes the pixels has to be part
    // of the key.
    std::string key = "button9:" + std::to_string(w) + "x" + std::to_string(h) + (tile ? ":tile" : "");
    for (auto& image : images) key += ":" + image;
    for (auto& s : slices)
        for (int v : s) key += "," + std::to_string(v);
    if (!isOneImage) key += ":" + std::to_string(srcWidth) + "x" + std::to_string(srcHeight);

    auto graphic = FlxG::bitmap.get(key);
    if (!graphic) {
        // The three faces stacked in one graphic, one animation frame each.
        std::vector<uint8_t> stacked(static_cast<size_t>(w) * h * 4 * 3, 0);
        for (int state = 0; state < 3; ++state) {
            // With fewer images than states the last image serves the remaining ones: with two
            // images, the pressed face uses the second.
            const std::string& image = images.empty() ? FlxUIAssets::IMG_BUTTON_THIN
                                                      : images[std::min<size_t>(state, images.size() - 1)];
            auto source = FlxG::bitmap.add(FlxUIAssets::resolve(image), image);
            if (!source) {
                // The graphic is still stored under its key with this face transparent, so later
                // buttons with that key get it as it is.
                Log::trace(image + ": cannot load the button skin; the face stays empty");
                continue;
            }
            FlxRect part(0, 0, source->width, source->height);
            if (images.size() == 1 && !isOneImage) {
                const int fw = srcWidth > 0 ? srcWidth : source->width;
                const int fh = srcHeight > 0 ? srcHeight : fw;
                // An image 18 wide and 54 tall with 18 px states has three frames, and the pressed
                // one starts at y 36. At 36 tall it has two, and the pressed state reuses the
                // second at y 18.
                const int frames = std::max(1, source->height / std::max(1, fh));
                part = FlxRect(0, std::min(state, frames - 1) * fh, std::min(fw, source->width), fh);
            }
            const auto& grid =
                slices.empty() ? std::vector<int>{} : slices[std::min<size_t>(state, slices.size() - 1)];
            auto face = FlxUI9SliceSprite::paint(
                *source, part, w, h,
                FlxUI9SliceSprite::toSlice9(grid, Std::toInt(part.width), Std::toInt(part.height)), tile);
            std::copy(face.begin(), face.end(),
                      stacked.begin() + static_cast<std::ptrdiff_t>(face.size()) * state);
        }
        graphic = FlxG::bitmap.add(FlxGraphic::fromPixels(w, h * 3, std::move(stacked), key), key);
    }
    loadGraphic(graphic, true, w, h);
    // A reload in the middle of a hover or press keeps showing that state's face.
    showFrame(std::clamp(status, 0, 2));
}

void FlxUITypedButton::resize(double w, double h) {
    // Kept across the reload, so that an offset set on the button survives a resize.
    const double oldOffsetX = offset.x, oldOffsetY = offset.y;
    if (!skinImages_.empty() || !skinSlices_.empty())
        loadGraphicSlice9(skinImages_, Std::toInt(w), Std::toInt(h), skinSlices_, skinTile_, -1,
                          skinOneImage_, skinSrcW_, skinSrcH_);
    else
        loadGraphicSlice9({}, Std::toInt(w), Std::toInt(h), {{6, 6, 11, 11}}, false, -1, false, 18, 18);
    width = Std::toInt(w);
    height = Std::toInt(h);
    offset.set(oldOffsetX, oldOffsetY);
    // Comes last, as centring reads the new width and height.
    autoCenterLabel();
}

void FlxUITypedButton::autoCenterLabel() {
    if (!label_) return;
    const FlxPoint centred((width - label_->width) / 2, (height - label_->height) / 2);
    // Overwrites the offsets of all three states, so custom offsets have to be set after a resize.
    for (auto& o : labelOffsets) o = centred;
}

void FlxUITypedButton::syncLabel() {
    if (!label_) return;
    const FlxPoint& o = labelOffsets[std::clamp(status, 0, 2)];
    label_->x = x + o.x;
    label_->y = y + o.y;
    label_->scrollFactor = scrollFactor;
    label_->cameras = cameras;
    label_->alpha = static_cast<double>(alpha);
}

void FlxUITypedButton::update(double elapsed) {
    FlxSprite::update(elapsed);
    if (!skipButtonUpdate && visible) {
        const bool over = FlxUI::mouseAllowed(this, focusOwner) && FlxUI::pointerOver(*this);
        // The press is remembered while the pointer is dragged off with the button held, so coming
        // back and releasing still clicks. A press that began elsewhere never does.
        if (over && FlxG::mouse.justPressed()) pressedHere_ = true;
        bool clicked = false;
        if (FlxG::mouse.justReleased()) {
            clicked = over && pressedHere_;
            pressedHere_ = false;
        }
        if (!over)
            status = NORMAL;
        else
            status = pressedHere_ && FlxG::mouse.pressed() ? PRESSED : HIGHLIGHT;
        if (numFrames() >= 3) showFrame(status);
        if (clicked && onUp) {
            // The copy also lives on when the handler destroys this button.
            auto click = onUp;  // the handler may replace or clear onUp
            click();
        }
    }
    // The handler above may have destroyed the button, so this is checked again.
    if (label_ && !isDestroyed()) label_->update(elapsed);
}

void FlxUITypedButton::draw() {
    FlxSprite::draw();
    // Done at each draw, so the label follows moves made since the last frame; position, alpha,
    // cameras and scroll factor set on the label itself do not last.
    syncLabel();
    if (label_ && label_->visible) label_->draw();
}

void FlxUITypedButton::destroy() {
    if (label_) label_->destroy();
    label_.reset();
    onUp = nullptr;
    FlxSprite::destroy();
}
