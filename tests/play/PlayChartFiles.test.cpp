// Charts, events files and stage files as a mod ships them, read by the loader the menus use and
// built into the play screen: whatever a value holds, the screen reaches its frames, builds no
// more than its bounds and tells the player what it left out.
#include <cmath>

#include "PlayFixture.hpp"
#include "characters/Character.hpp"
#include "play/ChartNotes.hpp"
#include "play/Note.hpp"
#include "support/JsonKinds.hpp"
#include "ui/NoticeBar.hpp"

namespace {

// Two sections: a note, a held note with a type, an event; the second with a tempo change.
const char* const CHART = R"({"song": {
    "song": "Kinds", "bpm": 150, "speed": 2, "needsVoices": false,
    "player1": "bf", "player2": "dad", "player3": "gf", "stage": "stage",
    "arrowSkin": "", "splashSkin": "", "validScore": true,
    "notes": [
        {"sectionNotes": [[0, 1, 0], [400, 5, 300, "Hurt Note"], [800, -1, "Hey!", "BF", "0.6"]],
         "lengthInSteps": 16, "mustHitSection": true, "typeOfSection": 0, "altAnim": false},
        {"sectionNotes": [[1700, 2, 0, 1]], "lengthInSteps": 16, "mustHitSection": false,
         "changeBPM": true, "bpm": 120, "altAnim": true}
    ]}})";

const char* const STAGE = R"({"directory": "", "defaultZoom": 0.9, "isPixelStage": false,
    "boyfriend": [770, 100], "girlfriend": [400, 130], "opponent": [100, 100]})";

class PlayChartFilesTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        useFixtureTree();
        boot();
        NoticeBar::clear();
    }
    void TearDown() override {
        NoticeBar::clear();
        PlayFixture::TearDown();
    }

    // Writes the chart where a mod's chart lies, loads it as the menus do and opens the play
    // screen on it; the screen is the play screen on its first frames, else the test fails.
    PlayState* playFile(const Json::Value& chart, const std::string& context) {
        dir_.write("mods/data/kinds/kinds.json", Json::stringify(chart));
        auto record = Song::loadFromJson("kinds", "kinds");
        if (!record) {
            // Refused as a whole (the root or "song" is no record): the tutorial stands in.
            dir_.write("assets/data/tutorial.json", CHART);
        }
        play(record);
        harness_->step(3, FRAME);
        auto* state = current();
        EXPECT_NE(state, nullptr) << context;
        if (!state) return nullptr;
        EXPECT_TRUE(state->generatedMusic) << context;
        EXPECT_LE(state->unspawnNotes.size() + state->notes->members.size(), ChartNoteBudget::MAX_NOTES)
            << context;
        EXPECT_TRUE(std::isfinite(state->songLength)) << context;
        return state;
    }

    static Json::Value chartJson() { return *Json::parse(CHART); }

    std::string notices() const {
        std::string all;
        for (const auto& line : NoticeBar::history()) all += line + "\n";
        return all;
    }
};

}  // namespace

TEST_F(PlayChartFilesTest, ChartsThatOnceStoppedTheGameArePlayedWithinBoundsAndTheCutIsShown) {
    struct Case {
        const char* name;
        std::function<void(Json::Value&)> mutate;
        // What the notice bar says; empty: nothing to tell.
        std::string notice;
        // Notes and pieces the screen may hold at most.
        size_t maxNotes;
    };
    auto& cap = ChartNoteBudget::MAX_NOTES;
    const std::vector<Case> cases = {
        {"a text among the sections", [](Json::Value& c) { c["song"]["notes"].push_back("notasection"); }, "",
         10},
        {"a number and a list among the sections",
         [](Json::Value& c) {
             c["song"]["notes"].insert(c["song"]["notes"].begin(), 5);
             c["song"]["notes"].push_back(Json::Value::array({1, 2}));
         },
         "", 10},
        {"sections of 1e20 steps and a sustain of 1e30 ms",
         [](Json::Value& c) {
             for (auto& s : c["song"]["notes"]) s["lengthInSteps"] = 1e20;
             c["song"]["notes"][0]["sectionNotes"][1][2] = 1e30;
         },
         "1 note left out and 1 hold cut short", cap},
        {"a 100,000-step section and a 1e12 ms sustain",
         [](Json::Value& c) {
             c["song"]["notes"][0]["lengthInSteps"] = 100000;
             c["song"]["notes"][0]["sectionNotes"][1][2] = 1e12;
         },
         "1 note left out and 1 hold cut short", cap},
        {"notes at 1e300 ms and at -1e300 ms",
         [](Json::Value& c) {
             c["song"]["notes"][0]["sectionNotes"].push_back(Json::Value::array({1e300, 1, 0}));
             c["song"]["notes"][0]["sectionNotes"].push_back(Json::Value::array({-1e300, 2, 1e30}));
         },
         "2 notes at no time within an hour left out", 10},
        {"30,000 notes",
         [](Json::Value& c) {
             auto& list = c["song"]["notes"][0]["sectionNotes"];
             for (int i = 0; i < 30000; ++i) list.push_back(Json::Value::array({i, i % 8, 0}));
         },
         "notes left out", cap},
        {"30,000 events",
         [](Json::Value& c) {
             auto& list = c["song"]["notes"][0]["sectionNotes"];
             for (int i = 0; i < 30000; ++i) list.push_back(Json::Value::array({i, -1, "", "", ""}));
         },
         "events, 10001 left out", 10},
        {"a song name of 1 MiB", [](Json::Value& c) { c["song"]["song"] = std::string(1 << 20, 'a'); },
         "\"song\" is 1048576 bytes long, more than 255; read as missing", 10},
    };
    for (const auto& c : cases) {
        NoticeBar::clear();
        Json::Value chart = chartJson();
        c.mutate(chart);
        auto* state = playFile(chart, c.name);
        if (!state) continue;
        // Past the countdown the song has its length, which the presence's end time is made of.
        harness_->stepToSongTime(0, FRAME, 600);
        state = current();
        ASSERT_NE(state, nullptr) << c.name;
        EXPECT_LE(state->unspawnNotes.size() + state->notes->members.size(), c.maxNotes) << c.name;
        EXPECT_LE(state->songLength, ChartNoteBudget::MAX_NOTE_TIME_MS + 1000) << c.name;
        if (c.notice.empty())
            EXPECT_EQ(notices(), "") << c.name;
        else
            EXPECT_NE(notices().find(c.notice), std::string::npos) << c.name << "\n" << notices();
    }
}

