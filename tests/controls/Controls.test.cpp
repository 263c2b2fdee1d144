/*
 * Checks which inputs a Controls set holds after schemes, binds, copies and removals, and what its
 * actions answer as input arrives. Bindings are inspected through keysOf, countInputs and
 * getInputsFor. Answers are played out with ScriptedInput, where events are queued under frame
 * numbers starting at 0 and a step must run before the queries are read. Devices and key bindings
 * are shared static state, so the fixture resets them before a test builds its Controls.
 */
#include "controls/Controls.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ClientPrefs.hpp"
#include "controls/ControlsMembers.hpp"
#include "core/Log.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxGamepadInputID.hpp"
#include "input/FlxKey.hpp"
#include "platform/InputEvent.hpp"
#include "reflect/Reflect.hpp"

namespace {

using ID = FlxGamepadInputID;
using S = FlxInputState;
using Key = FlxKey;

// The twelve base action names; a direction also has "-press" and "-release".
const std::vector<std::string> BASE_NAMES = {"ui_up",   "ui_left",   "ui_right",   "ui_down",
                                             "note_up", "note_left", "note_right", "note_down",
                                             "accept",  "back",      "pause",      "reset"};

// rfind with position 0 is a prefix test. It parts the 8 names that come in three forms from the 4
// that come in one, which makes 8 * 3 + 4 = 28 actions.
bool isDirectionName(const std::string& base) {
    return base.rfind("ui_", 0) == 0 || base.rfind("note_", 0) == 0;
}

// "note_left-press" -> "NOTE_LEFT_P", the query name scripts use.
std::string queryName(const std::string& action) {
    // Upper-cases first and shortens the tail after: "ui_up-release" becomes "UI_UP_RELEASE", then
    // "UI_UP_R". Names without such a tail, like "accept", are just upper-cased.
    std::string out;
    for (char c : action)
        out += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto replaceTail = [&](const std::string& tail, const std::string& with) {
        // The size test must come first. For "RESET" and "_RELEASE" the subtraction 5 - 8 would
        // wrap round, and compare would throw on that position.
        if (out.size() > tail.size() && out.compare(out.size() - tail.size(), tail.size(), tail) == 0)
            out.replace(out.size() - tail.size(), tail.size(), with);
    };
    replaceTail("_PRESS", "_P");
    replaceTail("_RELEASE", "_R");
    return out;
}

// Keyboard inputs of an action as (key, trigger) in input order.
std::vector<std::pair<int, int>> keysOf(const Controls& controls, const std::string& action) {
    // The trigger numbers the tests expect are 1 for held, 2 for just pressed and -1 for just
    // released. An unknown action name throws from at().
    std::vector<std::pair<int, int>> out;
    for (const auto& input : controls.byName.at(action)->inputs())
        if (input->device == FlxInputDevice::KEYBOARD)
            out.emplace_back(input->inputID, static_cast<int>(input->trigger));
    return out;
}

// Counts inputs per action, not distinct keys: a key bound to a direction counts three times, for
// held, press and release. The comparison adds 0 or 1.
std::size_t countInputs(const Controls& controls, FlxInputDevice device) {
    std::size_t n = 0;
    for (const auto& action : controls.digitalActions)
        for (const auto& input : action->inputs()) n += input->device == device;
    return n;
}

// Bindings and devices outlive a single test, so they are reset here; otherwise a key held or a
// binding changed in one test would show up in the next.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedInput::clearDevices();
        // Emptied before the defaults are started, so that entries a test added or erased, such as
        // "extra" or "accept", do not carry over.
        ClientPrefs::keyBinds.clear();
        ClientPrefs::startControls();
        // Needed for the tests that reach the queries by name through Reflect.
        registerControlsMembers();
    }
    void TearDown() override { ScriptedInput::clearDevices(); }
};

