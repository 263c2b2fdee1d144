/*
 * Runs the dialogue editor through its keys, fields, file chooser and unsaved-changes prompt, and
 * checks that the selected line, the widgets and the saved JSON stay in step. SetUp opens an
 * editor holding one default line, and load replaces its lines through the chooser. Selection
 * counts from 0 in the editor but from 1 in the label on screen. Typed text reaches the current
 * line when the field raises a change, and the dialogue file is then turned back into JSON for the
 * checks.
 */
#include "editors/content/DialogueEditorState.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "EditorFixture.hpp"
#include "app/Alphabet.hpp"
#include "editors/EditorFileDialog.hpp"
#include "editors/EditorScreens.hpp"
#include "editors/EditorUnsavedPrompt.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUINumericStepper.hpp"

namespace {
// A file that cannot be opened reads as an empty string, so a save that never happened shows up as
// a failed comparison.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The texts of the file's lines, "|"-joined.
std::string texts(const DialogueFile& file) {
    std::string out;
    // A line without text appears as "?", which keeps it apart from a line whose text differs.
    for (const auto& line : file.dialogue) out += (out.empty() ? "" : "|") + line->text.value_or("?");
    return out;
}

class DialogueEditorTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        EditorScreens::editorMenuFactory = [] { return std::make_shared<FlxState>(); };
        editor = open(std::make_shared<DialogueEditorState>());
    }
    void TearDown() override {
        editor.reset();
        EditorScreens::editorMenuFactory = nullptr;
        EditorFixture::TearDown();
    }
    // Loads `text` as a chosen file through the editor's Load button route.
    void load(const std::string& text) {
        const auto file = dir.write("loaded.json", text);
        editor->loadDialogue();
        ASSERT_TRUE(chooser->waiting());
        chooser->choose(file.string());
        frame(2);
    }
    // Builds a file whose texts are numbered from 1, so lines(3) reads as "L1|L2|L3" through
    // texts.
    std::string lines(int count) {
        std::string out = R"({"dialogue": [)";
        for (int i = 1; i <= count; ++i)
            out += std::string(i > 1 ? "," : "") + R"({"portrait": "bf", "expression": "talk", "text": "L)" +
                   std::to_string(i) + R"(", "boxState": "normal", "speed": 0.05})";
        return out + "]}";
    }
    std::shared_ptr<DialogueEditorState> editor;
};
}  // namespace

TEST_F(DialogueEditorTest, OpensOnOneDefaultLineAndSavesItInItsFixedOrder) {
    EXPECT_EQ(editor->selectedText->text(), "Line: (1 / 1) - Press A or D to scroll");
    EXPECT_EQ(editor->character->curCharacter, "bf");
    EXPECT_EQ(editor->character->animation.name(), "talk");
    // rfind with position 0 tests for a prefix. The total after the slash depends on the
    // portrait's own file, so it is left open.
    EXPECT_EQ(editor->animText->text().rfind("Animation: talk (1 / ", 0), 0u) << editor->animText->text();
    EXPECT_EQ(editor->box->animation.name(), "normal");
    EXPECT_EQ(editor->lineInputText->text(), "coolswag");
    EXPECT_FALSE(editor->angryCheckbox->checked());
    EXPECT_DOUBLE_EQ(editor->speedStepper->value(), 0.05);
    ASSERT_TRUE(editor->daText);
    EXPECT_FALSE(editor->daText->finishedText);  // typed letter by letter

    editor->saveDialogue();
    ASSERT_TRUE(chooser->waiting());
    EXPECT_EQ(chooser->asked.back(), "save dialogue.json");
    const auto saved = dir.path() / "dialogue.json";
    chooser->choose(saved.string());
    frame(2);
    // The comparison is exact: tab indentation, this key order and no line break at the end of the
    // file.
    EXPECT_EQ(
        readAll(saved),
        "{\n\t\"dialogue\": [\n\t\t{\n\t\t\t\"speed\": 0.05,\n\t\t\t\"portrait\": \"bf\",\n"
        "\t\t\t\"boxState\": \"normal\",\n\t\t\t\"expression\": \"talk\",\n\t\t\t\"text\": \"coolswag\"\n"
        "\t\t}\n\t]\n}");
}

