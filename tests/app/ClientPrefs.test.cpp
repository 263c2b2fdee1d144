/*
 * Drives the preferences through their cycle: defaults, saving into two slots, a restart, loading
 * with type checks, and re-binding player 1's keys. The preferences are statics, so the fixture
 * resets them around each test and points the save folder at a temporary directory. Tests either
 * save and restart, or plant slot files by hand, bind the main slot again and call loadPrefs. The
 * last test kills each kind of write before each of its disk steps and compares what remains with
 * the old and the new records.
 */
#include "app/ClientPrefs.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/ClientPrefsMembers.hpp"
#include "app/Highscore.hpp"
#include "app/StoryProgress.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/FlxG.hpp"
#include "core/Json.hpp"
#include "core/Log.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxKey.hpp"
#include "play/Achievements.hpp"
#include "reflect/Reflect.hpp"
#include "save/FlxSave.hpp"
#include "support/CrashAtEachStep.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

// Bare file names without the folder, so that leftovers can be judged by their ending.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

using Key = FlxKey;

// Every preference back at its start value.
void resetPrefs() {
    using P = ClientPrefs;
    P::downScroll = false;
    P::middleScroll = false;
    P::showFPS = true;
    P::flashing = true;
    P::globalAntialiasing = true;
    P::noteSplashes = true;
    P::lowQuality = false;
    P::framerate = 60;
    P::cursing = true;
    P::violence = true;
    P::camZooms = true;
    P::hideHud = false;
    P::noteOffset = 0;
    P::arrowHSV = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    P::imagesPersist = false;
    P::ghostTapping = true;
    P::hideTime = false;
    // Both key tables are left without entries; SetUp and restart call startControls next to fill
    // them, while TearDown leaves them empty.
    P::keyBinds.clear();
    P::defaultKeys.reset();
    // These are saved along with the preferences, so a leftover would end up in the next test's
    // slot file.
    Achievements::achievementsMap.clear();
    Achievements::henchmenDeath = 0;
}

class ClientPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the bind below, which opens a slot under this folder.
        FlxSave::setBaseDir(temp.path());
        resetPrefs();
        ClientPrefs::startControls();
        ScriptedInput::clearDevices();
        PlayerSettings::reset();
        PlayerSettings::init();
        FlxG::updateFramerate = FlxG::drawFramerate = 60;
        FlxG::bitmap.defaultPersist = false;
        ASSERT_TRUE(ClientPrefs::mainSave().bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY));
        // Installed last, so that nothing logged during set-up is in the string and tests can
        // expect it to be empty.
        Log::setSink([this](const std::string& line) { logged += line + "\n"; });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture does.
        Log::setSink(nullptr);
        // Cleared here and not in the test, so that a test stopped early by a failed ASSERT leaves
        // no hook behind.
        FlxSave::setFaultHook(nullptr);
        ClientPrefs::onShowFPSChanged = nullptr;
        // Moves the static save off the slot the tests used while the base folder is still the
        // temporary one.
        ClientPrefs::mainSave().bind("unused-after-tests");
        FlxSave::setBaseDir(std::nullopt);
        PlayerSettings::reset();
        resetPrefs();
        ScriptedInput::clearDevices();
    }

    // The program restarting: statics at their start values, the main slot bound again.
    void restart() {
        // Neither loads the preferences nor resets the engine's frame rates or the log: a test
        // looks at the defaults first and then calls loadPrefs itself.
        resetPrefs();
        ClientPrefs::startControls();
        PlayerSettings::reset();
        PlayerSettings::init();
        ASSERT_TRUE(ClientPrefs::mainSave().bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY));
    }

    // Plants a slot file directly. After writing the main slot the tests bind it again so that the
    // new text is read; the controls slot needs no bind here, as loadPrefs picks it up itself.
    void writeSlot(const std::string& name, const std::string& text) {
        temp.write("quillhound/" + name + ".json", text);
    }
    // Returns the raw text, so a comparison also notices a rewrite that only changes the
    // formatting. A file that cannot be opened gives an empty string.
    std::string readSlot(const std::string& name) {
        std::ifstream in(temp.path() / "quillhound" / (name + ".json"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Asks player 1's controls and not the keyBinds table, since the two are separate:
    // reloadControls or a load with stored bindings carries the table over.
    std::vector<int> player1Keys(Control control) {
        return PlayerSettings::player1->controls->getInputsFor(control, Device::Keys());
    }

    TempDir temp;
    std::string logged;
};

TEST_F(ClientPrefsTest, StartControlsInstallsTheDefaultsAndAPrivateCopy) {
    // Key codes in binding order: 65 and 37 are A and the left arrow. The -1 of reset is
    // Key::NONE, an empty second place.
    const std::vector<std::pair<std::string, std::vector<int>>> expected = {
        {"note_left", {65, 37}}, {"note_down", {83, 40}}, {"note_up", {87, 38}}, {"note_right", {68, 39}},
        {"ui_left", {65, 37}},   {"ui_down", {83, 40}},   {"ui_up", {87, 38}},   {"ui_right", {68, 39}},
        {"accept", {32, 13}},    {"back", {8, 27}},       {"pause", {13, 27}},   {"reset", {82, -1}},
    };
    EXPECT_EQ(ClientPrefs::keyBinds.size(), expected.size());
    for (const auto& [action, keys] : expected) EXPECT_EQ(ClientPrefs::keyBinds.at(action), keys) << action;
    ASSERT_TRUE(ClientPrefs::defaultKeys);
    // Changing the live table must not reach the defaults, which would happen if the two shared
    // their key lists.
    ClientPrefs::keyBinds["accept"][0] = Key::J;
    EXPECT_EQ(ClientPrefs::defaultKeys->at("accept"), (std::vector<int>{32, 13}));
    // The controls screen's reset brings the default table back.
    ClientPrefs::keyBinds = *ClientPrefs::defaultKeys;
    ClientPrefs::reloadControls();
    EXPECT_EQ(player1Keys(Control::ACCEPT), (std::vector<int>{32, 13}));
}

TEST_F(ClientPrefsTest, AFreshSaveChangesNothingAndKeepsPlayerOnesKeys) {
    // downScroll and the extra J both differ from the defaults, so a load that reset either of
    // them would show.
    ClientPrefs::downScroll = true;
    PlayerSettings::player1->controls->bindKeys(Control::ACCEPT, {Key::J});
    ClientPrefs::loadPrefs();
    EXPECT_TRUE(ClientPrefs::downScroll);
    // J is still there behind the default pair: bindKeys adds keys, and a load without stored
    // bindings must not re-bind player 1, which would drop it.
    EXPECT_EQ(player1Keys(Control::ACCEPT), (std::vector<int>{32, 13, Key::J}));
    EXPECT_EQ(FlxG::updateFramerate, 60);
    EXPECT_EQ(logged, "");
}

TEST_F(ClientPrefsTest, PreferencesAndKeysSurviveARestart) {
    using P = ClientPrefs;
    // Each flag set here gets the opposite of its start value, so one that is lost on the way
    // fails below.
    P::downScroll = P::middleScroll = P::lowQuality = P::hideHud = P::imagesPersist = P::hideTime = true;
    P::showFPS = P::flashing = P::globalAntialiasing = P::noteSplashes = P::camZooms = P::ghostTapping =
        false;
    // These two are not stored: after the restart they are true again, and the save has no entry
    // for them.
    P::cursing = P::violence = false;
    P::framerate = 144;
    P::noteOffset = -35;
    P::arrowHSV = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-10, -20, -30}};
    P::keyBinds["note_left"] = {Key::J, Key::NONE};
    Achievements::achievementsMap = {{"midweek_groove_play", true}};
    Achievements::henchmenDeath = 3;
    P::saveSettings();
    EXPECT_EQ(logged, "");

    restart();
    // Player 1 is back on A and the left arrow before the load, so the J found later can only come
    // from the file.
    EXPECT_EQ(player1Keys(Control::NOTE_LEFT), (std::vector<int>{Key::A, Key::LEFT}));
    // Records each call, so that the check below proves the value and also that there was exactly
    // one call.
    std::vector<bool> fpsShown;
    P::onShowFPSChanged = [&](bool visible) { fpsShown.push_back(visible); };
    P::loadPrefs();
    EXPECT_TRUE(P::downScroll && P::middleScroll && P::lowQuality && P::hideHud && P::imagesPersist &&
                P::hideTime);
    EXPECT_FALSE(P::showFPS || P::flashing || P::globalAntialiasing || P::noteSplashes || P::camZooms ||
                 P::ghostTapping);
    EXPECT_TRUE(P::cursing && P::violence);
    EXPECT_EQ(P::framerate, 144);
    EXPECT_EQ(FlxG::updateFramerate, 144);
    EXPECT_EQ(FlxG::drawFramerate, 144);
    EXPECT_EQ(P::noteOffset, -35);
    EXPECT_EQ(P::arrowHSV, (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-10, -20, -30}}));
    // imagesPersist is carried on into the bitmap cache's default, which SetUp had set to false.
    EXPECT_TRUE(FlxG::bitmap.defaultPersist);
    EXPECT_TRUE(ClientPrefs::imagesPersist);
    EXPECT_EQ(fpsShown, std::vector<bool>{false});
    // The saved keys re-bind player 1 at once.
    EXPECT_EQ(player1Keys(Control::NOTE_LEFT), std::vector<int>{Key::J});
    // The binding is tried with scripted input too: a press of J has to raise the note's pressed
    // state.
    ScriptedInput script;
    script.keyDown(0, Key::J);
    script.step();
    EXPECT_TRUE(PlayerSettings::player1->controls->NOTE_LEFT_P());

    const FlxSave& save = P::mainSave();
    EXPECT_EQ(save.get("cursing"), nullptr);
    EXPECT_EQ(save.get("violence"), nullptr);
    // An ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(save.getObject("achievementsMap"));
    EXPECT_EQ(*save.getObject("achievementsMap"), Json::Value::parse(R"({"midweek_groove_play":true})"));
    EXPECT_EQ(save.getInt("henchmenDeath"), 3);
    EXPECT_EQ(logged, "");
}

