#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class BlendMode : uint8_t {
    NORMAL,
    ADD,
    MULTIPLY,
    SCREEN,
    SUBTRACT,
    LIGHTEN,
    DARKEN,
    DIFFERENCE,
    INVERT,
    ALPHA,
    ERASE,
    OVERLAY,
    HARDLIGHT,
    LAYER,
    SHADER
};

// Name as scripts and files write it ("add", "multiply", ...), case-insensitive; nullopt when unknown.
std::optional<BlendMode> blendModeFromString(std::string_view name);