// Frames 0..4 with the key or button down in frames 1-3: every action of every control answers
// in its own trigger state, through the query, checkByName and the reflected query name, and
// no other action answers.
TEST_F(ControlsTest, DefaultKeyboardAndPadBindingsAnswerEveryActionInItsTriggerState) {
    // One row sets a key, a button or an axis and leaves the other two at their "none" values.
    // `fires` holds base names; the "-press" and "-release" forms follow from them.
    struct Case {
        const char* what;
        int key;     // FlxKey, or NONE for a pad case
        int button;  // FlxGamepadInputID, or NONE
        int axis;    // a stick pushed instead of a button, or -1
        std::set<std::string> fires;
    };
    const int NO_AXIS = -1;
    const Case cases[] = {
        {"W", Key::W, ID::NONE, NO_AXIS, {"ui_up", "note_up"}},
        {"UP", Key::UP, ID::NONE, NO_AXIS, {"ui_up", "note_up"}},
        {"A", Key::A, ID::NONE, NO_AXIS, {"ui_left", "note_left"}},
        {"LEFT", Key::LEFT, ID::NONE, NO_AXIS, {"ui_left", "note_left"}},
        {"S", Key::S, ID::NONE, NO_AXIS, {"ui_down", "note_down"}},
        {"DOWN", Key::DOWN, ID::NONE, NO_AXIS, {"ui_down", "note_down"}},
        {"D", Key::D, ID::NONE, NO_AXIS, {"ui_right", "note_right"}},
        {"RIGHT", Key::RIGHT, ID::NONE, NO_AXIS, {"ui_right", "note_right"}},
        {"SPACE", Key::SPACE, ID::NONE, NO_AXIS, {"accept"}},
        {"ENTER", Key::ENTER, ID::NONE, NO_AXIS, {"accept", "pause"}},
        {"BACKSPACE", Key::BACKSPACE, ID::NONE, NO_AXIS, {"back"}},
        {"ESCAPE", Key::ESCAPE, ID::NONE, NO_AXIS, {"back", "pause"}},
        {"R", Key::R, ID::NONE, NO_AXIS, {"reset"}},
        {"Q (unbound)", Key::Q, ID::NONE, NO_AXIS, {}},
        {"pad A", Key::NONE, ID::A, NO_AXIS, {"accept"}},
        {"pad B", Key::NONE, ID::B, NO_AXIS, {"back"}},
        {"pad START", Key::NONE, ID::START, NO_AXIS, {"pause"}},
        {"pad Y", Key::NONE, ID::Y, NO_AXIS, {"reset"}},
        {"pad X (unbound)", Key::NONE, ID::X, NO_AXIS, {}},
        {"pad DPAD_UP", Key::NONE, ID::DPAD_UP, NO_AXIS, {"ui_up", "note_up"}},
        {"pad DPAD_DOWN", Key::NONE, ID::DPAD_DOWN, NO_AXIS, {"ui_down", "note_down"}},
        {"pad DPAD_LEFT", Key::NONE, ID::DPAD_LEFT, NO_AXIS, {"ui_left", "note_left"}},
        {"pad DPAD_RIGHT", Key::NONE, ID::DPAD_RIGHT, NO_AXIS, {"ui_right", "note_right"}},
        {"left stick up", Key::NONE, ID::NONE, InputEvent::LEFT_Y, {"ui_up", "note_up"}},
        {"left stick left", Key::NONE, ID::NONE, InputEvent::LEFT_X, {"ui_left", "note_left"}},
    };
    const int PAD = 7;  // the window system's instance id of the virtual pad
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Devices, controls and script start afresh for each row, so no held key or open press
        // leaks into the next one.
        ScriptedInput::clearDevices();
        auto controls = std::make_shared<Controls>("player0", KeyboardScheme::Solo());
        // Bindings name the pad by its slot, 0, while the scripted events name it by its instance
        // id, 7. With different numbers a mix-up of the two would show.
        controls->addDefaultGamepad(0);
        ScriptedInput script;
        script.connectPad(0, PAD);
        if (c.key != Key::NONE) script.keyDown(1, c.key).keyUp(4, c.key);
        if (c.button != ID::NONE) script.padDown(1, PAD, c.button).padUp(4, PAD, c.button);
        // Negative axis values are left and up, which is why the stick rows expect those
        // directions. At -0.9 the stick counts as pushed, and 0.0 in frame 4 lets it go.
        if (c.axis != NO_AXIS) script.padAxis(1, PAD, c.axis, -0.9).padAxis(4, PAD, c.axis, 0.0);

        // One character per frame for each action, so a whole timeline can be compared as a string
        // like ".XXX.".
        std::map<std::string, std::string> seen;
        for (int frame = 0; frame < 5; ++frame) {
            script.step();
            for (const auto& [name, action] : controls->byName) {
                // The same frame is read three ways. Since they must agree, this also shows that a
                // read does not use up a press.
                bool byQuery = action->check();
                EXPECT_EQ(controls->checkByName(name), byQuery) << name;
                EXPECT_EQ(Reflect::getProperty(controls, queryName(name)).toBool(), byQuery)
                    << queryName(name);
                seen[name] += byQuery ? 'X' : '.';
            }
        }
        for (const std::string& base : BASE_NAMES) {
            bool fires = c.fires.count(base) > 0;
            if (isDirectionName(base)) {
                // Down in frames 1-3 and up in frame 4 gives held ".XXX.", press ".X..." and
                // release "....X". Rows with an empty `fires` expect "....." throughout.
                EXPECT_EQ(seen[base], fires ? ".XXX." : ".....") << base;
                EXPECT_EQ(seen[base + "-press"], fires ? ".X..." : ".....") << base;
                EXPECT_EQ(seen[base + "-release"], fires ? "....X" : ".....") << base;
            } else {
                // These four have a single action that answers on the press frame and stays quiet
                // while the key is held.
                EXPECT_EQ(seen[base], fires ? ".X..." : ".....") << base;
            }
        }
    }
}