TEST_F(ClientPrefsTest, StoredKeyBindingsReplaceAndAddEntriesOnly) {
    // Covers the three ways of merging: accept and note_up replace a default, extra is a new
    // entry, and reset is absent and so keeps its default.
    writeSlot("controls_v2",
              R"({"customControls": {"accept": [71, 90], "extra": [1, 2], "note_up": [73, -1]}})");
    ClientPrefs::loadPrefs();
    EXPECT_EQ(ClientPrefs::keyBinds.at("reset"), (std::vector<int>{Key::R, Key::NONE}));
    EXPECT_EQ(ClientPrefs::keyBinds.at("extra"), (std::vector<int>{1, 2}));
    // Enter is added whatever was bound, so the menus can always be left.
    EXPECT_EQ(player1Keys(Control::ACCEPT), (std::vector<int>{Key::G, Key::Z, Key::ENTER}));
    // The -1 is dropped when binding, which leaves 73 (I) alone.
    EXPECT_EQ(player1Keys(Control::NOTE_UP), std::vector<int>{Key::I});
    EXPECT_EQ(player1Keys(Control::RESET), std::vector<int>{Key::R});
    EXPECT_EQ(logged, "");
}

TEST_F(ClientPrefsTest, TheFrameRateSetsBothEngineRates) {
    // stored is pasted into the slot as raw JSON, so the string case carries its own quotes.
    // engineBefore is also the preference's value before the load.
    struct Case {
        const char* stored;
        int engineBefore;
        int expected;
        bool logs;
    };
    // 74.9 is cut to 74, not rounded. 0, -30, 1000 and the string are refused with a log line and
    // give 60, even where 120 or 144 was set before. null counts as absent: 144 stays and nothing
    // is logged.
    const Case cases[] = {
        {"120", 60, 120, false}, {"60", 120, 60, false},      {"90", 90, 90, false},
        {"74.9", 60, 74, false}, {"0", 120, 60, true},        {"-30", 60, 60, true},
        {"1000", 60, 60, true},  {"\"fast\"", 144, 60, true}, {"null", 144, 144, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A line left from a refused value would fail the later cases that must stay silent.
        logged.clear();
        ClientPrefs::framerate = c.engineBefore;
        FlxG::updateFramerate = FlxG::drawFramerate = c.engineBefore;
        writeSlot("stompin", std::string(R"({"framerate": )") + c.stored + "}");
        ASSERT_TRUE(ClientPrefs::mainSave().bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY));
        ClientPrefs::loadPrefs();
        EXPECT_EQ(ClientPrefs::framerate, c.expected);
        EXPECT_EQ(FlxG::updateFramerate, c.expected);
        EXPECT_EQ(FlxG::drawFramerate, c.expected);
        EXPECT_EQ(logged.find("\"framerate\"") != std::string::npos, c.logs) << logged;
    }
}

