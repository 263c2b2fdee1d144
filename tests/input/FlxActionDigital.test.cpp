/*
 * Tests digital actions, which answer true when one of their bound inputs matches its trigger
 * state. Most tests script a key or pad button, step the frame and then ask check(). An answer is
 * kept until the next FlxInput::update(), so a test that needs a new answer steps a frame or makes
 * a new action. Others cover who owns an input when it is added, cloned, removed or destroyed, and
 * how an action set updates its members.
 */
#include "input/FlxActionDigital.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/ScriptedInput.hpp"
#include "input/FlxActionInputDigitalGamepad.hpp"
#include "input/FlxActionInputDigitalKeyboard.hpp"
#include "input/FlxActionSet.hpp"
#include "input/FlxGamepadInputID.hpp"
#include "input/FlxInput.hpp"
#include "input/FlxKey.hpp"

namespace {

using ID = FlxGamepadInputID;
using S = FlxInputState;

// Input state is global, so it is cleared on both sides: a test neither inherits held keys nor
// leaves any behind.
class FlxActionDigitalTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptedInput::clearDevices(); }
    void TearDown() override { ScriptedInput::clearDevices(); }
};

// An input that counts how often it is asked.
class CountingInput : public FlxActionInput {
public:
    // The counter and answer belong to the test and must outlive the input. A clone copies the
    // pointers, so it would count into the same variable.
    explicit CountingInput(int* calls, bool* answer)
        : FlxActionInput(FlxInputDevice::NONE, 0, S::PRESSED, FlxInputDeviceID::NONE),
          calls_(calls),
          answer_(answer) {}
    bool check() const override {
        ++*calls_;
        return *answer_;
    }
    std::unique_ptr<FlxActionInput> clone() const override { return std::make_unique<CountingInput>(*this); }

private:
    int* calls_;
    bool* answer_;
};

// Frames 0..4: the bound key (or pad 0's button) is down in frames 1-3 and up from frame 4.
// Each row gives, per frame, whether the action answers.
TEST_F(FlxActionDigitalTest, KeyboardOrGamepadInEachTriggerState) {
    // Character N of expected stands for frame N, X where the action answers true.
    struct Case {
        S trigger;
        const char* expected;
    };
    const Case cases[] = {
        {S::PRESSED, ".XXX."},
        {S::JUST_PRESSED, ".X..."},
        {S::JUST_RELEASED, "....X"},
        // Either input up is enough, and the other device is always up here.
        {S::RELEASED, "XXXXX"},
    };
    for (bool useKeyboard : {true, false}) {
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(useKeyboard ? "keyboard" : "gamepad") + " trigger " +
                         std::to_string(static_cast<int>(c.trigger)));
            // The rows share one test body, so SetUp does not run between them. Without this, the
            // pad and the last row's key state would still be there when the next row starts.
            ScriptedInput::clearDevices();
            FlxActionDigital action("note_left");
            action.addKey(FlxKey::A, c.trigger).addGamepad(ID::DPAD_LEFT, c.trigger, 0);
            ScriptedInput script;
            // Pad 3 is the only pad, so it takes slot 0, the slot the binding names. The script
            // uses the instance id, the action the slot.
            script.connectPad(0, 3);
            if (useKeyboard)
                script.keyDown(1, FlxKey::A).keyUp(4, FlxKey::A);
            else
                script.padDown(1, 3, ID::DPAD_LEFT).padUp(4, 3, ID::DPAD_LEFT);
            std::string seen;
            for (int frame = 0; frame < 5; ++frame) {
                // check() follows the step, so it answers for the frame just updated. For
                // JUST_RELEASED, the key goes up in frame 4, which gives "....X".
                script.step();
                seen += action.check() ? 'X' : '.';
            }
            EXPECT_EQ(seen, c.expected);
        }
    }
}

TEST_F(FlxActionDigitalTest, ReleasedNeedsOneInputUp) {
    FlxActionDigital action("idle");
    action.addKey(FlxKey::A, S::RELEASED).addGamepad(ID::DPAD_LEFT, S::RELEASED, 0);
    ScriptedInput script;
    // In frame 0 both inputs are held, so neither counts as released. In frame 1 only the key goes
    // up, and that is enough although the pad button is still down.
    script.connectPad(0, 3).keyDown(0, FlxKey::A).padDown(0, 3, ID::DPAD_LEFT).keyUp(1, FlxKey::A);
    script.step();
    EXPECT_FALSE(action.check());
    script.step();
    EXPECT_TRUE(action.check());
}

