/*
 * Holds a picture as premultiplied pixels in main memory and feeds two copies from it. The texture
 * is refilled lazily, when it is asked for after a change; the straight-alpha graphic for sprites,
 * once requested, is rewritten at once by each change. Writes premultiply on the way in and
 * single-pixel reads undo it. While the picture is marked opaque its fourth bytes may be padding,
 * so reads take alpha as 255.
 */
#include "display/BitmapData.hpp"

#include <algorithm>
#include <cstring>

#include "gfx/FlxGraphic.hpp"

namespace {

uint8_t premultiply(uint8_t channel, unsigned alpha) {
    // Adding 127 rounds to the nearest value: channel 3 at alpha 128 gives (384 + 127) / 255 = 2,
    // where plain division gives 1.
    return static_cast<uint8_t>((channel * alpha + 127) / 255);
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), transparent_(transparent) {
    // Widening the first factor makes the whole product size_t, so a large picture does not
    // overflow int.
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    fillRect({0, 0, width_, height_}, fillColor);
}

BitmapData::~BitmapData() = default;

bool BitmapData::setPixels(const Rectangle& rect, const uint8_t* bytes, size_t length, PixelFormat format,
                           std::string* error, size_t stride) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (disposed_) return fail("the bitmap is disposed");
    if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 || rect.x + rect.width > width_ ||
        rect.y + rect.height > height_)
        return fail("the rectangle lies outside the bitmap");
    const size_t row = static_cast<size_t>(rect.width) * 4;
    if (stride == 0) stride = row;
    if (stride < row) return fail("rows overlap: the stride is shorter than a row");
    // The last row needs only its pixels, not a full stride: 10 x 3 pixels at stride 64 need 64 *
    // 2 + 40 = 168 bytes.
    if (!bytes || length < stride * (rect.height - 1) + row)
        return fail("fewer bytes than the rectangle needs");

    const bool whole = rect.x == 0 && rect.y == 0 && rect.width == width_ && rect.height == height_;
    // An opaque bitmap treats BGRA input as padded too, so the alpha it brings is ignored.
    const bool padded = format == PixelFormat::BGRX || !transparent_;
    // Must run before the copy: pixels outside the rectangle may hold padding, which would be read
    // as alpha once the flag is cleared below.
    if (!padded && opaque_) storeOpaqueAlpha();
    for (int r = 0; r < rect.height; ++r) {
        uint8_t* dst = &pixels_[(static_cast<size_t>(rect.y + r) * width_ + rect.x) * 4];
        const uint8_t* src = bytes + stride * r;
        std::memcpy(dst, src, row);
        // A picture that covers the whole bitmap with padding needs no per-pixel work: the texture
        // ignores the fourth byte instead. Part of a picture gets its alpha written.
        if (padded && !whole) {
            for (size_t i = 3; i < row; i += 4) dst[i] = 255;
        } else if (!padded) {
            for (size_t i = 0; i < row; i += 4) {
                const unsigned a = dst[i + 3];
                // Full alpha leaves the channels as they are, so opaque pixels skip the
                // arithmetic.
                if (a == 255) continue;
                dst[i] = premultiply(dst[i], a);
                dst[i + 1] = premultiply(dst[i + 1], a);
                dst[i + 2] = premultiply(dst[i + 2], a);
            }
        }
    }
    if (padded && whole) {
        opaque_ = true;
    } else if (!padded) {
        // Incoming alpha is not checked for being 255 throughout, so even an opaque BGRA picture
        // clears the flag. Padded data over part of the bitmap leaves the flag as it was.
        opaque_ = false;
    }
    textureDirty_ = true;
    if (graphic_) syncGraphic();
    return true;
}

void BitmapData::storeOpaqueAlpha() {
    // An opaque picture may hold padding where alpha goes; write it before anything reads alpha.
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
    opaque_ = false;
}

