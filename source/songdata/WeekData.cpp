#include "songdata/WeekData.hpp"

#include <algorithm>

#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "assets/FileSystem.hpp"
#include "assets/SafePath.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "core/StringTools.hpp"
#include "reflect/ClassBuilder.hpp"
#include "songdata/Song.hpp"

namespace {
// The first two search directories are the tops of `mods` and `assets`; the rest are mod folders.
constexpr size_t BASE_DIRECTORIES = 2;

// Content paths are checked before they reach the disk.
std::optional<std::string> readTextFile(const std::string& path) {
    auto safe = SafePath::check(path);
    if (!safe) return std::nullopt;
    return FileSystem::getContent(*safe);
}

std::string textOf(const Json::Value& week, const char* key) {
    return Json::getStringOr(week, key);
}

bool flagOf(const Json::Value& week, const char* key) {
    const Json::Value* value = Json::find(week, key);
    if (!value) return false;
    if (value->is_boolean()) return value->get<bool>();
    if (value->is_number()) return value->get<double>() != 0;
    return false;
}

Value weekRecord(const WeekData& week) {
    Value record = Value::record();
    auto& fields = *record.getRecord();
    fields.set("folder", week.folder);
    fields.set("songs", ScriptRecord::fromJson(week.songs));
    fields.set("weekCharacters", ValueConvert<std::vector<std::string>>::to(week.weekCharacters));
    fields.set("weekBackground", week.weekBackground);
    fields.set("weekBefore", week.weekBefore);
    fields.set("storyName", week.storyName);
    fields.set("weekName", week.weekName);
    fields.set("freeplayColor", ValueConvert<std::vector<int>>::to(week.freeplayColor));
    fields.set("startUnlocked", week.startUnlocked);
    fields.set("hideStoryMode", week.hideStoryMode);
    fields.set("hideFreeplay", week.hideFreeplay);
    return record;
}

// "mods/<folder>/" gives "<folder>".
std::string folderOf(const std::string& directory) {
    return directory.substr(5, directory.size() - 6);
}
}  // namespace

WeekData::WeekData(const WeekFile& weekFile) {
    if (const Json::Value* value = Json::find(weekFile, "songs")) songs = *value;
    if (const Json::Value* list = Json::getArray(weekFile, "weekCharacters"))
        for (const auto& name : *list) weekCharacters.push_back(Json::asString(&name).value_or(""));
    weekBackground = textOf(weekFile, "weekBackground");
    weekBefore = textOf(weekFile, "weekBefore");
    storyName = textOf(weekFile, "storyName");
    weekName = textOf(weekFile, "weekName");
    if (const Json::Value* list = Json::getArray(weekFile, "freeplayColor"))
        for (const auto& channel : *list) freeplayColor.push_back(Json::asInt(&channel).value_or(0));
    startUnlocked = flagOf(weekFile, "startUnlocked");
    hideStoryMode = flagOf(weekFile, "hideStoryMode");
    hideFreeplay = flagOf(weekFile, "hideFreeplay");
}

WeekFile WeekData::createWeekFile() {
    const Json::Value colour =
        Json::Value::array({DEFAULT_SONG_COLOR[0], DEFAULT_SONG_COLOR[1], DEFAULT_SONG_COLOR[2]});
    // The order a new week's file is written in.
    WeekFile week = Json::Value::object();
    week["songs"] = Json::Value::array({Json::Value::array({"Hopscotch", "dad", colour}),
                                        Json::Value::array({"Fresh", "dad", colour}),
                                        Json::Value::array({"Rival Rumble", "dad", colour})});
    week["hideFreeplay"] = false;
    week["weekBackground"] = "stage";
    week["weekCharacters"] = Json::Value::array({"dad", "bf", "gf"});
    week["storyName"] = "Your New Week";
    week["weekName"] = "Custom Week";
    week["freeplayColor"] = colour;
    week["hideStoryMode"] = false;
    week["weekBefore"] = "tutorial";
    week["startUnlocked"] = true;
    return week;
}

std::string WeekData::toText(const WeekFile& weekFile) {
    return Json::stringify(weekFile, "\t");
}

std::array<int, 3> WeekData::songColor(const Json::Value& songEntry) {
    const Json::Value* colour = Json::asArray(Json::at(songEntry, 2));
    if (!colour || colour->size() < 3) return DEFAULT_SONG_COLOR;
    std::array<int, 3> out{};
    for (int i = 0; i < 3; ++i) {
        const double v = Json::asNumber(Json::at(*colour, static_cast<size_t>(i))).value_or(0);
        out[static_cast<size_t>(i)] = std::clamp(Std::toInt(v), 0, 255);
    }
    return out;
}

