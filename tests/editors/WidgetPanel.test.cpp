// A panel with every widget of the editors' kit, drawn in a real 1280 x 720 window and written to
// <build>/ui-demo-panel.png for looking over.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/FileSystem.hpp"
#include "core/FlxG.hpp"
#include "editors/FlxUIDropDownHeader.hpp"
#include "editors/FlxUIDropDownMenuCustom.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxCamera.hpp"
#include "harness/Harness.hpp"
#include "harness/ScriptedInput.hpp"
#include "platform/InputEvent.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUINumericStepper.hpp"
#include "ui/FlxUIState.hpp"
#include "ui/FlxUITabMenu.hpp"
#include "ui/FlxUIText.hpp"
#include "ui/FlxUITypedButton.hpp"

namespace {
constexpr int WIDTH = 1280, HEIGHT = 720;
// Alpha comes first and is opaque. The last pixel check compares with the whole value, alpha
// included.
constexpr uint32_t BACKGROUND = 0xFF3A3550;  // the editors' dim backdrop

std::shared_ptr<FlxUIText> label(double x, double y, const std::string& text) {
    auto t = std::make_shared<FlxUIText>(x, y, 0, text, 8);
    return t;
}
}  // namespace

// Lays out a tab page and some loose widgets, opens one drop-down with the pointer over a row,
// then reads back one rendered frame. The picture is for people to judge; the few pixel checks
// only prove that the main surfaces were drawn where expected.
TEST(WidgetPanel, EveryWidgetDrawsReadablyAt1280x720) {
    if (!Harness::displayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
    // The base directory is shared by the whole test program, so the old value is kept and set
    // again in the last line.
    const auto previousBase = FileSystem::baseDir();
    FileSystem::setBaseDir(VSQ_RUNTIME_DIR);
    {
        Harness harness(Harness::Options{true, WIDTH, HEIGHT});
        auto state = std::make_shared<FlxUIState>();
        state->bgColor = BACKGROUND;
        ASSERT_TRUE(harness.boot(state));

        auto menu =
            std::make_shared<FlxUITabMenu>(nullptr,
                                           std::vector<FlxUITabMenu::TabDef>{{"Song", "Song"},
                                                                             {"Section", "Section"},
                                                                             {"Note", "Note"},
                                                                             {"Events", "Events"},
                                                                             {"Charting", "Charting"}},
                                           true);
        // With its corner at 660, 20 the panel covers 660 to 960 across and 20 to 420 down. The
        // pixel checks further down count from that corner.
        menu->resize(300, 400);
        menu->x = 660;
        menu->y = 20;
        // A zero scroll factor pins the panel to the screen, whatever the camera scrolls to.
        menu->scrollFactor.set(0, 0);
        auto page = std::make_shared<FlxUI>(menu.get());
        // The name matches the Song tab, which is how selecting that tab finds this page.
        page->name = "Song";
        page->add(label(10, 10, "Song:"));
        auto song = std::make_shared<FlxUIInputText>(10, 25, 70, "Tutorial", 8);
        page->add(song);
        page->add(std::make_shared<FlxUIButton>(110, 8, "Save"));
        page->add(std::make_shared<FlxUIButton>(110, 38, "Reload Audio"));
        auto voices = std::make_shared<FlxUICheckBox>(10, 50, "", "", "Has voice track", 100);
        voices->setChecked(true);
        page->add(voices);
        page->add(std::make_shared<FlxUICheckBox>(10, 75, "", "", "Mute Instrumental", 100));
        page->add(label(10, 100, "Song BPM:"));
        // After the position come step, start value, minimum, maximum and decimals: whole steps
        // from 100 within 1 to 339. The speed stepper below moves by 0.1 and shows one decimal.
        page->add(std::make_shared<FlxUINumericStepper>(10, 115, 1, 100, 1, 339, 0));
        page->add(label(10, 140, "Song Speed:"));
        page->add(std::make_shared<FlxUINumericStepper>(10, 155, 0.1, 1.8, 0.1, 10, 1));
        page->add(label(10, 190, "Boyfriend:"));
        page->add(label(140, 190, "Opponent:"));
        std::vector<std::string> characters{
            "bf",     "dad",           "gf",      "quelmor",       "mothkin", "dockhand", "vesper",
            "tinsel", "tinsel-hollow", "prefect", "prefect-angry", "bf-car"};
        auto player = std::make_shared<FlxUIDropDownMenuCustom>(
            10, 205, FlxUIDropDownMenuCustom::makeStrIdLabelArray(characters, true));
        auto opponent = std::make_shared<FlxUIDropDownMenuCustom>(
            140, 205, FlxUIDropDownMenuCustom::makeStrIdLabelArray(characters, true));
        // The other menu keeps its first entry, "bf", so the two headers show different names.
        opponent->setSelectedLabel("quelmor");
        // Drop-downs go last, so their lists draw over the other widgets.
        page->add(opponent);
        // The player menu comes after the opponent's because its list is the one opened below.
        page->add(player);
        menu->addGroup(page);
        menu->setSelectedTabId("Song");
        state->add(menu);

        // The same widgets loose on the world, for the picture's left half.
        state->add(label(40, 40, "Loose widgets, world camera:"));
        auto name = std::make_shared<FlxUIInputText>(40, 60, 150, "typed text, caret at the end", 8);
        state->add(name);
        // Focus is set directly, without a click, so that the picture shows the field with its
        // caret.
        name->setHasFocus(true);
        state->add(std::make_shared<FlxUIButton>(40, 90, "Click me"));
        state->add(std::make_shared<FlxUINumericStepper>(40, 120, 20, 255, 0, 255, 0));

        harness.step(2);
        player->showList(true);
        // Assigning the scroll does not place the rows, so updateButtonPositions has to follow. At
        // scroll 2 the third visible row is entry 2 + 2 = 4, the one the pointer goes to.
        player->currentScroll = 2;
        player->updateButtonPositions();
        // The pointer over the list's third row shows its highlight.
        InputEvent move;
        move.type = InputEvent::Type::MouseMove;
        move.x = static_cast<int>(player->list[4]->x + 30);
        move.y = static_cast<int>(player->list[4]->y + 8);
        ScriptedInput::send(move);
        // The pointer event needs frames to reach the row, and the highlight has to be drawn
        // before the frame is read.
        harness.step(2);
        EXPECT_EQ(player->list[4]->status, FlxUITypedButton::HIGHLIGHT);

        const HarnessFrame frame = harness.readFrame();
        ASSERT_EQ(frame.width, WIDTH);
        // Saved before the colour checks, so the picture is there to look at even when one of them
        // fails.
        ASSERT_TRUE(frame.savePng(std::string(VSQ_BUILD_DIR) + "/ui-demo-panel.png"));

        // The box's face, inside the tab page, and the focused field's white ground.
        EXPECT_EQ(frame.pixel(660 + 280, 20 + 380) & 0xFFFFFF, 0x84849Au);
        // The field starts at 40, 60, so this pixel is 5 px in and 2 px down, inside its border.
        // The mask drops alpha from the comparison.
        EXPECT_EQ(frame.pixel(45, 62) & 0xFFFFFF, 0xFFFFFFu);
        // The open list covers what lies below the header.
        EXPECT_NE(frame.pixel(660 + 60, 20 + 19 + 205 + 20 + 10), BACKGROUND);
    }
    // The block above has ended, so the harness and the test's own widget pointers are gone before
    // the shared bitmap cache is emptied.
    FlxG::bitmap.reset();
    ScriptedInput::clearDevices();
    FileSystem::setBaseDir(previousBase);
}
