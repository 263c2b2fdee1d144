// Each content editor opening the files a mod ships, with every value of every kind: the file is
// taken through the editor's own load route (the character editor's name, the others' Load
// button), a few frames run and the editor saves once. None stops, and the number fields show
// usable values, what a missing value reads as where the file's value is not a number.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditorFixture.hpp"
#include "app/Paths.hpp"
#include "characters/Character.hpp"
#include "editors/EditorScreens.hpp"
#include "editors/content/CharacterEditorState.hpp"
#include "editors/content/DialogueCharacterEditorState.hpp"
#include "editors/content/DialogueEditorState.hpp"
#include "editors/content/MenuCharacterEditorState.hpp"
#include "editors/content/WeekEditorState.hpp"
#include "support/JsonKinds.hpp"
#include "ui/FlxUINumericStepper.hpp"

namespace fs = std::filesystem;

namespace {

const char* const CHARACTER = R"({"animations": [
    {"offsets": [1, 2], "indices": [0, 1], "fps": 24, "anim": "idle", "loop": false, "name": "BF idle dance"}],
    "no_antialiasing": false, "image": "characters/BOYFRIEND", "position": [0, 350], "healthicon": "bf",
    "flip_x": true, "healthbar_colors": [49, 176, 209], "camera_position": [160, 0], "sing_duration": 4,
    "scale": 1})";

const char* const DIALOGUE = R"({"dialogue": [
    {"portrait": "bf", "expression": "talk", "text": "Hello", "boxState": "normal", "speed": 0.05},
    {"portrait": "bf", "expression": "still", "text": "Loud!", "boxState": "angry", "speed": 0.02}]})";

const char* const PORTRAIT =
    R"({"image": "dialogue/BF_Dialogue", "dialogue_pos": "left", "position": [-5, 10],
    "scale": 1, "no_antialiasing": false, "animations": [
        {"anim": "talk", "loop_name": "bf talk loop", "loop_offsets": [3, 4], "idle_name": "bf talk idle",
         "idle_offsets": [5, 6]}]})";

const char* const MENU_CHARACTER = R"({"image": "Menu_Dad", "scale": 1, "position": [3, 4],
    "idle_anim": "M Dad Idle", "confirm_anim": "M Dad Idle", "flipX": false})";

const char* const WEEK = R"({"songs": [["First Song", "dad", [10, 20, 30]], ["Second", "bf", [1, 2, 3]]],
    "weekCharacters": ["dad", "bf", "gf"], "weekBackground": "stage", "weekBefore": "tutorial",
    "storyName": "Kinds", "weekName": "Kind Week", "startUnlocked": true, "hideStoryMode": false,
    "hideFreeplay": false, "difficulties": "Easy, Hard"})";

class EditorFilesTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The built assets with a mods folder of the test's own.
        fs::create_directory_symlink(fs::path(VSQ_RUNTIME_DIR) / "assets", game.path() / "assets");
        fs::create_directory_symlink(fs::path(VSQ_RUNTIME_DIR) / "manifest", game.path() / "manifest");
        FileSystem::setBaseDir(game.path());
        Assets::reset();
        ASSERT_TRUE(Assets::init());
        Paths::currentModDirectory = "";
        EditorScreens::editorMenuFactory = [] { return std::make_shared<FlxState>(); };
    }
    void TearDown() override {
        EditorScreens::editorMenuFactory = nullptr;
        Paths::destroyLoadedImages(true);
        EditorFixture::TearDown();
    }

    // The file written, taken by the editor's Load route (the chooser answered with it), frames run.
    void loadThrough(const std::function<void()>& load, const std::string& text) {
        const auto file = dir.write("loaded.json", text);
        load();
        ASSERT_TRUE(chooser->waiting());
        chooser->choose(file.string());
        drain();
        frame(3);
    }
    // The editor's save, answered with a file of the test's: written, or refused with a reason
    // in the log; either way the editor goes on.
    void saveThrough(const std::function<void()>& save) {
        save();
        if (chooser->waiting()) chooser->choose((dir.path() / "saved.json").string());
        drain();
        frame(2);
    }
    static void drain() {
        while (MainThreadQueue::drain() > 0) {
        }
    }
    // A number field shows a value it can hold.
    static void expectUsable(const FlxUINumericStepper& stepper, const std::string& context,
                             const char* name) {
        EXPECT_TRUE(std::isfinite(stepper.value())) << context << ": " << name;
        EXPECT_GE(stepper.value(), stepper.min) << context << ": " << name;
        EXPECT_LE(stepper.value(), stepper.max) << context << ": " << name;
    }
    // The value `field` (a number in the file) was replaced by something that is not a number.
    static bool notANumber(const JsonKinds::Variant& v, const std::string& field) {
        return v.path == field && v.kind != "number" && v.kind != "huge" && v.kind != "negative";
    }

    TempDir game;
};

}  // namespace

