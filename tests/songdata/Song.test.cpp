/*
 * Follows a chart from file to record to script and back: finding it among mods and assets,
 * keeping only its "song" object, reading fields of the wrong kind, viewing sections, notes and
 * events, and converting to script values. A successful load also has a side effect, setting
 * StageData::forceNextDirectory from the stage, which the events file must not do. Tests that
 * touch files run in ContentTree's temp folder; those on plain records use TEST and need no setup.
 */
#include "songdata/Song.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ContentTree.hpp"
#include "reflect/Reflect.hpp"
#include "songdata/StageData.hpp"

namespace {
// The name goes into the JSON unescaped, so it must not contain quotes or backslashes. Paths with
// forward slashes are fine.
std::string chartNamed(const std::string& name) {
    return R"({"song": {"song": ")" + name + R"(", "bpm": 120}})";
}

class SongTest : public ContentTree {};
}  // namespace

TEST_F(SongTest, ChartPathPrefersTheModFolders) {
    struct Case {
        const char* name;
        const char* modDirectory;
        std::vector<const char*> files;  // each holds a chart whose song names the file
        const char* jsonInput;
        std::optional<std::string> folder;
        const char* loadedFrom;
    };
    // "Big Song-hard" and "Big Song" are both turned into their lowercase, dashed form before the
    // search. The copy in mods/other is ignored because that folder is not the active one. Without
    // a folder the path gets a double slash, which the file system reads as one.
    const Case cases[] = {
        {"assets only",
         "",
         {"assets/data/big-song/big-song-hard.json"},
         "Big Song-hard",
         "Big Song",
         "assets/data/big-song/big-song-hard.json"},
        {"top of mods wins over assets",
         "",
         {"assets/data/big-song/big-song-hard.json", "mods/data/big-song/big-song-hard.json"},
         "Big Song-hard",
         "Big Song",
         "mods/data/big-song/big-song-hard.json"},
        {"active mod folder wins",
         "mymod",
         {"assets/data/big-song/big-song-hard.json", "mods/data/big-song/big-song-hard.json",
          "mods/mymod/data/big-song/big-song-hard.json"},
         "Big Song-hard",
         "Big Song",
         "mods/mymod/data/big-song/big-song-hard.json"},
        {"active mod folder without the chart",
         "mymod",
         {"assets/data/big-song/big-song-hard.json", "mods/data/big-song/big-song-hard.json",
          "mods/other/data/big-song/big-song-hard.json"},
         "Big Song-hard",
         "Big Song",
         "mods/data/big-song/big-song-hard.json"},
        {"no folder reads data//<name>.json",
         "",
         {"assets/data/tutorial.json"},
         "tutorial",
         std::nullopt,
         "assets/data/tutorial.json"},
    };
    for (const auto& c : cases) {
        // Each chart carries its own path as its song name, so song() tells which copy was loaded.
        for (const auto* file : c.files) write(file, chartNamed(file));
        Paths::currentModDirectory = c.modDirectory;
        auto song = Song::loadFromJson(c.jsonInput, c.folder);
        ASSERT_TRUE(song) << c.name;
        EXPECT_EQ(song->song(), c.loadedFrom) << c.name;
        // Both trees go after each row; otherwise a mod copy from one row would win in the next.
        removeFolder("assets");
        removeFolder("mods");
    }
}

TEST_F(SongTest, TextAroundTheRecordIsIgnored) {
    const std::string body = R"({"song": {"song": "Tail", "bpm": 150, "notes": []}})";
    // None of these tails contains a closing brace, the character whose absence the loader
    // reports. The NUL is made with the count constructor because the literal "\0" would add
    // nothing.
    const std::string texts[] = {
        body + std::string(1, '\0'),
        body + "\n// saved by hand\n",
        "  \r\n\t" + body + "  \n\n",
    };
    for (const auto& text : texts) {
        write("assets/data/tail/tail.json", text);
        auto song = Song::loadFromJson("tail", "tail");
        ASSERT_TRUE(song) << text;
        EXPECT_EQ(song->song(), "Tail");
        EXPECT_EQ(song->bpm(), 150);
    }
}

