#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AssetLibrary;

// The asset libraries and the embedded fonts the game starts with. Main thread, at start-up.
class ManifestResources {
public:
    // Folder the manifest paths are relative to (relative to the game's folder).
    static inline std::string rootPath;
    // Libraries that were registered already when init ran.
    static inline std::vector<std::shared_ptr<AssetLibrary>> preloadLibraries;
    // Names of the libraries still to be loaded, in registration order.
    static inline std::vector<std::string> preloadLibraryNames;

    // Resets the lists, registers the fonts and sorts the nine libraries into the two lists.
    // rootPathOverride stands for the configuration record's `rootPath` field; "./" without it.
    static void init(const std::optional<std::string>& rootPathOverride = std::nullopt);
    // rootPath + "manifest/" + name + ".json".
    static std::string manifestPath(const std::string& library);
    // Loads every library of preloadLibraryNames from its manifest (a missing manifest is logged
    // and its folder listed instead). True when every manifest was read.
    static bool loadLibraries();
};