TEST_F(FlxActionDigitalTest, GamepadInputsPickTheirPad) {
    ScriptedInput script;
    // Pad 20 takes slot 0 and pad 21 slot 1, and only pad 21 presses A. Slot 1 and ALL therefore
    // answer true, while slot 0 is idle and slot 2 is empty.
    script.connectPad(0, 20).connectPad(0, 21).padDown(0, 21, ID::A);
    script.step();
    struct Case {
        int gamepadID;
        bool expected;
    };
    const Case cases[] = {
        {0, false},
        {1, true},
        {2, false},
        {FlxInputDeviceID::ALL, true},
        {FlxInputDeviceID::FIRST_ACTIVE, false},
    };
    for (auto c : cases) {
        // A new action for each row, because all rows are asked in the same frame and an action
        // keeps its answer for that frame.
        FlxActionDigital action("accept");
        action.addGamepad(ID::A, S::JUST_PRESSED, c.gamepadID);
        EXPECT_EQ(action.check(), c.expected) << "pad " << c.gamepadID;
    }
    FlxActionDigital released("up on every pad");
    released.addGamepad(ID::A, S::RELEASED, FlxInputDeviceID::ALL);
    // Pad 20's button is up but pad 21's is down, and the answer is false. One input bound to all
    // pads is thus not released while a pad holds the button, unlike two separate inputs, where
    // one being up suffices.
    EXPECT_FALSE(released.check());
}

TEST_F(FlxActionDigitalTest, CheckIsWorkedOutOncePerFrame) {
    int calls = 0;
    bool answer = true;
    int callbacks = 0;
    FlxActionDigital action("pause", [&](FlxActionDigital&) { ++callbacks; });
    action.add(std::make_unique<CountingInput>(&calls, &answer));
    // Starts a new frame without any events; the counting input supplies the answer.
    FlxInput::update();
    EXPECT_TRUE(action.check());
    // The source changes within the frame, yet the answer must stay true. Neither the repeated
    // checks nor update() may ask the input or run the callback again.
    answer = false;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(action.check());
    action.update();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(action.triggered);
    // The new frame drops the kept answer, so the input is asked a second time and now says false.
    // The callback count stays at 1 because a false answer does not fire it.
    FlxInput::update();
    EXPECT_FALSE(action.check());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(action.triggered);
}

TEST_F(FlxActionDigitalTest, NoKeyAndNoButtonBindNothing) {
    FlxActionDigital action("reset");
    // An empty key, an empty button and a null input are skipped rather than stored, and the chain
    // carries on after each.
    action.addKey(FlxKey::NONE, S::JUST_PRESSED).addGamepad(ID::NONE, S::JUST_PRESSED).add(nullptr);
    EXPECT_TRUE(action.inputs().empty());
    FlxInput::update();
    EXPECT_FALSE(action.check());
}

TEST_F(FlxActionDigitalTest, RemoveDestroysOrHandsBack) {
    FlxActionDigital action("back");
    action.addKey(FlxKey::X, S::JUST_PRESSED)
        .addKey(FlxKey::X, S::JUST_PRESSED)
        .addKey(FlxKey::H, S::JUST_PRESSED);
    ASSERT_EQ(action.inputs().size(), 3u);  // the same key twice is two inputs

    // The raw pointer only identifies the input. Once remove() has destroyed it the pointer
    // dangles and must not be used again.
    const FlxActionInput* first = action.inputs()[0].get();
    EXPECT_EQ(action.remove(first, true), nullptr);
    ASSERT_EQ(action.inputs().size(), 2u);

    // With the first X gone the list is X, H, so H is at index 1.
    const FlxActionInput* h = action.inputs()[1].get();
    // Passing false hands ownership to the caller. The input stays alive in taken, which is why h
    // can still be used for the second remove below.
    auto taken = action.remove(h, false);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->inputID, FlxKey::H);
    EXPECT_EQ(action.remove(h, true), nullptr);  // no longer held
    EXPECT_EQ(action.inputs().size(), 1u);

    action.add(std::move(taken));
    // The remaining X and the re-added H come back, still alive, and the action is left empty. One
    // of them is then added again so that the destroying form has something to remove; that form
    // returns nothing.
    auto all = action.removeAll(false);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_TRUE(action.inputs().empty());
    action.add(std::move(all[0]));
    EXPECT_TRUE(action.removeAll(true).empty());
}

