/*
 * Drives the dialogue portrait editor through files, key taps and field callbacks, then checks the
 * record being edited, the sprites on screen and the JSON it would save. Tests begin with a fresh
 * editor from SetUp and swap in a portrait through load, which answers the file chooser with a
 * file written for the test. Checks then read the editor's widgets and its record, which have to
 * agree after a change. Fields set from code need their callback or event raised by hand before
 * the record is checked.
 */
#include "editors/content/DialogueCharacterEditorState.hpp"

#include <gtest/gtest.h>

#include "EditorFixture.hpp"
#include "editors/EditorFileDialog.hpp"
#include "editors/EditorScreens.hpp"
#include "editors/FlxUIDropDownMenuCustom.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUINumericStepper.hpp"
#include "ui/FlxUITabMenu.hpp"

namespace {
// The shipped "bf" portrait's atlas with two expressions; `pos` and `position` vary.
std::string portrait(const std::string& pos, const std::string& extra = "") {
    // The extra text lands between the animations array and the closing brace, so it has to bring
    // its own leading comma. The "still" entry uses one name for loop and idle on purpose, which
    // the ghost test relies on.
    return R"({"image": "bf_portrait", "dialogue_pos": ")" + pos + R"(", "position": [10, 20], "scale": 1,
        "animations": [
          {"anim": "talk", "loop_name": "bf talk loop", "loop_offsets": [1, 2],
           "idle_name": "bf talk idle", "idle_offsets": [3, 4]},
          {"anim": "still", "loop_name": "bf talk idle", "loop_offsets": [5, 5],
           "idle_name": "bf talk idle", "idle_offsets": [6, 6]}])" +
           extra + "}";
}

class PortraitEditorTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The factory is static, so it outlives the test; TearDown clears it again. It supplies an
        // empty state as the editor menu.
        EditorScreens::editorMenuFactory = [] { return std::make_shared<FlxState>(); };
        editor = open(std::make_shared<DialogueCharacterEditorState>());
    }
    void TearDown() override {
        editor.reset();
        EditorScreens::editorMenuFactory = nullptr;
        EditorFixture::TearDown();
    }
    void load(const std::string& text) {
        const auto file = dir.write("portrait.json", text);
        editor->loadCharacter();
        // A failed ASSERT leaves only this helper, and the calling test carries on with the
        // portrait it had before.
        ASSERT_TRUE(chooser->waiting());
        chooser->choose(file.string());
        frame(2);
    }
    std::shared_ptr<DialogueCharacterEditorState> editor;
};
}  // namespace

TEST_F(PortraitEditorTest, SidePlacesThePortraitAndShapesTheBubble) {
    struct Case {
        const char* pos;
        const char* ticked;  // "" when none
        const char* bubble;
        bool mirrored;
    };
    // The side is matched with its exact case. "Left" ticks nothing and does not mirror the
    // bubble, yet the portrait still rests at the left side's place.
    const Case cases[] = {{"left", "left", "normal", true},
                          {"center", "center", "center", false},
                          {"right", "right", "normal", false},
                          {"Left", "", "normal", false}};
    for (const Case& c : cases) {
        load(portrait(c.pos));
        const auto& p = *editor->character;
        // The expected places are worked out from the width, so a portrait without a real image
        // must stop the test here.
        ASSERT_GT(p.width, 1) << c.pos;
        const std::string pos = c.pos;
        // On a screen 1280 wide, a portrait 400 wide would rest at 640 - 200 = 440 for center and
        // 1280 - 400 - 100 = 780 for right. Anything else rests at -60.
        const double restX = pos == "center"  ? FlxG::width * 0.5 - p.width * 0.5
                             : pos == "right" ? FlxG::width - p.width - 100
                                              : -60;
        // The file's position [10, 20] is added to the resting place, so "left" gives x = -60 + 10
        // = -50 and y = 60 + 20 = 80.
        EXPECT_DOUBLE_EQ(p.x, restX + 10) << c.pos;
        EXPECT_DOUBLE_EQ(p.y, 60 + 20) << c.pos;
        EXPECT_EQ(editor->leftCheckbox->checked(), std::string(c.ticked) == "left") << c.pos;
        EXPECT_EQ(editor->centerCheckbox->checked(), std::string(c.ticked) == "center") << c.pos;
        EXPECT_EQ(editor->rightCheckbox->checked(), std::string(c.ticked) == "right") << c.pos;
        EXPECT_EQ(editor->box->animation.name(), c.bubble) << c.pos;
        EXPECT_EQ(editor->box->flipX, c.mirrored) << c.pos;
    }
    // Ticking a side writes it into the record.
    editor->centerCheckbox->setChecked(true);
    editor->centerCheckbox->callback();
    EXPECT_EQ(editor->record().dialogue_pos, "center");
    EXPECT_TRUE(editor->centerCheckbox->checked());
    EXPECT_EQ(editor->box->animation.name(), "center");
}

