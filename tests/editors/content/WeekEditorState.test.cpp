/*
 * Tests the two views of the week editor, story and free play, and the rules for song lists,
 * pasted colours and accepted files behind them. The first tests call static functions on plain
 * JSON and need no game. The others open a view, type into its fields and compare the week record
 * with what is shown. The views share the record through a pointer and the file name through a
 * static, and such statics outlive a screen, so SetUp resets them. Saves and loads need frames
 * after the chooser is answered.
 */
#include "editors/content/WeekEditorState.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "EditorFixture.hpp"
#include "app/Alphabet.hpp"
#include "characters/HealthIcon.hpp"
#include "core/FlxTypedGroup.hpp"
#include "editors/EditorFileDialog.hpp"
#include "editors/EditorScreens.hpp"
#include "editors/EditorUnsavedPrompt.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "menus/MenuItem.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUINumericStepper.hpp"
#include "ui/FlxUITabMenu.hpp"

namespace {
// A file that cannot be opened gives an empty text and no error, so the caller has to check what
// it parses.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class WeekEditorTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        WeekEditorState::loadedWeek = nullptr;
        WeekEditorState::loadError = false;
        // A name unlike the editor's default, so a test that later finds "week1" knows the editor
        // set it.
        WeekEditorState::weekFileName = "other";
        // Escape would leave for the editor menu; here it lands on a blank screen.
        EditorScreens::editorMenuFactory = [] { return std::make_shared<FlxState>(); };
    }
    void TearDown() override {
        EditorScreens::editorMenuFactory = nullptr;
        EditorFixture::TearDown();
    }
};
}  // namespace

TEST(WeekEditorSongs, TypedListKeepsOrResetsEntries) {
    struct Case {
        const char* before;  // "songs" of the week
        const char* typed;
        const char* after;
    };
    // Entries are matched by position, not by name: "Tutorial" takes over the icon and colour that
    // belonged to "A". A reset replaces the colour together with the icon, as for "A" with its
    // null icon. "7bf" counts as numeric because it starts with a digit, while "bf7" is kept.
    const Case cases[] = {
        // Fewer names: the first entries keep their icons and colours.
        {R"([["A","bf",[1,2,3]],["B","gf",[4,5,6]],["C","dad",[7,8,9]]])", "Tutorial, Hopscotch",
         R"([["Tutorial","bf",[1,2,3]],["Hopscotch","gf",[4,5,6]]])"},
        // One more name is appended with the new-entry icon and colour.
        {R"([["A","bf",[1,2,3]]])", "A, Extra", R"([["A","bf",[1,2,3]],["Extra","dad",[146,113,253]]])"},
        // A missing or numeric icon is reset, a name is kept.
        {R"([["A",null,[1,2,3]],["B","2",[4,5,6]],["C","7bf",[7,8,9]],["D","bf7",[1,1,1]]])", "A,B,C,D",
         R"([["A","dad",[146,113,253]],["B","dad",[146,113,253]],["C","dad",[146,113,253]],["D","bf7",[1,1,1]]])"},
        // Two commas in a row give an empty name between; an empty field gives one empty name.
        {R"([["A","bf",[1,2,3]]])", "A,,B",
         R"([["A","bf",[1,2,3]],["","dad",[146,113,253]],["B","dad",[146,113,253]]])"},
        {R"([["A","bf",[1,2,3]],["B","bf",[1,2,3]]])", "  ", R"([["","bf",[1,2,3]]])"},
        // Hand-written entries that are not lists become new ones.
        {R"([7])", "X", R"([["X","dad",[146,113,253]]])"},
    };
    for (const Case& c : cases) {
        WeekFile week = WeekData::createWeekFile();
        week["songs"] = *Json::parse(c.before);
        WeekEditorState::applySongList(week, c.typed);
        EXPECT_EQ(week["songs"], *Json::parse(c.after)) << c.typed;
    }
}

