// The character editor drawn in a real 1280 x 720 window, written to
// <build>/tests/character-editor*.png for looking over.
#include "CharacterEditorFixture.hpp"
#include "app/Alphabet.hpp"
#include "characters/Character.hpp"
#include "editors/content/CharacterEditorState.hpp"
#include "editors/content/MasterEditorMenu.hpp"
#include "ui/FlxUITabMenu.hpp"

namespace {
class EditorPictures : public EditorScreenTest {
protected:
    bool windowed() const override { return true; }
};
}  // namespace

TEST_F(EditorPictures, EditorMenuAndCharacterEditorDrawAt1280x720) {
    auto menu = open(std::make_shared<MasterEditorMenu>());
    frame(90);
    auto shot = harness->readFrame();
    ASSERT_GT(shot.width, 0);
    shot.savePng("editor-menu.png");
    // The menu's lines lie over its dim background, not on black.
    EXPECT_NE(shot.pixel(5, 5), 0xFF000000u);
    // The longest name, highlighted, ends inside the screen.
    menu->curSelected = 3;
    frame(120);
    harness->readFrame().savePng("editor-menu-portrait.png");
    for (auto& line : menu->grpTexts->members) EXPECT_LE(line->x + line->width, 1280 - 20) << line->text;

    auto editor = open(std::make_shared<CharacterEditorState>("bf", false));
    frame(90);
    shot = harness->readFrame();
    shot.savePng("character-editor.png");
    editor->onPixelBG = true;
    editor->reloadBGs();
    editor->UI_characterbox->setSelectedTabId("Animations");
    frame(10);
    harness->readFrame().savePng("character-editor-pixel.png");

    auto dad = open(std::make_shared<CharacterEditorState>("dad", true));
    frame(90);
    harness->readFrame().savePng("character-editor-dad.png");
    EXPECT_FALSE(dad->character->isPlayer);
}
