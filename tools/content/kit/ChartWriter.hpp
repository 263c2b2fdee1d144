#pragma once
// Turns a composed song into the chart files data/<song>/<song><suffix>.json.
#include <string>
#include <vector>

#include "SongBook.hpp"

namespace content {

// The two rows of the game's difficulty table.
enum class Difficulty { Hard, Wretched };
const char* suffixOf(Difficulty d);  // "-hard", "-wretched"

// The chart text: every sung melody note becomes a note of the side singing it; "Hard" leaves
// out the notes off the eighth-note grid. Deterministic: the same plan gives the same bytes.
std::string writeChart(const SongPlan& plan, Difficulty difficulty);

// The events file data/<song>/events.json: the chart's form, holding only the plan's file events.
std::string writeEventsFile(const SongPlan& plan);

struct ChartFile {
    std::string relativePath;  // under the assets tree, e.g. "data/tin-roof/tin-roof-hard.json"
    std::string text;
};
// Every chart the game ships, the play screen's fallback "data/tutorial/tutorial.json" included.
std::vector<ChartFile> allCharts();

}  // namespace content