TEST(WeekEditorSongs, PasteColorReadsThreeNumbers) {
    struct Case {
        const char* text;
        std::optional<std::vector<int>> colour;
    };
    // Each part is read as a whole number as far as it goes: "8px" gives 8, "0x1F" gives 31 and
    // "x" gives 0. Values above 255 are held at 255, and a minus sign is dropped, so "-4" gives 4.
    // Fewer than three parts give no colour; a fourth is kept.
    const Case cases[] = {{"146,113,253", std::vector<int>{146, 113, 253}},
                          {"12, 300, -4", std::vector<int>{12, 255, 4}},
                          {"1,2", std::nullopt},
                          {"5,x,7", std::vector<int>{5, 0, 7}},
                          {"0x1F,8px,  9", std::vector<int>{31, 8, 9}},
                          {" 1,2,3,4 ", std::vector<int>{1, 2, 3, 4}},
                          {"", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(WeekEditorFreeplayState::parsePastedColor(c.text), c.colour) << c.text;
}

TEST(WeekEditorSongs, LoadAcceptance) {
    struct Case {
        const char* record;
        bool accepted;
    };
    // "weekCharacters" has to be a list and "weekName" has to be there. "songs" may be left out or
    // empty, but if present it must be a list whose entries are lists, so "none" and ["loose"] are
    // both refused.
    const Case cases[] = {{R"({"weekCharacters": ["a","b","c"], "weekName": "W"})", true},
                          {R"({"weekCharacters": ["a","b","c"], "weekName": "W", "songs": []})", true},
                          {R"({"weekName": "W"})", false},
                          {R"({"weekCharacters": null, "weekName": "W"})", false},
                          {R"({"weekCharacters": ["a","b","c"]})", false},
                          {R"({"weekCharacters": "abc", "weekName": "W"})", false},
                          {R"({"weekCharacters": [], "weekName": "W", "songs": "none"})", false},
                          {R"({"weekCharacters": [], "weekName": "W", "songs": ["loose"]})", false},
                          {R"([1, 2])", false}};
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(WeekEditorState::acceptsWeek(*Json::parse(c.record), &why), c.accepted) << c.record;
        // The reason must be empty for an accepted record and filled for a refused one; the
        // equality checks both.
        EXPECT_EQ(why.empty(), c.accepted) << c.record;
    }
}

TEST_F(WeekEditorTest, OpensOnANewWeekAndEditsItFromTheFields) {
    auto editor = open(std::make_shared<WeekEditorState>());
    // SetUp left "other" here, so opening without a week has set the name afresh.
    EXPECT_EQ(WeekEditorState::weekFileName, "week1");
    EXPECT_EQ(editor->songsInputText->text(), "Hopscotch, Fresh, Rival Rumble");
    EXPECT_EQ(editor->txtWeekTitle->text(), "YOUR NEW WEEK");
    // Each song is put in capitals and followed by a line break, the last one too.
    EXPECT_EQ(editor->txtTracklist->text(), "HOPSCOTCH\nFRESH\nRIVAL RUMBLE\n");
    EXPECT_FALSE(editor->lock->visible);
    EXPECT_FALSE(editor->lockedCheckbox->checked());

    // The spaces in front and the tab behind are trimmed before the name is stored. The capitals
    // belong to the title on screen; the record keeps "Stomp Night".
    typeInto(*editor->displayNameInputText, "  Stomp Night \t");
    typeInto(*editor->songsInputText, "Tutorial, Hopscotch");
    typeInto(*editor->weekFileInputText, "nosuchweek");
    EXPECT_EQ((*editor->weekFile)["storyName"], "Stomp Night");
    EXPECT_EQ(editor->txtWeekTitle->text(), "STOMP NIGHT");
    EXPECT_EQ(editor->txtTracklist->text(), "TUTORIAL\nHOPSCOTCH\n");
    EXPECT_EQ(WeekEditorState::weekFileName, "nosuchweek");
    EXPECT_TRUE(editor->missingFileText->visible);
    EXPECT_EQ(editor->missingFileText->text(), "MISSING FILE: images/storymenu/nosuchweek.png");
    // Unlike "nosuchweek", this name has a title image among the built assets, so the warning goes
    // and the image is shown again.
    typeInto(*editor->weekFileInputText, "week1");
    EXPECT_FALSE(editor->missingFileText->visible);
    EXPECT_TRUE(editor->weekThing->visible);

    // The box is the opposite of the stored value: ticked means "startUnlocked" is false.
    editor->lockedCheckbox->setChecked(true);
    editor->lockedCheckbox->callback();
    EXPECT_EQ((*editor->weekFile)["startUnlocked"], false);
    EXPECT_TRUE(editor->lock->visible);
}

TEST_F(WeekEditorTest, BothViewsShareTheWeekAndItsName) {
    auto story = open(std::make_shared<WeekEditorState>());
    typeInto(*story->songsInputText, "One, Two");
    typeInto(*story->weekFileInputText, "mine");
    // The free-play view gets the same pointer, not a copy, so an edit in either view reaches the
    // other.
    auto free = open(std::make_shared<WeekEditorFreeplayState>(story->weekFile));
    EXPECT_EQ(free->grpSongs->members.size(), 2u);
    EXPECT_EQ(free->iconArray.size(), 2u);

    // Showing a song writes nothing; a user's change writes the colour.
    (*free->weekFile)["songs"][1][2] = Json::Value::array({300, -5, 0.4});
    tap(FlxKey::DOWN);
    EXPECT_EQ(free->curSelected, 1);
    EXPECT_EQ((*free->weekFile)["songs"][1][2], *Json::parse("[300, -5, 0.4]"));
    // The steppers hold values fitted to 0 to 255: 300 becomes 255, and -5 and 0.4 become 0, which
    // makes the background pure red. The record still has the raw numbers, as nobody has edited
    // them yet.
    EXPECT_EQ(free->bgColorStepperR->value(), 255);
    EXPECT_EQ(free->bg->color, 0xFFFF0000u);
    free->bgColorStepperG->setValue(20);
    FlxUI::event(FlxUINumericStepper::CHANGE_EVENT, free->bgColorStepperG.get());
    // One changed stepper writes all three numbers, so the fitted red and blue replace 300 and 0.4
    // along with the new green.
    EXPECT_EQ((*free->weekFile)["songs"][1][2], *Json::parse("[255, 20, 0]"));
    typeInto(*free->iconInputText, "bf ");
    EXPECT_EQ((*free->weekFile)["songs"][1][1], "bf ");  // stored as typed

    // Two numbers make no colour, so the stored one stays.
    free->pasteColor("1,2");
    EXPECT_EQ((*free->weekFile)["songs"][1][2], *Json::parse("[255, 20, 0]"));
    free->pasteColor("12, 300, -4");
    EXPECT_EQ((*free->weekFile)["songs"][1][2], *Json::parse("[12, 255, 4]"));

    // With two songs, DOWN from index 1 wraps to 0 and UP from 0 wraps to 1.
    tap(FlxKey::DOWN);
    EXPECT_EQ(free->curSelected, 0);
    tap(FlxKey::UP);
    EXPECT_EQ(free->curSelected, 1);

    auto back = open(std::make_shared<WeekEditorState>(free->weekFile));
    // Compares pointers: the story view went on with the very record it was given. The name "mine"
    // is not part of that record's pointer; it came through the static weekFileName.
    EXPECT_EQ(back->weekFile, story->weekFile);
    EXPECT_EQ(back->weekFileInputText->text(), "mine");
    EXPECT_EQ(back->songsInputText->text(), "One, Two");
    // Opened afresh, the editor starts a new week again.
    auto fresh = open(std::make_shared<WeekEditorState>());
    EXPECT_EQ(WeekEditorState::weekFileName, "week1");
    EXPECT_EQ(fresh->songsInputText->text(), "Hopscotch, Fresh, Rival Rumble");
}

TEST_F(WeekEditorTest, FreePlayViewOfAWeekWithoutSongsOrColours) {
    auto week = std::make_shared<WeekFile>(WeekData::createWeekFile());
    (*week)["songs"] = Json::Value::array();
    auto free = open(std::make_shared<WeekEditorFreeplayState>(week));
    EXPECT_TRUE(free->grpSongs->members.empty());
    EXPECT_EQ(free->bg->color, 0xFF9271FDu);  // 146, 113, 253
    // With no song selected, the key, the paste and the typed icon have no entry to act on, and
    // none of them may create one.
    tap(FlxKey::DOWN);
    free->pasteColor("1,2,3");
    typeInto(*free->iconInputText, "bf");
    EXPECT_EQ((*week)["songs"], Json::Value::array());

    (*week)["songs"] = *Json::parse(R"([["Lone"]])");
    auto again = open(std::make_shared<WeekEditorFreeplayState>(week));
    // An entry with a name alone shows the default colour, whose blue is 253, but opening the view
    // must not write that default into the record.
    EXPECT_EQ(again->bgColorStepperB->value(), 253);
    EXPECT_EQ((*week)["songs"], *Json::parse(R"([["Lone"]])"));
}

TEST_F(WeekEditorTest, LoadRoundTripKeepsUnknownKeysAndNamesTheWeek) {
    auto editor = open(std::make_shared<WeekEditorState>());
    const auto file = dir.write("week7.json", R"({"weekCharacters": ["dad", "bf", "gf"], "weekName": "Seven",
        "storyName": "Night", "modderNote": {"keep": [1, 2]}, "weekBefore": "week6"})");
    editor->UI_box->setSelectedTabId("Week");
    WeekEditorState::loadWeek();
    ASSERT_TRUE(chooser->waiting());
    chooser->choose(file.string());
    frame(2);
    EXPECT_TRUE(loggedLine("Successfully loaded file: week7"));
    // The week is named after the chosen file, without its extension.
    EXPECT_EQ(WeekEditorState::weekFileName, "week7");
    EXPECT_EQ(editor->weekFileInputText->text(), "week7");
    EXPECT_EQ(editor->songsInputText->text(), "");
    EXPECT_EQ((*editor->weekFile)["songs"], Json::Value::array());  // a week without songs has none
    EXPECT_TRUE(editor->lockedCheckbox->checked());                 // no "startUnlocked"

    // The loaded week had no songs, so this one is a new entry and gets the default icon "dad" and
    // colour 146, 113, 253.
    typeInto(*editor->songsInputText, "Late");
    WeekEditorState::saveWeek(*editor->weekFile);
    ASSERT_TRUE(chooser->waiting());
    EXPECT_EQ(chooser->asked.back(), "save week7.json");
    const auto saved = dir.path() / "saved.json";
    chooser->choose(saved.string());
    frame(2);
    // Parsed from the file on disk and not from the editor's record, so the check covers the whole
    // way through the save.
    const auto back = Json::parse(readAll(saved));
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["modderNote"], *Json::parse(R"({"keep": [1, 2]})"));
    EXPECT_EQ((*back)["songs"], *Json::parse(R"([["Late", "dad", [146, 113, 253]]])"));
    EXPECT_EQ((*back)["weekBefore"], "week6");
    // Missing keys are treated differently: "songs" was filled with an empty list on load, while
    // "startUnlocked" stays out of the file although the box showed ticked.
    EXPECT_FALSE(back->contains("startUnlocked"));  // not set by the user, not added
}

