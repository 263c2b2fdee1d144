/*
 * Drives the static Conductor clock: tempo to step length, the list of tempo changes built from a
 * chart, the step and beat lookup that uses both, and the same members reached by name through
 * Reflect. The state is static and shared, so the fixture puts tempo, position and list back
 * before each of its tests. A lookup takes its starting step and time from the list but divides by
 * the current step length, and mapping a chart does not set that length. Tests that look up steps
 * therefore set both.
 */
#include "songdata/Conductor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Log.hpp"
#include "reflect/Reflect.hpp"
#include "songdata/Song.hpp"

namespace {
// Read during static initialisation, before any test touches the clock.
const double startBpm = Conductor::bpm;
const double startCrochet = Conductor::crochet;
const double startStepCrochet = Conductor::stepCrochet;
const double startSongPosition = Conductor::songPosition;
const int startSafeFrames = Conductor::safeFrames;
const double startSafeZone = Conductor::safeZoneOffset;
const size_t startMapSize = Conductor::bpmChangeMap.size();

// With a 32-bit int both limits convert to double exactly, so they pass through lengthInSteps
// unchanged.
constexpr int INT_MAX_STEPS = std::numeric_limits<int>::max();
constexpr int INT_MIN_STEPS = std::numeric_limits<int>::min();

// An empty optional means the key is left out of the section, which differs from a key that is
// present with false or 0.
struct SectionSpec {
    double lengthInSteps;
    std::optional<bool> changeBPM;
    std::optional<double> bpm;
};

// Goes through setBpm and addSection, so the mapping reads an ordinary SongFile. The tempo is not
// checked here, which lets tests pass 0.
SongFile chart(double bpm, const std::vector<SectionSpec>& sections) {
    SongFile song;
    song.setBpm(bpm);
    for (const auto& spec : sections) {
        Json::Value section = {{"lengthInSteps", spec.lengthInSteps}, {"sectionNotes", Json::Value::array()}};
        if (spec.changeBPM) section["changeBPM"] = *spec.changeBPM;
        if (spec.bpm) section["bpm"] = *spec.bpm;
        song.addSection(section);
    }
    return song;
}

// Starts each test at 100 BPM, that is 150 ms steps. Expected values below that name no other
// tempo rest on this.
class ConductorTest : public ::testing::Test {
protected:
    // changeBPM also restores the step length, which a script test sets to 0. The sink comes last,
    // so log holds only lines written after this setup.
    void SetUp() override {
        Conductor::changeBPM(100);
        Conductor::songPosition = 0;
        Conductor::bpmChangeMap.clear();
        Log::setSink([this](const std::string& line) { log.push_back(line); });
    }
    // The sink holds a pointer to this fixture, so it must go before the fixture is destroyed.
    void TearDown() override { Log::setSink(nullptr); }
    std::vector<std::string> log;
};
}  // namespace

TEST(ConductorStart, ValuesBeforeAnyScreenRuns) {
    // Checks the copies taken at start-up, since the live statics may already have been changed by
    // another test. 60000 / 100 BPM is 600 ms a beat, and a quarter of that is 150 ms a step.
    EXPECT_EQ(startBpm, 100);
    EXPECT_EQ(startCrochet, 600);
    EXPECT_EQ(startStepCrochet, 150);
    EXPECT_EQ(startSongPosition, 0);
    EXPECT_EQ(startSafeFrames, 10);
    // 10 frames at 60 a second are about 166.67 ms.
    EXPECT_DOUBLE_EQ(startSafeZone, 10.0 / 60 * 1000);
    EXPECT_EQ(startMapSize, 0u);
}

TEST_F(ConductorTest, ChangeBpmSetsLengthsAndNothingElse) {
    // Position and list get values other than their defaults, so a reset inside changeBPM would
    // show.
    Conductor::songPosition = 1234;
    Conductor::bpmChangeMap = {{32, 4000, 150}};
    Conductor::changeBPM(120);
    EXPECT_EQ(Conductor::bpm, 120);
    EXPECT_DOUBLE_EQ(Conductor::crochet, 500);
    EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 125);
    EXPECT_EQ(Conductor::songPosition, 1234);
    EXPECT_EQ(Conductor::bpmChangeMap, (std::vector<BPMChangeEvent>{{32, 4000, 150}}));
}

TEST_F(ConductorTest, ChangeBpmRefusesTemposThatAreNotPositive) {
    Conductor::changeBPM(120);
    // NaN fails every comparison, so a plain "bpm <= 0" test would let it through. Infinity is
    // positive but would give a step length of 0.
    for (double bad : {0.0, -60.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        log.clear();
        Conductor::changeBPM(bad);
        EXPECT_EQ(Conductor::bpm, 120) << bad;
        EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 125) << bad;
        // One line per refusal; the log is cleared for each value so that the counts do not add
        // up.
        EXPECT_EQ(log.size(), 1u) << bad;
    }
}

