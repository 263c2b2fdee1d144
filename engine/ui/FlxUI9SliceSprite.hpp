#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FlxRect.hpp"
#include "gfx/FlxSprite.hpp"

class FlxGraphic;

// A box drawn from a small image cut into nine parts: the corners keep their size, the edges and
// the middle stretch (or tile) to fill width x height.
class FlxUI9SliceSprite : public FlxSprite {
public:
    // The slice grid [x1, y1, x2, y2]: the middle part of the source runs from x1 to x2 and from
    // y1 to y2, in source pixels. Empty: a third of the image on each side.
    using Slice9 = std::array<int, 4>;

    // image: a kit path or a file; rect: the size to draw (its x, y are ignored).
    FlxUI9SliceSprite(double x, double y, const std::string& image, FlxRect rect,
                      std::vector<int> slice9 = {}, bool tile = false);

    // Redraws the box at the new size (whole pixels, at least 1 x 1) and sizes the hitbox to it.
    void resize(double width, double height);

    const std::string& image() const { return image_; }

    // The pixels (RGBA) of `part` of `source` sliced to w x h. A graphic without pixels gives a
    // transparent box.
    static std::vector<uint8_t> paint(const FlxGraphic& source, FlxRect part, int w, int h, Slice9 slice,
                                      bool tile);
    static Slice9 toSlice9(const std::vector<int>& values, int sourceWidth, int sourceHeight);

private:
    void redraw(int w, int h);

    std::string image_;
    std::vector<int> slice9_;
    bool tile_;
};
