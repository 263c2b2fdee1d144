#pragma once

#include <optional>
#include <string_view>

// Kinds of asset a library lists; the manifest files spell them in upper case.
enum class AssetType { BINARY, FONT, IMAGE, MUSIC, SOUND, TEXT };

constexpr std::string_view assetTypeName(AssetType type) {
    switch (type) {
        case AssetType::BINARY:
            return "BINARY";
        case AssetType::FONT:
            return "FONT";
        case AssetType::IMAGE:
            return "IMAGE";
        case AssetType::MUSIC:
            return "MUSIC";
        case AssetType::SOUND:
            return "SOUND";
        case AssetType::TEXT:
            return "TEXT";
    }
    return "BINARY";
}

constexpr std::optional<AssetType> assetTypeFromName(std::string_view name) {
    for (auto t : {AssetType::BINARY, AssetType::FONT, AssetType::IMAGE, AssetType::MUSIC, AssetType::SOUND,
                   AssetType::TEXT})
        if (assetTypeName(t) == name) return t;
    return std::nullopt;
}

// Whether an asset of type `actual` answers a request for `requested` (none: any type).
// Sounds and music stand for each other, any asset can be read as bytes, and bytes as text.
constexpr bool assetTypeMatches(AssetType actual, std::optional<AssetType> requested) {
    if (!requested || *requested == actual || *requested == AssetType::BINARY) return true;
    bool audioRequested = *requested == AssetType::SOUND || *requested == AssetType::MUSIC;
    bool audio = actual == AssetType::SOUND || actual == AssetType::MUSIC;
    if (audioRequested && audio) return true;
    return *requested == AssetType::TEXT && actual == AssetType::BINARY;
}
