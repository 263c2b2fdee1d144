#pragma once
// Chart notes and splashes as both the play screen and the editor's test play build them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "core/Json.hpp"

class Note;
class NoteSplash;

struct ChartNoteTiming {
    double step;     // one step in ms
    double speed;    // the rounded scroll speed
    double endTime;  // no held piece reaches past this
};

// Queues the note of one chart entry (lane already known to be a note) and its held pieces.
std::shared_ptr<Note> queueChartNote(std::vector<std::shared_ptr<Note>>& queue, const Json::Value& entry,
                                     bool mustHitSection, const ChartNoteTiming& timing);

// A splash on a lane, in the note's colours when there is a note, else the lane's.
void spawnNoteSplashIn(FlxTypedGroup<NoteSplash>& group, double x, double y, int lane,
                       std::optional<std::string> skin, const Note* note);
