#include "songdata/StageData.hpp"

#include <utility>

#include "app/Paths.hpp"
#include "assets/FileSystem.hpp"
#include "assets/SafePath.hpp"
#include "core/Log.hpp"
#include "core/Std.hpp"
#include "reflect/ClassBuilder.hpp"
#include "songdata/Song.hpp"

namespace {
// Content paths are checked before they reach the disk.
std::optional<std::string> readTextFile(const std::string& path) {
    auto safe = SafePath::check(path);
    if (!safe) return std::nullopt;
    return FileSystem::getContent(*safe);
}
}  // namespace

std::optional<StageFile> StageData::getStageFile(const std::string& stage) {
    const std::string key = "stages/" + stage + ".json";
    if (!Paths::isSafeKey(key)) return std::nullopt;
    std::string path = Paths::modFolders(key);
    auto text = readTextFile(path);
    if (!text) {
        path = "assets/" + key;
        text = readTextFile(path);
    }
    if (!text) return std::nullopt;
    auto parsed = Json::parse(*text, path);
    if (!parsed) return std::nullopt;
    if (!parsed->is_object()) {
        Log::trace(path + ": not a JSON object; using default");
        return std::nullopt;
    }
    return parsed;
}

std::string StageData::stageForSongName(const std::string& songPath) {
    static const std::pair<const char*, const char*> TABLE[] = {
        {"creepers", "spooky"},       {"south", "spooky"},    {"monster", "spooky"},
        {"rook", "harbor"},           {"blackout", "harbor"}, {"harbor", "harbor"},
        {"harbor-nice", "harbor"},    {"matron", "convoy"},   {"velvet-night", "convoy"},
        {"high", "convoy"},           {"cocoa", "mall"},      {"cider", "mall"},
        {"frost-hollow", "mallEvil"}, {"prefect", "school"},  {"lilies", "school"},
        {"brambles", "schoolEvil"},
    };
    for (const auto& [song, stage] : TABLE)
        if (songPath == song) return stage;
    return "stage";
}

std::string StageData::stageForSong(const SongFile& song) {
    if (auto stage = song.stage()) return *stage;
    if (Json::find(song.json(), "song")) return stageForSongName(Paths::formatToSongPath(song.song()));
    return "stage";
}

void StageData::loadDirectory(const SongFile& song) {
    auto stageFile = getStageFile(stageForSong(song));
    if (!stageFile) {
        forceNextDirectory = "";
        return;
    }
    const Json::Value* directory = Json::find(*stageFile, "directory");
    if (!directory || directory->is_null()) {
        forceNextDirectory = std::nullopt;
    } else {
        forceNextDirectory = Std::string(*directory);
    }
}

void StageData::registerMembers() {
    static const bool registered = [] {
        ClassBuilder<StageData>("StageData")
            .staticProperty(
                "forceNextDirectory",
                [] { return forceNextDirectory ? Value(*forceNextDirectory) : Value(); },
                [](const Value& directory) {
                    if (directory.isNull()) {
                        forceNextDirectory.reset();
                    } else {
                        forceNextDirectory = directory.toString();
                    }
                })
            .staticMethod("getStageFile",
                          [](const std::vector<Value>& args) -> Result {
                              if (args.empty() || !args[0].getString())
                                  return Result::fail("StageData.getStageFile: expected a stage name");
                              auto file = getStageFile(*args[0].getString());
                              return Result::ok(file ? ScriptRecord::fromJson(*file) : Value());
                          })
            .staticMethod("loadDirectory", [](const std::vector<Value>& args) -> Result {
                if (args.empty() || !args[0].isRecord())
                    return Result::fail("StageData.loadDirectory: expected a chart record");
                loadDirectory(SongFile(ScriptRecord::toJson(args[0])));
                return Result::ok();
            });
        return true;
    }();
    (void)registered;
}
