#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/AssetType.hpp"
#include "core/Json.hpp"

// One named set of assets (a folder of the assets tree), listed by a manifest file:
//   {"name": "shared", "rootPath": "assets/shared",
//    "assets": [{"path": "images/x.png", "id": "assets/shared/images/x.png", "type": "IMAGE"}]}
// `path` is relative to `rootPath`, which is relative to the game's folder. Ids are what the game
// asks for, without the "library:" prefix.
class AssetLibrary {
public:
    struct Entry {
        std::string path;  // relative to the game's folder, '/' separated
        AssetType type = AssetType::BINARY;
    };

    AssetLibrary(std::string name, std::string rootPath);

    // A library from a parsed manifest; entries whose path would leave the assets and mods trees
    // or whose type is unknown are skipped with a log line. Nothing when the record is no manifest.
    static std::shared_ptr<AssetLibrary> fromManifest(const Json::Value& manifest,
                                                      std::string_view sourceName);

    // A library of every file under rootPath (relative to the game's folder), skipping the
    // sub-folders named in `excludedFolders` (the folders of other libraries). Types come from the
    // file extensions.
    static std::shared_ptr<AssetLibrary> scan(std::string name, std::string rootPath,
                                              const std::vector<std::string>& excludedFolders = {});

    Json::Value toManifest() const;

    const std::string& name() const { return name_; }
    const std::string& rootPath() const { return rootPath_; }

    void add(std::string id, Entry entry);
    bool exists(std::string_view id, std::optional<AssetType> type = std::nullopt) const;
    const Entry* find(std::string_view id) const;
    // Ids of the assets that answer `type`, sorted.
    std::vector<std::string> list(std::optional<AssetType> type = std::nullopt) const;
    std::size_t size() const { return entries_.size(); }

    // The type a file gets from its extension; audio under a "music" or "songs" folder is music.
    static AssetType typeOfFile(std::string_view path);

private:
    std::string name_;
    std::string rootPath_;
    std::map<std::string, Entry, std::less<>> entries_;
};
