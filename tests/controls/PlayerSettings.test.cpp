/*
 * Checks how PlayerSettings builds its players from the connected pads and the current key
 * bindings, and what scripts can read from them by name. Players, pads, bindings and the log sink
 * are static state shared by the tests, so the fixture resets them around each one. A test first
 * scripts its pads and steps a frame, then calls init, and looks at the controls of the players
 * that result. Presses are scripted the same way and need a step before a query such as ACCEPT can
 * see them.
 */
#include "controls/PlayerSettings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ClientPrefs.hpp"
#include "controls/ControlsMembers.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxGamepadInputID.hpp"
#include "input/FlxGamepadManager.hpp"
#include "input/FlxKey.hpp"
#include "reflect/Reflect.hpp"

namespace {

using ID = FlxGamepadInputID;

// Adds one for each keyboard input of each action, so a key bound to two actions counts twice. The
// tests depend on nothing but whether the result is zero.
std::size_t keyboardInputs(const Controls& controls) {
    std::size_t n = 0;
    for (const auto& action : controls.digitalActions)
        for (const auto& input : action->inputs()) n += input->device == FlxInputDevice::KEYBOARD;
    return n;
}

class PlayerSettingsTest : public ::testing::Test {
protected:
    // The bindings are emptied before startControls runs, so an "accept" entry changed by an
    // earlier test is not there when the controls are set up.
    void SetUp() override {
        ScriptedInput::clearDevices();
        PlayerSettings::reset();
        ClientPrefs::keyBinds.clear();
        ClientPrefs::startControls();
    }
    // The sink goes first: a test's sink may hold a reference to a vector local to the test body,
    // which no longer exists here, so a line logged during the resets below must not reach it.
    void TearDown() override {
        Log::setSink(nullptr);
        PlayerSettings::reset();
        ScriptedInput::clearDevices();
    }

    // Connects `count` virtual pads (instance ids 100, 101, ...) and lets a frame pass.
    static void connectPads(int count) {
        ScriptedInput script;
        // The first argument is the frame within the script, so all the pads arrive together in
        // frame 0, which the single step plays.
        for (int i = 0; i < count; ++i) script.connectPad(0, 100 + i);
        script.step();
    }
};

// One player exists with zero or one pad, and two from two pads up. With three pads, player 1
// holds pad 0, player 2 holds pad 1, and numPlayers stays at 2.
TEST_F(PlayerSettingsTest, InitCreatesPlayersByTheNumberOfPads) {
    struct Case {
        int pads;
        bool player2;
        int numPlayers;
        std::vector<int> player1Pads;
    };
    const Case cases[] = {
        {0, false, 1, {}},
        {1, false, 1, {0}},
        {2, true, 2, {0}},
        {3, true, 2, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pads) + " pads");
        // Rows share the static players and pads, so each starts from nothing; otherwise the
        // two-pad row would still hold the pad of the row before.
        ScriptedInput::clearDevices();
        PlayerSettings::reset();
        connectPads(c.pads);
        PlayerSettings::init();
        ASSERT_TRUE(PlayerSettings::player1);
        EXPECT_EQ(PlayerSettings::player1->id, 0);
        EXPECT_EQ(PlayerSettings::player1->controls->name, "player0");
        EXPECT_EQ(PlayerSettings::player1->controls->keyboardScheme, KeyboardScheme::Solo());
        EXPECT_GT(keyboardInputs(*PlayerSettings::player1->controls), 0u);
        EXPECT_EQ(PlayerSettings::player1->controls->gamepadsAdded, c.player1Pads);
        EXPECT_EQ(PlayerSettings::numPlayers, c.numPlayers);
        // This stops the test on a mismatch, so the block below never dereferences a missing
        // player 2.
        ASSERT_EQ(static_cast<bool>(PlayerSettings::player2), c.player2);
        if (c.player2) {
            auto& p2 = *PlayerSettings::player2;
            EXPECT_EQ(p2.id, 1);
            EXPECT_EQ(p2.controls->name, "player1");
            // The keyboard belongs to player 1 alone, and each player's ACCEPT is tied to one pad
            // id, so pad 0 cannot act for player 2.
            EXPECT_EQ(keyboardInputs(*p2.controls), 0u);
            EXPECT_EQ(p2.controls->gamepadsAdded, std::vector<int>{1});
            EXPECT_TRUE(p2.controls->getInputsFor(Control::ACCEPT, Device::Gamepad(0)).empty());
            EXPECT_EQ(p2.controls->getInputsFor(Control::ACCEPT, Device::Gamepad(1)),
                      std::vector<int>{ID::A});
        }
    }
}