TEST_F(ConductorTest, MapBpmChanges) {
    struct Case {
        const char* name;
        double startBpm;
        std::vector<SectionSpec> sections;
        std::vector<BPMChangeEvent> expected;
    };
    // An event needs changeBPM true, a usable tempo and a tempo that differs from the one in
    // force. Step and time add up separately: 32 steps of 125 ms give {32, 4000}, and 15.9 steps
    // count as 15, so 15 x 150 = 2250. In the Int range rows each length is clamped first; the
    // step total then stops at the limit while the time still covers both sections, hence the
    // factor 2.
    const std::vector<Case> cases = {
        // 125 ms steps at 120 BPM; the fourth section repeats the tempo in force.
        {"worked example",
         120,
         {{16, {}, 120}, {16, {}, 120}, {16, true, 150}, {16, true, 150}},
         {{32, 4000, 150}}},
        {"no changes", 120, {{16, false, 180}, {16, {}, 90}}, {}},
        {"change to the tempo in force", 100, {{16, true, 100}}, {}},
        {"sections of 12 and 20 steps",
         100,
         {{12, {}, {}}, {20, {}, {}}, {16, true, 200}},
         {{32, 4800, 200}}},
        // Each section is timed at the tempo it starts: 16 x 150 + 8 x 100 + 4 x 75.
        {"several changes",
         100,
         {{16, {}, {}}, {8, true, 150}, {4, true, 200}, {16, true, 100}},
         {{16, 2400, 150}, {24, 3200, 200}, {28, 3500, 100}}},
        {"fractional length is truncated", 100, {{15.9, {}, {}}, {16, true, 150}}, {{15, 2250, 150}}},
        // Refused tempos keep the one in force, so later times stay finite.
        {"zero, negative and missing section tempo",
         100,
         {{16, true, 0}, {16, true, -20}, {16, true, {}}, {16, true, 150}},
         {{48, 7200, 150}}},
        // Lengths that sum past the Int range saturate (a chart from a fuzzer overflowed here);
        // 150 ms steps at 100 BPM.
        {"step count past the Int range",
         100,
         {{1e300, {}, {}}, {INT_MAX_STEPS, {}, {}}, {16, true, 150}},
         {{INT_MAX_STEPS, 150.0 * 2 * INT_MAX_STEPS, 150}}},
        {"step count below the Int range",
         100,
         {{-1e300, {}, {}}, {INT_MIN_STEPS, {}, {}}, {16, true, 150}},
         {{INT_MIN_STEPS, 150.0 * 2 * INT_MIN_STEPS, 150}}},
    };
    for (const auto& c : cases) {
        // The list is not cleared between cases, so each call has to replace the previous one.
        Conductor::mapBPMChanges(chart(c.startBpm, c.sections));
        EXPECT_EQ(Conductor::bpmChangeMap, c.expected) << c.name;
    }
    EXPECT_EQ(Conductor::bpm, 100) << "mapping leaves the tempo alone";
}

TEST_F(ConductorTest, MapLogsTheListAndRefusedTempos) {
    Conductor::mapBPMChanges(chart(120, {{16, {}, {}}}));
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("new BPM map BUDDY []"), std::string::npos) << log.back();

    log.clear();
    // 32 steps at 150 ms put the change to 200 BPM at 4800 ms.
    Conductor::mapBPMChanges(chart(0, {{16, {}, {}}, {16, true, 0}, {16, true, 200}}));
    // Chart tempo 0: timed at the tempo in force (100), and the section's 0 is refused too.
    EXPECT_EQ(Conductor::bpmChangeMap, (std::vector<BPMChangeEvent>{{32, 4800, 200}}));
    // Two refusals, one for the chart tempo and one for the section tempo, then the list itself as
    // the last line.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_NE(log.back().find("{stepTime: 32, songTime: 4800, bpm: 200}"), std::string::npos) << log.back();
}

