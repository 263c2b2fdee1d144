#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assets/AssetType.hpp"

class FlxAtlasFrames;
class FlxGraphic;
class SoundData;

// Builds the path of every content file from a short key, and applies the mod override where an
// operation says so: the current mod folder wins over the top of `mods`, which wins over `assets`.
//
// Two kinds of path come out of here: asset ids for the asset system ("assets/<file>" or the
// library form "<lib>:assets/<lib>/<file>") and file-system paths relative to the game's folder
// ("mods/<file>", "mods/<folder>/<file>"). Every key may come from content or scripts, so each one
// passes the path-safety check first; a refused key is logged and gives the empty path (or no
// object), which no loader finds.
//
// Main thread, except that image(), the atlases and the sounds may also run on a loading thread
// (the preload screen's) while the main thread leaves the mod folder and level alone.
class Paths {
public:
    using AssetType = ::AssetType;

    static constexpr std::string_view SOUND_EXT = "ogg";
    static constexpr std::string_view VIDEO_EXT = "mp4";

    // Name of the active folder under `mods`; empty means none. Set by WeekData and free play.
    static inline std::string currentModDirectory;
    // Asset library of the current week; unset until the loading step sets it, so that before the
    // first song getPath answers "assets/<file>" without asking the asset system. The empty
    // string counts as set.
    static inline std::optional<std::string> currentLevel;
    // Reserved folder names directly under `mods` (filled by getModFolders).
    static inline std::map<std::string, bool> ignoreModFolders;
    // Image keys whose mod image was put into the engine's bitmap cache, so they can be released
    // together; the graphics themselves live in that cache.
    static inline std::map<std::string, bool> customImagesLoaded;
    // Sounds loaded from mod files, by file path; kept for the whole run.
    static inline std::map<std::string, std::shared_ptr<SoundData>> customSoundsLoaded;

    // Asset-system paths (no mod override; nothing is tested unless said).
    static std::string getPreloadPath(std::string_view file = "");
    static std::string getLibraryPathForce(std::string_view file, std::string_view library);
    static std::string getLibraryPath(std::string_view file, std::string_view library = "preload");
    static std::string getPath(std::string_view file, AssetType type,
                               const std::optional<std::string>& library = std::nullopt);
    static std::string file(std::string_view file, AssetType type = AssetType::TEXT,
                            const std::optional<std::string>& library = std::nullopt);
    static std::string txt(std::string_view key, const std::optional<std::string>& library = std::nullopt);
    static std::string xml(std::string_view key, const std::optional<std::string>& library = std::nullopt);
    static std::string json(std::string_view key, const std::optional<std::string>& library = std::nullopt);
    static std::string lua(std::string_view key, const std::optional<std::string>& library = std::nullopt);
    static std::string font(std::string_view key);
    static std::string formatToSongPath(std::string_view name);
    static void setCurrentLevel(std::string_view name);

    // Mod-tree paths (file-system paths; only modFolders tests anything).
    static std::string mods(std::string_view key = "");
    static std::string modFolders(std::string_view key);
    static std::string modsImages(std::string_view key);
    static std::string modsXml(std::string_view key);
    static std::string modsTxt(std::string_view key);
    static std::string modsJson(std::string_view key);
    static std::string modsMusic(std::string_view key);
    static std::string modsSounds(std::string_view key);
    static std::string modsSongs(std::string_view key);
    static std::string modsVideo(std::string_view key);

    // Content with the mod override: the object loaded from the mod file when it exists on disk,
    // else the game's own asset loaded by its id. nullptr (logged) when neither loads.
    // A mod image is cached under its key (see addCustomGraphic); a game image under its id.
    static std::shared_ptr<FlxGraphic> image(std::string_view key,
                                             const std::optional<std::string>& library = std::nullopt);
    // Atlas frames from an image and a Sparrow XML / packer text description. The image and
    // the description are chosen on their own: a mod may replace only one of them.
    static std::shared_ptr<FlxAtlasFrames> getSparrowAtlas(
        std::string_view key, const std::optional<std::string>& library = std::nullopt);
    static std::shared_ptr<FlxAtlasFrames> getPackerAtlas(
        std::string_view key, const std::optional<std::string>& library = std::nullopt);
    static std::shared_ptr<SoundData> sound(std::string_view key,
                                            const std::optional<std::string>& library = std::nullopt);
    // sound() of key + n, n drawn by FlxG::random from min to max, both included.
    static std::shared_ptr<SoundData> soundRandom(std::string_view key, int min, int max,
                                                  const std::optional<std::string>& library = std::nullopt);
    static std::shared_ptr<SoundData> music(std::string_view key,
                                            const std::optional<std::string>& library = std::nullopt);
    // The song's instrumental and vocals: a mod file, else the songs library's copy.
    static std::shared_ptr<SoundData> inst(std::string_view song);
    static std::shared_ptr<SoundData> voices(std::string_view song);
    // File-system path of the video: the mod copy when it exists, else the game's.
    static std::string video(std::string_view key);
    // The cached sound of a mod file path, loading it once; nullptr when the file does not exist
    // or cannot be decoded (logged), so the caller falls back to the game's copy.
    static std::shared_ptr<SoundData> returnSongFile(const std::string& path);

    // Text of "mods/<key>" (never the active mod folder), else "assets/<key>", else the asset
    // system's text of getPath(key, TEXT); nothing when no copy exists.
    static std::optional<std::string> getTextFromFile(std::string_view key, bool ignoreMods = false);
    static bool fileExists(std::string_view key, AssetType type);

    // The mod image of a key, loaded into FlxG::bitmap once (persistent, under the key) and
    // recorded in customImagesLoaded; nullptr when the key has no mod image. Cached by key, not
    // by folder: a later call gets the same graphic after the mod folder changed.
    static std::shared_ptr<FlxGraphic> addCustomGraphic(std::string_view key);
    // Releases every mod image, unless the image-persistence preference is on and ignoreCheck is
    // false.
    static void destroyLoadedImages(bool ignoreCheck = false);
    // Reserves the content folder names of the `mods` tree itself, so the mod-folder scan skips
    // them.
    static void getModFolders();

    // Makes the statics reachable by name ("Paths") for scripts. Idempotent.
    static void registerMembers();

    // The path-safety check applied to every key: no absolute path, drive letter, ".." segment
    // or NUL byte. Logs the refusal.
    static bool isSafeKey(std::string_view key);

private:
    static bool assetExists(const std::string& id, AssetType type);
    static std::optional<std::string> assetText(const std::string& id);
    static std::shared_ptr<FlxGraphic> graphicOfId(const std::string& id);
    static std::shared_ptr<SoundData> soundOfId(const std::string& id);
    static std::shared_ptr<FlxAtlasFrames> atlas(std::string_view key,
                                                 const std::optional<std::string>& library, bool sparrow);
    static std::shared_ptr<SoundData> modSound(const std::string& modPath, const std::string& assetId);
};
