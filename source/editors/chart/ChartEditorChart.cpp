/*
 * Reads and edits a chart directly as JSON: new songs and sections, tempo and time lookups, entry
 * clean-up, copying and merging, and the text to be saved. An entry is an array with its time at
 * [0] and its lane at [1], and a negative lane marks an event. The functions keep no state between
 * calls; what they change is the song, section or entry passed in. Song data may be malformed, so
 * sections that are not objects and lists that are not arrays are tested for before use.
 */
#include "editors/chart/ChartEditorChart.hpp"

#include <algorithm>
#include <cmath>

#include "app/Paths.hpp"
#include "core/NumberCast.hpp"
#include "core/StringTools.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"

namespace {

// Gives null for a negative index, a missing "notes" list or a section that is not an object, so
// callers need one test. The pointer leads into the song's own JSON and must not be kept across a
// change to the section list.
const Json::Value* sectionAt(const SongFile& song, int index) {
    if (index < 0) return nullptr;
    const Json::Value* sections = Json::getArray(song.json(), "notes");
    const Json::Value* section = sections ? Json::at(*sections, static_cast<size_t>(index)) : nullptr;
    return section && section->is_object() ? section : nullptr;
}

// A missing or non-numeric lane counts as an event here, which makes normalizeEntry() leave such
// entries alone. The functions that copy or erase events ask for a numeric negative lane instead.
bool isEvent(const Json::Value& entry) {
    const Json::Value* lane = Json::at(entry, 1);
    return !lane || !lane->is_number() || lane->get<double>() < 0;
}

// Erases, from every section, each entry whose [1] is a number that `erased` picks; null entries
// and entries without a lane stay.
template <class Pick>
void eraseEntriesByLane(SongFile& song, Pick erased) {
    for (size_t i = 0; i < song.sectionCount(); ++i) {
        if (!sectionAt(song, static_cast<int>(i))) continue;
        Json::Value& notes = song.section(i).sectionNotes();
        if (!notes.is_array()) continue;
        // Runs from the back, so erasing an entry does not move those still to be visited. With
        // three entries k takes 2, 1 and 0.
        for (size_t k = notes.size(); k-- > 0;) {
            const Json::Value* lane = notes[k].is_array() ? Json::at(notes[k], 1) : nullptr;
            if (lane && lane->is_number() && erased(lane->get<double>())) notes.erase(k);
        }
    }
}

}  // namespace

// The section list starts empty, so a caller that needs a section to work on must add one.
Json::Value ChartEditorChart::newSong() {
    Json::Value song = Json::Value::object();
    song["speed"] = 1;
    song["stage"] = "stage";
    song["player1"] = "bf";
    song["player2"] = "dad";
    song["player3"] = "gf";
    song["notes"] = Json::Value::array();
    song["splashSkin"] = "";
    song["validScore"] = false;
    song["bpm"] = 150;
    song["arrowSkin"] = "";
    song["needsVoices"] = true;
    song["song"] = "Test";
    return song;
}

// The bpm is only stored: with changeBPM false, tempoChange() ignores it until the flag is set.
Json::Value ChartEditorChart::newSection(int lengthInSteps, double bpm) {
    Json::Value section = Json::Value::object();
    section["lengthInSteps"] = lengthInSteps;
    section["altAnim"] = false;
    section["typeOfSection"] = 0;
    section["sectionNotes"] = Json::Value::array();
    section["bpm"] = bpm;
    section["changeBPM"] = false;
    section["mustHitSection"] = true;
    return section;
}

void ChartEditorChart::addSection(SongFile& song, int lengthInSteps) {
    song.addSection(newSection(lengthInSteps, song.bpm()));
}

// Replaces in place rather than erasing, so every other section keeps its index and start time.
// Returns how many were replaced, 0 when there is no section list.
int ChartEditorChart::replaceNonSections(SongFile& song) {
    Json::Value& record = song.json();
    if (!record.is_object()) return 0;
    const auto sections = record.find("notes");
    if (sections == record.end() || !sections->is_array()) return 0;
    int replaced = 0;
    for (auto& section : *sections) {
        if (section.is_object()) continue;
        section = newSection(16, song.bpm());
        ++replaced;
    }
    return replaced;
}

