/*
 * Builds one library's index of asset ids, either from a parsed manifest or by walking a folder,
 * and answers lookups from it. Both builders end in add(), which fills the sorted map that find(),
 * exists(), list() and toManifest() read. Queries never touch the disk, so a file deleted after
 * indexing is still listed. The map has no lock of its own, so a library should be filled before
 * other threads read it.
 */
#include "assets/AssetLibrary.hpp"

#include <filesystem>
#include <system_error>

#include "assets/FileSystem.hpp"
#include "assets/SafePath.hpp"
#include "core/Log.hpp"
#include "core/StringTools.hpp"

namespace fs = std::filesystem;

AssetLibrary::AssetLibrary(std::string name, std::string rootPath)
    : name_(std::move(name)), rootPath_(std::move(rootPath)) {}

AssetType AssetLibrary::typeOfFile(std::string_view path) {
    // The dot counts only after the last slash, so a dotted folder gives no extension:
    // "assets/v1.2/readme" is BINARY, not a file of type "2/readme".
    auto dot = path.find_last_of('.');
    auto slash = path.find_last_of('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return AssetType::BINARY;
    std::string ext = StringTools::toLowerCase(path.substr(dot + 1));
    if (ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "bmp" || ext == "gif")
        return AssetType::IMAGE;
    if (ext == "ogg" || ext == "wav" || ext == "mp3" || ext == "flac") {
        // The added slash lets a path that starts with the folder match too: "music/a.ogg" becomes
        // "/music/a.ogg" and is MUSIC, while "mymusic/a.ogg" stays SOUND.
        std::string p = "/" + std::string(path);
        bool music = p.find("/music/") != std::string::npos || p.find("/songs/") != std::string::npos;
        return music ? AssetType::MUSIC : AssetType::SOUND;
    }
    if (ext == "ttf" || ext == "otf") return AssetType::FONT;
    if (ext == "txt" || ext == "xml" || ext == "json" || ext == "lua" || ext == "frag" || ext == "vert" ||
        ext == "csv")
        return AssetType::TEXT;
    return AssetType::BINARY;
}

std::shared_ptr<AssetLibrary> AssetLibrary::fromManifest(const Json::Value& manifest,
                                                         std::string_view sourceName) {
    // Only a record lacking one of these three, or with a refused root, loses the whole library; a
    // bad entry further down costs just itself.
    auto name = Json::getString(manifest, "name");
    auto root = Json::getString(manifest, "rootPath");
    const Json::Value* assets = Json::getArray(manifest, "assets");
    if (!name || !root || !assets) {
        Log::trace(std::string(sourceName) +
                   ": not an asset manifest (needs name, rootPath and assets); using default");
        return nullptr;
    }
    auto safeRoot = SafePath::check(*root);
    if (!safeRoot) {
        Log::trace(std::string(sourceName) + ": rootPath \"" + *root +
                   "\" is outside the assets tree; using default");
        return nullptr;
    }
    // The library keeps the root as SafePath returned it, and the entry paths below are built on
    // that same form, so toManifest() can find the root as their prefix.
    auto library = std::make_shared<AssetLibrary>(*name, *safeRoot);
    std::size_t index = 0;
    for (const auto& item : *assets) {
        auto path = Json::getString(item, "path");
        auto id = Json::getString(item, "id");
        auto typeName = Json::getString(item, "type");
        auto type = typeName ? assetTypeFromName(*typeName) : std::nullopt;
        // An entry path is relative to the root; an absolute one is a broken manifest.
        bool relative = path && !path->empty() && path->front() != '/' && path->front() != '\\';
        // The check runs on the joined path, since a relative entry can still climb out of the
        // root through "..".
        std::optional<std::string> full = relative ? SafePath::check(*safeRoot + "/" + *path) : std::nullopt;
        if (!id || !type || !full) {
            Log::trace(std::string(sourceName) + ": asset " + std::to_string(index) +
                       " has no usable path, id or type; skipped");
        } else {
            // Entries pass through add(), so when two share an id the later one wins.
            library->add(*id, Entry{*full, *type});
        }
        // Skipped entries are counted too, so the number in the log is the zero-based position in
        // the manifest's array.
        ++index;
    }
    return library;
}

std::shared_ptr<AssetLibrary> AssetLibrary::scan(std::string name, std::string rootPath,
                                                 const std::vector<std::string>& excludedFolders) {
    auto library = std::make_shared<AssetLibrary>(std::move(name), std::move(rootPath));
    // A root that can't be resolved or is no folder gives an empty library rather than null, so
    // callers need no null check.
    auto resolved = FileSystem::resolve(library->rootPath_);
    std::error_code ec;
    if (!resolved || !fs::is_directory(*resolved, ec)) return library;
    const fs::path root = *resolved;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    // Incrementing with an error code ends the walk instead of throwing; what was found up to then
    // is kept and the reason is logged after the loop.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const auto& entry = *it;
        std::string relative = FileSystem::toUtf8(entry.path().lexically_relative(root));
        // Exclusion applies to direct children of the root only: with "shared" excluded,
        // "assets/shared" is left out but "assets/images/shared" is still listed.
        if (it.depth() == 0 && entry.is_directory(ec)) {
            bool excluded = false;
            for (const auto& folder : excludedFolders) excluded = excluded || relative == folder;
            if (excluded) {
                // Skipping the entry alone would still descend into the folder; this call keeps
                // its contents out as well.
                it.disable_recursion_pending();
                continue;
            }
        }
        // Hidden files (".keep", editor droppings) are no assets.
        if (entry.path().filename().string().front() == '.') {
            if (entry.is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!entry.is_regular_file(ec)) continue;
        // The id starts with rootPath_ as given, not with the resolved folder, and doubles as the
        // path: root "assets/shared" and file "images/x.png" give "assets/shared/images/x.png".
        std::string id = library->rootPath_ + "/" + relative;
        library->add(id, Entry{id, typeOfFile(id)});
    }
    if (ec) Log::trace(FileSystem::toUtf8(root) + ": listing stopped: " + ec.message());
    return library;
}

Json::Value AssetLibrary::toManifest() const {
    Json::Value assets = Json::Value::array();
    std::string prefix = rootPath_ + "/";
    for (const auto& [id, entry] : entries_) {
        // Takes off what fromManifest() puts back: under root "assets/shared",
        // "assets/shared/images/x.png" is written as "images/x.png". Entries come out in id order,
        // so the same contents give the same manifest.
        std::string path =
            StringTools::startsWith(entry.path, prefix) ? entry.path.substr(prefix.size()) : entry.path;
        Json::Value item = Json::Value::object();
        item["path"] = path;
        item["id"] = id;
        item["type"] = std::string(assetTypeName(entry.type));
        assets.push_back(std::move(item));
    }
    Json::Value manifest = Json::Value::object();
    manifest["name"] = name_;
    manifest["rootPath"] = rootPath_;
    manifest["assets"] = std::move(assets);
    return manifest;
}

void AssetLibrary::add(std::string id, Entry entry) {
    // Assignment through the index replaces an entry already stored under this id.
    entries_[std::move(id)] = std::move(entry);
}

const AssetLibrary::Entry* AssetLibrary::find(std::string_view id) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    // The returned pointer is into the map, so it is good only while the library lives.
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

bool AssetLibrary::exists(std::string_view id, std::optional<AssetType> type) const {
    const Entry* e = find(id);
    // Matching is looser than equality: an entry listed as MUSIC also exists as SOUND.
    return e && assetTypeMatches(e->type, type);
}

std::vector<std::string> AssetLibrary::list(std::optional<AssetType> type) const {
    std::vector<std::string> ids;
    for (const auto& [id, entry] : entries_)
        if (assetTypeMatches(entry.type, type)) ids.push_back(id);
    return ids;
}
