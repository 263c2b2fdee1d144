#pragma once

#include <map>
#include <string>

// The weeks the player has completed, by week file name, as stored under the save key
// "weekCompleted". The play screen marks a week when its last song ends; the story menu reads
// the map for its locks and the title screen loads it. Main thread only.
struct StoryProgress {
    static inline std::map<std::string, bool> weekCompleted;

    // Writes the map to the main slot and flushes it (a failed flush is logged by the slot). False
    // when the save refused the map as too large: the slot keeps what it held and the player is told.
    static bool save();
    // Marks the week completed and saves; a refused save takes the mark back, so later saves work.
    static void complete(const std::string& week);
    // Replaces the map with the stored one when the slot holds an object of flags.
    static void load();
};
