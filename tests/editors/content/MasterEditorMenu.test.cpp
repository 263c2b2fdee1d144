/*
 * Checks the list of editors: how the highlight wraps, which screen an entry opens, what happens
 * to the music and the preview vocals, and how the editors lead back here. Most tests swap the
 * menu's static factories for ones that make named Marker screens, then read the name of the
 * marker the switch lands on. The last test runs on the plain base fixture and sees the menu's own
 * factories, so it relies on TearDown having put them back.
 */
#include "editors/content/MasterEditorMenu.hpp"

#include "CharacterEditorFixture.hpp"
#include "app/Alphabet.hpp"
#include "app/MenuRoutes.hpp"
#include "audio/FlxSound.hpp"
#include "core/FlxState.hpp"
#include "editors/EditorScreens.hpp"
#include "editors/content/CharacterEditorState.hpp"
#include "editors/content/DialogueCharacterEditorState.hpp"
#include "editors/content/DialogueEditorState.hpp"
#include "editors/content/MenuCharacterEditorState.hpp"
#include "editors/content/WeekEditorState.hpp"
#include "menus/FreeplayState.hpp"

namespace {
// Stands in for a screen built elsewhere, named so the test can tell where a switch went.
class Marker : public FlxState {
public:
    explicit Marker(std::string name_) : name(std::move(name_)) {}
    std::string name;
};

class MasterEditorMenuTest : public EditorScreenTest {
protected:
    void SetUp() override {
        EditorScreenTest::SetUp();
        MenuRoutes::factory = [](MenuRoutes::Menu menu) -> std::shared_ptr<FlxState> {
            return menu == MenuRoutes::Menu::MainMenu ? std::make_shared<Marker>("main menu") : nullptr;
        };
        // The factories are static, so the originals are kept before they are replaced. Their
        // order here must match the indexes in TearDown.
        saved = {MasterEditorMenu::weekEditorFactory, MasterEditorMenu::menuCharacterEditorFactory,
                 MasterEditorMenu::dialogueEditorFactory, MasterEditorMenu::dialogueCharacterEditorFactory};
        MasterEditorMenu::weekEditorFactory = [] { return std::make_shared<Marker>("week"); };
        MasterEditorMenu::menuCharacterEditorFactory = [] {
            return std::make_shared<Marker>("menu character");
        };
        MasterEditorMenu::dialogueEditorFactory = [] { return std::make_shared<Marker>("dialogue"); };
        MasterEditorMenu::dialogueCharacterEditorFactory = [] {
            return std::make_shared<Marker>("portrait");
        };
    }
    void TearDown() override {
        MenuRoutes::factory = nullptr;
        MasterEditorMenu::weekEditorFactory = saved[0];
        MasterEditorMenu::menuCharacterEditorFactory = saved[1];
        MasterEditorMenu::dialogueEditorFactory = saved[2];
        MasterEditorMenu::dialogueCharacterEditorFactory = saved[3];
        // Static as well, so vocals set by one test would still be there in the next.
        FreeplayState::vocals = nullptr;
        EditorScreenTest::TearDown();
    }
    std::vector<MasterEditorMenu::Factory> saved;
};
}  // namespace

TEST_F(MasterEditorMenuTest, HighlightWrapsBothWays) {
    auto menu = open(std::make_shared<MasterEditorMenu>());
    EXPECT_EQ(menu->curSelected, 0) << "every visit starts on the week editor";
    EXPECT_EQ(menu->options,
              (std::vector<std::string>{"Week Editor", "Menu Character Editor", "Dialogue Editor",
                                        "Dialogue Portrait Editor", "Character Editor"}));
    // Every line at the letters' default size, the long names too.
    ASSERT_EQ(menu->grpTexts->members.size(), 5u);
    for (const auto& line : menu->grpTexts->members) EXPECT_DOUBLE_EQ(line->textSize, 1.0) << line->text;
    struct Step {
        int key;
        int selected;
    };
    // From 0, UP wraps to 4, the last of five lines, and DOWN wraps back to 0; the last two steps
    // are plain moves to 1 and back.
    const Step steps[] = {{FlxKey::UP, 4}, {FlxKey::DOWN, 0}, {FlxKey::DOWN, 1}, {FlxKey::UP, 0}};
    for (const auto& s : steps) {
        tap(s.key);
        EXPECT_EQ(menu->curSelected, s.selected);
    }
    frame();
    EXPECT_EQ(menu->grpTexts->members[0]->alpha, 1.0);
    EXPECT_DOUBLE_EQ(menu->grpTexts->members[1]->alpha, 0.6);
    EXPECT_EQ(menu->grpTexts->members[1]->targetY, 1);
}