TEST_F(SongTest, BrokenChartsGiveNoRecordAndNameTheFile) {
    struct Case {
        const char* name;
        std::optional<std::string> text;  // none: no file at all
        const char* logPart;
    };
    // The malformed row checks only the file name and the colon, so the parser's own wording may
    // change freely.
    const Case cases[] = {
        {"missing file", std::nullopt, "data/bad/bad.json: no chart file"},
        {"empty file", "", "assets/data/bad/bad.json: no closing \"}\""},
        {"no closing brace", R"({"song": {"song": "Bad", "bpm": 100)",
         "assets/data/bad/bad.json: no closing"},
        {"malformed JSON", R"({"song": {"song": "Bad" "bpm": 100}})", "assets/data/bad/bad.json:"},
        {"no song key", R"({"chart": {"song": "Bad"}})", "assets/data/bad/bad.json: no \"song\" object"},
        {"song is not a record", R"({"song": "Bad"})", "assets/data/bad/bad.json: no \"song\" object"},
    };
    for (const auto& c : cases) {
        removeFolder("assets");
        // An empty string still writes a file of zero bytes, while nullopt writes none, and the
        // two give different messages.
        if (c.text) write("assets/data/bad/bad.json", *c.text);
        clearLog();
        // A marker that a failed load must leave in place, so that a broken chart does not change
        // which directory comes next.
        StageData::forceNextDirectory = "untouched";
        EXPECT_EQ(Song::loadFromJson("bad", "bad"), nullptr) << c.name;
        EXPECT_TRUE(logged(c.logPart)) << c.name << ": " << (log().empty() ? "" : log().back());
        EXPECT_EQ(StageData::forceNextDirectory, "untouched") << c.name;
    }
}

TEST_F(SongTest, UnsafeNamesAreRefused) {
    // Outside the assets and mods trees, where no content name may lead.
    write("secret.json", chartNamed("secret"));
    for (auto [input, folder] : std::vector<std::pair<std::string, std::string>>{
             {"secret", "../../.."}, {"../../../secret", "x"}, {"x:secret", ""}}) {
        // Each pair has to produce its own "refused" line.
        clearLog();
        EXPECT_EQ(Song::loadFromJson(input, folder), nullptr) << input << " in " << folder;
        EXPECT_TRUE(logged("refused")) << input << " in " << folder;
    }
    // Only '/' separates here: "..\..\.." is one folder name inside the data folder, and the
    // secret is not reached.
    EXPECT_EQ(Song::loadFromJson("secret", "..\\..\\.."), nullptr);
}

TEST_F(SongTest, ParseKeepsTheSongRecordOnly) {
    auto song = Song::parseJSONshit(
        R"({"song": {"song": "Keep", "validScore": false, "editorColour": "teal", "notes": [{"lengthInSteps": 16,
            "sectionNotes": [], "customFlag": 3}]}, "generatedBy": "hand"})");
    ASSERT_TRUE(song);
    // The text says false, yet parsing sets validScore to true whatever the file holds.
    EXPECT_TRUE(song->validScore());
    // Only the inner record is kept, so keys beside "song" are lost.
    EXPECT_FALSE(song->json().contains("generatedBy"));
    // Keys this code does not know survive into the text written back.
    song->setSpeed(2.5);
    // dump writes no spaces, which is why the searched parts have none.
    const std::string written = song->json().dump();
    EXPECT_NE(written.find(R"("editorColour":"teal")"), std::string::npos) << written;
    EXPECT_NE(written.find(R"("customFlag":3)"), std::string::npos) << written;
    EXPECT_NE(written.find(R"("speed":2.5)"), std::string::npos) << written;
}

TEST_F(SongTest, LenientFieldReads) {
    // A field of the wrong kind reads as if it were missing: the number 7 as an empty name, "fast"
    // as 0, the number 1 as false. The stage is the exception, since a number becomes its text,
    // and only null or a missing key gives no stage.
    auto song = Song::parseJSONshit(R"({"song": {"song": 7, "bpm": "fast", "stage": 5, "needsVoices": 1}})");
    ASSERT_TRUE(song);
    EXPECT_EQ(song->song(), "");
    EXPECT_EQ(song->bpm(), 0);
    EXPECT_EQ(song->stage(), "5");
    EXPECT_FALSE(song->needsVoices());
    EXPECT_EQ(song->sectionCount(), 0u);
    EXPECT_EQ(Song::parseJSONshit(R"({"song": {"stage": null}})")->stage(), std::nullopt);
}

