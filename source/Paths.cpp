/*
 * Turns short asset keys into file paths or library asset ids. Lookups with a mod variant try the
 * files under mods/ first and fall back to getPath, which searches the current level's library,
 * then "shared", then plain assets/. A key that fails isSafeKey becomes an empty string, and
 * fileOnDisk and assetExists both read that as "not there", so a refusal passes through the chain
 * without special handling. The lookups depend on currentLevel and currentModDirectory, and the
 * mod image cache lasts until destroyLoadedImages runs.
 */
#include "Paths.hpp"

#include <cctype>
#include <random>

#include "GameStatics.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "assets/SafePath.hpp"
#include "core/Log.hpp"

namespace {
// Mod image files put into the cache, by image key. Stands in for the engine's bitmap cache
// until the graphic objects land: the entry is what a later image() call hands out.
std::map<std::string, std::string> loadedImageFiles;

bool fileOnDisk(const std::string& path) {
    return !path.empty() && FileSystem::exists(path) && !FileSystem::isDirectory(path);
}

std::string join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto p : parts) out += p;
    return out;
}
}  // namespace

// The slash in the prefix test keeps a sibling such as "assets2/x" from passing. A path that
// SafePath::check rejects outright returns false without the log line, which needs the checked
// value.
bool Paths::isSafeKey(std::string_view key) {
    // A key is safe when, put under `assets`, it stays there.
    auto checked = SafePath::check(join({"assets/", key}));
    if (checked && (*checked == "assets" || checked->starts_with("assets/"))) return true;
    if (checked) Log::trace("\"" + std::string(key) + "\": leaves its content folder; refused");
    return false;
}

bool Paths::assetExists(const std::string& id, AssetType type) {
    return !id.empty() && Assets::exists(id, type);
}

std::optional<std::string> Paths::assetText(const std::string& id) {
    if (id.empty()) return std::nullopt;
    return Assets::getText(id);
}

std::string Paths::getPreloadPath(std::string_view file) {
    if (!isSafeKey(file)) return "";
    return join({"assets/", file});
}

// For example, file "images/a.png" in library "week1" gives "week1:assets/week1/images/a.png".
// Both parts are checked because both end up in the path.
std::string Paths::getLibraryPathForce(std::string_view file, std::string_view library) {
    if (!isSafeKey(file) || !isSafeKey(library)) return "";
    return join({library, ":assets/", library, "/", file});
}

std::string Paths::getLibraryPath(std::string_view file, std::string_view library) {
    if (library == "preload" || library == "default") return getPreloadPath(file);
    return getLibraryPathForce(file, library);
}

// A given library settles the answer with no existence test. Without one, the level and "shared"
// candidates must exist to be chosen, while the final assets/ path is returned untested, so a
// non-empty result may still name a missing asset. "shared" is probed only while a current level
// is set.
std::string Paths::getPath(std::string_view file, AssetType type, const std::optional<std::string>& library) {
    if (library) return getLibraryPath(file, *library);
    if (!isSafeKey(file)) return "";
    if (currentLevel) {
        if (*currentLevel != "shared") {
            auto levelPath = getLibraryPathForce(file, *currentLevel);
            // An unsafe level name leaves levelPath empty, and the search moves on to "shared".
            if (!levelPath.empty() && assetExists(levelPath, type)) return levelPath;
        }
        auto sharedPath = getLibraryPathForce(file, "shared");
        if (assetExists(sharedPath, type)) return sharedPath;
    }
    return getPreloadPath(file);
}

std::string Paths::file(std::string_view file, AssetType type, const std::optional<std::string>& library) {
    return getPath(file, type, library);
}

std::string Paths::txt(std::string_view key, const std::optional<std::string>& library) {
    return getPath(join({"data/", key, ".txt"}), AssetType::TEXT, library);
}

std::string Paths::xml(std::string_view key, const std::optional<std::string>& library) {
    return getPath(join({"data/", key, ".xml"}), AssetType::TEXT, library);
}

std::string Paths::json(std::string_view key, const std::optional<std::string>& library) {
    return getPath(join({"data/", key, ".json"}), AssetType::TEXT, library);
}

std::string Paths::lua(std::string_view key, const std::optional<std::string>& library) {
    return getPath(join({key, ".lua"}), AssetType::TEXT, library);
}

std::string Paths::font(std::string_view key) {
    if (!isSafeKey(key)) return "";
    return join({"assets/fonts/", key});
}