// A second init keeps the player object and the count but adds pad 0 once more, hence {0, 0}. The
// press that follows shows ACCEPT still answers with the pad bound twice.
TEST_F(PlayerSettingsTest, InitAgainKeepsThePlayerAndBindsThePadAgain) {
    connectPads(1);
    PlayerSettings::init();
    auto first = PlayerSettings::player1;
    PlayerSettings::init();
    EXPECT_EQ(PlayerSettings::player1, first);
    EXPECT_EQ(PlayerSettings::numPlayers, 1);
    EXPECT_EQ(first->controls->gamepadsAdded, (std::vector<int>{0, 0}));

    ScriptedInput script;
    script.padDown(0, 100, ID::A);
    script.step();
    EXPECT_TRUE(first->controls->ACCEPT());
}

TEST_F(PlayerSettingsTest, ResetThenInitMakesAFreshSetFromTheCurrentBindings) {
    PlayerSettings::init();
    // Holding on to the first player lets its bindings be read after reset and compared with those
    // of the new one.
    auto old = PlayerSettings::player1;
    ClientPrefs::keyBinds["accept"] = {FlxKey::K, FlxKey::NONE};
    PlayerSettings::reset();
    EXPECT_EQ(PlayerSettings::numPlayers, 0);
    PlayerSettings::init();
    ASSERT_NE(PlayerSettings::player1, old);
    EXPECT_EQ(PlayerSettings::numPlayers, 1);
    EXPECT_EQ(PlayerSettings::player1->controls->getInputsFor(Control::ACCEPT, Device::Keys()),
              std::vector<int>{FlxKey::K});
    // Bindings are taken when a player is made: the old player keeps SPACE and ENTER although the
    // map now says K. The NONE in the second place adds no entry, so the new list is just {K}.
    EXPECT_EQ(old->controls->getInputsFor(Control::ACCEPT, Device::Keys()),
              (std::vector<int>{FlxKey::SPACE, FlxKey::ENTER}));
}

TEST_F(PlayerSettingsTest, ACountedPadInAnEmptySlotIsSkipped) {
    // Two pads, then the first unplugged: one pad counted, sitting in slot 1.
    ScriptedInput script;
    script.connectPad(0, 100).connectPad(0, 101).disconnectPad(1, 100);
    // Two steps are needed, since the pads connect in frame 0 and the first one leaves in frame 1.
    // Pad 101 keeps slot 1, so a count of one does not mean that id 0 is filled.
    script.steps(2);
    ASSERT_EQ(FlxG::gamepads.numActiveGamepads(), 1);
    ASSERT_FALSE(FlxG::gamepads.getByID(0));
    std::vector<std::string> logged;
    Log::setSink([&](const std::string& line) { logged.push_back(line); });
    PlayerSettings::init();
    ASSERT_TRUE(PlayerSettings::player1);
    EXPECT_TRUE(PlayerSettings::player1->controls->gamepadsAdded.empty());
    // The missing pad costs one log line and no binding; player 1 is created all the same.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Unexpected null gamepad. id:0"), std::string::npos);
}

TEST_F(PlayerSettingsTest, ScriptsReadPlayerOnesQueriesByName) {
    // The names looked up through Reflect below, such as PAUSE, depend on this registration.
    registerControlsMembers();
    PlayerSettings::init();
    ScriptedInput script;
    // ENTER is bound to both PAUSE and ACCEPT but not to BACK, so one key gives true and false
    // answers in the same frame.
    script.keyDown(0, FlxKey::ENTER);
    script.step();
    EXPECT_TRUE(Reflect::getStatic("PlayerSettings", "player1.controls.PAUSE").toBool());
    EXPECT_TRUE(Reflect::getStatic("PlayerSettings", "player1.controls.ACCEPT").toBool());
    EXPECT_FALSE(Reflect::getStatic("PlayerSettings", "player1.controls.BACK").toBool());
    EXPECT_EQ(Reflect::getStatic("PlayerSettings", "numPlayers").toInt(), 1);
    // Without pads there is no player 2, and a path that runs through it reads as null instead of
    // failing.
    EXPECT_TRUE(Reflect::getStatic("PlayerSettings", "player2.controls.PAUSE").isNull());
    EXPECT_FALSE(Reflect::setStatic("PlayerSettings", "player1", Value()).isOk());
    EXPECT_TRUE(PlayerSettings::player1);
}

}  // namespace
