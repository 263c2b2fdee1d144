/*
 * Samples a list of colours into a strip one pixel across, then scales a sprite showing it to the
 * requested size. Rotation picks the strip's axis and whether the colours run backwards. Each
 * strip pixel is mapped to a position in the full-size gradient, snapped to its chunk and turned
 * into a colour by colorAt().
 */
#include "ui/FlxGradient.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/NumberCast.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSprite.hpp"

namespace {
// Shifts of 24, 16, 8 and 0 pick alpha, red, green and blue.
uint8_t channel(uint32_t argb, int shift) {
    return static_cast<uint8_t>((argb >> shift) & 0xFF);
}

// The colour at t (0 at the first colour, 1 at the last).
uint32_t colorAt(const std::vector<FlxColor>& colors, double t, bool interpolate) {
    // The list must not be empty; the caller replaces an empty one with a single transparent
    // colour.
    const int n = static_cast<int>(colors.size());
    if (n == 1) return colors[0];
    t = std::clamp(t, 0.0, 1.0);
    // Equal bands: with three colours, t 0.5 gives 1.5 and so colour 1. At t 1 the index would be
    // 3, hence the cut to 2.
    if (!interpolate) return colors[std::min(n - 1, Std::toInt(t * n))];
    const double pos = t * (n - 1);
    // Stopping at n - 2 keeps `i + 1` inside the list. With three colours, t 1 gives i 1 and f 1,
    // which is exactly the last colour.
    const int i = std::min(n - 2, Std::toInt(pos));
    const double f = pos - i;
    const uint32_t a = colors[i], b = colors[i + 1];
    uint32_t out = 0;
    for (int shift : {24, 16, 8, 0}) {
        const double v = channel(a, shift) + (channel(b, shift) - channel(a, shift)) * f;
        out |= static_cast<uint32_t>(std::lround(v)) << shift;
    }
    return out;
}
}  // namespace

std::shared_ptr<FlxSprite> FlxGradient::createGradientFlxSprite(int width, int height,
                                                                const std::vector<FlxColor>& colors,
                                                                int chunkSize, int rotation,
                                                                bool interpolate) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    chunkSize = std::max(chunkSize, 1);
    const std::vector<FlxColor> palette =
        colors.empty() ? std::vector<FlxColor>{FlxColor::TRANSPARENT} : colors;

    // Quarter turns: 0 left to right, 1 top to bottom, 2 right to left, 3 bottom to top.
    const int quarter = ((Std::roundToInt(rotation / 90.0) % 4) + 4) % 4;
    // The quarter is never negative: -90 degrees rounds to -1 and wraps to 3, the same as 270.
    const bool vertical = quarter == 1 || quarter == 3;
    const bool reversed = quarter >= 2;
    const int length = vertical ? height : width;
    const int steps = std::min(length, MAX_STEPS);
    // A length of 8192 gets 4096 steps of 2 pixels, so step 10 stands for pixel 20.
    const double pixelsPerStep = static_cast<double>(length) / steps;

    std::vector<uint8_t> rgba(static_cast<size_t>(steps) * 4);
    for (int s = 0; s < steps; ++s) {
        // The first pixel of the chunk this step falls in decides its colour.
        const int pixel = Std::toInt(s * pixelsPerStep);
        // Integer division snaps down: with chunks of 10, pixel 27 takes the colour of pixel 20.
        const int chunkStart = pixel / chunkSize * chunkSize;
        // Dividing by length - 1 lets the last pixel reach t 1 when chunks are one pixel; a length
        // of 1 would divide by zero.
        double t = length > 1 ? static_cast<double>(chunkStart) / (length - 1) : 0.0;
        if (reversed) t = 1.0 - t;
        const uint32_t c = colorAt(palette, t, interpolate);
        uint8_t* p = &rgba[static_cast<size_t>(s) * 4];
        p[0] = channel(c, 16);
        p[1] = channel(c, 8);
        p[2] = channel(c, 0);
        p[3] = channel(c, 24);
    }
    auto graphic = vertical ? FlxGraphic::fromPixels(1, steps, std::move(rgba))
                            : FlxGraphic::fromPixels(steps, 1, std::move(rgba));
    auto sprite = std::make_shared<FlxSprite>(0, 0);
    if (!graphic) return sprite;
    sprite->loadGraphic(graphic);
    // The strip is stretched on both axes: 300 x 8192 from a 1 x 4096 bitmap needs scales of 300
    // and 2.
    sprite->scale.set(static_cast<double>(width) / graphic->width,
                      static_cast<double>(height) / graphic->height);
    sprite->updateHitbox();
    return sprite;
}
