/*
 * Pins down how the chart editor creates, times, edits and writes charts, and how the game's own
 * reader sees the same JSON. Many tests build a small SongFile from a literal, run a helper on it
 * and compare the serialized result, so key order and number format count as much as values.
 * Sections are addressed by index, which is also how an events file is matched to its chart. The
 * tempo map test fills a process-wide list and has to empty it again.
 */
#include "editors/chart/ChartEditorChart.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "songdata/ChartingStatics.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Section.hpp"
#include "songdata/Song.hpp"

namespace {
// Iteration follows the order in which keys were inserted, so comparing the result with a vector
// also checks the written order, which lookups by name would not.
std::vector<std::string> keysOf(const Json::Value& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Takes the inner song object, without the outer "song" wrapper that chartText() adds. The text
// must be valid JSON, because the parse result is dereferenced unchecked.
SongFile chart(const std::string& songJson) {
    return SongFile(*Json::parse(songJson));
}

// Turns the list into the number-to-name map that normalizeEntry() takes, so a stored 2 finds "Alt
// Animation".
std::map<int, std::string> builtInTypes() {
    std::map<int, std::string> map;
    for (size_t i = 0; i < ChartingStatics::noteTypeList.size(); ++i)
        map[static_cast<int>(i)] = ChartingStatics::noteTypeList[i];
    return map;
}
}  // namespace

TEST(ChartEditorChart, NewChartsAndSectionsListTheirKeysInTheWrittenOrder) {
    EXPECT_EQ(
        keysOf(ChartEditorChart::newSong()),
        (std::vector<std::string>{"speed", "stage", "player1", "player2", "player3", "notes", "splashSkin",
                                  "validScore", "bpm", "arrowSkin", "needsVoices", "song"}));
    EXPECT_EQ(keysOf(ChartEditorChart::newSection(16, 150)),
              (std::vector<std::string>{"lengthInSteps", "altAnim", "typeOfSection", "sectionNotes", "bpm",
                                        "changeBPM", "mustHitSection"}));
    SongFile song(ChartEditorChart::newSong());
    EXPECT_FALSE(song.json().contains("events"));
    // The call passes neither length nor tempo: the section gets 16 steps and the 150 of the new
    // song. mustHitSection starts true, unlike in the filler sections of eventsRoot().
    ChartEditorChart::addSection(song);
    ASSERT_EQ(song.sectionCount(), 1u);
    EXPECT_EQ(Json::stringify(song.json()["notes"][0]),
              R"({"lengthInSteps":16,"altAnim":false,"typeOfSection":0,"sectionNotes":[],"bpm":150,)"
              R"("changeBPM":false,"mustHitSection":true})");
}

TEST(ChartEditorChart, ChartTextIsTabIndentedTrimmedAndTheAutosaveOneLine) {
    SongFile song = chart(R"({"song": "My Song", "bpm": 150.0, "speed": 1.25, "empty": {}, "notes": [
        {"sectionNotes": [[1000.0, 1, 0.0], [500, -1, "Hey!", "bf", "0.6"]], "changeBPM": false},
        {"sectionNotes": [], "changeBPM": false}]})");
    // JSON text cannot hold NaN, so it is set in memory. Both writers have to turn it into null
    // for the file to stay readable.
    song.json()["odd"] = std::nan("");
    // 150.0 and 1000.0 lose their fraction, an empty object or array stays on one line, and the
    // text ends at the closing brace without a line break.
    const std::string golden =
        "{\n\t\"song\": {\n\t\t\"song\": \"My Song\",\n\t\t\"bpm\": 150,\n\t\t\"speed\": "
        "1.25,\n\t\t\"empty\": {},\n"
        "\t\t\"notes\": [\n\t\t\t{\n\t\t\t\t\"sectionNotes\": "
        "[\n\t\t\t\t\t[\n\t\t\t\t\t\t1000,\n\t\t\t\t\t\t1,\n"
        "\t\t\t\t\t\t0\n\t\t\t\t\t],\n\t\t\t\t\t[\n\t\t\t\t\t\t500,\n\t\t\t\t\t\t-1,\n\t\t\t\t\t\t\"Hey!\",\n"
        "\t\t\t\t\t\t\"bf\",\n\t\t\t\t\t\t\"0.6\"\n\t\t\t\t\t]\n\t\t\t\t],\n\t\t\t\t\"changeBPM\": "
        "false\n\t\t\t},\n\t\t\t{\n\t\t\t\t\"sectionNotes\": [],\n\t\t\t\t\"changeBPM\": false\n\t\t\t}\n"
        "\t\t],\n\t\t\"odd\": null\n\t}\n}";
    // Every section is written, the empty one at the end too.
    EXPECT_EQ(ChartEditorChart::chartText(song), golden);
    EXPECT_EQ(
        ChartEditorChart::autosaveText(song),
        R"({"song":{"song":"My Song","bpm":150,"speed":1.25,"empty":{},"notes":[{"sectionNotes":)"
        R"([[1000,1,0],[500,-1,"Hey!","bf","0.6"]],"changeBPM":false},{"sectionNotes":[],"changeBPM":false}],)"
        R"("odd":null}})");
    EXPECT_EQ(song.sectionCount(), 2u) << "writing leaves the chart in memory alone";
}

