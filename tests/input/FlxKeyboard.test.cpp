/*
 * Feeds scripted key and text events to the shared keyboard FlxG::keys and checks its answers
 * frame by frame. Key changes queue up and each step applies them, showing at most one change of a
 * key per frame, so that quick taps are not lost. The same object also reports typed keys and text
 * for the current frame and lookups by name, list or arrival order. The enabled flag and the
 * devices are global, so the fixture restores both.
 */
#include "input/FlxKeyboard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FlxG.hpp"
#include "harness/ScriptedInput.hpp"
#include "input/FlxInput.hpp"
#include "input/FlxKey.hpp"

namespace {

class FlxKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptedInput::clearDevices(); }
    void TearDown() override {
        // One test switches the keyboard off. Were it to stop early, every later keyboard query
        // would answer false without this line.
        FlxG::keys.enabled = true;
        ScriptedInput::clearDevices();
    }
};

// What a key answers in one frame: 'P' justPressed (and pressed), 'H' held, 'R' justReleased,
// '.' up.
char stateLetter(int key) {
    auto& k = FlxG::keys;
    // A just pressed key must also count as pressed, and a just released one must not. The '?'
    // marks a contradiction and appears in no expected string, so it fails the comparison.
    if (k.justPressed(key)) return k.pressed(key) ? 'P' : '?';
    if (k.justReleased(key)) return k.pressed(key) ? '?' : 'R';
    return k.pressed(key) ? 'H' : '.';
}

struct Script {
    const char* name;
    std::vector<std::pair<int, bool>> events;  // (frame, down)
    std::string expected;                      // one letter per frame
};