int ChartEditorChart::usableSteps(int lengthInSteps) {
    return lengthInSteps > 0 ? lengthInSteps : 16;
}

// Empty both when no change is asked for and when the bpm asked for is not valid. Callers then
// carry on with the tempo before it; refusedTempos() lists the second case.
std::optional<double> ChartEditorChart::tempoChange(const Json::Value& section) {
    if (!section.is_object() || !Json::getBool(section, "changeBPM")) return std::nullopt;
    const double bpm = Json::getNumber(section, "bpm");
    return Conductor::isValidBpm(bpm) ? std::optional<double>(bpm) : std::nullopt;
}

std::vector<int> ChartEditorChart::refusedTempos(const SongFile& song) {
    std::vector<int> refused;
    for (int i = 0; i < static_cast<int>(song.sectionCount()); ++i)
        if (const Json::Value* section = sectionAt(song, i);
            section && Json::getBool(*section, "changeBPM") && !tempoChange(*section))
            refused.push_back(i);
    return refused;
}

// Each section counts as four beats, at the tempo in force in it. At 150 bpm that is 60000 / 150 *
// 4 = 1600 ms, so section 2 starts at 3200; if section 1 changes to 120 bpm it lasts 2000 ms and
// section 2 starts at 3600.
double ChartEditorChart::sectionStartTime(const SongFile& song, int index) {
    double bpm = song.bpm();
    double pos = 0;
    for (int i = 0; i < index; ++i) {
        // The section's own tempo is taken before its length is added. A section that is not an
        // object still takes up time, at the running tempo.
        if (const Json::Value* section = sectionAt(song, i)) bpm = tempoChange(*section).value_or(bpm);
        pos += 60000.0 / bpm * 4;
    }
    return pos;
}

double ChartEditorChart::sectionBpm(const SongFile& song, int index) {
    double bpm = song.bpm();
    // Includes section `index` itself, unlike sectionStartTime(), which stops before it. A
    // negative index gives the song's own bpm.
    for (int i = 0; i <= index; ++i)
        if (const Json::Value* section = sectionAt(song, i)) bpm = tempoChange(*section).value_or(bpm);
    return bpm;
}

// Turns a numeric note type at [3] into its name and drops an empty one. With 1 mapped to "Foo",
// [1000, 2, 0, 1] becomes [1000, 2, 0, "Foo"]; a number without a name becomes null and is then
// removed, leaving [1000, 2, 0].
void ChartEditorChart::normalizeEntry(Json::Value& entry, const std::map<int, std::string>& intToName) {
    if (!entry.is_array() || isEvent(entry)) return;
    if (entry.size() > 3 && !entry[3].is_string()) {
        if (auto index = Json::asInt(&entry[3]); index && entry[3].is_number()) {
            auto name = intToName.find(*index);
            entry[3] = name != intToName.end() ? Json::Value(name->second) : Json::Value();
        } else {
            entry[3] = nullptr;
        }
    }
    // Removed by position: an earlier null (a null sustain) must stay where it is.
    if (entry.size() > 3 &&
        (entry[3].is_null() || (entry[3].is_string() && entry[3].get<std::string>().empty())))
        entry.erase(entry.begin() + 3);
}

// Lanes 0 to 3 belong to the side the section is on, and the other side is 4 higher. noteData 2
// with mustPress true gives 2 in a must-hit section and 6 in any other; a negative value passes
// through unchanged.
int ChartEditorChart::laneOf(int noteData, bool mustPress, bool sectionMustHit) {
    return noteData > -1 && mustPress != sectionMustHit ? noteData + 4 : noteData;
}

// Times are compared exactly, without tolerance, so `time` must be the stored value and not one
// worked out again with different rounding.
bool ChartEditorChart::entryMatches(const Json::Value& entry, double time, int lane) {
    if (!entry.is_array() || entry.size() < 2) return false;
    const auto t = Json::asNumber(&entry[0]);
    const auto l = Json::asNumber(&entry[1]);
    return t && l && *t == time && *l == lane;
}

