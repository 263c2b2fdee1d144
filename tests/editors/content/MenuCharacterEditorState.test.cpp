/*
 * Tests the story-menu character file by itself, then the editor that works on it. The format
 * tests need no game: they check the text written, what is read from odd input and the suggested
 * file name. The others get an open editor from the fixture, with a blank screen in place of the
 * editor menu, drive its keys, boxes and fields, and read the three character slots and the
 * record. A load or save takes effect after the chooser is answered and frames have run.
 */
#include "editors/content/MenuCharacterEditorState.hpp"

#include <gtest/gtest.h>

#include "EditorFixture.hpp"
#include "core/FlxTypedGroup.hpp"
#include "editors/EditorFileDialog.hpp"
#include "editors/EditorScreens.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "menus/MenuCharacter.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUINumericStepper.hpp"

TEST(MenuCharacterFileFormat, NewFileIsWrittenInItsFixedOrder) {
    // The whole text is compared, so the order of the keys, the tabs and the plain 0 and 1 without
    // a decimal point all count.
    EXPECT_EQ(MenuCharacterFile::createDefault().toText(),
              "{\n\t\"idle_anim\": \"M Dad Idle\",\n\t\"image\": \"Menu_Dad\",\n\t\"position\": "
              "[\n\t\t0,\n\t\t0\n\t],\n"
              "\t\"scale\": 1,\n\t\"confirm_anim\": \"M Dad Idle\"\n}");
}

TEST(MenuCharacterFileFormat, ReadsAnyObjectAndKeepsUnknownKeys) {
    // Each key tries something else: a null inside "position", a number where "idle_anim" needs
    // text, "confirm_anim" left out, and two keys the editor does not know. A wrong type and a
    // missing key both read as no value.
    const auto record = Json::parse(R"({"image": "Menu_Mom", "scale": 0.5, "position": [3, null],
        "idle_anim": 7, "flipped": true, "notes": ["a"]})");
    MenuCharacterFile file = MenuCharacterFile::fromJson(*record);
    EXPECT_EQ(file.image, "Menu_Mom");
    EXPECT_EQ(file.scale, 0.5);
    EXPECT_EQ(file.positionAt(0), 3);
    EXPECT_EQ(file.positionAt(1), 0);  // a null element counts as 0
    EXPECT_EQ(file.idle_anim, std::nullopt);
    EXPECT_EQ(file.confirm_anim, std::nullopt);
    file.confirm_anim = "M Mom Hey";
    // The object written holds the unknown keys next to the field just set, so editing a file does
    // not lose what else was in it.
    const Json::Value back = file.toJson();
    EXPECT_EQ(back["flipped"], true);
    EXPECT_EQ(back["notes"], *Json::parse(R"(["a"])"));
    EXPECT_EQ(back["confirm_anim"], "M Mom Hey");
    EXPECT_EQ(back["image"], "Menu_Mom");

    // Not an object, or no position: an empty file, offset (0, 0).
    const MenuCharacterFile none = MenuCharacterFile::fromJson(*Json::parse("[1]"));
    EXPECT_EQ(none.image, std::nullopt);
    EXPECT_EQ(none.positionAt(1), 0);
    // A missing position reads as 0 but is not written out as [0, 0].
    EXPECT_FALSE(none.toJson().contains("position"));
}

TEST(MenuCharacterFileFormat, SaveNameTable) {
    // The name is what follows the last underscore, in lower case and without spaces:
    // "menu_big_Red Guy" keeps "Red Guy" and becomes "redguy.json". With nothing left, just the
    // extension remains.
    const std::pair<const char*, const char*> cases[] = {{"Menu_Dad", "dad.json"},
                                                         {"  Menu_Dad  ", "dad.json"},
                                                         {"menu_big_Red Guy", "redguy.json"},
                                                         {"Big Star", "bigstar.json"},
                                                         {"", ".json"},
                                                         {"Menu_", ".json"}};
    for (const auto& [image, name] : cases) EXPECT_EQ(MenuCharacterFile::saveName(image), name) << image;
}

namespace {
class MenuCharacterEditorTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        EditorScreens::editorMenuFactory = [] { return std::make_shared<FlxState>(); };
        editor = open(std::make_shared<MenuCharacterEditorState>());
    }
    void TearDown() override {
        // Dropped first, so that the test's pointer does not keep the screen alive after the
        // harness is gone.
        editor.reset();
        EditorScreens::editorMenuFactory = nullptr;
        EditorFixture::TearDown();
    }
    // Slot 0 is the opponent, 1 is "bf" and 2 is "gf"; the index is not checked.
    MenuCharacter& slot(int i) { return *editor->grpWeekCharacters->members[static_cast<size_t>(i)]; }
    // Writes the text as mom.json, asks the editor to load it and answers the chooser; the two
    // frames let the posted answer run. A failed assert leaves this helper but not the test that
    // called it.
    void load(const std::string& text) {
        const auto file = dir.write("mom.json", text);
        editor->loadCharacter();
        ASSERT_TRUE(chooser->waiting());
        chooser->choose(file.string());
        frame(2);
    }
    std::shared_ptr<MenuCharacterEditorState> editor;
};
}  // namespace