TEST_F(FlxKeyboardTest, ScriptedPressesShowOnTheRightFrames) {
    // Several changes in one gap are spread over the following frames. Two taps at frame 1 are
    // four changes and show as P, R, P, R on frames 1 to 4. A release and press at frame 3 show as
    // R on frame 3 and P on frame 4.
    const std::vector<Script> cases = {
        {"held three frames", {{1, true}, {4, false}}, ".PHHR.."},
        {"press and release between two frames", {{1, true}, {1, false}}, ".PR...."},
        {"two taps between two frames", {{1, true}, {1, false}, {1, true}, {1, false}}, ".PRPR.."},
        {"repeated down while held", {{1, true}, {2, true}, {3, true}, {4, false}}, ".PHHR.."},
        {"release with nothing held", {{2, false}}, "......."},
        {"release then press in one gap", {{1, true}, {3, false}, {3, true}}, ".PHRPHH"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case counts its frames from 0 with a new script, so a key held at the end of the
        // previous case, as in the last row, must not carry over.
        ScriptedInput::clearDevices();
        ScriptedInput script;
        for (auto [frame, down] : c.events) {
            if (down)
                script.keyDown(frame, FlxKey::W);
            else
                script.keyUp(frame, FlxKey::W);
        }
        std::string seen;
        for (size_t frame = 0; frame < c.expected.size(); ++frame) {
            script.step();
            seen += stateLetter(FlxKey::W);
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(FlxKeyboardTest, AutoRepeatIsTypingNotAPress) {
    ScriptedInput script;
    // The real press and the repeats all count as typed keys, but the repeats give no new press
    // edge. Text fields can thus delete repeatedly while game actions fire once.
    script.keyDown(0, FlxKey::BACKSPACE).keyRepeat(1, FlxKey::BACKSPACE).keyRepeat(1, FlxKey::BACKSPACE);
    script.text(1, "h").text(1, "\xC3\xA9");  // "h" then "é"
    script.step();
    EXPECT_EQ(FlxG::keys.typedKeys(), std::vector<int>{FlxKey::BACKSPACE});
    script.step();
    EXPECT_FALSE(FlxG::keys.justPressed(FlxKey::BACKSPACE));
    EXPECT_TRUE(FlxG::keys.pressed(FlxKey::BACKSPACE));
    EXPECT_EQ(FlxG::keys.typedKeys(), (std::vector<int>{FlxKey::BACKSPACE, FlxKey::BACKSPACE}));
    EXPECT_EQ(FlxG::keys.typedText(), "h\xC3\xA9");
    script.step();
    // Typed keys and text belong to one frame and are gone on the next, even though BACKSPACE is
    // still held.
    EXPECT_TRUE(FlxG::keys.typedKeys().empty());
    EXPECT_EQ(FlxG::keys.typedText(), "");
}

TEST_F(FlxKeyboardTest, NamesListsAndAnyKey) {
    ScriptedInput script;
    script.keyDown(0, FlxKey::SPACE);
    script.step();
    auto& k = FlxG::keys;
    EXPECT_TRUE(k.justPressed("SPACE"));
    EXPECT_TRUE(k.pressed("space"));
    EXPECT_FALSE(k.pressed("SPAC"));
    EXPECT_FALSE(k.pressed(""));
    EXPECT_TRUE(k.checkStatus(FlxKey::ANY, FlxInputState::JUST_PRESSED));
    // NONE in a list is skipped, so an unbound slot can stay in a list of bindings. An empty list
    // matches nothing.
    EXPECT_TRUE(k.anyJustPressed({FlxKey::NONE, FlxKey::ENTER, FlxKey::SPACE}));
    EXPECT_FALSE(k.anyPressed({FlxKey::NONE, FlxKey::ENTER}));
    EXPECT_FALSE(k.anyPressed({}));
    script.step();
    EXPECT_FALSE(k.checkStatus(FlxKey::ANY, FlxInputState::JUST_PRESSED));
    EXPECT_TRUE(k.checkStatus(FlxKey::ANY, FlxInputState::PRESSED));
    script.keyUp(2, FlxKey::SPACE);
    script.step();
    EXPECT_TRUE(k.anyJustReleased({FlxKey::SPACE}));
    // The frame of the release edge already counts as RELEASED.
    EXPECT_TRUE(k.checkStatus(FlxKey::SPACE, FlxInputState::RELEASED));
}

TEST_F(FlxKeyboardTest, NoKeyAndUnknownCodesAnswerNothing) {
    ScriptedInput script;
    // 111 and 1000 are codes the engine does not define; -7 is nothing at all.
    for (int code : {FlxKey::NONE, 111, 1000, -7, FlxKey::CODE_LIMIT}) {
        script.keyDown(0, code);
        script.keyUp(3, code);
    }
    script.step();
    for (int code : {FlxKey::NONE, 111, 1000, -7, FlxKey::CODE_LIMIT}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(FlxG::keys.pressed(code));
        EXPECT_FALSE(FlxG::keys.justPressed(code));
        // Even RELEASED is false, so an undefined code is not treated as a key that happens to be
        // up.
        EXPECT_FALSE(FlxG::keys.checkStatus(code, FlxInputState::RELEASED));
    }
    EXPECT_FALSE(FlxG::keys.checkStatus(FlxKey::ANY, FlxInputState::PRESSED));
    EXPECT_EQ(FlxG::keys.firstJustPressed(), FlxKey::NONE);
}

TEST_F(FlxKeyboardTest, FirstKeysFollowArrivalOrder) {
    ScriptedInput script;
    EXPECT_EQ(FlxG::keys.firstJustPressed(), FlxKey::NONE);
    script.keyDown(0, FlxKey::Z).keyDown(0, FlxKey::A);  // Z arrives first, though A has the lower code
    script.keyDown(1, FlxKey::ESCAPE);
    script.keyUp(2, FlxKey::Z);
    script.step();
    EXPECT_EQ(FlxG::keys.firstJustPressed(), FlxKey::Z);
    EXPECT_EQ(FlxG::keys.firstPressed(), FlxKey::Z);
    script.step();
    EXPECT_EQ(FlxG::keys.firstJustPressed(), FlxKey::ESCAPE);
    EXPECT_EQ(FlxG::keys.firstPressed(), FlxKey::Z);
    script.step();
    EXPECT_EQ(FlxG::keys.firstJustPressed(), FlxKey::NONE);
    // A arrived on frame 0 and ESCAPE on frame 1, so A is now the oldest held key although ESCAPE
    // has the lower code (27 against 65).
    EXPECT_EQ(FlxG::keys.firstPressed(), FlxKey::A);
}

TEST_F(FlxKeyboardTest, DisabledAnswersFalseButKeepsTrack) {
    ScriptedInput script;
    script.keyDown(0, FlxKey::ENTER).keyUp(2, FlxKey::ENTER).keyDown(4, FlxKey::ENTER);
    // The flag silences the answers while events are still processed. If they were dropped, the
    // release on frame 2 would be missed and ENTER would seem held once the keyboard is enabled
    // again.
    FlxG::keys.enabled = false;
    script.step();
    EXPECT_FALSE(FlxG::keys.pressed(FlxKey::ENTER));
    EXPECT_EQ(FlxG::keys.firstJustPressed(), FlxKey::NONE);
    script.step();
    script.step();  // the release arrives while disabled
    FlxG::keys.enabled = true;
    EXPECT_FALSE(FlxG::keys.pressed(FlxKey::ENTER));  // not stuck down
    script.step();
    script.step();
    EXPECT_TRUE(FlxG::keys.justPressed(FlxKey::ENTER));
}

TEST_F(FlxKeyboardTest, ResetDropsHeldAndPendingKeys) {
    ScriptedInput script;
    script.keyDown(0, FlxKey::A).keyDown(1, FlxKey::B);
    script.step();
    // feed hands over the events of frame 1 without an update, so B is still waiting when reset
    // runs. The update that follows would press B if the queue had survived.
    script.feed(1);
    FlxG::keys.reset();
    FlxInput::update();
    EXPECT_FALSE(FlxG::keys.pressed(FlxKey::A));
    EXPECT_FALSE(FlxG::keys.pressed(FlxKey::B));
    // A reset key goes straight to up without a release edge, so nothing reacts as if the player
    // had let go.
    EXPECT_FALSE(FlxG::keys.justReleased(FlxKey::A));
    EXPECT_EQ(FlxG::keys.firstPressed(), FlxKey::NONE);
}

}  // namespace