TEST_F(PortraitEditorTest, GhostsShowTheTwoFormsAndOffsetKeysMoveThem) {
    load(portrait("right"));
    editor->UI_mainbox->setSelectedTabId("Animations");
    frame();
    EXPECT_EQ(editor->tipText->text(), DialogueCharacterEditorState::TIP_TEXT_OFFSET);
    EXPECT_TRUE(editor->offsetLoopText->visible);
    EXPECT_EQ(editor->curSelectedAnim, "talk");
    EXPECT_EQ(editor->ghostLoop->animation.name(), "talk");
    EXPECT_EQ(editor->ghostIdle->animation.name(), "talk-IDLE");
    EXPECT_EQ(editor->offsetLoopText->text(), "Loop: [1,2]");
    EXPECT_EQ(editor->offsetIdleText->text(), "Idle: [3,4]");

    // The offset is subtracted when drawing, so x - offset.x is where the ghost appears. A smaller
    // offset moves it right.
    const double before = editor->ghostLoop->x - editor->ghostLoop->offset.x;
    // SHIFT makes the step 10 instead of 1, and D lowers the loop's x offset: 1 - 10 = -9.
    chord(FlxKey::SHIFT, FlxKey::D);
    EXPECT_EQ(editor->record().animations[0].loop_offsets, (std::vector<double>{-9, 2}));
    EXPECT_DOUBLE_EQ(editor->ghostLoop->x - editor->ghostLoop->offset.x, before + 10);  // 10 to the right
    // The arrow keys move the idle form while the letters move the loop. UP raises the y offset by
    // 1, from 4 to 5.
    tap(FlxKey::UP);
    EXPECT_EQ(editor->offsetIdleText->text(), "Idle: [3,5]");
    EXPECT_DOUBLE_EQ(editor->ghostIdle->offset.y, 5);

    // An expression whose loop is its idle form shows the idle form on both ghosts.
    editor->selectAnimation("1");
    // The selection is passed as an index in text form, so "1" picks the second entry.
    EXPECT_EQ(editor->curSelectedAnim, "still");
    EXPECT_EQ(editor->ghostLoop->animation.name(), "still-IDLE");
    EXPECT_EQ(editor->ghostIdle->animation.name(), "still-IDLE");
    EXPECT_EQ(editor->loopInputText->text(), "bf talk idle");

    // H cycles the ghosts: both, blue only, red only.
    tap(FlxKey::H);
    // ghostLoop is the red one and ghostIdle the blue one. The ghost left alone is shown at full
    // alpha.
    EXPECT_FALSE(editor->ghostLoop->visible);
    EXPECT_DOUBLE_EQ(editor->ghostIdle->alpha, 1);
    tap(FlxKey::H);
    EXPECT_TRUE(editor->ghostLoop->visible);
    EXPECT_FALSE(editor->ghostIdle->visible);
}