// Copying bindings between two players' actions copies the inputs: each side can then remove
// its own without touching the other's.
TEST_F(FlxActionDigitalTest, ClonedInputsAreIndependent) {
    FlxActionDigital mine("accept"), theirs("accept");
    mine.addKey(FlxKey::ENTER, S::JUST_PRESSED).addGamepad(ID::A, S::JUST_PRESSED, 1);
    // clone() gives each side an object of its own, so the two actions never own the same input.
    for (auto& input : mine.inputs()) theirs.add(input->clone());
    for (auto& input : mine.inputs()) theirs.add(input->clone());  // a second copy is ignored
    ASSERT_EQ(theirs.inputs().size(), 2u);
    EXPECT_EQ(theirs.inputs()[1]->device, FlxInputDevice::GAMEPAD);
    EXPECT_EQ(theirs.inputs()[1]->deviceID, 1);
    EXPECT_EQ(theirs.inputs()[1]->trigger, S::JUST_PRESSED);
    EXPECT_NE(theirs.inputs()[0].get(), mine.inputs()[0].get());

    // Destroys only the originals. The copies must still see ENTER, which shows that they do not
    // depend on them.
    mine.removeAll(true);
    ScriptedInput script;
    script.keyDown(0, FlxKey::ENTER);
    script.step();
    EXPECT_FALSE(mine.check());
    EXPECT_TRUE(theirs.check());

    // A fresh binding of the same key is a new input, not a copy.
    theirs.addKey(FlxKey::ENTER, S::JUST_PRESSED);
    // Two clones plus the new key make three: a repeat is recognised by being a copy, not by
    // having the same key and trigger.
    EXPECT_EQ(theirs.inputs().size(), 3u);
}

TEST_F(FlxActionDigitalTest, DestroyedActionAnswersFalse) {
    FlxActionDigital action("accept");
    action.addKey(FlxKey::Z, S::PRESSED);
    ScriptedInput script;
    script.keyDown(0, FlxKey::Z);
    script.step();
    // Z is still held here, so the false answer comes from the destruction and not from the key.
    // Bindings added afterwards are ignored.
    action.destroy();
    EXPECT_TRUE(action.isDestroyed());
    EXPECT_FALSE(action.check());
    action.addKey(FlxKey::Z, S::PRESSED);
    EXPECT_TRUE(action.inputs().empty());
}

TEST_F(FlxActionDigitalTest, SetUpdatesItsActions) {
    int fired = 0;
    auto accept = std::make_shared<FlxActionDigital>("accept", [&](FlxActionDigital&) { ++fired; });
    accept->addKey(FlxKey::ENTER, S::JUST_PRESSED);
    auto back = std::make_shared<FlxActionDigital>("back");
    auto set = std::make_shared<FlxActionSet>("player0", std::vector{accept, back, accept});
    ASSERT_EQ(set->digitalActions.size(), 2u);  // the repeat of accept is dropped
    EXPECT_FALSE(set->add(back));
    EXPECT_FALSE(set->add(nullptr));

    ScriptedInput script;
    script.keyDown(0, FlxKey::ENTER);
    script.step();
    // Both updates fall in the same frame, so the callback runs once.
    set->update();
    set->update();
    EXPECT_EQ(fired, 1);
    set->active = false;
    script.step();
    set->update();
    EXPECT_EQ(fired, 1);

    // Passing false takes the action out of the set but leaves it usable. Without the argument, as
    // for accept below, removal also destroys it; the test's own shared_ptr keeps the object
    // alive, so its state can still be read.
    EXPECT_TRUE(set->remove(back, false));
    EXPECT_FALSE(back->isDestroyed());
    EXPECT_FALSE(set->remove(back));
    EXPECT_TRUE(set->remove(accept));
    EXPECT_TRUE(accept->isDestroyed());
    EXPECT_TRUE(set->digitalActions.empty());
}

}  // namespace
