#pragma once

#include <memory>
#include <vector>

#include "core/FlxColor.hpp"

class FlxSprite;

// Gradient sprites: colours (ARGB, straight alpha) spread evenly along one axis.
class FlxGradient {
public:
    // A width x height sprite. rotation (degrees) gives the direction of the first colour to the
    // last: 90 top to bottom, 270 bottom to top, 0 left to right, 180 right to left (other angles
    // take the nearest of these). chunkSize: pixels of one colour step; interpolate false gives
    // one hard band per colour.
    //
    // The colour changes along one axis only, so the bitmap is one pixel across and at most
    // MAX_STEPS long, stretched to the size asked: a full-screen curtain at a far zoom-out costs
    // kilobytes, not gigabytes.
    static std::shared_ptr<FlxSprite> createGradientFlxSprite(int width, int height,
                                                              const std::vector<FlxColor>& colors,
                                                              int chunkSize = 1, int rotation = 90,
                                                              bool interpolate = true);

    // Longest bitmap made; longer gradients are stretched from it (4096: smooth at any size a
    // screen shows, and within every GPU's texture limit).
    static constexpr int MAX_STEPS = 4096;
};