TEST_F(ClientPrefsTest, WrongTypedValuesFallBackToDefaultsAndStayStoredUntilTheNextSave) {
    // Only hideTime is usable. The null counts as absent, and the other four have a wrong type or
    // shape; a 0 does not pass for a bool.
    const std::string stored =
        R"({"downScroll": "yes", "showFPS": 0, "noteOffset": [5], "arrowHSV": [[1, 2]],)"
        R"( "hideTime": true, "ghostTapping": null})";
    writeSlot("stompin", stored);
    // One bad entry must not spoil its neighbours: note_left is no list, back has one key instead
    // of two, pause holds a string, and accept is good.
    writeSlot("controls_v2", R"({"customControls": {"note_left": "A", "back": [8], "pause": [13, "x"],)"
                             R"( "accept": [71, 90]}})");
    // These start away from their defaults, so that falling back to a default can be told from
    // leaving the value alone.
    ClientPrefs::downScroll = true;
    ClientPrefs::showFPS = false;
    ClientPrefs::noteOffset = 20;
    ClientPrefs::arrowHSV[0] = {9, 9, 9};
    ClientPrefs::ghostTapping = false;
    std::vector<bool> fpsShown;
    ClientPrefs::onShowFPSChanged = [&](bool visible) { fpsShown.push_back(visible); };
    ASSERT_TRUE(ClientPrefs::mainSave().bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY));
    ClientPrefs::loadPrefs();

    EXPECT_FALSE(ClientPrefs::downScroll);
    EXPECT_TRUE(ClientPrefs::showFPS);
    // The callback reports the default that took effect, although the stored 0 was refused.
    EXPECT_EQ(fpsShown, std::vector<bool>{true});
    EXPECT_EQ(ClientPrefs::noteOffset, 0);
    // One short row makes the whole list fall back, which also wipes the 9s set above.
    EXPECT_EQ(ClientPrefs::arrowHSV, (std::vector<std::vector<int>>(4, std::vector<int>{0, 0, 0})));
    EXPECT_TRUE(ClientPrefs::hideTime);
    EXPECT_FALSE(ClientPrefs::ghostTapping);  // null counts as absent
    EXPECT_EQ(ClientPrefs::keyBinds.at("note_left"), (std::vector<int>{Key::A, Key::LEFT}));
    EXPECT_EQ(ClientPrefs::keyBinds.at("back"), (std::vector<int>{Key::BACKSPACE, Key::ESCAPE}));
    EXPECT_EQ(ClientPrefs::keyBinds.at("pause"), (std::vector<int>{Key::ENTER, Key::ESCAPE}));
    // Enter is added whatever was bound, so the menus can always be left.
    EXPECT_EQ(player1Keys(Control::ACCEPT), (std::vector<int>{Key::G, Key::Z, Key::ENTER}));
    for (const char* key : {"\"downScroll\"", "\"showFPS\"", "\"noteOffset\"", "\"arrowHSV\"",
                            "customControls.note_left", "customControls.back", "customControls.pause"})
        EXPECT_NE(logged.find(key), std::string::npos) << key;
    EXPECT_NE(logged.find("using default"), std::string::npos);
    // Loading must not write: the file keeps its exact text, bad values included.
    EXPECT_EQ(readSlot("stompin"), stored);
}

TEST_F(ClientPrefsTest, CorruptSlotsLoadAsFreshAndAreKeptAside) {
    // One file breaks off inside a value and the other is no JSON at all; both must be treated
    // alike.
    writeSlot("stompin", "{\"downScroll\": tru");
    writeSlot("controls_v2", "not json at all");
    ClientPrefs::downScroll = true;
    ASSERT_TRUE(ClientPrefs::mainSave().bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY));
    ClientPrefs::loadPrefs();
    // Still true as set above: a corrupt slot acts like an empty one and changes nothing, whereas
    // a value of the wrong type would have reset it to false.
    EXPECT_TRUE(ClientPrefs::downScroll);
    EXPECT_EQ(player1Keys(Control::ACCEPT), (std::vector<int>{32, 13}));
    EXPECT_NE(logged.find("stompin.json"), std::string::npos);
    EXPECT_NE(logged.find("controls_v2.json"), std::string::npos);
    // Counts the copies put aside, one for each of the two slots.
    std::size_t aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp.path() / "quillhound"))
        aside += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_EQ(aside, 2u);

    // The next save writes good files again.
    ClientPrefs::saveSettings();
    // Puts downScroll back to false, so the true below has to come from the newly written file.
    restart();
    ClientPrefs::loadPrefs();
    EXPECT_TRUE(ClientPrefs::downScroll);
}