std::optional<size_t> ChartEditorChart::findEntry(const Json::Value& sectionNotes, double time, int lane,
                                                  const Json::Value* skip) {
    if (!sectionNotes.is_array()) return std::nullopt;
    for (size_t i = 0; i < sectionNotes.size(); ++i) {
        const Json::Value& entry = sectionNotes[i];
        // `skip` is compared by address, so it must point at an element of this very list; a copy
        // of the entry would not be skipped. Entries with two elements or fewer are never found.
        if (&entry == skip || entry.size() <= 2) continue;
        if (entryMatches(entry, time, lane)) return i;
    }
    return std::nullopt;
}

std::string ChartEditorChart::chartText(const SongFile& song) {
    Json::Value root = Json::Value::object();
    root["song"] = song.json();
    return StringTools::trim(Json::stringify(root, "\t"));
}

// Same content as chartText(), but without the indentation.
std::string ChartEditorChart::autosaveText(const SongFile& song) {
    Json::Value root = Json::Value::object();
    root["song"] = song.json();
    return Json::stringify(root);
}

// Builds a song record whose sections hold only their events. Section fields get fixed values
// instead of the chart's own, so tempo changes and lengths are not carried over.
Json::Value ChartEditorChart::eventsRoot(const SongFile& song) {
    Json::Value sections = Json::Value::array();
    if (const Json::Value* notes = Json::getArray(song.json(), "notes")) {
        for (const Json::Value& section : *notes) {
            if (section.is_null()) continue;
            Json::Value events = Json::Value::array();
            if (const Json::Value* entries = Json::getArray(section, "sectionNotes"))
                for (const Json::Value& entry : *entries) {
                    const Json::Value* lane = Json::at(entry, 1);
                    if (lane && lane->is_number() && lane->get<double>() < 0) events.push_back(entry);
                }
            Json::Value out = Json::Value::object();
            out["lengthInSteps"] = 16;
            out["altAnim"] = false;
            out["typeOfSection"] = 0;
            out["sectionNotes"] = std::move(events);
            out["bpm"] = 0;
            out["changeBPM"] = false;
            out["mustHitSection"] = false;
            sections.push_back(std::move(out));
        }
    }
    const Json::Value& chart = song.json();
    // A key the chart lacks comes out as null, so the record has the same keys for every chart.
    auto copy = [&](const char* key) {
        const Json::Value* value = Json::find(chart, key);
        return value ? *value : Json::Value();
    };
    Json::Value out = Json::Value::object();
    out["speed"] = copy("speed");
    out["stage"] = copy("stage");
    out["player1"] = copy("player1");
    out["player2"] = copy("player2");
    out["player3"] = copy("player3");
    out["notes"] = std::move(sections);
    out["splashSkin"] = copy("splashSkin");
    out["validScore"] = false;
    out["bpm"] = copy("bpm");
    out["arrowSkin"] = copy("arrowSkin");
    out["needsVoices"] = copy("needsVoices");
    out["song"] = copy("song");
    Json::Value root = Json::Value::object();
    root["song"] = std::move(out);
    return root;
}

std::string ChartEditorChart::eventsText(const SongFile& song) {
    return StringTools::trim(Json::stringify(eventsRoot(song), "\t"));
}

void ChartEditorChart::clearEvents(SongFile& song) {
    eraseEntriesByLane(song, [](double lane) { return lane < 0; });
}

void ChartEditorChart::clearNotes(SongFile& song) {
    eraseEntriesByLane(song, [](double lane) { return lane > -1; });
}

// Writes at least four elements, filling gaps with null: [1000, 2, 0] shifted by 1600 becomes
// [2600, 2, 0, null]. An event gets five even when its last is missing, a note only when its fifth
// is not null. A time that is not a number counts as 0.
Json::Value ChartEditorChart::shiftedEntry(const Json::Value& entry, double shiftMs) {
    auto value = [&](size_t k) { return k < entry.size() ? entry[k] : Json::Value(); };
    const Json::Value* lane = Json::at(entry, 1);
    const bool event = lane && lane->is_number() && lane->get<double>() < 0;
    Json::Value out = Json::Value::array();
    out.push_back(Json::asNumber(Json::at(entry, 0)).value_or(0) + shiftMs);
    for (size_t k = 1; k < 4; ++k) out.push_back(value(k));
    if (event || (entry.size() > 4 && !entry[4].is_null())) out.push_back(value(4));
    return out;
}