TEST_F(WeekEditorTest, RejectedLoadSaysWhyAndKeepsTheWeek) {
    auto editor = open(std::make_shared<WeekEditorState>());
    // The record has "weekName" but no "weekCharacters", which is enough for a refusal.
    const auto file = dir.write("notaweek.json", R"({"weekName": "W"})");
    WeekEditorState::loadWeek();
    chooser->choose(file.string());
    frame(2);
    EXPECT_TRUE(WeekEditorState::loadError);
    // Neither the static name nor the fields change on a refused load; only the error flag and the
    // message do.
    EXPECT_EQ(WeekEditorState::weekFileName, "week1");
    EXPECT_EQ(editor->songsInputText->text(), "Hopscotch, Fresh, Rival Rumble");
    const std::string message = WeekEditorState::fileDialog().message();
    // The message has to name both the file and the key it lacks.
    EXPECT_NE(message.find("notaweek.json"), std::string::npos) << message;
    EXPECT_NE(message.find("weekCharacters"), std::string::npos) << message;
}

TEST_F(WeekEditorTest, UnsavedEditsAskBeforeLeaving) {
    auto editor = open(std::make_shared<WeekEditorState>());
    // Set again before each Escape that should leave, so that two frames are enough for the
    // switch.
    FlxTransitionableState::skipNextTransOut = true;
    tap(FlxKey::ESCAPE);  // nothing edited: leaves at once
    frame(2);
    // The test still owns the old editor, so its address cannot be reused by the new screen and
    // comparing pointers is reliable.
    EXPECT_NE(FlxG::state(), editor.get());

    editor = open(std::make_shared<WeekEditorState>());
    typeInto(*editor->weekNameInputText, "Edited");
    tap(FlxKey::ESCAPE);
    // This Escape meets an edited week, so it must open the question and not switch screens.
    frame(2);
    EXPECT_EQ(FlxG::state(), editor.get());
    EXPECT_TRUE(editor->prompt->open());
    tap(FlxKey::N);
    EXPECT_FALSE(editor->prompt->open());
    // Two more frames show that answering N really keeps the editor and did not just put off the
    // switch.
    frame(2);
    EXPECT_EQ(FlxG::state(), editor.get());

    // Saving clears the question.
    WeekEditorState::saveWeek(*editor->weekFile);
    // The answer is posted and not run on the spot, so the frames that follow must pass before
    // Escape is pressed, or the week would still count as edited.
    chooser->choose((dir.path() / "w.json").string());
    frame(2);
    FlxTransitionableState::skipNextTransOut = true;
    tap(FlxKey::ESCAPE);
    frame(2);
    EXPECT_NE(FlxG::state(), editor.get());
}
