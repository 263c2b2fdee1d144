#include "app/Paths.hpp"

#include <cctype>
#include <mutex>
#include <thread>

#include "app/ClientPrefs.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "assets/SafePath.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "audio/SoundData.hpp"
#include "core/FlxG.hpp"
#include "core/FlxRandom.hpp"
#include "core/Log.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/Renderer.hpp"
#include "reflect/ClassBuilder.hpp"

namespace {
// Guards customImagesLoaded and customSoundsLoaded: the preload screen loads images on its
// loading thread.
std::mutex cacheMutex;

const std::thread::id MAIN_THREAD = std::this_thread::get_id();

// A picture decoded on the main thread goes into its texture at once, which lets go of its
// pixels: a screen that loads a dozen sheets then holds one sheet's pixels at a time instead of
// all of them until its first frame uploads them. The loading thread's pictures wait for their
// first draw.
void uploadNow(const std::shared_ptr<FlxGraphic>& graphic) {
    if (!graphic || std::this_thread::get_id() != MAIN_THREAD) return;
    if (Renderer* renderer = Renderer::current(); renderer && renderer->hasGL())
        renderer->textureFor(*graphic);
}

bool fileOnDisk(const std::string& path) {
    return !path.empty() && FileSystem::isFile(path);
}

// The content path of the file an asset id names. A plain id is its own path under the game's
// folder; a library id is looked up in its library. Empty when there is no such file.
std::string contentPathOfId(const std::string& id) {
    std::string file = id;
    if (id.find(':') != std::string::npos) {
        auto listed = Assets::getPath(id);
        if (!listed) return "";
        file = *listed;
    }
    if (!fileOnDisk(file)) return "";
    return file;
}

// The same file as the operating system wants it, for the image and sound loaders.
std::string fileOfId(const std::string& id) {
    std::string file = contentPathOfId(id);
    auto real = file.empty() ? std::nullopt : FileSystem::resolve(file);
    return real ? FileSystem::toUtf8(*real) : "";
}

// A name-to-flag map as a script record (a copy).
Value flagRecord(const std::map<std::string, bool>& flags) {
    Value record = Value::record();
    for (const auto& [name, flag] : flags) record.getRecord()->set(name, flag);
    return record;
}

// A script record of flags as a name-to-flag map; nothing when it is not a record of flags.
std::optional<std::map<std::string, bool>> flagMap(const Value& value) {
    auto record = value.getRecord();
    if (!record) return std::nullopt;
    std::map<std::string, bool> flags;
    for (const auto& [name, flag] : *record) {
        bool b = false;
        if (ValueConvert<bool>::from(flag, b)) return std::nullopt;
        flags[name] = b;
    }
    return flags;
}

// A writable static map of flags: scripts read a copy and replace the whole map.
template <class B>
void flagMapStatic(B& builder, std::string name, std::map<std::string, bool>* map) {
    Member m;
    m.name = name;
    m.isStatic = true;
    m.get = [map](void*, const Place&) { return flagRecord(*map); };
    m.set = [map, name](void*, const Value& v) -> std::optional<std::string> {
        auto flags = flagMap(v);
        if (!flags)
            return "cannot set " + name + ": expected a record of flags, got " + std::string(v.describe());
        *map = std::move(*flags);
        return std::nullopt;
    };
    builder.info().addMember(std::move(m));
}

std::string join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto p : parts) out += p;
    return out;
}

// "<tree>/<key>" in its checked form, so that callers open exactly what was checked; empty
// (logged) when the key leaves the tree. An empty key names the tree's folder.
std::string underTree(std::string_view tree, std::string_view key) {
    if (key.empty()) return join({tree, "/"});
    auto checked = SafePath::check(join({tree, "/", key}));
    if (!checked) return "";
    if (*checked != tree && !checked->starts_with(join({tree, "/"}))) {
        Log::trace("\"" + std::string(key) + "\": leaves its content folder; refused");
        return "";
    }
    return *checked;
}
}  // namespace