void ChartEditorChart::appendShifted(Json::Value& section, const Json::Value& entries, double shiftMs) {
    if (!section.is_object() || !entries.is_array()) return;
    Json::Value& notes = section["sectionNotes"];
    // A section without a usable list gets a new one, so the entries below have somewhere to go.
    if (!notes.is_array()) notes = Json::Value::array();
    // A copy first: the source may be this very list.
    const Json::Value source = entries;
    for (const Json::Value& entry : source)
        if (entry.is_array()) notes.push_back(shiftedEntry(entry, shiftMs));
}

// Exchanges lanes 0 to 3 with 4 to 7: lane 1 becomes 5, and lane 6 becomes 10 mod 8 = 2. Events
// keep their negative lane.
void ChartEditorChart::swapSides(Json::Value& section) {
    if (!section.is_object()) return;
    Json::Value& notes = section["sectionNotes"];
    if (!notes.is_array()) return;
    for (Json::Value& entry : notes) {
        if (!entry.is_array() || entry.size() < 2 || !entry[1].is_number()) continue;
        const double lane = entry[1].get<double>();
        if (!(lane > -1)) continue;
        const double swapped = std::fmod(lane + 4, 8.0);
        // A whole lane is stored as an integer, so it is not written out as a decimal number.
        if (swapped == std::floor(swapped))
            entry[1] = Std::toInt64(swapped);
        else
            entry[1] = swapped;
    }
}

bool ChartEditorChart::copyFromSectionsBack(SongFile& song, int current, int n, double stepMs) {
    // Keeps the source from going below section 0: with current 1 and n 2 the target becomes
    // section 2 and the source section 0. With current 5 the source is section 3.
    const int target = std::max(current, n);
    const int source = target - n;
    if (!sectionAt(song, target) || !sectionAt(song, source)) return false;
    Json::Value& to = song.json()["notes"][static_cast<size_t>(target)];
    const Json::Value from = song.json()["notes"][static_cast<size_t>(source)]["sectionNotes"];
    // The distance is n times the target's own length. With stepMs 100, n 2 and 16 steps the
    // entries move 3200 ms later.
    const double shift = stepMs * (n * Json::getInt(to, "lengthInSteps"));
    appendShifted(to, from, shift);
    return true;
}

int ChartEditorChart::mergeEvents(SongFile& song, const SongFile& events) {
    int taken = 0;
    // Sections are paired by index, and those beyond the shorter song are left out.
    for (size_t i = 0; i < events.sectionCount() && i < song.sectionCount(); ++i) {
        if (!sectionAt(events, static_cast<int>(i)) || !sectionAt(song, static_cast<int>(i))) continue;
        const Json::Value& entries = events.section(i).sectionNotes();
        if (!entries.is_array()) continue;
        Json::Value& target = song.section(i).sectionNotes();
        if (!target.is_array()) target = Json::Value::array();
        for (const Json::Value& entry : entries) {
            const Json::Value* lane = Json::at(entry, 1);
            if (!lane || !lane->is_number() || lane->get<double>() >= 0) continue;
            Json::Value copy = Json::Value::array();
            // Every event taken over has exactly five elements, padded with null or cut. They are
            // added to the events already there, so a caller that wants to replace those runs
            // clearEvents() first.
            for (size_t k = 0; k < 5; ++k) copy.push_back(k < entry.size() ? entry[k] : Json::Value());
            target.push_back(std::move(copy));
            ++taken;
        }
    }
    return taken;
}

std::string ChartEditorChart::saveName(const std::string& songName) {
    return Paths::formatToSongPath(songName) + ".json";
}

// The tests run on the formatted name, since that is what is returned. A result that is empty, is
// a dot name, or holds a separator, colon or NUL gives nothing, so callers must handle the empty
// case before building a path.
std::optional<std::string> ChartEditorChart::songFolder(const std::string& songName) {
    const std::string folder = Paths::formatToSongPath(songName);
    if (folder.empty() || folder == "." || folder == ".." ||
        folder.find_first_of("/\\:") != std::string::npos || folder.find('\0') != std::string::npos)
        return std::nullopt;
    return folder;
}
