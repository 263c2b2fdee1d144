/*
 * Checks how an editor screen shares the keyboard with its text fields. ClipboardAdd is tested as
 * a plain string function, and the rest runs through a harness state that asks
 * EditorTyping::update before anything else in a frame. That state holds the list of fields and
 * the paste flag, and counts the frames in which its own keys would run, so a test can see when a
 * focused field has taken the keyboard. The fixtures send clicks and keys, then read back text,
 * caret, volume and recorded events.
 */
#include "editors/EditorTyping.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/FlxSoundFrontEnd.hpp"
#include "harness/WidgetHarness.hpp"
#include "input/FlxKey.hpp"
#include "menus/TitleState.hpp"
#include "platform/Platform.hpp"
#include "ui/FlxUIInputText.hpp"

namespace {
// A screen that follows the editors' rule each frame before its own keys, as every editor does.
class TypingEditor : public RecordingUIState {
public:
    std::vector<std::shared_ptr<FlxUIInputText>> blockPressWhileTypingOn;
    bool paste = false;
    int ownKeyFrames = 0;
    void update(double elapsed) override {
        // A false result means no listed field holds the keyboard. The check runs before the base
        // update, so a click that gives a field the focus still counts one frame for the editor's
        // own keys.
        if (!EditorTyping::update(blockPressWhileTypingOn, paste)) ++ownKeyFrames;
        RecordingUIState::update(elapsed);
    }
};
}  // namespace

TEST(EditorTyping, ClipboardAddDropsATrailingVAndTheClipboardsLineFeeds) {
    struct Case {
        const char* prefix;
        const char* clipboard;
        const char* expected;
    };
    // One trailing v of either case goes from the prefix only: "xv" gives "x" + "abc". Line feeds
    // go from the clipboard, but a carriage return stays, so "a\r\nb\n" becomes "a\rb".
    const Case cases[] = {{"xv", "abc", "xabc"},      {"V", "abc", "abc"},        {"", "a\nb", "ab"},
                          {"x", "a\r\nb\n", "xa\rb"}, {"dad", "-alt", "dad-alt"}, {"", "", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(EditorTyping::ClipboardAdd(c.prefix, c.clipboard), c.expected)
            << c.prefix << "|" << c.clipboard;
}

class EditorTypingTest : public WidgetHarness {
protected:
    // The assignment keeps a typed pointer for the tests and hands the same object to the harness
    // as its state.
    std::shared_ptr<RecordingUIState> makeState() override {
        return editor = std::make_shared<TypingEditor>();
    }
    std::shared_ptr<FlxUIInputText> addField(double x, double y, const std::string& text) {
        auto field = std::make_shared<FlxUIInputText>(x, y, 100, text, 8);
        editor->add(field);
        // A field must be in both places: the state runs it, and this list makes
        // EditorTyping::update look at its focus.
        editor->blockPressWhileTypingOn.push_back(field);
        return field;
    }
    std::shared_ptr<TypingEditor> editor;
};

TEST_F(EditorTypingTest, VolumeKeysAreOffWhileTypingAndBackAfterEnter) {
    auto name = addField(200, 100, "");
    addField(200, 130, "");
    FlxG::sound.setVolume(0.5);
    frame();
    EXPECT_EQ(FlxG::sound.volumeUpKeys, TitleState::volumeUpKeys);
    const int freeFrames = editor->ownKeyFrames;

    click(210, 104);
    ASSERT_TRUE(name->hasFocus());
    for (int k : {FlxKey::PLUS, FlxKey::MINUS, FlxKey::NUMPADPLUS, FlxKey::NUMPADMINUS, FlxKey::ZERO}) tap(k);
    EXPECT_DOUBLE_EQ(FlxG::sound.volume(), 0.5);
    EXPECT_FALSE(FlxG::sound.muted());
    // Plus and minus presses could cancel out to 0.5 again, so the emptied key list is checked as
    // well.
    EXPECT_TRUE(FlxG::sound.muteKeys.empty());
    const int typingFrames = editor->ownKeyFrames;
    EXPECT_EQ(typingFrames, freeFrames + 1);  // the frame of the click ran the editor's keys once

    tap(FlxKey::ENTER);
    EXPECT_FALSE(name->hasFocus());
    EXPECT_EQ(FlxG::sound.muteKeys, TitleState::muteKeys);
    tap(FlxKey::PLUS);
    EXPECT_GT(FlxG::sound.volume(), 0.5);
}

class EditorPasteTest : public EditorTypingTest {
protected:
    bool windowed() const override { return true; }
    void pressControlV() {
        // Control gets a frame of its own, so it is already held when V arrives.
        key(FlxKey::CONTROL, true);
        frame();
        key(FlxKey::V, true);
        type("v");  // a desktop may type the letter too; the field must not take it
        key(FlxKey::V, false);
        key(FlxKey::CONTROL, false);
        frame();
    }
};

TEST_F(EditorPasteTest, ControlVPastesAtTheCaretAndReportsTheChange) {
    if (!Platform::setClipboardText("abc")) GTEST_SKIP() << "no clipboard here";
    editor->paste = true;
    auto field = addField(200, 100, "xv");
    // The click lands near the right end of the 100 px field, which puts the caret after "xv".
    click(290, 104);
    pressControlV();
    EXPECT_EQ(field->text(), "xabc");
    EXPECT_EQ(field->caretIndex(), 4);
    ASSERT_EQ(editor->events.size(), 1u);
    EXPECT_EQ(editor->events[0].name, "change_input_text");
    EXPECT_EQ(editor->events[0].sender, field.get());

    // In the middle: the text after the caret stays after the pasted text.
    tap(FlxKey::HOME);
    // The caret is now at 1. Only "x" lies before it, "1\n2" loses its line feed, and the caret
    // ends at 1 + 2 = 3.
    tap(FlxKey::RIGHT);
    ASSERT_TRUE(Platform::setClipboardText("1\n2"));
    pressControlV();
    EXPECT_EQ(field->text(), "x12abc");
    EXPECT_EQ(field->caretIndex(), 3);

    // An editor without the paste rule pastes nothing, and the letter is never typed.
    editor->paste = false;
    pressControlV();
    EXPECT_EQ(field->text(), "x12abc");
}
