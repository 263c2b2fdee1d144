/*
 * Holds the tempo and turns song positions into steps and beats. mapBPMChanges walks a chart once
 * and records where each new tempo starts; stepAt finds the last change reached and counts on from
 * it with stepCrochet. Mapping does not set the tempo, so changeBPM has to bring stepCrochet up to
 * date when a change comes into force. Scripts reach the same state through registerMembers.
 */
#include "songdata/Conductor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Log.hpp"
#include "core/Std.hpp"
#include "reflect/ClassBuilder.hpp"
#include "songdata/Section.hpp"
#include "songdata/Song.hpp"

namespace {
std::string number(double v) {
    // The longest output, such as -1.23456789012345e-308, has 22 characters, so it fits with its
    // terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

double stepLength(double bpm) {
    // A minute divided by the tempo is a beat, and a quarter of that is a step: 100 bpm gives 600
    // ms per beat and 150 ms per step.
    return 60.0 / bpm * 1000 * 0.25;
}

// A step count summed over sections, as an Int: sections of absurd lengths saturate instead of
// overflowing.
int clampedSteps(int64_t steps) {
    return static_cast<int>(
        std::clamp<int64_t>(steps, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

std::string BPMChangeEvent::toString() const {
    return "{stepTime: " + std::to_string(stepTime) + ", songTime: " + number(songTime) +
           ", bpm: " + number(bpm) + "}";
}

bool Conductor::isValidBpm(double value) {
    // isfinite turns away NaN as well as the infinities; zero is refused because the tempo is a
    // divisor.
    return std::isfinite(value) && value > 0;
}

void Conductor::changeBPM(double newBpm) {
    if (!isValidBpm(newBpm)) {
        Log::trace("Conductor.changeBPM: refused tempo " + number(newBpm) + "; keeping " + number(bpm));
        return;
    }
    bpm = newBpm;
    // At 120 bpm a beat is 500 ms and a step 125 ms.
    crochet = 60 / newBpm * 1000;
    stepCrochet = 60 / newBpm * 1000 * 0.25;
}

void Conductor::mapBPMChanges(const SongFile& song) {
    bpmChangeMap = {};
    double curBPM = song.bpm();
    if (!isValidBpm(curBPM)) {
        Log::trace("Conductor.mapBPMChanges: chart tempo " + number(curBPM) + " is not positive; timing at " +
                   number(bpm));
        curBPM = bpm;
    }
    // Wide enough for every section of the largest readable chart at the largest length.
    int64_t totalSteps = 0;
    double totalPos = 0;
    const size_t count = song.sectionCount();
    for (size_t i = 0; i < count; ++i) {
        ConstSectionFile section = song.section(i);
        if (section.changeBPM()) {
            double sectionBpm = section.bpm();
            if (!isValidBpm(sectionBpm)) {
                Log::trace("Conductor.mapBPMChanges: section " + std::to_string(i) + " tempo " +
                           number(sectionBpm) + " is not positive; ignored");
            } else if (sectionBpm != curBPM) {
                curBPM = sectionBpm;
                // Recorded before this section's own length is added, so the entry marks the
                // section's start. After one 16-step section at 100 bpm, a section at 200 bpm
                // gives {16, 2400, 200}: 16 steps of 150 ms have passed. Its own steps then count
                // 75 ms each.
                bpmChangeMap.push_back({clampedSteps(totalSteps), totalPos, curBPM});
            }
        }
        int deltaSteps = section.lengthInSteps();
        totalSteps += deltaSteps;
        totalPos += stepLength(curBPM) * deltaSteps;
    }
    std::string text = "[";
    for (size_t i = 0; i < bpmChangeMap.size(); ++i) text += (i ? ", " : "") + bpmChangeMap[i].toString();
    Log::trace("new BPM map BUDDY " + text + "]");
}

BPMChangeEvent Conductor::lastChangeAt(double position) {
    BPMChangeEvent change;
    for (const auto& entry : bpmChangeMap)
        if (std::isfinite(entry.songTime) && position >= entry.songTime) change = entry;
    // The loop runs through the whole map, so of two entries with the same songTime the later
    // wins. A position equal to songTime counts as reached, and entries whose time is not finite
    // are passed over.
    return change;
}

int Conductor::stepAt(double position, double noteOffset) {
    BPMChangeEvent change = lastChangeAt(position);
    // A script may have written a step length that is not positive; the clock then stands.
    if (!(std::isfinite(stepCrochet) && stepCrochet > 0)) return change.stepTime;
    // The change is chosen by the raw position but the steps are counted with the offset taken
    // off, so just after a change the result can lie below its stepTime. With the change {16,
    // 2400, 200}, 75 ms steps and an offset of 100, position 2450 gives floor(-50 / 75) = -1,
    // hence step 15.
    return Std::toInt(change.stepTime + std::floor((position - noteOffset - change.songTime) / stepCrochet));
}

int Conductor::beatOfStep(int step) {
    // Flooring a real quotient matters below zero: integer division would put step -3 in beat 0,
    // while this gives -1.
    return Std::toInt(std::floor(step / 4.0));
}

void Conductor::registerMembers() {
    static const bool registered = [] {
        ClassBuilder<Conductor>("Conductor")
            .staticField("bpm", &bpm)
            .staticField("crochet", &crochet)
            .staticField("stepCrochet", &stepCrochet)
            .staticField("songPosition", &songPosition)
            .staticField("lastSongPos", &lastSongPos)
            .staticField("offset", &offset)
            .staticField("safeFrames", &safeFrames)
            .staticField("safeZoneOffset", &safeZoneOffset)
            // A copy of the map as records {stepTime, songTime, bpm}; only mapBPMChanges rebuilds it.
            .staticProperty("bpmChangeMap",
                            [] {
                                Value list = Value::array();
                                for (const auto& change : bpmChangeMap) {
                                    Value entry = Value::record();
                                    entry.getRecord()->set("stepTime", change.stepTime);
                                    entry.getRecord()->set("songTime", change.songTime);
                                    entry.getRecord()->set("bpm", change.bpm);
                                    list.getArray()->push_back(entry);
                                }
                                return list;
                            })
            .staticMethod(
                "changeBPM",
                [](const std::vector<Value>& args) { changeBPM(args.empty() ? 0.0 : args[0].toNumber()); })
            .staticMethod("mapBPMChanges", [](const std::vector<Value>& args) -> Result {
                if (args.empty() || !args[0].isRecord())
                    return Result::fail("Conductor.mapBPMChanges: expected a chart record");
                mapBPMChanges(SongFile(ScriptRecord::toJson(args[0])));
                return Result::ok();
            });
        return true;
    }();
    (void)registered;
}
