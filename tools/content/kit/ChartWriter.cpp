#include "ChartWriter.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace content {

namespace {
// Charts keep time to a hundredth of a millisecond: far below what play can tell apart, and it
// keeps the numbers short.
double centiMs(double seconds) {
    return std::round(seconds * 100000.0) / 100.0;
}
// A note held for this many steps or more is charted as a hold.
constexpr int HOLD_FROM_STEPS = 3;

// Events sit among a section's notes with the lane -1: [time, -1, name, value 1, value 2].
void appendEvents(nlohmann::ordered_json& notes, const SongPlan& plan, const std::vector<ChartEvent>& events,
                  int section) {
    for (const auto& e : events) {
        if (e.section != section) continue;
        const double t = plan.sectionStart(e.section) + e.step * plan.stepLength(e.section);
        notes.push_back(nlohmann::ordered_json::array({centiMs(t), -1, e.name, e.value1, e.value2}));
    }
}
}  // namespace

const char* suffixOf(Difficulty d) {
    return d == Difficulty::Hard ? "-hard" : "-wretched";
}

std::string writeChart(const SongPlan& plan, Difficulty difficulty) {
    using json = nlohmann::ordered_json;
    json sections = json::array();
    for (int sec = 0; sec < plan.sectionCount(); ++sec) {
        json notes = json::array();
        for (const auto& m : plan.melody) {
            if (m.section != sec) continue;
            if (difficulty == Difficulty::Hard && m.step % 2 != 0) continue;
            // Lanes 0-3 belong to whoever the section names, and that is who sings in it.
            const int lane = ((m.degree % 4) + 4) % 4;
            const double sustain =
                m.length >= HOLD_FROM_STEPS ? centiMs((m.length - 1) * plan.stepLength(sec)) : 0.0;
            notes.push_back(json::array({centiMs(plan.noteTime(m)), lane, sustain}));
        }
        appendEvents(notes, plan, plan.events, sec);
        json section;
        section["sectionNotes"] = notes;
        section["lengthInSteps"] = 16;
        section["mustHitSection"] = bool(plan.mustHit[sec]);
        section["changeBPM"] = sec > 0 && plan.sectionBpm[sec] != plan.sectionBpm[sec - 1];
        section["bpm"] = plan.sectionBpm[sec];
        section["typeOfSection"] = 0;
        section["altAnim"] = false;
        sections.push_back(section);
    }
    json song;
    song["song"] = plan.name;
    song["notes"] = sections;
    song["bpm"] = plan.sectionBpm.front();
    song["needsVoices"] = true;
    song["speed"] = difficulty == Difficulty::Hard ? plan.speedHard : plan.speedWretched;
    song["player1"] = plan.player1;
    song["player2"] = plan.player2;
    song["player3"] = plan.player3;
    song["stage"] = plan.stage;
    song["arrowSkin"] = "";
    song["splashSkin"] = "noteSplashes";
    song["validScore"] = true;
    json root;
    root["song"] = song;
    return root.dump(1, '\t') + "\n";
}

std::string writeEventsFile(const SongPlan& plan) {
    using json = nlohmann::ordered_json;
    json sections = json::array();
    for (int sec = 0; sec < plan.sectionCount(); ++sec) {
        json notes = json::array();
        appendEvents(notes, plan, plan.fileEvents, sec);
        json section;
        section["sectionNotes"] = notes;
        section["lengthInSteps"] = 16;
        section["mustHitSection"] = bool(plan.mustHit[sec]);
        sections.push_back(section);
    }
    json song;
    song["song"] = plan.name;
    song["notes"] = sections;
    song["events"] = json::array();
    song["bpm"] = plan.sectionBpm.front();
    song["needsVoices"] = true;
    song["speed"] = plan.speedHard;
    song["validScore"] = false;
    json root;
    root["song"] = song;
    return root.dump(1, '\t') + "\n";
}

std::vector<ChartFile> allCharts() {
    std::vector<ChartFile> out;
    for (const auto& id : songIds()) {
        const auto plan = composeSong(id);
        if (!plan) continue;
        for (Difficulty d : {Difficulty::Hard, Difficulty::Wretched})
            out.push_back({"data/" + id + "/" + id + suffixOf(d) + ".json", writeChart(*plan, d)});
        if (!plan->fileEvents.empty()) out.push_back({"data/" + id + "/events.json", writeEventsFile(*plan)});
        if (id == "tutorial") {
            // The chart the play screen falls back to when none is set (it names no folder).
            out.push_back({"data/tutorial/tutorial.json", writeChart(*plan, Difficulty::Hard)});
            out.push_back({"data/tutorial.json", writeChart(*plan, Difficulty::Hard)});
        }
    }
    return out;
}

}  // namespace content
