#pragma once

#include <map>
#include <string>

// The weeks the player has completed, by week file name, as stored under the save key
// "weekCompleted". The play screen marks a week when its last song ends; the story menu reads
// the map for its locks and the title screen loads it. Main thread only.
struct StoryProgress {
    static inline std::map<std::string, bool> weekCompleted;

    // Writes the map to the main slot and flushes it (a failed flush is logged by the slot).
    static void save();
    // Replaces the map with the stored one when the slot holds an object of flags.
    static void load();
};
