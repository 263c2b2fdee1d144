#pragma once
// Chart notes and splashes as both the play screen and the editor's test play build them.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "core/Json.hpp"

class Note;
class NoteSplash;
class SongFile;

struct ChartNoteTiming {
    double step;     // one step in ms
    double speed;    // the rounded scroll speed
    double endTime;  // no held piece reaches past this
};

// What one chart may build. A chart's own numbers (a sustain of 1e30 ms, a section of 1e20 steps)
// would otherwise decide how many notes are made; what is left out is counted for the player.
struct ChartNoteBudget {
    // Notes and held pieces of one chart: the heaviest charts the game ships build about 2,000,
    // and a few thousand is a dense long song; past this a chart is no longer playable anyway.
    static constexpr std::size_t MAX_NOTES = 20000;
    // A note later than this (or at no finite time) is never reached by any song: 1 hour.
    static constexpr double MAX_NOTE_TIME_MS = 3600.0 * 1000.0;

    // Events of one chart and its events file; each is sorted with a script call per comparison.
    static constexpr std::size_t MAX_EVENTS = 20000;

    std::size_t built = 0;
    std::size_t events = 0;
    std::size_t eventsLeftOut = 0;
    std::size_t notesLeftOut = 0;
    // Notes whose held pieces the cap cut short.
    std::size_t holdsCut = 0;
    std::size_t timesRefused = 0;

    // Counts one event; false (and counted as left out) past MAX_EVENTS.
    bool takeEvent();
    // The player's line (notice bar and log) naming what was left out; nothing when all was built.
    void report(const std::string& chart) const;
};

// Where the chart's sections end (the sum of their lengths), in ms; one step lasts `step` ms.
double chartEndTime(const SongFile& chart, double step);

// Queues the note of one chart entry (lane already known to be a note) and its held pieces, as
// far as the budget allows; none when the note itself is left out. A note's hold never reaches
// past timing.endTime: its sustainLength is shortened to end there.
std::shared_ptr<Note> queueChartNote(std::vector<std::shared_ptr<Note>>& queue, const Json::Value& entry,
                                     bool mustHitSection, const ChartNoteTiming& timing,
                                     ChartNoteBudget& budget);

// A splash on a lane, in the note's colours when there is a note, else the lane's.
void spawnNoteSplashIn(FlxTypedGroup<NoteSplash>& group, double x, double y, int lane,
                       std::optional<std::string> skin, const Note* note);