TEST_F(SongTest, OnlyTheEventsFileSkipsTheStageChooser) {
    write("assets/stages/harbor.json", R"({"directory": "week3"})");
    // The chart names no stage, so the directory has to come from the stage chosen for the song.
    const std::string chart = R"({"song": {"song": "Rook", "bpm": 100}})";
    write("assets/data/rook/events.json", chart);
    write("assets/data/rook/rook-hard.json", chart);

    StageData::forceNextDirectory = "before";
    // The input is exactly "events", so the marker set above stays.
    ASSERT_TRUE(Song::loadFromJson("events", "Rook"));
    EXPECT_EQ(StageData::forceNextDirectory, "before");

    // The same file is found because the name is lowercased for the path, but the test for the
    // events file is case-sensitive, so here the stage is chosen.
    ASSERT_TRUE(Song::loadFromJson("Events", "Rook"));
    EXPECT_EQ(StageData::forceNextDirectory, "week3");

    // Put back because the value is already "week3", and the last check would otherwise pass
    // without any change.
    StageData::forceNextDirectory = "before";
    ASSERT_TRUE(Song::loadFromJson("Rook-hard", "Rook"));
    EXPECT_EQ(StageData::forceNextDirectory, "week3");
}

TEST_F(SongTest, ScriptsLoadChartsByName) {
    Song::registerMembers();
    write(
        "assets/data/big-song/big-song-hard.json",
        R"({"song": {"song": "Big Song", "bpm": 150.5, "notes": [{"lengthInSteps": 16}], "custom": [1, "x"]}})");
    Value song = Reflect::classValue("Song");

    // Arguments go in the order name, folder; a null folder, as used further down, means none.
    Result loaded = Reflect::callMethod(song, "loadFromJson", {Value("Big Song-hard"), Value("Big Song")});
    ASSERT_TRUE(loaded.isOk());
    auto record = loaded.value().getRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->get("song").toString(), "Big Song");
    EXPECT_EQ(record->get("bpm").toNumber(), 150.5);
    // The file has no validScore; loading adds it.
    EXPECT_TRUE(record->get("validScore").toBool());
    EXPECT_EQ(record->get("notes").getArray()->at(0).getRecord()->get("lengthInSteps").toInt(), 16);
    // Keys the code does not know reach scripts too, with nested arrays and records converted all
    // the way down.
    EXPECT_EQ(record->get("custom").getArray()->at(1).toString(), "x");

    // A chart that does not load gives null, not an error; a call without a name is one.
    Result missing = Reflect::callMethod(song, "loadFromJson", {Value("nothing"), Value()});
    ASSERT_TRUE(missing.isOk());
    EXPECT_TRUE(missing.value().isNull());
    EXPECT_FALSE(Reflect::callMethod(song, "loadFromJson", {}).isOk());

    Result parsed = Reflect::callMethod(song, "parseJSONshit", {Value(R"({"song": {"validScore": false}})")});
    ASSERT_TRUE(parsed.isOk());
    EXPECT_TRUE(parsed.value().getRecord()->get("validScore").toBool());
    // A lone "{" has no closing brace and so gives null as well, not an error.
    EXPECT_TRUE(Reflect::callMethod(song, "parseJSONshit", {Value("{")}).value().isNull());

    EXPECT_EQ(Reflect::getStatic("Section", "COPYCAT").toInt(), 0);
}

TEST(ScriptRecords, JsonAndScriptValuesRoundTrip) {
    const auto json = Json::Value::parse(
        R"({"b": true, "i": -3, "f": 0.25, "s": "x", "l": [1, [2.5], {"k": null}], "o": {"z": 1, "a": 2}})");
    Json::Value back = ScriptRecord::toJson(ScriptRecord::fromJson(json));
    // Comparing the text covers nested values too, including that a key holding null is kept and
    // not dropped.
    EXPECT_EQ(Json::stringify(back), Json::stringify(json));
    // Values without a JSON form become null.
    Value odd = Value::record();
    odd.getRecord()->set("fn", Value::function([](std::vector<Value>) { return Value(); }));
    odd.getRecord()->set("nan", std::nan(""));
    // JSON has no way to write NaN or a function; the keys stay, so a reader can still see that
    // the fields were there.
    EXPECT_EQ(Json::stringify(ScriptRecord::toJson(odd)), R"({"fn":null,"nan":null})");
}

