#pragma once

// Per-channel multiply then offset, applied to a sprite's texels (multipliers 0..1, offsets -255..255).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    bool hasRGBMultipliers() const {
        return redMultiplier != 1 || greenMultiplier != 1 || blueMultiplier != 1;
    }
    bool hasOffsets() const {
        return redOffset != 0 || greenOffset != 0 || blueOffset != 0 || alphaOffset != 0;
    }
};
