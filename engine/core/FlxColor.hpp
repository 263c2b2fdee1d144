#pragma once

#include <cstdint>

// 0xAARRGGBB, as the engine writes colours.
struct FlxColor {
    uint32_t value = 0xFFFFFFFF;

    constexpr FlxColor() = default;
    constexpr FlxColor(uint32_t argb) : value(argb) {}
    constexpr operator uint32_t() const { return value; }

    constexpr int alpha() const { return (value >> 24) & 0xFF; }
    constexpr int red() const { return (value >> 16) & 0xFF; }
    constexpr int green() const { return (value >> 8) & 0xFF; }
    constexpr int blue() const { return value & 0xFF; }
    constexpr double alphaFloat() const { return alpha() / 255.0; }
    constexpr double redFloat() const { return red() / 255.0; }
    constexpr double greenFloat() const { return green() / 255.0; }
    constexpr double blueFloat() const { return blue() / 255.0; }

    static constexpr FlxColor fromRGB(int r, int g, int b, int a = 255) {
        auto c = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
        return FlxColor((c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b));
    }

    static constexpr uint32_t TRANSPARENT = 0x00000000;
    static constexpr uint32_t WHITE = 0xFFFFFFFF;
    static constexpr uint32_t GRAY = 0xFF808080;
    static constexpr uint32_t BLACK = 0xFF000000;
    static constexpr uint32_t GREEN = 0xFF008000;
    static constexpr uint32_t LIME = 0xFF00FF00;
    static constexpr uint32_t YELLOW = 0xFFFFFF00;
    static constexpr uint32_t ORANGE = 0xFFFFA500;
    static constexpr uint32_t RED = 0xFFFF0000;
    static constexpr uint32_t PURPLE = 0xFF800080;
    static constexpr uint32_t BLUE = 0xFF0000FF;
    static constexpr uint32_t BROWN = 0xFF8B4513;
    static constexpr uint32_t PINK = 0xFFFFC0CB;
    static constexpr uint32_t MAGENTA = 0xFFFF00FF;
    static constexpr uint32_t CYAN = 0xFF00FFFF;
};