TEST_F(EditorFilesTest, TheCharacterEditorOpensAnyValueOfACharacterFile) {
    for (const auto& v : JsonKinds::everywhere(*Json::parse(CHARACTER))) {
        const std::string context = v.path + " = " + v.kind;
        game.write("mods/characters/kindchar.json", Json::stringify(v.record));
        auto editor = open(std::make_shared<CharacterEditorState>("kindchar", false));
        frame(3);
        saveThrough([&] { editor->saveCharacter(); });
        ASSERT_EQ(FlxG::state(), editor.get()) << context;
        ASSERT_NE(editor->character, nullptr) << context;
        EXPECT_TRUE(std::isfinite(editor->character->x) && std::isfinite(editor->character->y)) << context;
        for (const auto& [stepper, name] : {std::pair{editor->scaleStepper, "scale"},
                                            {editor->singDurationStepper, "sing duration"},
                                            {editor->positionXStepper, "x"},
                                            {editor->positionYStepper, "y"},
                                            {editor->positionCameraXStepper, "camera x"},
                                            {editor->positionCameraYStepper, "camera y"},
                                            {editor->healthColorStepperR, "red"},
                                            {editor->healthColorStepperG, "green"},
                                            {editor->healthColorStepperB, "blue"}})
            expectUsable(*stepper, context, name);
        // A scale that is not a number reads as 0, shown as the field's smallest value; so does a
        // hold length, which can be 0.
        if (notANumber(v, "/scale")) {
            EXPECT_EQ(editor->character->jsonScale, 0) << context;
            EXPECT_EQ(editor->scaleStepper->value(), editor->scaleStepper->min) << context;
        }
        if (notANumber(v, "/sing_duration")) {
            EXPECT_EQ(editor->singDurationStepper->value(), 0) << context;
        }
        editor.reset();
    }
}

TEST_F(EditorFilesTest, TheDialogueEditorOpensAnyValueOfADialogueFile) {
    auto editor = open(std::make_shared<DialogueEditorState>());
    for (const auto& v : JsonKinds::everywhere(*Json::parse(DIALOGUE))) {
        const std::string context = v.path + " = " + v.kind;
        loadThrough([&] { editor->loadDialogue(); }, Json::stringify(v.record));
        saveThrough([&] { editor->saveDialogue(); });
        ASSERT_EQ(FlxG::state(), editor.get()) << context;
        // A line always shows: a file of none is refused or gets the default line.
        EXPECT_FALSE(editor->dialogueFile.dialogue.empty()) << context;
        EXPECT_EQ(editor->selectedText->text().rfind("Line: (", 0), 0u) << context;
        if (v.path == "/dialogue/1/text" && v.kind == "string") {
            ASSERT_EQ(editor->dialogueFile.dialogue.size(), 2u);
            EXPECT_EQ(editor->dialogueFile.dialogue[1]->text, "x") << "the file was taken";
        }
        ASSERT_NE(editor->character, nullptr) << context;
    }
}

TEST_F(EditorFilesTest, ThePortraitEditorOpensAnyValueOfAPortraitFile) {
    auto editor = open(std::make_shared<DialogueCharacterEditorState>());
    for (const auto& v : JsonKinds::everywhere(*Json::parse(PORTRAIT))) {
        const std::string context = v.path + " = " + v.kind;
        // Each file is taken as if first: the scale left by the file before is not the question.
        loadThrough([&] { editor->loadCharacter(); }, PORTRAIT);
        loadThrough([&] { editor->loadCharacter(); }, Json::stringify(v.record));
        saveThrough([&] { editor->saveCharacter(); });
        ASSERT_EQ(FlxG::state(), editor.get()) << context;
        ASSERT_NE(editor->character, nullptr) << context;
        for (const auto& [stepper, name] :
             {std::pair{editor->scaleStepper, "scale"}, {editor->xStepper, "x"}, {editor->yStepper, "y"}})
            expectUsable(*stepper, context, name);
        // A scale that is not a number reads as 0, shown as the field's smallest value.
        if (notANumber(v, "/scale")) {
            EXPECT_EQ(editor->scaleStepper->value(), editor->scaleStepper->min) << context;
        }
    }
}

TEST_F(EditorFilesTest, TheMenuCharacterEditorOpensAnyValueOfAMenuCharacterFile) {
    auto editor = open(std::make_shared<MenuCharacterEditorState>());
    for (const auto& v : JsonKinds::everywhere(*Json::parse(MENU_CHARACTER))) {
        const std::string context = v.path + " = " + v.kind;
        loadThrough([&] { editor->loadCharacter(); }, MENU_CHARACTER);
        loadThrough([&] { editor->loadCharacter(); }, Json::stringify(v.record));
        saveThrough([&] { editor->saveCharacter(); });
        ASSERT_EQ(FlxG::state(), editor.get()) << context;
        expectUsable(*editor->scaleStepper, context, "scale");
        // A story-menu character's scale is 1 unless the file gives a number.
        if (notANumber(v, "/scale")) {
            EXPECT_EQ(editor->scaleStepper->value(), 1) << context;
        }
    }
}

TEST_F(EditorFilesTest, TheWeekEditorsOpenAnyValueOfAWeekFile) {
    for (const auto& v : JsonKinds::everywhere(*Json::parse(WEEK))) {
        const std::string context = v.path + " = " + v.kind;
        auto editor = open(std::make_shared<WeekEditorState>());
        loadThrough([] { WeekEditorState::loadWeek(); }, Json::stringify(v.record));
        // The editor takes the loaded week on its next frame.
        frame(3);
        auto* now = dynamic_cast<WeekEditorState*>(FlxG::state());
        ASSERT_NE(now, nullptr) << context;
        ASSERT_NE(now->weekFile, nullptr) << context;
        EXPECT_TRUE((*now->weekFile)["songs"].is_array()) << context;
        saveThrough([&] { WeekEditorState::saveWeek(*now->weekFile); });
        // The free play half of the editor on the same week.
        auto freeplay = open(std::make_shared<WeekEditorFreeplayState>(now->weekFile));
        frame(3);
        ASSERT_EQ(FlxG::state(), freeplay.get()) << context;
        for (const auto& [stepper, name] : {std::pair{freeplay->bgColorStepperR, "red"},
                                            {freeplay->bgColorStepperG, "green"},
                                            {freeplay->bgColorStepperB, "blue"}})
            expectUsable(*stepper, context, name);
    }
}