TEST_F(DialogueEditorTest, ASaveChosenAfterLeavingForTheMenuIsWritten) {
    editor->saveDialogue();
    ASSERT_TRUE(chooser->waiting());
    tap(FlxKey::ESCAPE);  // nothing unsaved: straight to the editor menu
    // Enough frames for the switch to the menu to finish; the next check confirms that the editor
    // is no longer the current state.
    frame(60);
    ASSERT_NE(FlxG::state(), editor.get());
    // The test gives up its own hold on the editor before answering, so the pending save cannot
    // count on the test keeping it alive.
    editor.reset();
    const auto saved = dir.path() / "late-dialogue.json";
    chooser->choose(saved.string());
    frame(2);
    EXPECT_NE(readAll(saved).find("\"coolswag\""), std::string::npos);
}

TEST_F(DialogueEditorTest, KeysMoveAddAndRemoveLines) {
    struct Case {
        int start;  // selected line, from 0
        std::vector<int> keys;
        int selected;
        const char* after;
    };
    // A and D wrap at the ends. O removes the selected line: the next one takes its index, as L3
    // does at 1, but removing the last line sends the selection to 0. P inserts a default line
    // after the selected one and selects it, so 1 becomes 2.
    const Case cases[] = {
        {0, {FlxKey::A}, 2, "L1|L2|L3"},
        {2, {FlxKey::D}, 0, "L1|L2|L3"},
        {2, {FlxKey::O}, 0, "L1|L2"},
        {1, {FlxKey::O}, 1, "L1|L3"},
        {1, {FlxKey::P}, 2, "L1|L2|coolswag|L3"},
        {0, {FlxKey::O, FlxKey::O, FlxKey::O}, 0, "coolswag"},  // never without a line
    };
    for (const Case& c : cases) {
        load(lines(3));
        // changeText takes a step rather than an index, and the selection can carry over from the
        // case before. With 0 selected and a start of 2, the step is +2.
        editor->changeText(c.start - editor->curSelected);
        for (int k : c.keys) tap(k);
        EXPECT_EQ(editor->curSelected, c.selected) << c.start << " " << c.after;
        EXPECT_EQ(texts(editor->dialogueFile), c.after);
        EXPECT_EQ(editor->lineInputText->text(), editor->currentLine().text.value_or(""));
        const auto count = std::to_string(editor->dialogueFile.dialogue.size());
        EXPECT_EQ(editor->selectedText->text(),
                  "Line: (" + std::to_string(c.selected + 1) + " / " + count + ") - Press A or D to scroll");
    }
}

TEST_F(DialogueEditorTest, ExpressionStepWrapsAndIsStored) {
    const auto count = editor->character->jsonFile->animations.size();
    // With a single expression, wrapping round would look the same as not moving.
    ASSERT_GE(count, 2u);
    const std::string last = *editor->character->jsonFile->animations.back().anim;
    // S steps back by one, so index 0 wraps to count - 1.
    tap(FlxKey::S);  // from the first to the last
    EXPECT_EQ(editor->curAnim, static_cast<int>(count) - 1);
    EXPECT_EQ(editor->currentLine().expression, last);
    tap(FlxKey::W);  // and back round to the first
    EXPECT_EQ(editor->curAnim, 0);
    EXPECT_EQ(editor->currentLine().expression, "talk");
    EXPECT_EQ(editor->animText->text(),
              "Animation: talk (1 / " + std::to_string(count) + ") - Press W or S to scroll");
}

TEST_F(DialogueEditorTest, FieldsWriteTheLineAndEnterAppendsARowBreakTheLineTakesLater) {
    typeInto(*editor->lineInputText, "Hey");
    EXPECT_EQ(editor->currentLine().text, "Hey");
    editor->speedStepper->setValue(0.0004);
    FlxUI::event(FlxUINumericStepper::CHANGE_EVENT, editor->speedStepper.get());
    EXPECT_EQ(editor->currentLine().speed, 0.0);  // below 0.001 counts as 0
    EXPECT_TRUE(editor->daText->finishedText);    // shown whole at once
    editor->angryCheckbox->setChecked(true);
    editor->angryCheckbox->callback();
    EXPECT_EQ(editor->currentLine().boxState, "angry");
    typeInto(*editor->characterInputText, "nobody");
    EXPECT_EQ(editor->currentLine().portrait, "nobody");  // kept as typed; the default portrait shows

    // Enter puts the row break at the end, wherever the caret is, and moves the caret two on.
    editor->lineInputText->setHasFocus(true);
    // With the caret at 1, inserting there would give "H\\ney", so this tells appending at the end
    // apart from inserting at the caret.
    editor->lineInputText->setCaretIndex(1);
    tap(FlxKey::ENTER);
    EXPECT_EQ(editor->lineInputText->text(), "Hey\\n");
    // The row break is two characters, a backslash and an n, so the caret goes from 1 to 3.
    EXPECT_EQ(editor->lineInputText->caretIndex(), 3);
    EXPECT_EQ(editor->currentLine().text, "Hey") << "no change is raised: the line takes it later";
    EXPECT_TRUE(editor->lineInputText->hasFocus());
    tap(FlxKey::O);  // keys go to the field while it has focus
    EXPECT_EQ(editor->dialogueFile.dialogue.size(), 1u);
    // typeInto replaces the whole text, so the existing text is passed along with the addition.
    // The change it raises is what finally carries the row break into the line.
    typeInto(*editor->lineInputText, editor->lineInputText->text() + "Ho");
    EXPECT_EQ(editor->currentLine().text, "Hey\\nHo");
}

