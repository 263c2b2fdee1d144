#include "ui/FlxUI9SliceSprite.hpp"

#include <algorithm>
#include <cmath>

#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxGraphic.hpp"
#include "ui/FlxUIAssets.hpp"

namespace {

// Source coordinate for destination coordinate `d` of a band that is `dstLen` long, taken from
// a source band `srcLen` long: stretched (nearest pixel) or repeated.
int mapBand(int d, int dstLen, int srcLen, bool tile) {
    if (srcLen <= 0) return 0;
    if (tile) return d % srcLen;
    return std::min(srcLen - 1, static_cast<int>(static_cast<long long>(d) * srcLen / std::max(1, dstLen)));
}

// One axis: destination coordinate -> source coordinate, with the two outer bands kept.
int mapAxis(int d, int dstLen, int srcLen, int a, int b, bool tile) {
    const int head = a, tail = srcLen - b;
    // A box smaller than its two outer bands shrinks them evenly.
    if (dstLen < head + tail) return mapBand(d, dstLen, srcLen, false);
    if (d < head) return d;
    if (d >= dstLen - tail) return b + (d - (dstLen - tail));
    return a + mapBand(d - head, dstLen - head - tail, b - a, tile);
}

}  // namespace

FlxUI9SliceSprite::FlxUI9SliceSprite(double x_, double y_, const std::string& image, FlxRect rect,
                                     std::vector<int> slice9, bool tile)
    : FlxSprite(x_, y_), image_(image), slice9_(std::move(slice9)), tile_(tile) {
    resize(rect.width, rect.height);
}

FlxUI9SliceSprite::Slice9 FlxUI9SliceSprite::toSlice9(const std::vector<int>& v, int sw, int sh) {
    if (v.size() < 4) return {sw / 3, sh / 3, sw - sw / 3, sh - sh / 3};
    Slice9 s{v[0], v[1], v[2], v[3]};
    s[0] = std::clamp(s[0], 0, sw);
    s[2] = std::clamp(s[2], s[0], sw);
    s[1] = std::clamp(s[1], 0, sh);
    s[3] = std::clamp(s[3], s[1], sh);
    return s;
}

std::vector<uint8_t> FlxUI9SliceSprite::paint(const FlxGraphic& source, FlxRect part, int w, int h, Slice9 s,
                                              bool tile) {
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4, 0);
    const auto& src = source.pixels();
    const int sx0 = Std::toInt(part.x), sy0 = Std::toInt(part.y);
    const int sw = Std::toInt(part.width), sh = Std::toInt(part.height);
    if (src.empty() || sw <= 0 || sh <= 0) return out;
    for (int y = 0; y < h; ++y) {
        const int sy = sy0 + mapAxis(y, h, sh, s[1], s[3], tile);
        for (int x = 0; x < w; ++x) {
            const int sx = sx0 + mapAxis(x, w, sw, s[0], s[2], tile);
            if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) continue;
            const size_t from = (static_cast<size_t>(sy) * source.width + sx) * 4;
            const size_t to = (static_cast<size_t>(y) * w + x) * 4;
            std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(from), 4,
                        out.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    return out;
}

void FlxUI9SliceSprite::resize(double width_, double height_) {
    const int w = std::max(1, Std::toInt(width_));
    const int h = std::max(1, Std::toInt(height_));
    redraw(w, h);
}

void FlxUI9SliceSprite::redraw(int w, int h) {
    auto source = FlxG::bitmap.add(FlxUIAssets::resolve(image_), image_);
    if (!source) {
        Log::trace(image_ + ": cannot load the box image; drawing an empty box");
        makeGraphic(w, h, FlxColor::TRANSPARENT);
        return;
    }
    const Slice9 s = toSlice9(slice9_, source->width, source->height);
    std::string key = "9slice:" + image_ + ":" + std::to_string(w) + "x" + std::to_string(h);
    for (int v : s) key += ":" + std::to_string(v);
    if (tile_) key += ":tile";
    auto graphic = FlxG::bitmap.get(key);
    if (!graphic) {
        graphic = FlxGraphic::fromPixels(
            w, h, paint(*source, FlxRect(0, 0, source->width, source->height), w, h, s, tile_), key);
        graphic = FlxG::bitmap.add(graphic, key);
    }
    loadGraphic(graphic);
    width = w;
    height = h;
}