bool WeekData::isLocked(const WeekFile& weekFile, const std::function<bool(const std::string&)>& completed) {
    if (flagOf(weekFile, "startUnlocked")) return false;
    const std::string before = Json::getStringOr(weekFile, "weekBefore");
    return !before.empty() && !(completed && completed(before));
}

std::optional<WeekFile> WeekData::getWeekFile(const std::string& path) {
    auto text = readTextFile(path);
    if (!text || text->empty()) return std::nullopt;
    auto week = Json::parse(*text, path);
    if (!week || week->is_null()) return std::nullopt;
    if (!week->is_object()) {
        Log::trace(path + ": a week file must hold a JSON object; week skipped");
        return std::nullopt;
    }
    if (const Json::Value* songs = Json::find(*week, "songs"); songs && !songs->is_array()) {
        Log::trace(path + ": \"songs\" is not a list; week skipped");
        return std::nullopt;
    }
    // Song names become chart file names and save keys.
    if (Json::Value* songs = week->contains("songs") ? &(*week)["songs"] : nullptr) {
        Json::Value kept = Json::Value::array();
        for (auto& entry : *songs) {
            const auto name = Json::asString(Json::at(entry, 0));
            if (name && !Song::nameFits(*name, path, "a song name", "song left out")) continue;
            kept.push_back(std::move(entry));
        }
        *songs = std::move(kept);
    }
    return week;
}

bool WeekData::passes(const WeekData& week, bool isStoryMode) {
    return isStoryMode ? !week.hideStoryMode : !week.hideFreeplay;
}

void WeekData::reloadWeekFiles(std::optional<bool> isStoryMode) {
    const bool storyMode = isStoryMode.value_or(false);
    weeksList = {};
    weeksLoaded.clear();

    std::vector<std::string> directories = {"mods/", "assets/"};
    if (FileSystem::isDirectory("mods/")) {
        for (const auto& name : FileSystem::readDirectory("mods/")) {
            std::string path = "mods/" + name;
            if (FileSystem::isDirectory(path) && !Paths::ignoreModFolders.count(name))
                directories.push_back(path + "/");
        }
    }

    // Records the week of one candidate file under `name` when it loads and is visible.
    auto tryWeek = [&](const std::string& name, const std::string& path, size_t directoryIndex) {
        auto file = getWeekFile(path);
        if (!file) return;
        auto week = std::make_shared<WeekData>(*file);
        if (directoryIndex >= BASE_DIRECTORIES) week->folder = folderOf(directories[directoryIndex]);
        if (!passes(*week, storyMode)) return;
        weeksLoaded[name] = week;
        weeksList.push_back(name);
    };

    // Weeks named in the built-in list first, in its order; the first directory that yields a
    // visible week wins.
    for (const auto& name : CoolUtil::coolTextFile("assets/weeks/weekList.txt")) {
        for (size_t j = 0; j < directories.size(); ++j) {
            if (weeksLoaded.count(name)) continue;
            tryWeek(name, directories[j] + "weeks/" + name + ".json", j);
        }
    }

    // Then every other week file, directory by directory, in listing order.
    for (size_t i = 0; i < directories.size(); ++i) {
        const std::string weeksDirectory = directories[i] + "weeks/";
        if (!FileSystem::isDirectory(weeksDirectory)) continue;
        for (const auto& entry : FileSystem::readDirectory(weeksDirectory)) {
            const std::string path = weeksDirectory + entry;
            if (FileSystem::isDirectory(path) || !StringTools::endsWith(entry, ".json")) continue;
            const std::string name = entry.substr(0, entry.size() - 5);
            if (weeksLoaded.count(name)) continue;
            tryWeek(name, path, i);
        }
    }
}

std::optional<std::string> WeekData::getWeekFileName() {
    int index = PlayStateStatics::storyWeek;
    if (index < 0 || index >= static_cast<int>(weeksList.size())) return std::nullopt;
    return weeksList[index];
}

std::shared_ptr<WeekData> WeekData::getCurrentWeek() {
    auto name = getWeekFileName();
    if (!name) return nullptr;
    auto found = weeksLoaded.find(*name);
    return found == weeksLoaded.end() ? nullptr : found->second;
}

void WeekData::setDirectoryFromWeek(const std::shared_ptr<WeekData>& week) {
    Paths::currentModDirectory = "";
    if (week && !week->folder.empty()) Paths::currentModDirectory = week->folder;
}

void WeekData::registerMembers() {
    static const bool registered = [] {
        ClassBuilder<WeekData>("WeekData")
            .staticField("weeksList", &weeksList, Access::ReadOnly)
            .staticProperty("weeksLoaded", [] {
                Value record = Value::record();
                for (const auto& [name, week] : weeksLoaded) record.getRecord()->set(name, weekRecord(*week));
                return record;
            });
        return true;
    }();
    (void)registered;
}