TEST(ChartEditorChart, SectionStartTimesAndTemposFollowTheTempoChanges) {
    SongFile song = chart(R"({"song": "a", "bpm": 150, "notes": [
        {"lengthInSteps": 16}, {"lengthInSteps": 32}, {"lengthInSteps": 16, "changeBPM": true, "bpm": 100},
        {"lengthInSteps": 16}, {"lengthInSteps": 0, "changeBPM": true, "bpm": 0},
        {"changeBPM": true, "bpm": -5}, {"changeBPM": true}, {"changeBPM": true, "bpm": 1},
        {"changeBPM": false, "bpm": 50},
        {"changeBPM": true, "bpm": 1e-9}]})");
    // Replaces the usable 1 of section 7, since the literal above cannot spell NaN.
    song.json()["notes"][7]["bpm"] = std::nan("");
    struct Case {
        int section;
        double start;
        double bpm;
    };
    // Every section counts four beats of its tempo, whatever its length. A tempo the clock refuses
    // (0, below, none, NaN) changes nothing: the one before goes on. A tiny one is a tempo.
    const Case cases[] = {{0, 0, 150},
                          {1, 1600, 150},
                          {2, 3200, 100},
                          {3, 5600, 100},
                          {4, 8000, 100},
                          {5, 10400, 100},
                          {6, 12800, 100},
                          {7, 15200, 100},
                          {8, 17600, 100},
                          {9, 20000, 1e-9},
                          {10, 20000 + 2.4e14, 1e-9}};
    // A section without any keys, at index 10. It shows that the tempo of section 9 carries on and
    // that section 9 lasts 4 * 60000 / 1e-9 = 2.4e14 ms.
    song.json()["notes"].push_back(Json::Value::object());
    for (const Case& c : cases) {
        // The start is the sum of the sections before. Four beats are 4 * 400 = 1600 ms at 150 BPM
        // and 4 * 600 = 2400 ms at 100 BPM, so section 3 starts at 1600 + 1600 + 2400 = 5600,
        // although section 1 has 32 steps.
        EXPECT_DOUBLE_EQ(ChartEditorChart::sectionStartTime(song, c.section), c.start) << c.section;
        // A change already counts for the section that holds it: section 2 reports 100 but still
        // starts at 3200. Section 8 keeps 100, because its 50 has no effect while changeBPM is
        // false.
        EXPECT_DOUBLE_EQ(ChartEditorChart::sectionBpm(song, c.section), c.bpm) << c.section;
    }
    // Sections that ask for a change and do not get it. Section 8 asks for none, and the tempo of
    // section 9 is above zero, so neither is listed.
    EXPECT_EQ(ChartEditorChart::refusedTempos(song), (std::vector<int>{4, 5, 6, 7}));
    // A length of zero or less falls back to 16 steps.
    EXPECT_EQ(ChartEditorChart::usableSteps(0), 16);
    EXPECT_EQ(ChartEditorChart::usableSteps(-3), 16);
    EXPECT_EQ(ChartEditorChart::usableSteps(32), 32);
}

TEST(ChartEditorChart, ShowingANoteNamesItsTypeAndDropsAnEmptyOne) {
    struct Case {
        const char* entry;
        const char* expected;
    };
    const Case cases[] = {
        {R"([1000, 5, 0, 2])", R"([1000,5,0,"Alt Animation"])"},
        {R"([1000, 2, 0, ""])", R"([1000,2,0])"},
        {R"([1000, 2, 0, null])", R"([1000,2,0])"},
        {R"([1000, 2, 0, 9])", R"([1000,2,0])"},
        {R"([1000, 2, 0, "Hurt Note"])", R"([1000,2,0,"Hurt Note"])"},
        {R"([1000, 2, 0])", R"([1000,2,0])"},
        // Removed by position: the null sustain before it stays.
        {R"([1000, 2, null, null])", R"([1000,2,null])"},
        {R"([500, -1, "Hey!", "", ""])", R"([500,-1,"Hey!","",""])"},
    };
    for (const Case& c : cases) {
        Json::Value entry = *Json::parse(c.entry);
        // The fourth element is the type. A number is looked up in the map, and "", null or an
        // unknown number such as 9 removes the element. In an entry with lane -1, an event, that
        // place holds a value, so its empty strings stay.
        ChartEditorChart::normalizeEntry(entry, builtInTypes());
        EXPECT_EQ(Json::stringify(entry), c.expected) << c.entry;
    }
}