TEST_F(DialogueEditorTest, LoadKeepsTheSelectionWhenItCanAndUnknownKeys) {
    load(lines(4));
    editor->changeText(3);
    // Index 3 does not exist in a file of two lines, so the selection falls back to 0.
    load(lines(2));
    EXPECT_EQ(editor->curSelected, 0);
    editor->changeText(1);
    load(R"({"editorNote": {"by": "me"}, "dialogue": [null,
        {"portrait": "bf", "text": "first", "mood": 3}, null, {"text": "second"}]})");
    // The index is kept because two lines remain once the nulls are dropped. It counts those
    // remaining lines, so 1 is "second", the fourth entry of the array.
    EXPECT_EQ(editor->curSelected, 1);
    EXPECT_EQ(texts(editor->dialogueFile), "first|second");  // null lines are skipped
    EXPECT_EQ(editor->lineInputText->text(), "second");
    EXPECT_DOUBLE_EQ(editor->speedStepper->value(), 0);  // absent speed
    EXPECT_TRUE(loggedLine("Successfully loaded file: loaded"));

    typeInto(*editor->lineInputText, "changed");
    const auto back = Json::parse(editor->dialogueFile.toText());
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["editorNote"], *Json::parse(R"({"by": "me"})"));
    // Saving adds no defaults: the second line had only a text and gets only a text back. The
    // nulls are not written again.
    EXPECT_EQ((*back)["dialogue"], *Json::parse(R"([{"portrait": "bf", "text": "first", "mood": 3},
                                                     {"text": "changed"}])"));
}

TEST_F(DialogueEditorTest, RejectedLoadsSayWhyAndChangeNothing) {
    // In turn: no lines, only null lines, no "dialogue" key, an array at the top level, and JSON
    // that is cut off.
    const char* rejected[] = {R"({"dialogue": []})", R"({"dialogue": [null]})", R"({"lines": [1]})",
                              R"([{"text": "x"}])", R"({"dialogue": [)"};
    for (const char* text : rejected) {
        load(text);
        // The same editor serves the whole loop, so its default line must survive each refusal.
        EXPECT_EQ(texts(editor->dialogueFile), "coolswag") << text;
        EXPECT_NE(editor->fileDialog->message().find("loaded.json"), std::string::npos)
            << text << ": " << editor->fileDialog->message();
    }
}

TEST_F(DialogueEditorTest, UnsavedLinesAskBeforeALoadReplacesThem) {
    typeInto(*editor->lineInputText, "mine");
    // The load helper is not used here because it calls loadDialogue directly and would go past
    // the prompt.
    const auto file = dir.write("other.json", lines(2));
    editor->prompt->ask("load a file", [this] { editor->loadDialogue(); });
    EXPECT_TRUE(editor->prompt->open());
    EXPECT_FALSE(chooser->waiting());
    // N drops the waiting action, so the chooser never opens and the typed line stays. Y further
    // down runs the action at once.
    tap(FlxKey::N);
    EXPECT_FALSE(chooser->waiting());
    EXPECT_EQ(texts(editor->dialogueFile), "mine");

    editor->prompt->ask("load a file", [this] { editor->loadDialogue(); });
    tap(FlxKey::Y);
    ASSERT_TRUE(chooser->waiting());
    chooser->choose(file.string());
    frame(2);
    EXPECT_EQ(texts(editor->dialogueFile), "L1|L2");
}