// "Dad Battle" becomes "dad-battle". Each space gives one dash, so doubled spaces give two, and
// other punctuation stays as it is.
std::string Paths::formatToSongPath(std::string_view name) {
    std::string out(name);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes of non-ASCII names can be where char is signed.
    for (auto& c : out) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Lower case is stored because getPath compares the level with "shared" exactly and builds the
// library id from it.
void Paths::setCurrentLevel(std::string_view name) {
    std::string lower(name);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    currentLevel = lower;
}

std::string Paths::mods(std::string_view key) {
    if (!isSafeKey(key)) return "";
    return join({"mods/", key});
}

// With the active folder "pack", the key "images/a.png" gives "mods/pack/images/a.png" if that
// file exists, otherwise "mods/images/a.png". The second path is not tested, so callers check it
// with fileOnDisk before use.
std::string Paths::modFolders(std::string_view key) {
    if (!isSafeKey(key)) return "";
    // Scripts can write the folder name by reflection, so it is checked like any key.
    if (!currentModDirectory.empty() && isSafeKey(currentModDirectory)) {
        auto inFolder = join({"mods/", currentModDirectory, "/", key});
        if (fileOnDisk(inFolder)) return inFolder;
    }
    return join({"mods/", key});
}

std::string Paths::modsImages(std::string_view key) {
    return modFolders(join({"images/", key, ".png"}));
}
std::string Paths::modsXml(std::string_view key) {
    return modFolders(join({"images/", key, ".xml"}));
}
std::string Paths::modsTxt(std::string_view key) {
    return modFolders(join({"images/", key, ".txt"}));
}
std::string Paths::modsJson(std::string_view key) {
    return modFolders(join({"data/", key, ".json"}));
}

std::string Paths::modsMusic(std::string_view key) {
    return modFolders(join({"music/", key, ".", SOUND_EXT}));
}

std::string Paths::modsSounds(std::string_view key) {
    return modFolders(join({"sounds/", key, ".", SOUND_EXT}));
}

std::string Paths::modsSongs(std::string_view key) {
    return modFolders(join({"songs/", key, ".", SOUND_EXT}));
}

std::string Paths::modsVideo(std::string_view key) {
    return modFolders(join({"videos/", key, ".", VIDEO_EXT}));
}

// Returns whether a mod image exists now, but records its path only the first time. If the active
// mod folder changes later, the key keeps its first path until destroyLoadedImages drops it.
bool Paths::addCustomGraphic(std::string_view key) {
    auto path = modsImages(key);
    if (!fileOnDisk(path)) return false;
    std::string k(key);
    if (!customImagesLoaded.count(k)) {
        loadedImageFiles[k] = path;
        customImagesLoaded[k] = true;
    }
    return true;
}

std::string Paths::image(std::string_view key, const std::optional<std::string>& library) {
    // A mod image wins even when a library was asked for. The lookup relies on loadedImageFiles
    // and customImagesLoaded changing together; without an entry, operator[] would insert and
    // return an empty path.
    if (addCustomGraphic(key)) return loadedImageFiles[std::string(key)];
    return getPath(join({"images/", key, ".png"}), AssetType::IMAGE, library);
}

// Passing true for ignoreCheck clears the cache even when imagesPersist is set.
void Paths::destroyLoadedImages(bool ignoreCheck) {
    if (!ignoreCheck && GameStatics::imagesPersist) return;
    // The erasing must come before the clear, since customImagesLoaded is the list of keys to
    // erase.
    for (auto& [key, loaded] : customImagesLoaded) loadedImageFiles.erase(key);
    customImagesLoaded.clear();
}

// Image and description are resolved separately, so a mod may replace one and keep the stock
// version of the other.
Paths::AtlasSource Paths::atlas(std::string_view key, const std::optional<std::string>& library,
                                std::string_view ext) {
    AtlasSource out;
    out.image = image(key, library);
    auto modDescription = ext == ".xml" ? modsXml(key) : modsTxt(key);
    if (fileOnDisk(modDescription)) {
        // Here description holds the file's contents, while in the other branch it holds a path or
        // asset id; descriptionIsText tells the reader which. A failed read counts as empty text.
        out.description = FileSystem::getContent(modDescription).value_or("");
        out.descriptionIsText = true;
    } else {
        out.description = getPath(join({"images/", key, ext}), AssetType::TEXT, library);
    }
    return out;
}

Paths::AtlasSource Paths::getSparrowAtlas(std::string_view key, const std::optional<std::string>& library) {
    return atlas(key, library, ".xml");
}

Paths::AtlasSource Paths::getPackerAtlas(std::string_view key, const std::optional<std::string>& library) {
    return atlas(key, library, ".txt");
}

// Callers work out both candidates before the call, so the asset lookup runs even when the mod
// file wins.
std::string Paths::modSound(const std::string& modPath, std::string assetId) {
    return fileOnDisk(modPath) ? modPath : assetId;
}

std::string Paths::sound(std::string_view key, const std::optional<std::string>& library) {
    return modSound(modsSounds(key),
                    getPath(join({"sounds/", key, ".", SOUND_EXT}), AssetType::SOUND, library));
}

// Both ends are included: key "missnote" with 1 and 3 gives missnote1, missnote2 or missnote3.
std::string Paths::soundRandom(std::string_view key, int min, int max,
                               const std::optional<std::string>& library) {
    // Stands in for the engine's random generator until it lands.
    static std::mt19937 rng{std::random_device{}()};
    // uniform_int_distribution requires its lower bound not to exceed the upper, so swapped
    // arguments are put in order first.
    int lo = std::min(min, max), hi = std::max(min, max);
    int n = std::uniform_int_distribution<int>(lo, hi)(rng);
    return sound(join({key, std::to_string(n)}), library);
}

std::string Paths::music(std::string_view key, const std::optional<std::string>& library) {
    return modSound(modsMusic(key),
                    getPath(join({"music/", key, ".", SOUND_EXT}), AssetType::MUSIC, library));
}

// The song name is formatted first, so "Dad Battle" looks in songs/dad-battle. The fallback always
// names the "songs" library, whatever the current level, and is not tested for existence.
std::string Paths::inst(std::string_view song) {
    auto s = formatToSongPath(song);
    if (!isSafeKey(s)) return "";
    auto mod = modsSongs(s + "/Inst");
    if (fileOnDisk(mod)) return mod;
    return join({"songs:assets/songs/", s, "/Inst.", SOUND_EXT});
}

std::string Paths::voices(std::string_view song) {
    auto s = formatToSongPath(song);
    if (!isSafeKey(s)) return "";
    auto mod = modsSongs(s + "/Voices");
    if (fileOnDisk(mod)) return mod;
    return join({"songs:assets/songs/", s, "/Voices.", SOUND_EXT});
}

std::string Paths::video(std::string_view key) {
    auto mod = modsVideo(key);
    // An empty result means the key was refused, so the fallback below must not be built from it.
    if (mod.empty()) return "";
    if (fileOnDisk(mod)) return mod;
    return join({"assets/videos/", key, ".", VIDEO_EXT});
}

// The order is mods/, then assets/ on disk, then the asset system. The mod step uses mods() and
// not modFolders(), so the active mod folder is not searched.
std::optional<std::string> Paths::getTextFromFile(std::string_view key, bool ignoreMods) {
    if (!isSafeKey(key)) return std::nullopt;
    if (!ignoreMods) {
        auto mod = mods(key);
        if (fileOnDisk(mod)) return FileSystem::getContent(mod);
    }
    auto asset = getPreloadPath(key);
    if (fileOnDisk(asset)) return FileSystem::getContent(asset);
    // Level and "shared" libraries are consulted only here, so a file of the same key directly
    // under assets/ on disk wins over them.
    return assetText(getPath(key, AssetType::TEXT));
}

// The type matters only for the final asset lookup; a file under mods/ counts whatever its kind.
bool Paths::fileExists(std::string_view key, AssetType type) {
    if (!isSafeKey(key)) return false;
    // With no active folder the folder test is skipped, rather than testing "mods//<key>".
    if (!currentModDirectory.empty() && isSafeKey(currentModDirectory) &&
        fileOnDisk(join({"mods/", currentModDirectory, "/", key})))
        return true;
    if (fileOnDisk(mods(key))) return true;
    return assetExists(getPath(key, type), type);
}

// Sets flags by name without reading the disk, so repeated calls leave the same entries.
void Paths::getModFolders() {
    for (const char* name : {"characters", "custom_events", "custom_notetypes", "data", "songs", "music",
                             "sounds", "videos", "images", "stages", "weeks"})
        ignoreModFolders[name] = true;
}