TEST(ChartEditorChart, EntriesAreFoundByTimeAndLaneSkippingTheSelectedOne) {
    // The last entry has no lane at all; the search for time 300 has to get past it without
    // failing.
    const Json::Value notes =
        *Json::parse(R"([[100, 2, 0], [100, 6, 0], [100, 2, 0], [200, -1, "e", "", ""], [7]])");
    EXPECT_EQ(ChartEditorChart::findEntry(notes, 100, 2), 0u);
    // The skip goes by address, not by content: entries 0 and 2 are equal, yet leaving out the
    // first still finds the second. The pointer must therefore point into the array being
    // searched.
    EXPECT_EQ(ChartEditorChart::findEntry(notes, 100, 2, &notes[0]), 2u) << "alternates between twins";
    EXPECT_EQ(ChartEditorChart::findEntry(notes, 100, 6), 1u);
    EXPECT_EQ(ChartEditorChart::findEntry(notes, 200, -1), 3u);
    EXPECT_EQ(ChartEditorChart::findEntry(notes, 300, 2), std::nullopt);

    // A drawn note's lane: its direction, moved to the other half when its side is not the section's.
    EXPECT_EQ(ChartEditorChart::laneOf(2, true, true), 2);
    // A half has four lanes, so lane 2 becomes 2 + 4 = 6. An event's -1 below belongs to no half
    // and is never moved.
    EXPECT_EQ(ChartEditorChart::laneOf(2, false, true), 6);
    EXPECT_EQ(ChartEditorChart::laneOf(2, true, false), 6);
    EXPECT_EQ(ChartEditorChart::laneOf(-1, false, true), -1);
}

TEST(ChartEditorChart, EventsFileHoldsOneSectionPerChartSectionWithOnlyItsEvents) {
    SongFile song = chart(R"({"song": "Tutorial Remix", "bpm": 120, "speed": 2, "stage": "stage",
        "player1": "bf", "player2": "dad", "player3": "gf", "splashSkin": "", "arrowSkin": "",
        "needsVoices": true, "validScore": true, "notes": [
        {"sectionNotes": [[0, 1, 0]]},
        {"sectionNotes": [[1000, -1, "Hey!", "bf", "0.6"], [1100, 3, 0], [1200, null, "x", "", ""]]},
        {"sectionNotes": [[3000, 2, 0]]}]})");
    const Json::Value root = ChartEditorChart::eventsRoot(song);
    // A reference into root, which has to stay alive as long as it is used.
    const Json::Value& out = root["song"];
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"speed", "stage", "player1", "player2", "player3",
                                                     "notes", "splashSkin", "validScore", "bpm", "arrowSkin",
                                                     "needsVoices", "song"}));
    // The chart itself says true; the events file is marked false instead of copying that.
    EXPECT_EQ(out["validScore"], false);
    ASSERT_EQ(out["notes"].size(), 3u);
    // Section 0 holds a note but no event, and still gets a filler section. Without it the event
    // of section 1 would move to index 0, and mergeEvents() would put it in the wrong section.
    EXPECT_EQ(Json::stringify(out["notes"][0]),
              R"({"lengthInSteps":16,"altAnim":false,"typeOfSection":0,"sectionNotes":[],"bpm":0,)"
              R"("changeBPM":false,"mustHitSection":false})");
    // Lane -1 alone marks an event here: the note in lane 3 and the entry with a null lane are
    // left out.
    EXPECT_EQ(Json::stringify(out["notes"][1]["sectionNotes"]), R"([[1000,-1,"Hey!","bf","0.6"]])");
    EXPECT_TRUE(out["notes"][2]["sectionNotes"].empty());
    EXPECT_EQ(ChartEditorChart::saveName(song.song()), "tutorial-remix.json");
}

