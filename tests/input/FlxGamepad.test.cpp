/*
 * Plays scripted pad events frame by frame and checks what the shared manager FlxG::gamepads and
 * its pad objects answer after each step. A ScriptedInput holds events tagged with a frame number,
 * and step() plays the next frame starting at 0, so an event for frame 1 shows after the second
 * step. The cases cover button edges, stick and trigger thresholds, slot reuse on hot-plug, and
 * events from pads that were not connected. Pads are looked up by slot number, which is separate
 * from the instance id carried by the events.
 */
#include "input/FlxGamepad.hpp"

#include <gtest/gtest.h>

#include "core/FlxG.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxGamepadManager.hpp"

namespace {

using ID = FlxGamepadInputID;

// The pads live in global state, so devices are cleared on both sides of each test; a pad left
// connected would occupy slot 0 and shift the slot numbers the next test expects.
class FlxGamepadTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptedInput::clearDevices(); }
    void TearDown() override { ScriptedInput::clearDevices(); }
};

TEST_F(FlxGamepadTest, ButtonsGoThroughTheFrameStates) {
    ScriptedInput script;
    // Instance id 40 lands in slot 0. The press is on frame 1 and the release on frame 3, which
    // leaves frame 2 to show a button held without an edge.
    script.connectPad(0, 40).padDown(1, 40, ID::A).padUp(3, 40, ID::A);
    script.step();
    auto pad = FlxG::gamepads.getByID(0);
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->id, 0);
    EXPECT_FALSE(pad->pressed(ID::A));
    script.step();
    EXPECT_TRUE(pad->justPressed(ID::A));
    EXPECT_TRUE(pad->pressed(ID::A));
    EXPECT_TRUE(pad->checkStatus(ID::ANY, FlxInputState::JUST_PRESSED));
    EXPECT_TRUE(FlxG::gamepads.anyJustPressed(ID::A));
    EXPECT_EQ(FlxG::gamepads.lastActive(), pad);
    script.step();
    EXPECT_FALSE(pad->justPressed(ID::A));
    EXPECT_TRUE(pad->pressed(ID::A));
    script.step();
    EXPECT_TRUE(pad->justReleased(ID::A));
    EXPECT_FALSE(pad->pressed(ID::A));
    // NONE and an id outside the defined range are answered with false, so callers may query them
    // without checking first.
    EXPECT_FALSE(pad->pressed(ID::NONE));
    EXPECT_FALSE(pad->pressed(1000));
}

TEST_F(FlxGamepadTest, SticksGiveDigitalDirectionsPastTheDeadZone) {
    struct Case {
        int axis;
        double value;
        int pressed;  // the direction that must be down, NONE for rest
    };
    const Case cases[] = {
        {InputEvent::LEFT_Y, -0.9, ID::LEFT_STICK_DIGITAL_UP},
        {InputEvent::LEFT_Y, 0.9, ID::LEFT_STICK_DIGITAL_DOWN},
        {InputEvent::LEFT_X, -0.5, ID::LEFT_STICK_DIGITAL_LEFT},
        {InputEvent::LEFT_X, 0.5, ID::LEFT_STICK_DIGITAL_RIGHT},
        {InputEvent::LEFT_X, 0.1, ID::NONE},  // inside the 0.15 dead zone
        {InputEvent::LEFT_Y, -0.15, ID::NONE},
        {InputEvent::RIGHT_Y, -0.9, ID::RIGHT_STICK_DIGITAL_UP},
        {InputEvent::RIGHT_X, 0.9, ID::RIGHT_STICK_DIGITAL_RIGHT},
        {InputEvent::RIGHT_TRIGGER, 0.8, ID::RIGHT_TRIGGER},
        {InputEvent::LEFT_TRIGGER, 0.05, ID::NONE},
    };
    const int directions[] = {ID::LEFT_STICK_DIGITAL_UP,
                              ID::LEFT_STICK_DIGITAL_DOWN,
                              ID::LEFT_STICK_DIGITAL_LEFT,
                              ID::LEFT_STICK_DIGITAL_RIGHT,
                              ID::RIGHT_STICK_DIGITAL_UP,
                              ID::RIGHT_STICK_DIGITAL_DOWN,
                              ID::RIGHT_STICK_DIGITAL_LEFT,
                              ID::RIGHT_STICK_DIGITAL_RIGHT,
                              ID::LEFT_TRIGGER,
                              ID::RIGHT_TRIGGER};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.axis) + " at " + std::to_string(c.value));
        ScriptedInput::clearDevices();
        ScriptedInput script;
        // Connection and axis move share frame 0, so the pad must exist before its axis event is
        // handled, and one step is enough to see the press edge.
        script.connectPad(0, 1).padAxis(0, 1, c.axis, c.value);
        script.step();
        auto pad = FlxG::gamepads.getByID(0);
        ASSERT_TRUE(pad);
        // Comparing against the whole list also proves that the other directions stay up. For a
        // NONE case no entry matches, so all of them must be up.
        for (int d : directions) EXPECT_EQ(pad->justPressed(d), d == c.pressed) << *ID::toString(d);
        // Outside the dead zone the value comes back unscaled, so 0.5 stays 0.5. Inside it, and at
        // exactly -0.15, the axis reads 0.
        EXPECT_EQ(pad->getAxis(static_cast<InputEvent::Axis>(c.axis)), c.pressed == ID::NONE ? 0.0 : c.value);
    }
}

