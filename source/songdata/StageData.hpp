#pragma once

#include <optional>
#include <string>

#include "core/Json.hpp"

class SongFile;

// The stage JSON record (stages/<stage>.json), read by key: "directory", "defaultZoom",
// "isPixelStage", "boyfriend", "girlfriend", "opponent". Kept as the parsed JSON.
using StageFile = Json::Value;

// Stage files and the stage chooser. Main thread only.
class StageData {
public:
    // Asset library the next play screen is to use; taken and cleared by the loading step.
    // None after a stage file without "directory"; empty when the stage has no file.
    static inline std::optional<std::string> forceNextDirectory;

    // Makes forceNextDirectory, getStageFile and loadDirectory reachable by name ("StageData")
    // for scripts; records cross as copies. Idempotent.
    static void registerMembers();

    // The stage file from the current mod folder, the top of `mods`, then `assets`. None when
    // there is no file, or when it is unsafe to open or malformed (both logged).
    static std::optional<StageFile> getStageFile(const std::string& stage);
    // Chooses the chart's stage and records its library in forceNextDirectory.
    static void loadDirectory(const SongFile& song);
    // The chart's stage: its "stage", else the built-in song table, else "stage".
    static std::string stageForSong(const SongFile& song);
    // The built-in table from a song name in path form to its stage; "stage" for unlisted songs.
    static std::string stageForSongName(const std::string& songPath);
};
