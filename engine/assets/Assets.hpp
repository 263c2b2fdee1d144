#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/AssetLibrary.hpp"
#include "assets/AssetType.hpp"

class FlxGraphic;
class SoundData;

// The registry of asset libraries. An id is "library:id" for a named library
// ("shared:assets/shared/images/x.png") or a plain id of the "default" library
// ("assets/images/x.png"). An id naming no registered library is reported and answers nothing.
//
// Thread: lookups may run on any thread. A library is not changed once registered; registering
// under the same name replaces it.
class Assets {
public:
    // The game's libraries in registration order, each the folder assets/<name> except "default",
    // which is the assets folder without the others.
    static constexpr std::array<std::string_view, 9> LIBRARY_NAMES = {
        "videos", "songs", "shared", "week2", "week3", "week4", "week5", "week6", "default"};

    // Registers the nine libraries from manifestDir/<name>.json (relative to the game's folder).
    // A missing or unreadable manifest is logged and its library is built by listing its folder
    // instead. True when every manifest was read.
    static bool init(std::string_view manifestDir = "manifest");

    // The library of a manifest's folder as the manifest tool writes it.
    static std::shared_ptr<AssetLibrary> scanLibrary(std::string_view name);

    static void registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library);
    static bool hasLibrary(std::string_view name);
    static std::shared_ptr<AssetLibrary> getLibrary(std::string_view name);
    // Drops every library (tests, and a re-init).
    static void reset();

    static bool exists(std::string_view id, std::optional<AssetType> type = std::nullopt);
    // The file of an asset, relative to the game's folder.
    static std::optional<std::string> getPath(std::string_view id);
    static std::optional<std::string> getText(std::string_view id);
    static std::optional<std::vector<std::uint8_t>> getBytes(std::string_view id);
    // The decoded image of an IMAGE asset (not cached here: FlxG.bitmap keeps graphics).
    static std::shared_ptr<FlxGraphic> getBitmapData(std::string_view id);
    // The loaded sound of a SOUND or MUSIC asset (not cached here: the sound front end does).
    static std::shared_ptr<SoundData> getSound(std::string_view id);
    // Every id (with its "library:" prefix outside the default library) that answers `type`.
    static std::vector<std::string> list(std::optional<AssetType> type = std::nullopt);
};

// The display layer's name for the same registry.
using OpenFlAssets = Assets;