TEST_F(FlxGamepadTest, StickBackToRestReleasesTheDirection) {
    ScriptedInput script;
    // The third step plays frame 2, where -0.05 falls inside the dead zone. That counts as letting
    // go of UP and must not register as DOWN.
    script.connectPad(0, 1).padAxis(0, 1, InputEvent::LEFT_Y, -1.0).padAxis(2, 1, InputEvent::LEFT_Y, -0.05);
    script.steps(3);
    auto pad = FlxG::gamepads.getByID(0);
    EXPECT_TRUE(pad->justReleased(ID::LEFT_STICK_DIGITAL_UP));
    EXPECT_FALSE(pad->pressed(ID::LEFT_STICK_DIGITAL_DOWN));
}

TEST_F(FlxGamepadTest, SlotsAndHotPlug) {
    ScriptedInput script;
    // Slots fill in order of connection: 10 takes slot 0 and 11 takes slot 1. The repeated connect
    // adds no third pad, hence the count of 2 below.
    script.connectPad(0, 10).connectPad(0, 11).connectPad(0, 11);  // the second "11" is a repeat
    script.padDown(1, 10, ID::START);
    script.disconnectPad(2, 10);
    script.connectPad(3, 12);
    script.step();
    EXPECT_EQ(FlxG::gamepads.numActiveGamepads(), 2);
    EXPECT_EQ(FlxG::gamepads.getByID(1)->instanceId, 11);
    auto first = FlxG::gamepads.getByID(0);
    script.step();
    EXPECT_TRUE(first->pressed(ID::START));
    EXPECT_EQ(FlxG::gamepads.lastActive(), first);

    script.step();  // pad in slot 0 unplugged while slot 1 stays
    EXPECT_EQ(FlxG::gamepads.numActiveGamepads(), 1);
    EXPECT_EQ(FlxG::gamepads.getByID(0), nullptr);
    EXPECT_EQ(FlxG::gamepads.firstActive(), FlxG::gamepads.getByID(1));
    // The last active pad was the one unplugged, and the manager does not fall back to the
    // remaining pad, which has had no input.
    EXPECT_EQ(FlxG::gamepads.lastActive(), nullptr);
    EXPECT_FALSE(first->connected);
    EXPECT_FALSE(first->pressed(ID::START));  // a kept pointer answers false, never crashes
    EXPECT_FALSE(FlxG::gamepads.anyPressed(ID::START));

    script.step();  // a new pad takes the free slot
    EXPECT_EQ(FlxG::gamepads.getByID(0)->instanceId, 12);
    EXPECT_EQ(FlxG::gamepads.getActiveGamepads().size(), 2u);
    for (int id : {-1, 2, 100}) EXPECT_EQ(FlxG::gamepads.getByID(id), nullptr) << id;
}

TEST_F(FlxGamepadTest, EventsForUnknownPadsAreIgnored) {
    ScriptedInput script;
    // No connect event came for id 5, so neither input nor a disconnect may create a pad.
    script.padDown(0, 5, ID::A).padAxis(0, 5, InputEvent::LEFT_X, 1.0).disconnectPad(0, 5);
    script.step();
    EXPECT_EQ(FlxG::gamepads.numActiveGamepads(), 0);
    EXPECT_EQ(FlxG::gamepads.firstActive(), nullptr);
    EXPECT_FALSE(FlxG::gamepads.anyButton());
}

}  // namespace