TEST(SectionEntries, NotesEventsAndLegacyTypes) {
    // Older charts store the note type as a number, which is an index into this list: 3 means
    // "Hey!".
    const std::vector<std::string> legacy = {"",          "Wretched Note", "Alt Animation", "Hey!",
                                             "Hurt Note", "GF Sing",       "No Animation"};
    struct Case {
        const char* entry;
        bool isNote;
        int lane;
        std::optional<std::string> type;
    };
    // The second element decides. A number of 0 or more makes a note; a negative number, null or
    // no element at all makes an event. A fractional lane is cut, 2.7 to 2. A missing or null type
    // reads as "", while index 9 is past the list's end and gives no name. Lane and type in the
    // event rows are fillers that are not checked.
    const Case cases[] = {
        {R"([100, 1, 0])", true, 1, ""},
        {R"([100, 6, 250, "Hurt Note"])", true, 6, "Hurt Note"},
        {R"([100, 2, 0, 3])", true, 2, "Hey!"},
        {R"([100, 2, 0, 9])", true, 2, std::nullopt},
        {R"([100, 2.7, 0, null])", true, 2, ""},
        {R"([100, -1, "Hey!", "BF", ""])", false, 0, std::nullopt},
        {R"([100, null, "Hey!", "", ""])", false, 0, std::nullopt},
        {R"([100])", false, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        auto entry = Json::Value::parse(c.entry);
        auto note = SectionNote::fromJson(entry);
        auto event = SectionEvent::fromJson(entry);
        // Together with the next check, this shows that an entry is read as exactly one of the two
        // kinds.
        ASSERT_EQ(note.has_value(), c.isNote) << c.entry;
        ASSERT_EQ(event.has_value(), !c.isNote) << c.entry;
        if (note) {
            EXPECT_EQ(note->noteData, c.lane) << c.entry;
            EXPECT_EQ(note->typeName(legacy), c.type) << c.entry;
        }
    }
    auto event =
        SectionEvent::fromJson(Json::Value::parse(R"([2500, -1, "Change Character", "dad", "spooky"])"));
    ASSERT_TRUE(event);
    // The time is written back as a double, hence 2500.0, while the -1 stays an integer.
    EXPECT_EQ(event->toJson().dump(), R"([2500.0,-1,"Change Character","dad","spooky"])");
}

// A value among the sections that is no section reads, through the views the play screen and the
// editors use, as a section with every key missing; the mutable view makes it an empty record so
// that the editors' writes land in the chart.
TEST(SectionViews, ValuesThatAreNoSectionReadAsEmptySectionsThroughBothViews) {
    // One value of each JSON kind, with numbers too large or negative for an index. The empty
    // object is already a record and must behave the same.
    const Json::Value kinds[] = {
        Json::Value(), true, 7, 1e300, -1, "notasection", Json::Value::array({1, 2}), Json::Value::object()};
    for (const auto& kind : kinds) {
        SongFile chart(*Json::parse(R"({"notes": [{"sectionNotes": [[0, 1, 0]], "mustHitSection": true}]})"));
        // Pushed straight into the JSON, so that the value reaches the views just as a file would
        // hold it.
        chart.json()["notes"].push_back(kind);
        ASSERT_EQ(chart.sectionCount(), 2u);
        // The const views are read first, because asking for the mutable one replaces the value
        // and would hide what they return for the original.
        const SongFile& constant = chart;
        EXPECT_TRUE(constant.section(1).sectionNotes().empty()) << kind;
        EXPECT_EQ(constant.section(1).lengthInSteps(), 0) << kind;
        EXPECT_FALSE(constant.section(1).mustHitSection()) << kind;
        // The const applies to the view, not to the chart behind it, so the setters below still
        // write into the chart.
        const SectionFile writable = chart.section(1);
        EXPECT_TRUE(writable.sectionNotes().empty()) << kind;
        writable.setMustHitSection(true);
        writable.sectionNotes().push_back(Json::Value::array({5, 2, 0}));
        EXPECT_TRUE(chart.json()["notes"][1].is_object()) << kind;
        // The const view sees the note just added, so both views read the same storage.
        EXPECT_EQ(constant.section(1).sectionNotes().size(), 1u) << kind;
        EXPECT_EQ(constant.section(0).sectionNotes().size(), 1u) << "the valid section is kept";
        // A key of the wrong kind inside a section reads as missing too.
        chart.json()["notes"][0]["sectionNotes"] = kind;
        // An array is accepted whatever it contains: [1, 2] counts as 2 entries although neither
        // is a note.
        EXPECT_EQ(chart.section(0).sectionNotes().size(), kind.is_array() ? kind.size() : 0u) << kind;
    }
    // "notes" itself of the wrong kind: no sections.
    for (const auto& kind : kinds) {
        SongFile chart(Json::Value::object({{"notes", kind}}));
        // The same rule one level up: an array counts by its length, so [1, 2] gives 2 sections.
        EXPECT_EQ(chart.sectionCount(), kind.is_array() ? kind.size() : 0u) << kind;
    }
}