TEST_F(ClientPrefsTest, AFailedFlushIsLoggedAndKeepsThePreviousFile) {
    // A good save first, so that there is a previous file to keep.
    ClientPrefs::saveSettings();
    std::string before = readSlot("stompin");
    logged.clear();
    // Returning false makes a step fail. Here only Rename does, the step that would put the new
    // file in place of the old.
    FlxSave::setFaultHook([](FlxSave::FlushStep step) { return step != FlxSave::FlushStep::Rename; });
    ClientPrefs::downScroll = true;
    ClientPrefs::saveSettings();
    EXPECT_NE(logged.find("preferences could not be saved"), std::string::npos) << logged;
    // One slot's failure must not keep the other from being tried and reported.
    EXPECT_NE(logged.find("key bindings could not be saved"), std::string::npos) << logged;
    EXPECT_EQ(readSlot("stompin"), before);
}

TEST_F(ClientPrefsTest, ScriptsSetPreferencesByNameWithTypeChecks) {
    registerClientPrefsMembers();
    struct Case {
        const char* path;
        Value value;
        bool accepted;
    };
    // The cases run in order on the same statics. The checks after the loop rely on a refused
    // write leaving the last accepted value: framerate stays 120 after 30 and "fast".
    const Case cases[] = {
        {"downScroll", Value(true), true},
        {"downScroll", Value("yes"), false},
        {"noteOffset", Value(12.7), true},
        {"framerate", Value(120), true},
        {"framerate", Value(30), false},
        {"framerate", Value("fast"), false},
        {"arrowHSV", Value::array({Value::array({Value(1)})}), false},
        {"keyBinds", Value(3), false},
        {"defaultKeys", Value::record(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Reflect::setStatic("ClientPrefs", c.path, c.value).isOk(), c.accepted) << c.path;
    EXPECT_TRUE(ClientPrefs::downScroll);
    // 12.7 is cut to 12, not rounded to 13.
    EXPECT_EQ(ClientPrefs::noteOffset, 12);
    EXPECT_EQ(ClientPrefs::framerate, 120);
    EXPECT_EQ(ClientPrefs::arrowHSV.size(), 4u);
    // A path can go on into a table and then a list, so accept.0 is the first key of accept.
    // defaultKeys can be read this way although writing it is refused above.
    EXPECT_EQ(Reflect::getStatic("ClientPrefs", "keyBinds.accept.0").toInt(), Key::SPACE);
    EXPECT_EQ(Reflect::getStatic("ClientPrefs", "defaultKeys.reset.1").toInt(), Key::NONE);
    EXPECT_TRUE(Reflect::getStatic("ClientPrefs", "globalAntialiasing").toBool());

    // The record is edited and then handed back through setStatic, which converts and checks the
    // whole table.
    Value binds = Reflect::getStatic("ClientPrefs", "keyBinds");
    binds.getRecord()->set("accept", Value::array({Value(Key::J), Value(Key::NONE)}));
    ASSERT_TRUE(Reflect::setStatic("ClientPrefs", "keyBinds", binds).isOk());
    EXPECT_EQ(ClientPrefs::keyBinds.at("accept"), (std::vector<int>{Key::J, Key::NONE}));
    // A list of one key is refused: a binding has two places, and an unused second one must be
    // given as NONE.
    binds.getRecord()->set("accept", Value::array({Value(Key::J)}));
    EXPECT_FALSE(Reflect::setStatic("ClientPrefs", "keyBinds", binds).isOk());
}

}  // namespace

// Each kind of write into the save slots, killed before each of its disk steps in turn: at the
// next start every slot reads back whole, each record in it the old one or the new one (a write of
// two records flushes twice), and no temporary file is left.
TEST_F(ClientPrefsTest, ACrashAtAnyStepOfAWriteLeavesTheOldOrTheNewSave) {
    // change runs once for each kind, but write runs for the step count, for each kill and once in
    // full, so it has to store the same thing every time.
    struct Kind {
        const char* name;
        std::function<void()> change;  // in the parent: what the write will store
        std::function<void()> write;
    };
    // Scores need no change beforehand, because the new score is in the call's own arguments.
    const Kind kinds[] = {
        {"preferences and key bindings",
         [] {
             ClientPrefs::downScroll = !ClientPrefs::downScroll;
             ClientPrefs::keyBinds["note_left"] = {Key::J, Key::NONE};
         },
         [] { ClientPrefs::saveSettings(); }},
        {"scores", [] {}, [] { Highscore::saveScore("tutorial", 12345, 1, 0.75); }},
        {"story progress", [] { StoryProgress::weekCompleted["week1"] = true; },
         [] { StoryProgress::save(); }},
    };
    const fs::path folder = temp.path() / "quillhound";
    const std::string slotNames[] = {std::string(ClientPrefs::SAVE_NAME),
                                     std::string(ClientPrefs::CONTROLS_SAVE_NAME)};
    // Both slots as the next start reads them.
    auto readBack = [&] {
        std::vector<Json::Value> records;
        for (const auto& name : slotNames) {
            // A new FlxSave and not the main save, so that the records come from disk and not from
            // memory.
            FlxSave slot;
            EXPECT_TRUE(slot.bind(name, ClientPrefs::SAVE_COMPANY));
            records.push_back(slot.data);
        }
        return records;
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Writes the current statics first, so that before and after differ only by what this kind
        // stores.
        ClientPrefs::saveSettings();
        // The raw text serves to put the files back, the parsed records to compare.
        const std::string beforeFiles[] = {readSlot(slotNames[0]), readSlot(slotNames[1])};
        const auto before = readBack();
        kind.change();
        const auto steps = CrashAtEachStep::stepsOf(kind.write);
        // With an empty list the loop would check nothing, and front() and back() below would have
        // no element to return.
        ASSERT_GE(steps.size(), 8u);
        std::vector<std::vector<Json::Value>> killed;
        // n counts steps from 1 and the list from 0, so the step that is not reached is steps[n -
        // 1].
        for (size_t n = 1; n <= steps.size(); ++n) {
            SCOPED_TRACE("killed before step " + std::to_string(n) + " (" + steps[n - 1] + ")");
            // From the old files each time (the counting run and earlier kills wrote).
            temp.write("quillhound/" + slotNames[0] + ".json", beforeFiles[0]);
            temp.write("quillhound/" + slotNames[1] + ".json", beforeFiles[1]);
            // If the write got through alive, the record taken next would say nothing about a
            // crash.
            ASSERT_TRUE(CrashAtEachStep::diesBeforeStep(static_cast<int>(n), kind.write));
            killed.push_back(readBack());
            // Looked at after readBack, because leftovers only have to be gone once the next start
            // has bound the slots.
            for (const auto& name : namesIn(folder))
                EXPECT_TRUE(name.ends_with(".json") || name.ends_with(".json.bak")) << name;
            EXPECT_TRUE(FlxSave::takeBindNotes().empty());
        }
        // The same files go back once more, so that the complete write starts where the killed
        // ones did.
        temp.write("quillhound/" + slotNames[0] + ".json", beforeFiles[0]);
        temp.write("quillhound/" + slotNames[1] + ".json", beforeFiles[1]);
        kind.write();
        const auto after = readBack();
        // If the write changed nothing, old and new could not be told apart below.
        EXPECT_NE(after, before);
        // Keys are gathered from all three records, so that a lost key and one that came from
        // nowhere are checked too. Each key is judged by itself, since a kill between two flushes
        // leaves one record new and the other still old.
        for (size_t n = 0; n < killed.size(); ++n)
            for (size_t slot = 0; slot < 2; ++slot)
                for (const auto& record : {before[slot], after[slot], killed[n][slot]})
                    for (const auto& [key, value] : record.items()) {
                        const Json::Value* old = Json::find(before[slot], key);
                        const Json::Value* now = Json::find(after[slot], key);
                        const Json::Value* got = Json::find(killed[n][slot], key);
                        // Two null pointers match, which covers a key absent on both sides, such
                        // as a new score before it was written. Otherwise both must exist and hold
                        // equal values.
                        auto same = [](const Json::Value* a, const Json::Value* b) {
                            return a == b || (a && b && *a == *b);
                        };
                        EXPECT_TRUE(same(got, old) || same(got, now))
                            << "step " << n + 1 << " (" << steps[n] << "), " << slotNames[slot] << " \""
                            << key << "\"";
                    }
        // The first kill keeps all of the old save, a kill after the last rename has all the new.
        EXPECT_EQ(killed.front(), before);
        EXPECT_EQ(killed.back(), after);
    }
}