TEST_F(ControlsTest, EachPressOfEitherAcceptKeyCounts) {
    Controls controls("player0", KeyboardScheme::Solo());
    ScriptedInput script;
    // SPACE is still down when ENTER goes down in frame 3, and that press must count on its own.
    // Letting both go in frame 5 answers nothing.
    script.keyDown(1, Key::SPACE).keyDown(3, Key::ENTER).keyUp(5, Key::SPACE).keyUp(5, Key::ENTER);
    std::string seen;
    for (int frame = 0; frame < 6; ++frame) {
        script.step();
        seen += controls.ACCEPT() ? 'X' : '.';
        // A second read in the same frame gives the same answer.
        EXPECT_EQ(controls.ACCEPT(), seen.back() == 'X');
    }
    EXPECT_EQ(seen, ".X.X..");
}

// A set made without a scheme has its actions but no bindings, and a second set of the same name
// shares none of them.
TEST_F(ControlsTest, ANewSetOwnsTwentyEightActionsAndNoInputs) {
    Controls a("player0");
    Controls b("player0");
    EXPECT_EQ(a.keyboardScheme, KeyboardScheme::None());
    ASSERT_EQ(a.byName.size(), 28u);
    ASSERT_EQ(a.digitalActions.size(), 28u);
    for (const std::string& base : BASE_NAMES) {
        EXPECT_TRUE(a.byName.count(base)) << base;
        // The sum is 2 when both forms exist. For "accept" and the like it must be 0, as their
        // base action already answers on the press.
        EXPECT_EQ(a.byName.count(base + "-press") + a.byName.count(base + "-release"),
                  isDirectionName(base) ? 2u : 0u)
            << base;
    }
    // The list has a fixed order, from "ui_up" to "reset".
    EXPECT_EQ(a.digitalActions.front()->name, "ui_up");
    EXPECT_EQ(a.digitalActions.back()->name, "reset");
    EXPECT_EQ(countInputs(a, FlxInputDevice::KEYBOARD) + countInputs(a, FlxInputDevice::GAMEPAD), 0u);
    for (std::size_t i = 0; i < a.digitalActions.size(); ++i) {
        // Compares the pointers: equal names must not mean one shared action, or binding a key in
        // one set would change the other.
        EXPECT_NE(a.digitalActions[i], b.digitalActions[i]);
        EXPECT_FALSE(a.digitalActions[i]->check());
    }
    // Names outside the 28, by call and by reflection, answer false / nothing.
    EXPECT_FALSE(a.checkByName("accept-press"));
    // An unknown name is answered with false rather than an error.
    EXPECT_FALSE(a.checkByName(""));
    auto shared = std::make_shared<Controls>("player0");
    EXPECT_TRUE(Reflect::getProperty(shared, "NOT_A_QUERY").isNull());
    // Queries can be read through reflection but not written, and the attempt comes back as a
    // failed result.
    EXPECT_FALSE(Reflect::setProperty(shared, "ACCEPT", Value(true)).isOk());
    EXPECT_FALSE(Reflect::callMethod(Value::object(shared), "checkByName", {Value("nope")}).value().toBool());
}