// One value replaced at a time, anywhere in the chart, by every kind of JSON value.
TEST_F(PlayChartFilesTest, AnyValueOfTheChartOfAnyKindPlays) {
    for (const auto& v : JsonKinds::everywhere(chartJson())) {
        const std::string context = v.path + " = " + v.kind;
        auto* state = playFile(v.record, context);
        if (!state) continue;
        // A value that is no section reads as a section with nothing in it: the other section's
        // note still plays.
        if (v.path == "/song/notes/0" && v.kind != "object") {
            ASSERT_FALSE(state->unspawnNotes.empty()) << context;
            EXPECT_DOUBLE_EQ(state->unspawnNotes.front()->strumTime, 1700) << context;
        }
    }
}

TEST_F(PlayChartFilesTest, AnyValueOfAnEventsFileOfAnyKindPlays) {
    const Json::Value events = *Json::parse(R"({"song": {"notes": [{"sectionNotes":
        [[100, -1, "Hey!", "BF", "0.6"], [200, -1, "Change Character", "dad", "bf"]]}]}})");
    for (const auto& v : JsonKinds::everywhere(events)) {
        dir_.write("mods/data/kinds/events.json", Json::stringify(v.record));
        playFile(chartJson(), v.path + " = " + v.kind);
    }
}

TEST_F(PlayChartFilesTest, AnyValueOfAStageFileOfAnyKindPlays) {
    const Json::Value stage = *Json::parse(STAGE);
    Json::Value chart = chartJson();
    chart["song"]["stage"] = "kindstage";
    for (const auto& v : JsonKinds::everywhere(stage)) {
        dir_.write("mods/stages/kindstage.json", Json::stringify(v.record));
        auto* state = playFile(chart, v.path + " = " + v.kind);
        if (!state) continue;
        if (v.path == "/defaultZoom") {
            EXPECT_TRUE(std::isfinite(state->defaultCamZoom)) << v.kind;
        }
    }
}

namespace {

const char* const CHARACTER = R"({"animations": [
        {"anim": "idle", "name": "kind idle", "fps": 24, "loop": false, "indices": [0, 1], "offsets": [0, 0]},
        {"anim": "singLEFT", "name": "kind left", "fps": 24, "loop": false, "indices": [], "offsets": [-5, 3]}],
    "image": "kindimg", "scale": 1, "sing_duration": 4, "healthicon": "face", "position": [0, 0],
    "camera_position": [0, 0], "flip_x": false, "no_antialiasing": false, "healthbar_colors": [161, 161, 161]})";

// The same screens drawn in a window, for the files whose values reach what is drawn.
class PlayCharacterFilesTest : public PlayChartFilesTest {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        useFixtureTree();
        if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        boot(true);
        NoticeBar::clear();
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"a.png\">\n";
        for (const char* prefix : {"kind idle", "kind left"})
            for (int i = 0; i < 2; ++i)
                xml += std::string("  <SubTexture name=\"") + prefix + "000" + std::to_string(i) +
                       "\" x=\"0\" y=\"0\" width=\"16\" height=\"16\"/>\n";
        dir_.write("mods/images/kindimg.xml", xml + "</TextureAtlas>\n");
        ASSERT_TRUE(HarnessFrame::writeFilledPng((dir_.path() / "mods/images/kindimg.png").string(), 16, 16));
    }
};

}  // namespace

TEST_F(PlayCharacterFilesTest, AnyValueOfACharacterFileOfAnyKindIsBuiltAndDrawn) {
    Json::Value chart = chartJson();
    chart["song"]["player2"] = "kindchar";
    for (const auto& v : JsonKinds::everywhere(*Json::parse(CHARACTER))) {
        dir_.write("mods/characters/kindchar.json", Json::stringify(v.record));
        auto* state = playFile(chart, v.path + " = " + v.kind);
        if (!state) continue;
        ASSERT_NE(state->dad, nullptr);
        EXPECT_TRUE(std::isfinite(state->dad->x) && std::isfinite(state->dad->y))
            << v.path << " = " << v.kind;
    }
}
