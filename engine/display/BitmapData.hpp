#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/StreamTexture.hpp"

class FlxGraphic;

// A pixel rectangle of a bitmap.
struct Rectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// How the bytes handed to BitmapData::setPixels are laid out: 32-bit pixels in B, G, R, A byte
// order (a little-endian 0xAARRGGBB word); BGRX is the same with a padding byte instead of
// alpha (the pixels are opaque).
enum class PixelFormat { BGRA, BGRX };

// A picture kept in main memory, premultiplied, in B, G, R, A byte order, and shown through a
// texture refilled from it when it is drawn after a change. Main thread only.
class BitmapData {
public:
    // A transparent bitmap starts with `fillColor` as given; an opaque one ignores its alpha.
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    bool disposed() const { return disposed_; }

    // Replaces the pixels of `rect` with `length` bytes, rows top to bottom, `stride` bytes apart
    // (0: rect.width x 4, rows back to back). The rectangle must lie inside the bitmap and the
    // bytes must cover it; otherwise nothing changes, false is returned and `error` (when given)
    // says why.
    bool setPixels(const Rectangle& rect, const uint8_t* bytes, size_t length,
                   PixelFormat format = PixelFormat::BGRA, std::string* error = nullptr, size_t stride = 0);
    // Fills a rectangle (clipped to the bitmap) with one straight-alpha colour.
    void fillRect(const Rectangle& rect, uint32_t argb);
    // 0xAARRGGBB (straight alpha) of a pixel; 0 outside the bitmap or once disposed.
    uint32_t getPixel32(int x, int y) const;

    // Frees the pixels and the texture; the bitmap then shows nothing. Safe twice.
    void dispose();

    // A graphic that engine sprites can show, following every later change of this bitmap.
    // Made on first request; nullptr once disposed.
    std::shared_ptr<FlxGraphic> graphic();

    // The texture with the current pixels (refilled when they changed); nullptr without a
    // renderer or once disposed.
    const StreamTexture* texture();

    // The pixels as stored (premultiplied B, G, R, A).
    const std::vector<uint8_t>& bytes() const { return pixels_; }

private:
    void syncGraphic();
    void storeOpaqueAlpha();

    int width_ = 0;
    int height_ = 0;
    bool transparent_ = true;
    bool disposed_ = false;
    // Every pixel's alpha is 255, so the texture may ignore the fourth byte.
    bool opaque_ = false;
    bool textureDirty_ = true;
    std::vector<uint8_t> pixels_;
    StreamTexture texture_;
    std::shared_ptr<FlxGraphic> graphic_;
};