TEST_F(ControlsTest, SchemesBindTheirKeysAndLeavePadsAlone) {
    struct Case {
        const char* what;
        // In the expected lists the second number is the trigger: 1 held, 2 just pressed, -1 just
        // released. Keys are compared in binding order, so Solo must give A before LEFT.
        KeyboardScheme scheme;
        std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> expect;
    };
    const Case cases[] = {
        {"Solo",
         KeyboardScheme::Solo(),
         {{"note_left", {{Key::A, 1}, {Key::LEFT, 1}}},
          {"note_left-press", {{Key::A, 2}, {Key::LEFT, 2}}},
          {"note_left-release", {{Key::A, -1}, {Key::LEFT, -1}}},
          {"accept", {{Key::SPACE, 2}, {Key::ENTER, 2}}},
          {"reset", {{Key::R, 2}}}}},
        {"Duo left",
         KeyboardScheme::Duo(true),
         {{"ui_up", {{Key::W, 1}}},
          {"note_right-release", {{Key::D, -1}}},
          {"accept", {{Key::G, 2}, {Key::Z, 2}}},
          {"back", {{Key::H, 2}, {Key::X, 2}}},
          {"pause", {{Key::ONE, 2}}},
          {"reset", {{Key::R, 2}}}}},
        {"Duo right",
         KeyboardScheme::Duo(false),
         {{"note_down", {{Key::DOWN, 1}}},
          {"accept", {{Key::O, 2}}},
          {"back", {{Key::P, 2}}},
          {"pause", {{Key::ENTER, 2}}},
          {"reset", {{Key::BACKSPACE, 2}}}}},
        {"None", KeyboardScheme::None(), {{"note_left", {}}, {"accept", {}}}},
        {"Custom", KeyboardScheme::Custom(), {{"note_left", {}}, {"accept", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a bound scheme and a pad on purpose. The empty lists expected for None and
        // Custom then prove that the old keys were taken off, not just that nothing was added.
        Controls controls("player0", KeyboardScheme::Duo(true));
        controls.addDefaultGamepad(0);
        std::size_t pads = countInputs(controls, FlxInputDevice::GAMEPAD);
        controls.setKeyboardScheme(c.scheme);
        EXPECT_EQ(controls.keyboardScheme, c.scheme);
        for (const auto& [action, keys] : c.expect) EXPECT_EQ(keysOf(controls, action), keys) << action;
        // Changing the scheme must leave pad inputs as they were.
        EXPECT_EQ(countInputs(controls, FlxInputDevice::GAMEPAD), pads);
    }
}

TEST_F(ControlsTest, TheClearFlagDecidesBetweenRebuildAndDoubling) {
    Controls controls("player0");
    // With the flag false, keys are added on top of what is there; on this empty set that equals a
    // plain build.
    controls.setKeyboardScheme(KeyboardScheme::Solo(), false);
    // 8 * 2 * 3 + 3 * 2 + 1 = 48 + 6 + 1 = 55 keyboard inputs.
    std::size_t once = countInputs(controls, FlxInputDevice::KEYBOARD);
    // 11 entries of two keys, "reset" of one: held, press and release for the 8 directions.
    EXPECT_EQ(once, 8u * 2 * 3 + 3u * 2 + 1u);
    // A second build without clearing repeats the same keys, giving 110. The clearing calls below
    // bring it back to 55 and keep it there however often they run.
    controls.setKeyboardScheme(KeyboardScheme::Solo(), false);
    EXPECT_EQ(countInputs(controls, FlxInputDevice::KEYBOARD), 2 * once);
    for (int i = 0; i < 3; ++i) controls.setKeyboardScheme(KeyboardScheme::Solo(), true);
    EXPECT_EQ(countInputs(controls, FlxInputDevice::KEYBOARD), once);

    // Solo reads keyBinds at the call; other entries bind nothing; a missing entry is logged.
    ClientPrefs::keyBinds["note_left"] = {Key::J, Key::NONE};
    // "extra" matches no action, so its keys must turn up nowhere.
    ClientPrefs::keyBinds["extra"] = {Key::Q, Key::E};
    ClientPrefs::keyBinds.erase("accept");
    std::vector<std::string> logged;
    // The sink refers to the local vector, so it has to be taken off again before the test ends.
    Log::setSink([&](const std::string& line) { logged.push_back(line); });
    // Called without the flag it clears first: "note_left" ends with J alone, its former A and
    // LEFT gone, and the NONE beside J is skipped.
    controls.setKeyboardScheme(KeyboardScheme::Solo());
    Log::setSink(nullptr);
    EXPECT_EQ(keysOf(controls, "note_left"), (std::vector<std::pair<int, int>>{{Key::J, 1}}));
    EXPECT_TRUE(keysOf(controls, "accept").empty());
    // One line, for the missing "accept"; the surplus "extra" entry is not reported.
    EXPECT_EQ(logged.size(), 1u);
    for (const auto& action : controls.digitalActions)
        for (const auto& input : action->inputs()) EXPECT_NE(input->inputID, Key::Q);
}

TEST_F(ControlsTest, BindingUnbindingAndReplacingKeysAndButtons) {
    Controls controls("player0");
    // A key listed twice is bound twice: 2 keys on 3 actions make 6 inputs.
    controls.bindKeys(Control::UI_UP, {Key::W, Key::W});
    EXPECT_EQ(countInputs(controls, FlxInputDevice::KEYBOARD), 6u);
    // NONE stands for an empty slot and adds no input, for keys and buttons alike.
    controls.bindKeys(Control::UI_UP, {Key::NONE, Key::NONE});
    controls.bindButtons(Control::UI_UP, 0, {ID::NONE});
    EXPECT_EQ(countInputs(controls, FlxInputDevice::KEYBOARD), 6u);
    EXPECT_EQ(countInputs(controls, FlxInputDevice::GAMEPAD), 0u);
    // A single unbind removes both copies of W from the held, press and release actions.
    controls.unbindKeys(Control::UI_UP, {Key::W});
    EXPECT_EQ(countInputs(controls, FlxInputDevice::KEYBOARD), 0u);

    controls.bindKeys(Control::NOTE_UP, {Key::W});
    // Replacing a key by itself, or naming neither key, leaves the binding as it was, neither lost
    // nor doubled.
    controls.replaceBinding(Control::NOTE_UP, Device::Keys(), Key::W, Key::W);
    controls.replaceBinding(Control::NOTE_UP, Device::Keys());
    EXPECT_EQ(keysOf(controls, "note_up"), (std::vector<std::pair<int, int>>{{Key::W, 1}}));
    controls.replaceBinding(Control::NOTE_UP, Device::Keys(), Key::I, Key::W);
    EXPECT_EQ(keysOf(controls, "note_up-press"), (std::vector<std::pair<int, int>>{{Key::I, 2}}));
    // With nothing to add, the call is a plain removal.
    controls.replaceBinding(Control::NOTE_UP, Device::Keys(), std::nullopt, Key::I);
    EXPECT_EQ(countInputs(controls, FlxInputDevice::KEYBOARD), 0u);

    // With nothing to remove, it is a plain addition. The next call then swaps X for A on the same
    // pad.
    controls.replaceBinding(Control::ACCEPT, Device::Gamepad(1), ID::X);
    EXPECT_EQ(controls.getInputsFor(Control::ACCEPT, Device::Gamepad(1)), std::vector<int>{ID::X});
    controls.replaceBinding(Control::ACCEPT, Device::Gamepad(1), ID::A, ID::X);
    EXPECT_EQ(controls.getInputsFor(Control::ACCEPT, Device::Gamepad(1)), std::vector<int>{ID::A});
    EXPECT_EQ(countInputs(controls, FlxInputDevice::KEYBOARD), 0u);
    // Binding single buttons does not record the pad; the tests below see ids added by
    // addDefaultGamepad and by copying.
    EXPECT_TRUE(controls.gamepadsAdded.empty());
}

// None is neutral on either side of a merge. Two real schemes give Custom, even when they are the
// same one.
TEST_F(ControlsTest, MergingSchemesRecordsCustomOnceTwoMeet) {
    struct Case {
        KeyboardScheme current, merged, result;
    };
    const Case cases[] = {
        {KeyboardScheme::None(), KeyboardScheme::Solo(), KeyboardScheme::Solo()},
        {KeyboardScheme::Solo(), KeyboardScheme::Solo(), KeyboardScheme::Custom()},
        {KeyboardScheme::Duo(true), KeyboardScheme::Duo(false), KeyboardScheme::Custom()},
        {KeyboardScheme::Solo(), KeyboardScheme::None(), KeyboardScheme::Solo()},
        {KeyboardScheme::None(), KeyboardScheme::None(), KeyboardScheme::None()},
    };
    for (const Case& c : cases) {
        Controls controls("p", c.current);
        std::size_t keys = countInputs(controls, FlxInputDevice::KEYBOARD);
        controls.mergeKeyboardScheme(c.merged);
        EXPECT_EQ(controls.keyboardScheme, c.result);
        // Merging changes the recorded scheme alone; the bound keys keep their number.
        EXPECT_EQ(countInputs(controls, FlxInputDevice::KEYBOARD), keys);
    }
}

TEST_F(ControlsTest, CopiedBindingsAreIndependentOfTheirSource) {
    Controls source("player0", KeyboardScheme::Solo());
    source.addDefaultGamepad(0);
    Controls copy("player1");
    // A full copy takes keys, pad buttons, the scheme and the list of added pads.
    copy.copyFrom(source);
    EXPECT_EQ(copy.keyboardScheme, KeyboardScheme::Solo());
    EXPECT_EQ(copy.gamepadsAdded, std::vector<int>{0});
    EXPECT_EQ(countInputs(copy, FlxInputDevice::KEYBOARD), countInputs(source, FlxInputDevice::KEYBOARD));
    EXPECT_EQ(countInputs(copy, FlxInputDevice::GAMEPAD), countInputs(source, FlxInputDevice::GAMEPAD));
    // Copying again adds nothing: the copies are recognised.
    copy.copyFrom(source);
    EXPECT_EQ(countInputs(copy, FlxInputDevice::KEYBOARD), countInputs(source, FlxInputDevice::KEYBOARD));
    // Copying a set onto itself must not double its inputs either.
    copy.copyFrom(copy);
    EXPECT_EQ(countInputs(copy, FlxInputDevice::KEYBOARD), countInputs(source, FlxInputDevice::KEYBOARD));

    // Emptying the source leaves the copy working, and the other way round.
    source.removeKeyboard();
    // Called without an id, this takes off the pad inputs, so the source is left with no bindings
    // that could answer.
    source.removeGamepad();
    ScriptedInput script;
    script.connectPad(0, 3).keyDown(1, Key::SPACE).padDown(2, 3, ID::DPAD_LEFT);
    // Plays frames 0 and 1, so SPACE has just gone down. The step further on plays frame 2, with
    // the D-pad press.
    script.steps(2);
    EXPECT_TRUE(copy.ACCEPT());
    EXPECT_FALSE(source.ACCEPT());
    script.step();
    EXPECT_TRUE(copy.NOTE_LEFT_P());
    EXPECT_FALSE(source.NOTE_LEFT_P());

    Controls again("player0", KeyboardScheme::Solo());
    // copyTo gives instead of takes. Emptying the receiver afterwards must leave the giver's keys
    // in place.
    again.copyTo(copy, Device::Keys());
    copy.removeKeyboard();
    EXPECT_EQ(keysOf(again, "accept"), (std::vector<std::pair<int, int>>{{Key::SPACE, 2}, {Key::ENTER, 2}}));
}

TEST_F(ControlsTest, CopyingByDeviceTakesThatDeviceAndItsIds) {
    Controls source("player0", KeyboardScheme::Solo());
    source.addDefaultGamepad(0);
    source.addDefaultGamepad(1);

    Controls pads("p");
    // The device acts as a filter: of the two pads in the source, pad 1 alone is taken.
    pads.copyFrom(source, Device::Gamepad(1));
    pads.copyFrom(source, Device::Gamepad(1));
    // A copy by device appends its id each time, so it appears twice, yet the bindings are not
    // doubled: ACCEPT still lists a single A.
    EXPECT_EQ(pads.gamepadsAdded, (std::vector<int>{1, 1}));
    EXPECT_EQ(countInputs(pads, FlxInputDevice::KEYBOARD), 0u);
    EXPECT_EQ(pads.getInputsFor(Control::ACCEPT, Device::Gamepad(1)), std::vector<int>{ID::A});
    EXPECT_TRUE(pads.getInputsFor(Control::ACCEPT, Device::Gamepad(0)).empty());
    // The scheme goes with the keys. A pad copy leaves it at None, while the keyboard copy below
    // brings Solo along.
    EXPECT_EQ(pads.keyboardScheme, KeyboardScheme::None());

    Controls keys("p");
    keys.copyFrom(source, Device::Keys());
    EXPECT_EQ(countInputs(keys, FlxInputDevice::GAMEPAD), 0u);
    EXPECT_EQ(keys.keyboardScheme, KeyboardScheme::Solo());
    EXPECT_TRUE(keys.gamepadsAdded.empty());

    Controls all("p");
    // A full copy skips ids already in the list: starting from {1}, the first copy adds 0 and the
    // second adds nothing. Compare the {1, 1} of the copy by device.
    all.gamepadsAdded = {1};
    all.copyFrom(source);
    all.copyFrom(source);
    EXPECT_EQ(all.gamepadsAdded, (std::vector<int>{1, 0}));
}

TEST_F(ControlsTest, RemovingPadsAndDevices) {
    Controls controls("player0", KeyboardScheme::Solo());
    controls.addDefaultGamepad(0);
    controls.addDefaultGamepad(1);
    std::size_t keys = countInputs(controls, FlxInputDevice::KEYBOARD);
    // Both pads get the same default bindings, so half of the pad inputs is one pad's share.
    std::size_t perPad = countInputs(controls, FlxInputDevice::GAMEPAD) / 2;

    // Removal by id takes off that pad's inputs and its entry in gamepadsAdded.
    controls.removeGamepad(1);
    EXPECT_EQ(controls.gamepadsAdded, std::vector<int>{0});
    EXPECT_EQ(countInputs(controls, FlxInputDevice::GAMEPAD), perPad);
    controls.removeGamepad();
    EXPECT_EQ(countInputs(controls, FlxInputDevice::GAMEPAD), 0u);
    // Without an id the inputs go but the list stays, so gamepadsAdded can name a pad that has no
    // bindings.
    EXPECT_EQ(controls.gamepadsAdded, std::vector<int>{0});
    EXPECT_EQ(countInputs(controls, FlxInputDevice::KEYBOARD), keys);

    // Adds the id once more, so the list is now {0, 0}.
    controls.addDefaultGamepad(0);
    controls.removeDevice(Device::Keys());
    EXPECT_EQ(countInputs(controls, FlxInputDevice::KEYBOARD), 0u);
    // Removing the keyboard also sets the scheme back to None.
    EXPECT_EQ(controls.keyboardScheme, KeyboardScheme::None());
    ScriptedInput script;
    script.connectPad(0, 5).padDown(1, 5, ID::A).keyDown(1, Key::SPACE);
    script.steps(2);
    // SPACE and the pad's A go down in the same frame. With no keyboard inputs left, the answer
    // comes from the pad.
    EXPECT_TRUE(controls.ACCEPT());
    controls.removeDevice(Device::Gamepad(0));
    EXPECT_EQ(countInputs(controls, FlxInputDevice::GAMEPAD), 0u);
    // One of the two entries for pad 0 was removed and the other remains.
    EXPECT_EQ(controls.gamepadsAdded, std::vector<int>{0});
}

TEST_F(ControlsTest, PadBindingsAreTiedToTheirPad) {
    Controls controls("player0");
    controls.addDefaultGamepad(0);
    // Adding a pad twice is not filtered: the id is listed twice and the inputs are doubled, as
    // the repeated pairs below show.
    controls.addDefaultGamepad(0);
    EXPECT_EQ(controls.gamepadsAdded, (std::vector<int>{0, 0}));
    EXPECT_EQ(controls.getInputsFor(Control::NOTE_LEFT, Device::Gamepad(0)),
              (std::vector<int>{ID::DPAD_LEFT, ID::LEFT_STICK_DIGITAL_LEFT, ID::DPAD_LEFT,
                                ID::LEFT_STICK_DIGITAL_LEFT}));

    // Removes both copies of the button in all three actions and leaves the stick bindings alone.
    controls.unbindButtons(Control::NOTE_LEFT, 0, {ID::DPAD_LEFT});
    for (const char* name : {"note_left", "note_left-press", "note_left-release"})
        for (const auto& input : controls.byName.at(name)->inputs())
            EXPECT_NE(input->inputID, ID::DPAD_LEFT) << name;
    EXPECT_EQ(controls.getInputsFor(Control::NOTE_LEFT, Device::Gamepad(0)),
              (std::vector<int>{ID::LEFT_STICK_DIGITAL_LEFT, ID::LEFT_STICK_DIGITAL_LEFT}));
    std::size_t before = countInputs(controls, FlxInputDevice::GAMEPAD);
    // Empty lists and a button that was not bound are harmless: the count after these three calls
    // equals the one before.
    controls.unbindButtons(Control::NOTE_LEFT, 0, {});
    controls.unbindButtons(Control::NOTE_LEFT, 0, {ID::X});
    controls.bindButtons(Control::NOTE_LEFT, 0, {});
    EXPECT_EQ(countInputs(controls, FlxInputDevice::GAMEPAD), before);

    // Pad 1 changes nothing; the stick and the menu direction still answer on pad 0.
    ScriptedInput script;
    // The order of connection decides the slot: instance 10 becomes pad 0 and instance 11 pad 1.
    // The bindings are for pad 0.
    script.connectPad(0, 10).connectPad(0, 11);
    script.padDown(1, 11, ID::A).padDown(1, 11, ID::DPAD_LEFT);
    script.padDown(2, 10, ID::DPAD_LEFT);
    script.padAxis(3, 10, InputEvent::LEFT_X, -0.9);
    // Frames 0 and 1: the presses on instance 11 must answer nothing.
    script.steps(2);
    EXPECT_FALSE(controls.ACCEPT());
    EXPECT_FALSE(controls.UI_LEFT_P());
    // Frame 2: the D-pad on pad 0 still moves the menu, but it was unbound from the note action
    // above.
    script.step();
    EXPECT_TRUE(controls.UI_LEFT_P());
    EXPECT_FALSE(controls.NOTE_LEFT_P());
    // Frame 3: the stick, which kept its note binding, now counts as a press.
    script.step();
    EXPECT_TRUE(controls.NOTE_LEFT_P());

    // Any pad (-1) takes the button off every pad.
    controls.bindButtons(Control::BACK, 1, {ID::B});
    // "back" had B on pad 0 from the defaults and on pad 1 from the call before; both must be
    // gone.
    controls.unbindButtons(Control::BACK, -1, {ID::B});
    EXPECT_TRUE(controls.getInputsFor(Control::BACK, Device::Gamepad(0)).empty());
    EXPECT_TRUE(controls.getInputsFor(Control::BACK, Device::Gamepad(1)).empty());
    EXPECT_EQ(countInputs(controls, FlxInputDevice::KEYBOARD), 0u);
}

TEST_F(ControlsTest, InspectingBindings) {
    Controls controls("player0", KeyboardScheme::Solo());
    EXPECT_EQ(controls.getInputsFor(Control::NOTE_LEFT, Device::Keys()),
              (std::vector<int>{Key::A, Key::LEFT}));
    // The list passed in is extended: what it holds comes first, and the bound keys follow.
    EXPECT_EQ(controls.getInputsFor(Control::NOTE_LEFT, Device::Keys(), {1, 2}),
              (std::vector<int>{1, 2, Key::A, Key::LEFT}));
    // Keyboard inputs carry the first-active device id; a pad query never lists them.
    EXPECT_TRUE(
        controls.getInputsFor(Control::NOTE_LEFT, Device::Gamepad(FlxInputDeviceID::FIRST_ACTIVE)).empty());
    // For a direction this gives the held action, not its press or release form.
    EXPECT_EQ(controls.getActionFromControl(Control::UI_DOWN), controls._ui_down);
    EXPECT_EQ(controls.getActionFromControl(Control::RESET), controls._reset);

    // Collects the calls from forEachBound. A direction is visited as held, press, release, in
    // that order, and "pause" once with the press trigger. The null callback must add nothing and
    // must not crash.
    std::vector<std::pair<std::string, int>> visited;
    auto record = [&](FlxActionDigital& action, FlxInputState trigger) {
        visited.emplace_back(action.name, static_cast<int>(trigger));
    };
    controls.forEachBound(Control::NOTE_RIGHT, record);
    controls.forEachBound(Control::PAUSE, record);
    controls.forEachBound(Control::PAUSE, nullptr);
    EXPECT_EQ(visited,
              (std::vector<std::pair<std::string, int>>{
                  {"note_right", 1}, {"note_right-press", 2}, {"note_right-release", -1}, {"pause", 2}}));

    // The first bound input gives the name: SPACE was bound before ENTER. Keys stand in square
    // brackets, pad buttons in round ones.
    EXPECT_EQ(Controls::getDialogueName(*controls._accept), "[SPACE]");
    EXPECT_EQ(controls.getDialogueNameFromToken("accept"), "[SPACE]");
    // Tokens match whatever their letter case, and a token that names no action gives an empty
    // string.
    EXPECT_EQ(controls.getDialogueNameFromToken("Note_Left"), "[A]");
    EXPECT_EQ(controls.getDialogueNameFromToken("jump"), "");
    Controls pad("p");
    pad.addDefaultGamepad(0);
    EXPECT_EQ(Controls::getDialogueName(*pad._accept), "(A)");
    EXPECT_EQ(Controls::getDialogueName(*pad._pause), "(START)");
    Controls odd("p");
    // An action without inputs has an empty name, while a bound key code that has no name shows as
    // "[null]".
    EXPECT_EQ(Controls::getDialogueName(*odd._accept), "");
    odd.bindKeys(Control::ACCEPT, {1000});
    EXPECT_EQ(Controls::getDialogueName(*odd._accept), "[null]");
}

}  // namespace