TEST_F(ConductorTest, StepsAndBeatsAcrossTempoChanges) {
    // 100 BPM (150 ms steps) for 16 steps, 150 BPM (100 ms) for 16, then 200 BPM (75 ms).
    Conductor::mapBPMChanges(chart(100, {{16, {}, {}}, {16, true, 150}, {16, true, 200}}));
    ASSERT_EQ(Conductor::bpmChangeMap, (std::vector<BPMChangeEvent>{{16, 2400, 150}, {32, 4000, 200}}));
    struct Case {
        double tempoInForce;
        double position;
        double noteOffset;
        int step;
        int beat;
    };
    // 4300 ms lies 300 ms past the change at step 32, so 300 / 75 = 4 more steps give step 36 and
    // beat 9. A change applies from its exact time. The offset is subtracted first: 170 - 20 = 150
    // ms is step 1. Both divisions round down, so -1 ms is step -1 and beat -1, where truncation
    // would give 0.
    const Case cases[] = {
        {100, 0, 0, 0, 0},     {100, 149.9, 0, 0, 0}, {100, 150, 0, 1, 0},   {100, 600, 0, 4, 1},
        {100, -1, 0, -1, -1},  {100, 2399, 0, 15, 3}, {100, 170, 20, 1, 0},  {100, 169, 20, 0, 0},
        {150, 2400, 0, 16, 4}, {150, 2550, 0, 17, 4}, {150, 3999, 0, 31, 7}, {200, 4000, 0, 32, 8},
        {200, 4300, 0, 36, 9}, {200, 4299, 0, 35, 8},
    };
    for (const auto& c : cases) {
        // The lookup does not switch tempo by itself, so each row sets the one that holds at its
        // position.
        Conductor::changeBPM(c.tempoInForce);
        int step = Conductor::stepAt(c.position, c.noteOffset);
        EXPECT_EQ(step, c.step) << c.position << " ms at " << c.tempoInForce << " BPM";
        EXPECT_EQ(Conductor::beatOfStep(step), c.beat) << c.position << " ms";
    }
}

// Past the entry, (4250 - 4000) / 100 = 2.5 rounds down to 2, and 32 + 2 = 34. Before it the same
// 100 ms length counts from zero, so the step can reach 39 and then fall back to 32 at the entry.
TEST_F(ConductorTest, StepDividesByTheCurrentStepLengthNotTheEntrys) {
    Conductor::bpmChangeMap = {{32, 4000, 150}};
    Conductor::changeBPM(150);
    EXPECT_EQ(Conductor::stepAt(4250), 34);
    // Before the entry the start applies: 3999 / 100.
    EXPECT_EQ(Conductor::stepAt(3999), 39);
}

TEST_F(ConductorTest, ScriptsReachTheClockByName) {
    Conductor::registerMembers();
    Conductor::songPosition = 1500;
    EXPECT_EQ(Reflect::getStatic("Conductor", "songPosition").toNumber(), 1500);
    ASSERT_TRUE(Reflect::setStatic("Conductor", "songPosition", Value(2000.0)).isOk());
    EXPECT_EQ(Conductor::songPosition, 2000);
    ASSERT_TRUE(Reflect::callMethod(Reflect::classValue("Conductor"), "changeBPM", {Value(120)}).isOk());
    EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 125);
    Conductor::bpmChangeMap = {{32, 4000, 150}};
    // The dotted name walks into the list: entry 0, then its field.
    EXPECT_EQ(Reflect::getStatic("Conductor", "bpmChangeMap.0.songTime").toNumber(), 4000);
    // A step length of 0 written by a script stops the clock at the change in force.
    ASSERT_TRUE(Reflect::setStatic("Conductor", "stepCrochet", Value(0.0)).isOk());
    // 100 ms lies before the entry, so the step stays at the start's 0; 5000 ms lies after it and
    // stays at 32. Neither divides by the zero length.
    EXPECT_EQ(Conductor::stepAt(100), 0);
    EXPECT_EQ(Conductor::stepAt(5000), 32);
}

TEST_F(ConductorTest, ScriptsMapAChartRecordByName) {
    Conductor::registerMembers();
    // The worked example, as a script holds the chart: one change {32, 4000, 150}.
    Value sections = Value::array();
    // The first element spells out the type, because a bare {} gives the compiler nothing to
    // deduce it from.
    for (std::optional<double> bpm : {std::optional<double>{}, {}, {150.0}, {150.0}}) {
        Value section = Value::record();
        section.getRecord()->set("lengthInSteps", 16);
        if (bpm) {
            section.getRecord()->set("changeBPM", true);
            section.getRecord()->set("bpm", *bpm);
        }
        sections.getArray()->push_back(section);
    }
    Value song = Value::record();
    song.getRecord()->set("bpm", 120);
    song.getRecord()->set("notes", sections);
    Value conductor = Reflect::classValue("Conductor");
    ASSERT_TRUE(Reflect::callMethod(conductor, "mapBPMChanges", {song}).isOk());
    EXPECT_EQ(Conductor::bpmChangeMap, (std::vector<BPMChangeEvent>{{32, 4000, 150}}));
    // The tempo in force is the caller's business.
    EXPECT_EQ(Conductor::bpm, 100);

    // Anything but a record is refused and leaves the map alone.
    for (const Value& bad : {Value(), Value(120), Value("chart")})
        EXPECT_FALSE(Reflect::callMethod(conductor, "mapBPMChanges", {bad}).isOk()) << bad.toString();
    EXPECT_FALSE(Reflect::callMethod(conductor, "mapBPMChanges", {}).isOk());
    // The one entry left is from the successful call above.
    EXPECT_EQ(Conductor::bpmChangeMap.size(), 1u);
}
