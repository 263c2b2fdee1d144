#pragma once

#include <string>
#include <vector>

// The chart editor's class-wide values that the play screen and its notes read, kept apart so
// gameplay does not include the editor screen.
struct ChartingStatics {
    // Pixels of one grid cell; an editor note is sized to GRID_SIZE x GRID_SIZE.
    static constexpr int GRID_SIZE = 40;
    // Note-type names of older charts, by their integer index.
    static inline const std::vector<std::string> noteTypeList = {
        "", "Wretched Note", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation",
    };
};
