#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Json.hpp"

// The week JSON record (weeks/<week>.json), read by key; the week editors write it.
using WeekFile = Json::Value;

// One loaded week, and through the statics the week list of the mode last built.
// Main thread only.
class WeekData {
public:
    // The mod folder the week came from (the name under `mods`); empty for a week found directly
    // under `mods` or under `assets`.
    std::string folder;
    // Entries [song name, icon name, [r, g, b]] as the file holds them; null when missing.
    Json::Value songs;
    std::vector<std::string> weekCharacters;
    std::string weekBackground;
    std::string weekBefore;
    std::string storyName;
    std::string weekName;
    std::vector<int> freeplayColor;
    bool startUnlocked = false;
    bool hideStoryMode = false;
    bool hideFreeplay = false;

    // Copies the ten keys of the record; a missing key leaves its field empty or false, and a
    // flag given as a number is true when the number is not 0.
    explicit WeekData(const WeekFile& weekFile);

    // The week name of every entry of weeksList, and its loaded week.
    static inline std::map<std::string, std::shared_ptr<WeekData>> weeksLoaded;
    // Week names in menu order, each at most once.
    static inline std::vector<std::string> weeksList;

    // Free play's colour for a song without a colour of three numbers.
    static constexpr std::array<int, 3> DEFAULT_SONG_COLOR{146, 113, 253};

    // A fresh default week (new lists on every call), keys in the order a new week is written.
    static WeekFile createWeekFile();
    // The text of a week file as the editors save it: tab-indented JSON, every key kept.
    static std::string toText(const WeekFile& weekFile);
    // The free-play colour of a song entry [name, icon, [r, g, b]]: each component clamped to
    // 0..255; DEFAULT_SONG_COLOR when the entry has no list of at least three numbers.
    static std::array<int, 3> songColor(const Json::Value& songEntry);
    // Locked: not "startUnlocked", and a "weekBefore" week that `completed` does not name.
    static bool isLocked(const WeekFile& weekFile, const std::function<bool(const std::string&)>& completed);
    // The week file at a path; none when it is missing, empty, JSON null or malformed (logged).
    static std::optional<WeekFile> getWeekFile(const std::string& path);
    // Rebuilds weeksList and weeksLoaded from weeks/weekList.txt and the week files under
    // `mods`, `assets` and every mod folder, keeping the weeks visible in the given mode.
    static void reloadWeekFiles(std::optional<bool> isStoryMode = false);
    // The entry of weeksList at the story week; none when the index is outside the list.
    static std::optional<std::string> getWeekFileName();
    static std::shared_ptr<WeekData> getCurrentWeek();
    // Makes the week's mod folder the current one; a week without a folder leaves none.
    static void setDirectoryFromWeek(const std::shared_ptr<WeekData>& week = nullptr);

    // Makes the week list reachable by name ("WeekData") for scripts, read-only: only
    // reloadWeekFiles changes it. Idempotent.
    static void registerMembers();

private:
    static bool passes(const WeekData& week, bool isStoryMode);
};