TEST_F(PortraitEditorTest, FileWithoutImagePositionOrOffsetsReadsAsDefaults) {
    load(R"({"dialogue_pos": "left", "animations": [{"anim": "talk", "idle_name": "x"}]})");
    EXPECT_TRUE(loggedLine("Successfully loaded file: portrait"));
    EXPECT_EQ(editor->record().position, (std::vector<double>{0, 0}));
    EXPECT_DOUBLE_EQ(editor->character->y, 60);
    EXPECT_DOUBLE_EQ(editor->xStepper->value(), 0);
    EXPECT_EQ(editor->imageInputText->text(), "");
    EXPECT_EQ(editor->offsetLoopText->text(), "Loop: [0,0]");
    editor->UI_mainbox->setSelectedTabId("Animations");
    frame();
    // A is the reverse of D and raises the x offset. The missing loop_offsets must already have
    // been filled in as [0, 0] for the key to have a number to change.
    tap(FlxKey::A);
    EXPECT_EQ(editor->record().animations[0].loop_offsets, (std::vector<double>{1, 0}));

    // Without "dialogue_pos" the file is refused, with its reason on screen.
    load(R"({"image": "bf_portrait"})");
    // The refused file leaves the earlier record in place, so the side is still the one from the
    // first load.
    EXPECT_EQ(editor->record().dialogue_pos, "left");
    EXPECT_NE(editor->fileDialog->message().find("dialogue_pos"), std::string::npos)
        << editor->fileDialog->message();
}

TEST_F(PortraitEditorTest, AddUpdateRemoveAndRoundTripKeepUnknownKeys) {
    load(portrait("left", R"(, "painter": "me")"));
    // The spaces around the name are trimmed when the entry is added, which is why the list below
    // shows "grin".
    typeInto(*editor->animationInputText, " grin ");
    typeInto(*editor->loopInputText, "bf angry loop");
    typeInto(*editor->idleInputText, "bf angry idle");
    editor->addOrUpdateAnimation();
    ASSERT_EQ(editor->record().animations.size(), 3u);
    EXPECT_EQ(editor->animationArray, (std::vector<std::string>{"talk", "still", "grin"}));
    // A new entry is written in its fixed order.
    EXPECT_EQ(Json::stringify(editor->record().animations[2].toJson(), ""),
              Json::stringify(*Json::parse(R"({"loop_name": "bf angry loop", "idle_offsets": [0, 0],
                  "idle_name": "bf angry idle", "anim": "grin", "loop_offsets": [0, 0]})"),
                              ""));

    // The name field is left alone, so the next call finds the existing "grin" entry and replaces
    // its loop name.
    typeInto(*editor->loopInputText, "bf talk loop");
    editor->addOrUpdateAnimation();  // same name: updated in place
    ASSERT_EQ(editor->record().animations.size(), 3u);
    EXPECT_EQ(editor->record().animations[2].loop_name, "bf talk loop");

    // Removal goes by the name typed in the field, and the field is emptied afterwards.
    typeInto(*editor->animationInputText, "still");
    editor->removeAnimation();
    EXPECT_EQ(editor->animationArray, (std::vector<std::string>{"talk", "grin"}));
    EXPECT_EQ(editor->animationInputText->text(), "");

    editor->xStepper->setValue(-30);
    FlxUI::event(FlxUINumericStepper::CHANGE_EVENT, editor->xStepper.get());
    EXPECT_DOUBLE_EQ(editor->character->x, -60 - 30);
    typeInto(*editor->imageInputText, " Bf_Portrait ");
    editor->saveCharacter();
    ASSERT_TRUE(chooser->waiting());
    // The suggested name is the image name trimmed, lower-cased and cut at the underscore: "
    // Bf_Portrait " gives "bf". The record itself keeps the text as typed, spaces included.
    EXPECT_EQ(chooser->asked.back(), "save bf.json");
    const auto back = Json::parse(editor->record().toText());
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["painter"], "me");
    // Only x went through its stepper; y is still the 20 from the file.
    EXPECT_EQ((*back)["position"], *Json::parse("[-30, 20]"));
    EXPECT_EQ((*back)["image"], " Bf_Portrait ");
    EXPECT_EQ((*back)["animations"].size(), 2u);
    chooser->choose((dir.path() / "bf.json").string());
    frame(2);
}
