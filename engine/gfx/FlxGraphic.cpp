#include "gfx/FlxGraphic.hpp"

#include <algorithm>
#include <cstring>

#include "core/Log.hpp"
#include "gfx/Renderer.hpp"

// The decoder lives in this file only; nothing else in the engine decodes images.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#include <stb_image.h>

namespace {

void writeArgb(uint8_t* p, uint32_t argb) {
    p[0] = static_cast<uint8_t>((argb >> 16) & 0xFF);
    p[1] = static_cast<uint8_t>((argb >> 8) & 0xFF);
    p[2] = static_cast<uint8_t>(argb & 0xFF);
    p[3] = static_cast<uint8_t>((argb >> 24) & 0xFF);
}

// Larger than any texture a GL 3.3 driver is required to take; such a file is surely broken.
constexpr int MAX_SIDE = 16384;

}  // namespace

FlxGraphic::FlxGraphic(int w, int h, std::vector<uint8_t> rgba, std::string key_)
    : key(std::move(key_)), width(w), height(h), pixels_(std::move(rgba)) {}

FlxGraphic::~FlxGraphic() {
    Renderer::releaseTexture(texture_, textureGeneration_);
}

std::shared_ptr<FlxGraphic> FlxGraphic::fromFile(const std::string& path, const std::string& key) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::trace(path + ": cannot read the image (" + std::string(stbi_failure_reason()) + ")");
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE) {
        stbi_image_free(data);
        Log::trace(path + ": image size " + std::to_string(w) + "x" + std::to_string(h) + " is not usable");
        return nullptr;
    }
    std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    auto graphic = std::make_shared<FlxGraphic>(w, h, std::move(rgba), key.empty() ? path : key);
    graphic->source_ = path;
    return graphic;
}

const std::vector<uint8_t>& FlxGraphic::pixels() const {
    ensurePixels();
    return pixels_;
}

void FlxGraphic::ensurePixels() const {
    if (!pixelsDropped_) return;
    pixelsDropped_ = false;
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(source_.c_str(), &w, &h, &channels, 4);
    if (data && w == width && h == height) {
        pixels_.assign(data, data + static_cast<size_t>(w) * h * 4);
    } else {
        // The file changed or went away since: what is left to read is transparent.
        Log::trace(source_ + ": cannot read the image again; its pixels read as transparent");
        pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
    }
    if (data) stbi_image_free(data);
}

void FlxGraphic::pixelsUploaded() {
    // Only a file's own pixels can be had again; drawn-on or generated ones are the only copy.
    if (source_.empty() || destroyed_) return;
    pixels_.clear();
    pixels_.shrink_to_fit();
    pixelsDropped_ = true;
}

void FlxGraphic::willChangePixels() {
    ensurePixels();
    source_.clear();
}

std::shared_ptr<FlxGraphic> FlxGraphic::fromPixels(int w, int h, std::vector<uint8_t> rgba,
                                                   const std::string& key) {
    if (w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE || rgba.size() != static_cast<size_t>(w) * h * 4) {
        Log::trace("FlxGraphic.fromPixels: " + std::to_string(rgba.size()) + " bytes do not make a " +
                   std::to_string(w) + "x" + std::to_string(h) + " RGBA image");
        return nullptr;
    }
    return std::make_shared<FlxGraphic>(w, h, std::move(rgba), key);
}

std::shared_ptr<FlxGraphic> FlxGraphic::fromColor(int w, int h, uint32_t argb, const std::string& key) {
    if (w <= 0 || h <= 0 || w > MAX_SIDE || h > MAX_SIDE) {
        Log::trace("FlxGraphic.fromColor: size " + std::to_string(w) + "x" + std::to_string(h) +
                   " is not usable");
        return nullptr;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) writeArgb(&rgba[i], argb);
    return std::make_shared<FlxGraphic>(w, h, std::move(rgba), key);
}

uint32_t FlxGraphic::getPixel32(int x, int y) const {
    if (destroyed_ || x < 0 || y < 0 || x >= width || y >= height) return 0;
    ensurePixels();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width + x) * 4];
    return (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
           (static_cast<uint32_t>(p[1]) << 8) | p[2];
}

void FlxGraphic::setPixel32(int x, int y, uint32_t argb) {
    if (destroyed_ || x < 0 || y < 0 || x >= width || y >= height) return;
    willChangePixels();
    writeArgb(&pixels_[(static_cast<size_t>(y) * width + x) * 4], argb);
    textureDirty_ = true;
}

void FlxGraphic::fillRect(int x, int y, int w, int h, uint32_t argb) {
    if (destroyed_) return;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    if (x0 >= x1 || y0 >= y1) return;
    willChangePixels();
    uint8_t px[4];
    writeArgb(px, argb);
    for (int row = y0; row < y1; ++row) {
        uint8_t* p = &pixels_[(static_cast<size_t>(row) * width + x0) * 4];
        for (int col = x0; col < x1; ++col, p += 4) std::memcpy(p, px, 4);
    }
    textureDirty_ = true;
}

bool FlxGraphic::setPixels(int x, int y, int w, int h, const std::vector<uint8_t>& rgba) {
    if (destroyed_ || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width || y + h > height ||
        rgba.size() != static_cast<size_t>(w) * h * 4)
        return false;
    willChangePixels();
    for (int row = 0; row < h; ++row)
        std::memcpy(&pixels_[(static_cast<size_t>(y + row) * width + x) * 4],
                    &rgba[static_cast<size_t>(row) * w * 4], static_cast<size_t>(w) * 4);
    textureDirty_ = true;
    return true;
}

void FlxGraphic::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    source_.clear();
    pixelsDropped_ = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
    Renderer::releaseTexture(texture_, textureGeneration_);
    texture_ = 0;
}