bool Paths::isSafeKey(std::string_view key) {
    // A key is safe when, put under `assets`, it stays there.
    return !underTree("assets", key).empty();
}

bool Paths::assetExists(const std::string& id, AssetType type) {
    return !id.empty() && Assets::exists(id, type);
}

std::optional<std::string> Paths::assetText(const std::string& id) {
    if (id.empty()) return std::nullopt;
    return Assets::getText(id);
}

std::string Paths::getPreloadPath(std::string_view file) {
    return underTree("assets", file);
}

std::string Paths::getLibraryPathForce(std::string_view file, std::string_view library) {
    if (!isSafeKey(file) || !isSafeKey(library)) return "";
    auto path = underTree("assets", join({library, "/", file}));
    if (path.empty()) return "";
    return join({library, ":", path});
}

std::string Paths::getLibraryPath(std::string_view file, std::string_view library) {
    if (library == "preload" || library == "default") return getPreloadPath(file);
    return getLibraryPathForce(file, library);
}

std::string Paths::getPath(std::string_view file, AssetType type, const std::optional<std::string>& library) {
    if (library) return getLibraryPath(file, *library);
    if (!isSafeKey(file)) return "";
    if (currentLevel) {
        if (*currentLevel != "shared") {
            auto levelPath = getLibraryPathForce(file, *currentLevel);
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
    return underTree("assets", join({"fonts/", key}));
}

std::string Paths::formatToSongPath(std::string_view name) {
    std::string out(name);
    for (auto& c : out) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void Paths::setCurrentLevel(std::string_view name) {
    std::string lower(name);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    currentLevel = lower;
}

std::string Paths::mods(std::string_view key) {
    if (!isSafeKey(key)) return "";
    return underTree("mods", key);
}

std::string Paths::modFolders(std::string_view key) {
    if (!isSafeKey(key)) return "";
    // Scripts can write the folder name by reflection, so it is checked like any key; a folder
    // that is a link is followed only while it stays inside the trees (FileSystem checks).
    if (!currentModDirectory.empty() && isSafeKey(currentModDirectory)) {
        auto inFolder = underTree("mods", join({currentModDirectory, "/", key}));
        if (fileOnDisk(inFolder)) return inFolder;
    }
    return underTree("mods", key);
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

std::shared_ptr<FlxGraphic> Paths::graphicOfId(const std::string& id) {
    if (id.empty()) return nullptr;
    if (auto cached = FlxG::bitmap.get(id)) return cached;
    std::string file = fileOfId(id);
    if (file.empty()) {
        Log::trace(id + ": no such image");
        return nullptr;
    }
    auto graphic = FlxG::bitmap.add(file, id);
    uploadNow(graphic);
    return graphic;
}

std::shared_ptr<SoundData> Paths::soundOfId(const std::string& id) {
    if (id.empty()) return nullptr;
    std::string file = fileOfId(id);
    if (file.empty()) {
        Log::trace(id + ": no such sound");
        return nullptr;
    }
    return FlxG::sound.asset(file);
}

std::shared_ptr<FlxGraphic> Paths::addCustomGraphic(std::string_view key) {
    auto path = modsImages(key);
    if (!fileOnDisk(path)) return nullptr;
    std::string k(key);
    bool loaded = false;
    {
        std::lock_guard lock(cacheMutex);
        loaded = customImagesLoaded.count(k) > 0;
    }
    if (!loaded) {
        // Decoded outside the lock; if two threads race, the bitmap cache keeps the first.
        auto file = FileSystem::resolve(path);
        auto graphic = file ? FlxGraphic::fromFile(FileSystem::toUtf8(*file), k) : nullptr;
        if (!graphic) return nullptr;
        // Kept through the engine's cache clearing between screens; released by
        // destroyLoadedImages.
        graphic->persist = true;
        graphic->destroyOnNoUse = false;
        uploadNow(FlxG::bitmap.add(graphic, k));
        std::lock_guard lock(cacheMutex);
        customImagesLoaded[k] = true;
    }
    return FlxG::bitmap.get(k);
}

std::shared_ptr<FlxGraphic> Paths::image(std::string_view key, const std::optional<std::string>& library) {
    if (auto custom = addCustomGraphic(key)) return custom;
    return graphicOfId(getPath(join({"images/", key, ".png"}), AssetType::IMAGE, library));
}

void Paths::destroyLoadedImages(bool ignoreCheck) {
    if (!ignoreCheck && ClientPrefs::imagesPersist) return;
    std::lock_guard lock(cacheMutex);
    for (const auto& [key, loaded] : customImagesLoaded)
        if (FlxG::bitmap.get(key)) FlxG::bitmap.removeByKey(key);
    customImagesLoaded.clear();
}

std::shared_ptr<FlxAtlasFrames> Paths::atlas(std::string_view key, const std::optional<std::string>& library,
                                             bool sparrow) {
    const std::string_view ext = sparrow ? ".xml" : ".txt";
    auto graphic = addCustomGraphic(key);
    if (!graphic) graphic = image(key, library);

    // The description's file: the mod's when it has one, else the game's.
    std::string source = sparrow ? modsXml(key) : modsTxt(key);
    std::string file;
    if (fileOnDisk(source)) {
        file = source;
    } else {
        source = getPath(join({"images/", key, ext}), AssetType::TEXT, library);
        file = contentPathOfId(source);
    }
    // One parse per description and image while the image stays cached: every sprite of that
    // atlas (a chart's notes, a menu's letters) shares its frames.
    const std::string framesKey = join({ext, ":", file});
    if (!file.empty()) {
        if (auto kept = std::dynamic_pointer_cast<FlxAtlasFrames>(FlxG::bitmap.getFrames(graphic, framesKey)))
            return kept;
    }
    auto description = file.empty() ? std::nullopt : FileSystem::getContent(file);
    if (!description) {
        Log::trace(source + ": no atlas description; using an empty atlas");
        return std::make_shared<FlxAtlasFrames>(graphic);
    }
    auto parsed = sparrow ? FlxAtlasFrames::parseSparrow(graphic, *description, source)
                          : FlxAtlasFrames::parseSpriteSheetPacker(graphic, *description, source);
    auto kept = std::dynamic_pointer_cast<FlxAtlasFrames>(FlxG::bitmap.addFrames(graphic, framesKey, parsed));
    return kept ? kept : parsed;
}

std::shared_ptr<FlxAtlasFrames> Paths::getSparrowAtlas(std::string_view key,
                                                       const std::optional<std::string>& library) {
    return atlas(key, library, true);
}

std::shared_ptr<FlxAtlasFrames> Paths::getPackerAtlas(std::string_view key,
                                                      const std::optional<std::string>& library) {
    return atlas(key, library, false);
}

std::shared_ptr<SoundData> Paths::returnSongFile(const std::string& path) {
    if (!fileOnDisk(path)) return nullptr;
    if (auto cached = customSoundsLoaded.find(path); cached != customSoundsLoaded.end())
        return cached->second;
    // A file that cannot be decoded is not cached, so the game's own copy is used instead of
    // a silent one.
    auto file = FileSystem::resolve(path);
    auto data = file ? SoundData::fromFile(FileSystem::toUtf8(*file)) : nullptr;
    if (!data) {
        Log::trace(path + ": cannot be decoded; using the game's copy");
        return nullptr;
    }
    std::lock_guard lock(cacheMutex);
    return customSoundsLoaded.emplace(path, data).first->second;
}

std::shared_ptr<SoundData> Paths::modSound(const std::string& modPath, const std::string& assetId) {
    if (auto data = returnSongFile(modPath)) return data;
    return soundOfId(assetId);
}

std::shared_ptr<SoundData> Paths::sound(std::string_view key, const std::optional<std::string>& library) {
    return modSound(modsSounds(key),
                    getPath(join({"sounds/", key, ".", SOUND_EXT}), AssetType::SOUND, library));
}

std::shared_ptr<SoundData> Paths::soundRandom(std::string_view key, int min, int max,
                                              const std::optional<std::string>& library) {
    return sound(join({key, std::to_string(FlxG::random.integer(min, max))}), library);
}

std::shared_ptr<SoundData> Paths::music(std::string_view key, const std::optional<std::string>& library) {
    return modSound(modsMusic(key),
                    getPath(join({"music/", key, ".", SOUND_EXT}), AssetType::MUSIC, library));
}

std::shared_ptr<SoundData> Paths::inst(std::string_view song) {
    auto s = formatToSongPath(song);
    if (!isSafeKey(s)) return nullptr;
    return modSound(modsSongs(s + "/Inst"), getLibraryPathForce(join({s, "/Inst.", SOUND_EXT}), "songs"));
}

std::shared_ptr<SoundData> Paths::voices(std::string_view song) {
    auto s = formatToSongPath(song);
    if (!isSafeKey(s)) return nullptr;
    return modSound(modsSongs(s + "/Voices"), getLibraryPathForce(join({s, "/Voices.", SOUND_EXT}), "songs"));
}

std::string Paths::video(std::string_view key) {
    auto mod = modsVideo(key);
    if (mod.empty()) return "";
    if (fileOnDisk(mod)) return mod;
    return underTree("assets", join({"videos/", key, ".", VIDEO_EXT}));
}

std::optional<std::string> Paths::getTextFromFile(std::string_view key, bool ignoreMods) {
    if (!isSafeKey(key)) return std::nullopt;
    if (!ignoreMods) {
        auto mod = mods(key);
        if (fileOnDisk(mod)) return FileSystem::getContent(mod);
    }
    auto asset = getPreloadPath(key);
    if (fileOnDisk(asset)) return FileSystem::getContent(asset);
    return assetText(getPath(key, AssetType::TEXT));
}

bool Paths::fileExists(std::string_view key, AssetType type) {
    if (!isSafeKey(key)) return false;
    // With no active folder the folder test is skipped, rather than testing "mods//<key>".
    if (!currentModDirectory.empty() && isSafeKey(currentModDirectory) &&
        fileOnDisk(underTree("mods", join({currentModDirectory, "/", key}))))
        return true;
    if (fileOnDisk(mods(key))) return true;
    // The type picks the library; the asset found there may be of any type.
    const std::string id = getPath(key, type);
    return !id.empty() && Assets::exists(id);
}

void Paths::getModFolders() {
    for (const char* name : {"characters", "custom_events", "custom_notetypes", "data", "songs", "music",
                             "sounds", "videos", "images", "stages", "weeks"})
        ignoreModFolders[name] = true;
}

void Paths::registerMembers() {
    static const bool registered = [] {
        ClassBuilder<Paths> paths("Paths");
        paths.staticField("currentModDirectory", &currentModDirectory)
            .staticProperty(
                "currentLevel", [] { return currentLevel ? Value(*currentLevel) : Value(); },
                [](const Value& level) {
                    if (level.isNull()) {
                        currentLevel.reset();
                    } else {
                        currentLevel = level.toString();
                    }
                })
            // Sound objects are no script values: scripts see which paths are cached.
            .staticProperty("customSoundsLoaded", [] {
                Value record = Value::record();
                for (const auto& [path, sound] : customSoundsLoaded) record.getRecord()->set(path, true);
                return record;
            });
        flagMapStatic(paths, "ignoreModFolders", &ignoreModFolders);
        flagMapStatic(paths, "customImagesLoaded", &customImagesLoaded);
        return true;
    }();
    (void)registered;
}