TEST(ChartEditorChart, LoadedEventsReplaceTheChartsEventsByIndex) {
    SongFile song = chart(R"({"song": "a", "bpm": 120, "notes": [
        {"sectionNotes": [[10, -1, "Old", "", ""], [20, 1, 0]]}, {"sectionNotes": [[30, 2, 0]]}]})");
    SongFile events = chart(R"({"song": "a", "notes": [
        {"sectionNotes": [[15, -1, "New", "1"], [16, 0, 0], [17, null, "skip", "", ""]]},
        {"sectionNotes": []}, {"sectionNotes": [[99, -1, "Beyond", "", ""]]}]})");
    // Clearing comes first, so "Old" is gone before the loaded events arrive; the note at 20 is
    // kept.
    ChartEditorChart::clearEvents(song);
    EXPECT_EQ(ChartEditorChart::mergeEvents(song, events), 1);
    // Loaded events go behind the notes without sorting, 15 after 20, and are padded with null to
    // five elements. The chart has no section 2, so "Beyond" is dropped rather than a section
    // added.
    EXPECT_EQ(Json::stringify(song.json()["notes"]),
              R"([{"sectionNotes":[[20,1,0],[15,-1,"New","1",null]]},{"sectionNotes":[[30,2,0]]}])");
}

TEST(ChartEditorChart, SongNamesThatWouldLeaveDataAreRefused) {
    // The folder is the name in lower case with a dash for the space. A refused name gives
    // nullopt, which a caller has to check before building a path.
    EXPECT_EQ(ChartEditorChart::songFolder("My Song"), "my-song");
    for (const char* bad : {"..", ".", "", "../../etc", "a/b", "a\\b", "c:x"})
        EXPECT_EQ(ChartEditorChart::songFolder(bad), std::nullopt) << bad;
}

TEST(ChartFormat, TempoMapAndReadersTreatAbsentKeysAsTheGameDoes) {
    SongFile song = chart(R"({"song": "a", "bpm": 150, "notes": [
        {"lengthInSteps": 16}, {"changeBPM": true, "bpm": 100},
        {"lengthInSteps": 16, "changeBPM": true, "bpm": 100}, {"lengthInSteps": 32, "changeBPM": true, "bpm": 200},
        {"lengthInSteps": 16}]})");
    // Unlike sectionStartTime(), the map counts lengthInSteps. Sixteen steps of 100 ms at 150 BPM
    // put the first change at 1600 ms, and sixteen of 150 ms add 2400 to reach 4000.
    Conductor::mapBPMChanges(song);
    // The section without a length adds nothing; an unchanged tempo adds no entry; the time grows
    // by the tempo in force (16 steps of 150 ms before the 200 BPM change).
    const std::vector<BPMChangeEvent> expected = {{16, 1600, 100}, {32, 4000, 200}};
    EXPECT_EQ(Conductor::bpmChangeMap, expected);
    // The map is shared by the whole process; left filled, it would reach whatever test runs next.
    Conductor::bpmChangeMap.clear();

    struct Case {
        const char* entry;
        std::optional<std::string> type;
    };
    // A number is looked up in the list and a name is taken as it is. A missing type gives "",
    // while 7, past the last name, gives nullopt, so "no type" and "unknown type" stay apart.
    const Case cases[] = {{"[0, 1, 0, 4]", "Hurt Note"},
                          {"[0, 1, 0]", ""},
                          {"[0, 1, 0, 7]", std::nullopt},
                          {R"([0, 1, 0, "GF Sing"])", "GF Sing"}};
    for (const Case& c : cases) {
        auto note = SectionNote::fromJson(*Json::parse(c.entry));
        ASSERT_TRUE(note) << c.entry;
        EXPECT_EQ(note->typeName(ChartingStatics::noteTypeList), c.type) << c.entry;
    }
    // The reader reports true although the text says false, so the mark written by eventsRoot()
    // does not survive this loader.
    auto read = Song::parseJSONshit(R"({"song": {"song": "a", "validScore": false, "notes": []}})");
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->validScore());
}

TEST(ChartFormat, ABuiltInChartIsWrittenBackAsItWasRead) {
    const std::string path =
        std::string(VSQ_RUNTIME_DIR) + "/assets/data/backyard-stomp/backyard-stomp-hard.json";
    // Binary mode keeps the line breaks as stored, which a comparison byte for byte needs.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string file = buffer.str();
    auto song = Song::parseJSONshit(file);
    ASSERT_TRUE(song);
    const std::string written = ChartEditorChart::chartText(*song);
    // Byte for byte, except that integral numbers lose the ".0" the content tool gave them and
    // the final line break goes with the trim.
    const std::string expected = std::regex_replace(file, std::regex(R"((\d)\.0\b)"), "$1");
    // In the pattern above, the word boundary after the zero leaves 1.05 whole, while 150.0
    // becomes 150. Comparing inside EXPECT_TRUE keeps a failure to a short message instead of
    // printing both charts.
    EXPECT_TRUE(written == expected.substr(0, expected.find_last_not_of("\n") + 1)) << "the texts differ";
    // Reading the written text and writing it again changes nothing more, so repeated saves give
    // the same file.
    EXPECT_TRUE(ChartEditorChart::chartText(*Song::parseJSONshit(written)) == written);
}
