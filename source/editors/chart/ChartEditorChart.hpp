#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Json.hpp"

class SongFile;

// What the chart editor does to a chart record, with no drawing and no widgets: new charts and
// sections in their written key order, section times and tempos, the entry normalisation done when
// a section is shown, finding, adding and removing entries, and the texts of the three stored forms
// (chart file, events file, autosave). Times are ms. Works on the record in place.
class ChartEditorChart {
public:
    // The chart the editor makes when it opens on nothing.
    static Json::Value newSong();
    static Json::Value newSection(int lengthInSteps, double bpm);
    // Appends a new section of the chart's tempo.
    static void addSection(SongFile& song, int lengthInSteps = 16);
    // Each element of the section list that is not a record becomes a new empty section of the
    // chart's tempo, so that every section can be shown and edited; returns how many.
    static int replaceNonSections(SongFile& song);

    // A section length that can be divided by: 0 or less (or absent) counts as 16 steps.
    static int usableSteps(int lengthInSteps);

    // The tempo a section changes to: none when it changes none, or when the clock would refuse
    // it (not a positive number), which then counts as no change wherever the editor times.
    static std::optional<double> tempoChange(const Json::Value& section);
    // Sections that ask for a tempo change the clock refuses.
    static std::vector<int> refusedTempos(const SongFile& song);
    // Start of section `index`: every earlier section counts four beats of its tempo. The chart's
    // own tempo must be one the clock takes.
    static double sectionStartTime(const SongFile& song, int index);
    // The tempo in force while section `index` is shown: the last change up to it, else the
    // chart's.
    static double sectionBpm(const SongFile& song, int index);

    // Normalises a note entry the way showing it does: a legacy integer type becomes its name
    // through `intToName` (null when unknown), and a null or empty type is removed, by position.
    // Events are left alone.
    static void normalizeEntry(Json::Value& entry, const std::map<int, std::string>& intToName);

    // The lane of the entry behind a drawn note: direction + 4 when the note's side differs from
    // the section's, else the direction (-1 for events).
    static int laneOf(int noteData, bool mustPress, bool sectionMustHit);
    static bool entryMatches(const Json::Value& entry, double time, int lane);
    // Index of the first entry at (time, lane) that is not `skip`; none when there is none.
    static std::optional<size_t> findEntry(const Json::Value& sectionNotes, double time, int lane,
                                           const Json::Value* skip = nullptr);

    // {"song": chart} as the chart file holds it: pretty, one tab per level, trimmed; every
    // section there is.
    static std::string chartText(const SongFile& song);
    // The same root as one line of compact JSON, for the save slot.
    static std::string autosaveText(const SongFile& song);
    // The events file: one section per chart section holding only its events (entries whose
    // [1] is a number below 0), fixed section keys, the chart's song keys with validScore false.
    static Json::Value eventsRoot(const SongFile& song);
    static std::string eventsText(const SongFile& song);

    // Removes every event entry (a number below 0 at [1]) from every section; null entries and
    // entries without a lane stay.
    static void clearEvents(SongFile& song);
    // Appends copies of the event entries of `events` to the chart's sections of the same index;
    // sections beyond the chart's last are skipped. Returns the number of events taken.
    static int mergeEvents(SongFile& song, const SongFile& events);

    // Removes every note entry (a numeric [1] above -1) from every section; events, null entries
    // and entries without a lane stay.
    static void clearNotes(SongFile& song);

    // Section operations of the Section tab, on the section record in place. Entries are
    // rebuilt with their time moved by `shiftMs`: notes as four values (a missing type null,
    // which showing the section drops again), events as five.
    static Json::Value shiftedEntry(const Json::Value& entry, double shiftMs);
    // Appends shifted copies of `entries` to the section's entries.
    static void appendShifted(Json::Value& section, const Json::Value& entries, double shiftMs);
    // Moves every note to the other side's lane of its direction; events stay.
    static void swapSides(Json::Value& section);
    // "Copy last section" with a count n from section `current`: the target is the larger of
    // current and n, the source n sections before it; the source's entries land in the target
    // moved by n target lengths of `stepMs`. Nothing when either section is missing; with n 0
    // only the entries there at the start are copied. Answers whether anything was copied.
    static bool copyFromSectionsBack(SongFile& song, int current, int n, double stepMs);

    // The suggested file name of the chart: the song's path form + ".json".
    static std::string saveName(const std::string& songName);
    // The song's path form when it names one folder under data/ (no separators, not "." or
    // ".."); none otherwise.
    static std::optional<std::string> songFolder(const std::string& songName);
};
