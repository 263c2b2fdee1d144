/*
 * Turns the written name of a blend mode into its enum value by lower-casing it and scanning a
 * fixed table for an exact match.
 */
#include "gfx/BlendMode.hpp"

#include <cctype>
#include <string>

std::optional<BlendMode> blendModeFromString(std::string_view name) {
    std::string n;
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the unsigned cast.
    for (char ch : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    static const std::pair<const char*, BlendMode> table[] = {
        {"normal", BlendMode::NORMAL},       {"add", BlendMode::ADD},
        {"multiply", BlendMode::MULTIPLY},   {"screen", BlendMode::SCREEN},
        {"subtract", BlendMode::SUBTRACT},   {"lighten", BlendMode::LIGHTEN},
        {"darken", BlendMode::DARKEN},       {"difference", BlendMode::DIFFERENCE},
        {"invert", BlendMode::INVERT},       {"alpha", BlendMode::ALPHA},
        {"erase", BlendMode::ERASE},         {"overlay", BlendMode::OVERLAY},
        {"hardlight", BlendMode::HARDLIGHT}, {"layer", BlendMode::LAYER},
        {"shader", BlendMode::SHADER},
    };
    for (auto& [key, mode] : table)
        if (n == key) return mode;
    // Nothing is trimmed: "Add" gives ADD, but " add" ends here.
    return std::nullopt;
}
