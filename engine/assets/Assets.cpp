/*
 * Keeps the table of named libraries and turns ids such as "shared:images/x.png" into files, text,
 * bytes, graphics or sounds. init() fills the table, and the loaders then go through entryOf(),
 * which picks the library and copies the entry, before they touch the disk. Failed lookups are
 * logged and come back empty or null instead of throwing. Before init() or registerLibrary() has
 * run, no id resolves. One mutex guards the table, and file reading is done outside it.
 */
#include "assets/Assets.hpp"

#include <map>
#include <mutex>
#include <set>
#include <shared_mutex>

#include "assets/FileSystem.hpp"
#include "audio/SoundData.hpp"
#include "core/Log.hpp"
#include "gfx/FlxGraphic.hpp"

namespace {
// Guards both containers below: shared for lookups, exclusive for changes. It doesn't cover the
// contents of a library, which are read after the lock is released, so a registered library
// shouldn't be added to while other threads may use it.
std::shared_mutex registryMutex;
std::map<std::string, std::shared_ptr<AssetLibrary>, std::less<>> libraries;
// Unknown library names already reported by exists(), which the path lookups call every frame.
std::set<std::string, std::less<>> reportedLibraries;

constexpr std::string_view DEFAULT_LIBRARY = "default";

struct Resolved {
    // Shared ownership keeps the library alive for the caller even if reset() or registerLibrary()
    // drops it from the table meanwhile.
    std::shared_ptr<AssetLibrary> library;
    // A view into the id passed to resolve(), so it must not outlive that string.
    std::string_view id;
};

// Splits "library:id"; a plain id belongs to the default library.
Resolved resolve(std::string_view id, bool quietWhenUnknown) {
    std::string_view libraryName = DEFAULT_LIBRARY;
    std::string_view rest = id;
    // The first colon splits the id: "shared:images/x.png" gives library "shared" and id
    // "images/x.png". Further colons stay in the id.
    auto colon = id.find(':');
    if (colon != std::string_view::npos) {
        libraryName = id.substr(0, colon);
        rest = id.substr(colon + 1);
    }
    std::shared_ptr<AssetLibrary> library;
    {
        // The shared lock must end with this block, because the exclusive lock below is on the
        // same mutex and a thread still holding it shared would deadlock.
        std::shared_lock lock(registryMutex);
        auto it = libraries.find(libraryName);
        if (it != libraries.end()) library = it->second;
    }
    if (!library) {
        bool report = true;
        if (quietWhenUnknown) {
            std::unique_lock lock(registryMutex);
            // insert() reports whether the name is new, so the quiet path logs an unknown library
            // once, until registerLibrary() or reset() clears the record.
            report = reportedLibraries.insert(std::string(libraryName)).second;
        }
        if (report)
            Log::trace("\"" + std::string(id) + "\": no asset library named \"" + std::string(libraryName) +
                       "\"");
    }
    return {library, rest};
}

// A copy, so the answer stays valid if the library is replaced meanwhile.
std::optional<AssetLibrary::Entry> entryOf(std::string_view id) {
    auto r = resolve(id, false);
    if (!r.library) return std::nullopt;
    // The id without its library prefix is looked up, while the log line shows the full id as the
    // caller wrote it.
    const auto* entry = r.library->find(r.id);
    if (!entry) {
        Log::trace("There is no asset with the id \"" + std::string(id) + "\"");
        return std::nullopt;
    }
    return *entry;
}
}  // namespace

std::shared_ptr<AssetLibrary> Assets::scanLibrary(std::string_view name) {
    if (name == DEFAULT_LIBRARY) {
        // The default library's root is the parent of the others' folders, so without this list
        // their files would be indexed twice, once in each library.
        std::vector<std::string> others;
        for (auto n : LIBRARY_NAMES)
            if (n != DEFAULT_LIBRARY) others.emplace_back(n);
        return AssetLibrary::scan(std::string(name), "assets", others);
    }
    return AssetLibrary::scan(std::string(name), "assets/" + std::string(name));
}

bool Assets::init(std::string_view manifestDir) {
    // Turns false when at least one library had to be scanned, whether its manifest was missing,
    // unparsable or refused. The libraries are registered either way, so false doesn't mean that
    // start-up failed.
    bool allRead = true;
    for (auto name : LIBRARY_NAMES) {
        std::string source = std::string(manifestDir) + "/" + std::string(name) + ".json";
        std::shared_ptr<AssetLibrary> library;
        // The manifest is the game's own index, beside the content trees.
        if (auto text = FileSystem::readFile(FileSystem::toPath(source))) {
            if (auto manifest = Json::parse(*text, source))
                library = AssetLibrary::fromManifest(*manifest, source);
        } else {
            Log::trace(source + ": missing; listing the library's folder instead");
        }
        // A differing name is only reported. The name from LIBRARY_NAMES is the one registered,
        // since ids are resolved by it, and the result stays true.
        if (library && library->name() != name) {
            Log::trace(source + ": names the library \"" + library->name() + "\"; registered as \"" +
                       std::string(name) + "\"");
        }
        if (!library) {
            allRead = false;
            library = scanLibrary(name);
        }
        registerLibrary(std::string(name), std::move(library));
    }
    return allRead;
}