TEST_F(MenuCharacterEditorTest, OpensOnTheOpponentSlot) {
    EXPECT_TRUE(editor->opponentCheckbox->checked());
    EXPECT_FALSE(editor->boyfriendCheckbox->checked());
    EXPECT_DOUBLE_EQ(slot(0).alpha, 1);
    EXPECT_EQ(slot(0).animation.name(), "idle");
    EXPECT_GT(slot(0).frameWidth, 1);  // Menu_Dad is drawn
    EXPECT_DOUBLE_EQ(slot(1).alpha, 0.2);
    EXPECT_DOUBLE_EQ(slot(2).alpha, 0.2);
    EXPECT_EQ(slot(1).character, "bf");
    EXPECT_EQ(slot(2).character, "gf");
    EXPECT_EQ(editor->txtOffsets->text(), "[0,0]");
    // The confirm fields are hidden for the opponent type and appear once the boyfriend box is
    // ticked.
    EXPECT_FALSE(editor->confirmInputText->visible);
    EXPECT_FALSE(editor->confirmDescText->visible);
}

TEST_F(MenuCharacterEditorTest, OffsetKeysMoveByWholePixels) {
    // LEFT and UP raise the offset, RIGHT and DOWN lower it, by 1 or, with Shift, by 10. So x goes
    // 0, 10, 9 and y goes 0, 1, 0, -1.
    chord(FlxKey::SHIFT, FlxKey::LEFT);
    EXPECT_EQ(editor->txtOffsets->text(), "[10,0]");
    EXPECT_DOUBLE_EQ(slot(0).offset.x, 10);
    tap(FlxKey::UP);
    EXPECT_EQ(editor->txtOffsets->text(), "[10,1]");
    tap(FlxKey::RIGHT);
    tap(FlxKey::DOWN);
    tap(FlxKey::DOWN);
    EXPECT_EQ(editor->txtOffsets->text(), "[9,-1]");
    EXPECT_DOUBLE_EQ(slot(0).offset.y, -1);

    load(R"({"image": "Menu_Dad", "scale": 1, "position": [10.5, -3.7], "idle_anim": "M Dad Idle",
             "confirm_anim": "M Dad Idle"})");
    EXPECT_EQ(editor->txtOffsets->text(), "[10.5,-3.7]");
    // A loaded fraction is shown as it is until a key is pressed, which makes both numbers whole:
    // x goes from 10.5 to 11, and y, which LEFT does not move, is cut from -3.7 to -3 and not
    // rounded to -4.
    tap(FlxKey::LEFT);
    EXPECT_EQ(editor->txtOffsets->text(), "[11,-3]");
}

TEST_F(MenuCharacterEditorTest, BoyfriendSlotPlaysItsConfirmOnce) {
    tap(FlxKey::SPACE);  // not the boyfriend type: nothing
    EXPECT_NE(slot(1).animation.name(), "confirm");
    // The box is set and its callback then called by hand, the two things a click would do.
    editor->boyfriendCheckbox->setChecked(true);
    editor->boyfriendCheckbox->callback();
    EXPECT_FALSE(editor->opponentCheckbox->checked());
    EXPECT_TRUE(editor->confirmInputText->visible);
    EXPECT_DOUBLE_EQ(slot(1).alpha, 1);
    tap(FlxKey::SPACE);
    EXPECT_EQ(slot(1).animation.name(), "confirm");
    // Long enough for the confirm animation to end; the slot goes back to idle without another
    // key.
    frame(120);
    EXPECT_EQ(slot(1).animation.name(), "idle");

    // Another type leaves the edited slot as it was.
    editor->opponentCheckbox->setChecked(true);
    editor->opponentCheckbox->callback();
    EXPECT_DOUBLE_EQ(slot(1).alpha, 1);
}

TEST_F(MenuCharacterEditorTest, FieldsApplyOnReloadAndLoadRoundTripsUnknownKeys) {
    typeInto(*editor->imageInputText, "Menu_Nobody");
    EXPECT_EQ(editor->characterFile.image, "Menu_Nobody");
    EXPECT_GT(slot(0).frameWidth, 1);  // not shown until reloaded
    editor->reloadSelectedCharacter();
    // A slot without a picture has width 1, which is why the checks for a drawn one ask for more
    // than 1.
    EXPECT_EQ(slot(0).frameWidth, 1);  // no such atlas: nothing drawn, no crash

    load(R"({"image": "Menu_Dad", "scale": 0.5, "position": [4, 2], "idle_anim": "M Dad Idle",
             "confirm_anim": "M Dad Idle", "flipped": true})");
    EXPECT_TRUE(loggedLine("Successfully loaded file: mom"));
    EXPECT_EQ(editor->imageInputText->text(), "Menu_Dad");
    EXPECT_DOUBLE_EQ(editor->scaleStepper->value(), 0.5);
    EXPECT_DOUBLE_EQ(slot(0).scale.x, 0.5);
    EXPECT_EQ(editor->txtOffsets->text(), "[4,2]");

    // The record keeps the image as typed, spaces included, while the suggested file name is
    // trimmed: "  Menu_Mom " gives "mom.json".
    typeInto(*editor->imageInputText, "  Menu_Mom ");
    editor->saveCharacter();
    ASSERT_TRUE(chooser->waiting());
    EXPECT_EQ(chooser->asked.back(), "save mom.json");
    const auto back = Json::parse(editor->characterFile.toText());
    EXPECT_EQ((*back)["flipped"], true);
    EXPECT_EQ((*back)["image"], "  Menu_Mom ");
    // Answers the save, so that the load below starts with no request left over.
    chooser->choose((dir.path() / "saved.json").string());
    frame(2);

    // A file without both animation names changes nothing and says why.
    load(R"({"image": "Menu_Other", "idle_anim": "x"})");
    EXPECT_EQ(editor->imageInputText->text(), "  Menu_Mom ");
    // The message names the key that is missing; "idle_anim" is in the file, "confirm_anim" is
    // not.
    EXPECT_NE(editor->fileDialog->message().find("confirm_anim"), std::string::npos)
        << editor->fileDialog->message();
}