TEST_F(MasterEditorMenuTest, EachEntryOpensItsEditorOnceAndSilencesTheMusic) {
    struct Case {
        int downs;
        std::string marker;  // empty: the character editor
    };
    // The number of DOWN presses counts from the week editor, since each round opens a new menu
    // with the highlight at 0.
    const Case cases[] = {{0, "week"}, {1, "menu character"}, {2, "dialogue"}, {3, "portrait"}, {4, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downs);
        // Started again at volume 1 in each round, because the round before silenced it; otherwise
        // the check for volume 0 would prove nothing.
        FlxG::sound.playMusic(Paths::music("freakyMenu"), 1, true);
        auto menu = open(std::make_shared<MasterEditorMenu>());
        for (int i = 0; i < c.downs; ++i) tap(FlxKey::DOWN);
        // A free-play preview still playing from before.
        FreeplayState::vocals = std::make_shared<FlxSound>();
        // Pressed and released by hand so that exactly one frame lies between the press and the
        // release, and leaving() is read right after it.
        key(FlxKey::ENTER, true);
        frame();
        key(FlxKey::ENTER, false);
        EXPECT_TRUE(menu->leaving());
        ASSERT_TRUE(FlxG::sound.music);
        EXPECT_EQ(FlxG::sound.music->volume(), 0) << "the music keeps running, silent";
        EXPECT_FALSE(FreeplayState::vocals) << "the preview's vocals are stopped and dropped";
        // Accept again during the fade starts no second switch.
        tap(FlxKey::ENTER);
        // No marker replaces the character editor, so it is recognised by its class; the other
        // screens are all markers and are told apart by name.
        if (c.marker.empty()) {
            auto* editor = waitFor<CharacterEditorState>();
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->daAnim, "bf");
            EXPECT_FALSE(editor->goToPlayState);
        } else {
            auto* marker = waitFor<Marker>();
            ASSERT_TRUE(marker);
            EXPECT_EQ(marker->name, c.marker);
        }
    }
}

TEST_F(MasterEditorMenuTest, BackAndAcceptInOneFrameMakeOneSwitchToTheMainMenu) {
    FreeplayState::vocals = std::make_shared<FlxSound>();
    auto menu = open(std::make_shared<MasterEditorMenu>());
    // Both keys go down before the frame is stepped, so the menu meets them in the same update and
    // has to choose.
    key(FlxKey::ESCAPE, true);
    key(FlxKey::ENTER, true);
    frame();
    key(FlxKey::ESCAPE, false);
    key(FlxKey::ENTER, false);
    EXPECT_TRUE(menu->leaving());
    auto* marker = waitFor<Marker>();
    ASSERT_TRUE(marker);
    // Had accept won, the marker would be "week", as the highlight is at 0.
    EXPECT_EQ(marker->name, "main menu");
    // Accepting an entry drops the vocals, so finding them here also shows that the accept was not
    // carried out on the way.
    EXPECT_TRUE(FreeplayState::vocals) << "back leaves the preview playing";
}

TEST_F(MasterEditorMenuTest, AnEditorThatIsNotThereLeavesTheMenuOpen) {
    // A null factory stands for an editor that cannot be made. Accept must then do nothing
    // lasting.
    MasterEditorMenu::weekEditorFactory = nullptr;
    auto menu = open(std::make_shared<MasterEditorMenu>());
    tap(FlxKey::ENTER);
    EXPECT_FALSE(menu->leaving());
    // The menu still takes keys: UP from 0 wraps to 4.
    tap(FlxKey::UP);
    EXPECT_EQ(menu->curSelected, 4);
}

TEST_F(MasterEditorMenuTest, ReturningFromAnEditorPlaysTheMenuMusicAtFullVolume) {
    // Volume 0 is what opening an editor leaves behind, so the 1 read below is the work of
    // returnFromEditor.
    FlxG::sound.playMusic(Paths::music("freakyMenu"), 0, true);
    MasterEditorMenu::returnFromEditor();
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_EQ(FlxG::sound.music->volume(), 1);
    EXPECT_TRUE(waitFor<MasterEditorMenu>());
}

// Out of the box each entry makes its own editor, and the editors come back to this menu.
TEST_F(EditorScreenTest, TheMenuAndTheEditorsReachEachOther) {
    // The cast gives null for a screen of another class, so each line checks which editor is made
    // and not just that there is one.
    EXPECT_TRUE(std::dynamic_pointer_cast<WeekEditorState>(MasterEditorMenu::weekEditorFactory()));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<MenuCharacterEditorState>(MasterEditorMenu::menuCharacterEditorFactory()));
    EXPECT_TRUE(std::dynamic_pointer_cast<DialogueEditorState>(MasterEditorMenu::dialogueEditorFactory()));
    EXPECT_TRUE(std::dynamic_pointer_cast<DialogueCharacterEditorState>(
        MasterEditorMenu::dialogueCharacterEditorFactory()));
    EXPECT_TRUE(std::dynamic_pointer_cast<MasterEditorMenu>(EditorScreens::editorMenu()));
}