void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library) {
    std::unique_lock lock(registryMutex);
    // A null library removes the name from the table instead of storing null, so a name that is
    // found has a library behind it.
    if (library)
        libraries[name] = std::move(library);
    else
        libraries.erase(name);
    // Forgetting the earlier report lets exists() log the name again should the library be removed
    // later.
    reportedLibraries.erase(name);
}

bool Assets::hasLibrary(std::string_view name) {
    std::shared_lock lock(registryMutex);
    return libraries.find(name) != libraries.end();
}

std::shared_ptr<AssetLibrary> Assets::getLibrary(std::string_view name) {
    std::shared_lock lock(registryMutex);
    auto it = libraries.find(name);
    return it == libraries.end() ? nullptr : it->second;
}

void Assets::reset() {
    std::unique_lock lock(registryMutex);
    libraries.clear();
    reportedLibraries.clear();
}

bool Assets::exists(std::string_view id, std::optional<AssetType> type) {
    // Asks quietly and logs nothing for a missing asset, as absence is an ordinary answer here,
    // unlike in the loaders below.
    auto r = resolve(id, true);
    return r.library && r.library->exists(r.id, type);
}

std::optional<std::string> Assets::getPath(std::string_view id) {
    auto entry = entryOf(id);
    if (!entry) return std::nullopt;
    // Taken from the index alone, so a path is no proof that the file is still there.
    return entry->path;
}

std::optional<std::string> Assets::getText(std::string_view id) {
    auto entry = entryOf(id);
    if (!entry) return std::nullopt;
    // The type isn't checked, so an entry of another kind is read as text too. Failure here means
    // the index and the disk disagree, hence a different message from that of an unknown id.
    auto text = FileSystem::getContent(entry->path);
    if (!text) Log::trace(entry->path + ": listed as \"" + std::string(id) + "\" but cannot be read");
    return text;
}

std::optional<std::vector<std::uint8_t>> Assets::getBytes(std::string_view id) {
    auto entry = entryOf(id);
    if (!entry) return std::nullopt;
    auto bytes = FileSystem::getBytes(entry->path);
    if (!bytes) Log::trace(entry->path + ": listed as \"" + std::string(id) + "\" but cannot be read");
    return bytes;
}

std::shared_ptr<FlxGraphic> Assets::getBitmapData(std::string_view id) {
    auto entry = entryOf(id);
    if (!entry) return nullptr;
    // The type is compared exactly and before the file is looked for, so an image listed as BINARY
    // is refused, although exists() without a type would find it.
    if (entry->type != AssetType::IMAGE) {
        Log::trace("\"" + std::string(id) + "\" is no image");
        return nullptr;
    }
    auto file = FileSystem::resolve(entry->path);
    if (!file) {
        Log::trace(entry->path + ": listed as \"" + std::string(id) + "\" but cannot be read");
        return nullptr;
    }
    // The full id, library prefix included, goes along as the graphic's second argument, so equal
    // ids in two libraries stay distinct.
    return FlxGraphic::fromFile(FileSystem::toUtf8(*file), std::string(id));
}

std::shared_ptr<SoundData> Assets::getSound(std::string_view id) {
    auto entry = entryOf(id);
    if (!entry) return nullptr;
    // Both audio types are accepted because typeOfFile() tells them apart by folder, not by
    // format.
    if (entry->type != AssetType::SOUND && entry->type != AssetType::MUSIC) {
        Log::trace("\"" + std::string(id) + "\" is no sound");
        return nullptr;
    }
    auto file = FileSystem::resolve(entry->path);
    if (!file) {
        Log::trace(entry->path + ": listed as \"" + std::string(id) + "\" but cannot be read");
        return nullptr;
    }
    return SoundData::fromFile(FileSystem::toUtf8(*file));
}

std::vector<std::string> Assets::list(std::optional<AssetType> type) {
    std::vector<std::pair<std::string, std::shared_ptr<AssetLibrary>>> snapshot;
    {
        std::shared_lock lock(registryMutex);
        // Copying the shared pointers keeps the lock short and the libraries alive while they are
        // listed without it.
        snapshot.assign(libraries.begin(), libraries.end());
    }
    std::vector<std::string> ids;
    for (const auto& [name, library] : snapshot) {
        // Ids come back in the form resolve() takes: plain for the default library, "shared:" in
        // front for shared. They are grouped by library name and sorted within each group.
        for (auto& id : library->list(type))
            ids.push_back(name == DEFAULT_LIBRARY ? std::move(id) : name + ":" + id);
    }
    return ids;
}