void BitmapData::fillRect(const Rectangle& rect, uint32_t argb) {
    if (disposed_) return;
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    // The far edges are exclusive: x = -2 with width 5 fills columns 0 to 2.
    const int x1 = std::min(rect.x + rect.width, width_), y1 = std::min(rect.y + rect.height, height_);
    if (x0 >= x1 || y0 >= y1) return;
    const unsigned a = transparent_ ? (argb >> 24) & 0xFF : 255;

    const uint8_t px[4] = {premultiply(argb & 0xFF, a), premultiply((argb >> 8) & 0xFF, a),
                           premultiply((argb >> 16) & 0xFF, a), static_cast<uint8_t>(a)};
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx)
            std::memcpy(&pixels_[(static_cast<size_t>(yy) * width_ + xx) * 4], px, 4);
    // The whole bitmap filled opaque, or what was opaque stays so under an opaque fill.
    const bool whole = x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_;
    if (a != 255 && opaque_ && !whole) storeOpaqueAlpha();
    if (a != 255)
        opaque_ = false;
    else if (whole)
        opaque_ = true;
    textureDirty_ = true;
    if (graphic_) syncGraphic();
}

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    const unsigned a = opaque_ ? 255 : p[3];
    // Nothing of the colour survives premultiplying by zero, and the division below needs a
    // nonzero alpha.
    if (a == 0) return 0;
    // Rounded to nearest, yet low alpha loses detail for good: channel 3 at alpha 128 is stored as
    // 2 and comes back as (510 + 64) / 128 = 4.
    auto unpremultiply = [a](uint8_t c) { return std::min(255u, (c * 255u + a / 2) / a); };
    return (a << 24) | (unpremultiply(p[2]) << 16) | (unpremultiply(p[1]) << 8) | unpremultiply(p[0]);
}

// The width and height keep their values afterwards, so methods that index pixels_ have to check
// disposed_ first.
void BitmapData::dispose() {
    if (disposed_) return;
    disposed_ = true;
    pixels_.clear();
    pixels_.shrink_to_fit();
    texture_.release();
    // Others may still share the graphic, so it is destroyed explicitly and not just released
    // here.
    if (graphic_) graphic_->destroy();
    graphic_.reset();
}

const StreamTexture* BitmapData::texture() {
    if (disposed_ || width_ <= 0 || height_ <= 0) return nullptr;
    if (textureDirty_ || !texture_.ready()) {
        if (!texture_.update(pixels_.data(), width_, height_, opaque_)) return nullptr;
        // Cleared only after a successful upload, so a failed one is tried again at the next
        // request.
        textureDirty_ = false;
    }
    return &texture_;
}

std::shared_ptr<FlxGraphic> BitmapData::graphic() {
    if (disposed_) return nullptr;
    if (!graphic_) {
        // At least 1 x 1, so an empty bitmap can still hand out a graphic; it stays transparent
        // because syncGraphic returns early for it.
        graphic_ = FlxGraphic::fromColor(std::max(width_, 1), std::max(height_, 1), 0);
        if (graphic_) syncGraphic();
    }
    return graphic_;
}

// Needs graphic_ to be set; the callers check it.
void BitmapData::syncGraphic() {
    if (width_ <= 0 || height_ <= 0) return;
    // Sprites take straight RGBA; only a bitmap that a sprite shows pays for this copy.
    std::vector<uint8_t> rgba(pixels_.size());
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        // Turns a byte offset into a position: in a bitmap 3 wide, i = 20 is pixel 5, so x = 2 and
        // y = 1.
        const uint32_t argb =
            getPixel32(static_cast<int>((i / 4) % width_), static_cast<int>((i / 4) / width_));
        rgba[i] = static_cast<uint8_t>((argb >> 16) & 0xFF);
        rgba[i + 1] = static_cast<uint8_t>((argb >> 8) & 0xFF);
        rgba[i + 2] = static_cast<uint8_t>(argb & 0xFF);
        rgba[i + 3] = static_cast<uint8_t>((argb >> 24) & 0xFF);
    }
    graphic_->setPixels(0, 0, width_, height_, rgba);
}
