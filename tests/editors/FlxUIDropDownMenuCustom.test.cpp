/*
 * Drives the editors' drop-down list with clicks, wheel turns and arrow keys in the harness, then
 * reads back its geometry and state. The fixture's menus append each picked id to a shared list,
 * which lets a test tell a user's pick from a silent change of selection. Opening shows the rows
 * under or over the header, scrolling shifts them by whole rows, and closing puts the scroll back
 * to 0. Refilling, drop direction, hiding and empty lists are covered around that cycle.
 */
#include "editors/FlxUIDropDownMenuCustom.hpp"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "editors/FlxUIDropDownHeader.hpp"
#include "harness/WidgetHarness.hpp"
#include "input/FlxKey.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUI9SliceSprite.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUIGroup.hpp"
#include "ui/FlxUISpriteButton.hpp"
#include "ui/FlxUIText.hpp"

namespace {
// A count of 0 gives an empty vector, which the empty list test relies on.
std::vector<std::string> names(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back("entry" + std::to_string(i));
    return out;
}
}  // namespace

class DropDownTest : public WidgetHarness {
protected:
    // Ids are the indexes as text, so the fourth entry has id "3" and label "entry3". The frame at
    // the end lets the menu run once before a test clicks it.
    std::shared_ptr<FlxUIDropDownMenuCustom> make(int entries, double x = 150, double y = 60) {
        auto menu = std::make_shared<FlxUIDropDownMenuCustom>(
            x, y, FlxUIDropDownMenuCustom::makeStrIdLabelArray(names(entries), true),
            [this](const std::string& id) { picked.push_back(id); });
        state->add(menu);
        frame();
        return menu;
    }
    void clickHeader(const FlxUIDropDownMenuCustom& menu) { click(menu.x + 10, menu.y + 10); }
    // One frame with a wheel turn and / or arrow keys down.
    void scrollFrame(int wheelSteps, int keyCode = FlxKey::NONE) {
        // Negative steps scroll down the list, positive ones up. The key is released and a second
        // frame runs, so the next call starts with the key up and counts as a new press.
        if (wheelSteps) wheel(wheelSteps);
        if (keyCode != FlxKey::NONE) key(keyCode, true);
        frame();
        if (keyCode != FlxKey::NONE) key(keyCode, false);
        frame();
    }
    std::vector<std::string> picked;
};

TEST_F(DropDownTest, ThirtyEntriesScrolledFiveStepsShowEntryFiveAtTheTop) {
    auto menu = make(30);
    EXPECT_EQ(menu->selectedId(), "0");
    EXPECT_EQ(menu->header->text->text(), "entry0");
    clickHeader(*menu);
    ASSERT_TRUE(menu->isOpen());
    EXPECT_EQ(FlxUI::focusHolder(), menu.get());
    // Taken while the scroll is 0, this is where the first row sits. At scroll s, row i belongs at
    // top + (i - s) * 20, so after five steps row 6 is 20 px below it.
    const double top = menu->dropPanel->y;
    EXPECT_DOUBLE_EQ(top, menu->header->background->y + menu->header->background->height);  // Down by default

    for (int i = 0; i < 5; ++i) scrollFrame(-1);
    EXPECT_EQ(menu->currentScroll, 5);
    EXPECT_DOUBLE_EQ(menu->list[5]->y, top);
    EXPECT_DOUBLE_EQ(menu->list[6]->y, top + 20);
    // Rows scrolled past the top are moved to a parking position instead of sliding up over the
    // header.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(menu->list[static_cast<size_t>(i)]->y, FlxUIDropDownMenuCustom::PARKED_Y);
    EXPECT_DOUBLE_EQ(menu->dropPanel->height, 30 * 20);  // scrolling never resizes the panel

    clickHeader(*menu);  // closes
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(menu->currentScroll, 0);
    EXPECT_EQ(FlxUI::focusHolder(), nullptr);
    clickHeader(*menu);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_DOUBLE_EQ(menu->list[0]->y, top);
    // Opening, scrolling and closing by the header are not picks, so the callback has not run.
    EXPECT_TRUE(picked.empty());
}

TEST_F(DropDownTest, ScrollingClampsAndTakesOneStepPerFrameUpWinning) {
    auto menu = make(4);
    clickHeader(*menu);
    scrollFrame(3);  // up at the top
    EXPECT_EQ(menu->currentScroll, 0);
    // Six presses on four entries stop at 3, the index of the last entry.
    for (int i = 0; i < 6; ++i) scrollFrame(0, FlxKey::DOWN);
    EXPECT_EQ(menu->currentScroll, 3);
    EXPECT_DOUBLE_EQ(menu->list[3]->y, menu->dropPanel->y);  // the last entry reaches the top

    struct Case {
        int wheel;
        int key;
        int expected;
    };
    // The cases share one menu and run in order, each starting from the scroll the last one left:
    // 1 to 2, back to 1, then to 0. In the last two the wheel and the key disagree, and up wins
    // whichever device it comes from.
    const Case cases[] = {{-5, FlxKey::NONE, 2},  // a big wheel turn is still one step
                          {1, FlxKey::DOWN, 1},
                          {-1, FlxKey::UP, 0}};
    menu->currentScroll = 1;
    for (const Case& c : cases) {
        scrollFrame(c.wheel, c.key);
        EXPECT_EQ(menu->currentScroll, c.expected) << c.wheel << " " << c.key;
    }
}

TEST_F(DropDownTest, WithoutScrollingAPressOutsideStillCloses) {
    auto menu = make(10);
    menu->canScroll = false;
    clickHeader(*menu);
    scrollFrame(-1, FlxKey::DOWN);
    EXPECT_EQ(menu->currentScroll, 0);
    click(400, 170);
    EXPECT_FALSE(menu->isOpen());

    // Scrolling stays enabled here, but with one entry the last index is 0, so there is nowhere to
    // go.
    auto single = make(1, 300, 60);
    clickHeader(*single);
    scrollFrame(-1);
    EXPECT_EQ(single->currentScroll, 0);
}

TEST_F(DropDownTest, DirectionsAgainstTheBottomOfTheScreen) {
    // 10 entries of 20 px from y 600 run past the 720 px screen.
    struct Case {
        FlxUIDropDownMenuDropDirection direction;
        double y;
        bool above;
    };
    // Automatic picks the side by room: from 600 the list would end at 600 + 20 + 200 = 820, past
    // 720, so it goes up, while from 100 it ends at 320 and stays below. Down and Up are obeyed
    // even when the list leaves the screen, as Up from 100 does.
    const Case cases[] = {{FlxUIDropDownMenuDropDirection::Down, 600, false},
                          {FlxUIDropDownMenuDropDirection::Automatic, 600, true},
                          {FlxUIDropDownMenuDropDirection::Automatic, 100, false},
                          {FlxUIDropDownMenuDropDirection::Up, 100, true}};
    for (const Case& c : cases) {
        auto menu = make(10, 150, c.y);
        // The panel takes its new place as soon as the direction is set; the menu is not opened in
        // this test.
        menu->setDropDirection(c.direction);
        const double headerY = menu->header->background->y;
        EXPECT_EQ(menu->dropsUp(), c.above) << c.y;
        // Above, the panel's lower edge meets the header's top: a header at 600 puts the panel at
        // 400. Below, it starts after the header's 20 px.
        if (c.above)
            EXPECT_DOUBLE_EQ(menu->dropPanel->y, headerY - 10 * 20);
        else
            EXPECT_DOUBLE_EQ(menu->dropPanel->y, headerY + 20);
    }
    EXPECT_EQ(FlxUIDropDownMenuCustom(0, 0, {{"a", "a"}}).dropDirection(),
              FlxUIDropDownMenuDropDirection::Down);
}

TEST_F(DropDownTest, IdsLabelsAndSilentSelection) {
    const auto indexed = FlxUIDropDownMenuCustom::makeStrIdLabelArray({"bf", "dad"}, true);
    EXPECT_EQ(indexed, (std::vector<StrNameLabel>{{"0", "bf"}, {"1", "dad"}}));
    // Without the second argument the name serves as both id and label.
    const auto named = FlxUIDropDownMenuCustom::makeStrIdLabelArray({"bf", "dad"});
    EXPECT_EQ(named, (std::vector<StrNameLabel>{{"bf", "bf"}, {"dad", "dad"}}));

    // This menu is never added to a state and runs no frame, so selection and labels have to work
    // right after construction.
    FlxUIDropDownMenuCustom menu(0, 0, {{"a", "same"}, {"b", "other"}, {"c", "same"}});
    menu.setSelectedLabel("other");
    EXPECT_EQ(menu.selectedId(), "b");
    menu.setSelectedLabel("same");  // two entries share it: the first wins
    EXPECT_EQ(menu.selectedId(), "a");
    EXPECT_EQ(menu.setSelectedId("zzz"), "zzz");  // unknown: returned, nothing changes
    EXPECT_EQ(menu.selectedId(), "a");
    EXPECT_EQ(menu.header->text->text(), "same");
    // Selecting by id reaches the second "same" entry, which selecting by label cannot.
    menu.setSelectedId("c");
    EXPECT_EQ(menu.selectedLabel(), "same");
    EXPECT_EQ(menu.getBtnByIndex(3), nullptr);
    EXPECT_EQ(menu.getBtnByIndex(-1), nullptr);
    menu.changeLabelById("b", "renamed");
    EXPECT_EQ(menu.getBtnById("b")->getLabel()->text(), "renamed");
    menu.changeLabelByIndex(7, "nothing");  // no such entry: nothing happens
    menu.destroy();
}

TEST_F(DropDownTest, RefillingReusesButtonsAndSelectsTheFirstEntry) {
    auto menu = make(5);
    // The copy keeps the old buttons at hand, to compare them by identity after the list shrinks
    // from five entries to three.
    const auto before = menu->list;
    menu->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray({"x", "y", "z"}, true));
    ASSERT_EQ(menu->list.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(menu->list[static_cast<size_t>(i)], before[static_cast<size_t>(i)]);
    EXPECT_TRUE(before[3]->isDestroyed());
    EXPECT_TRUE(before[4]->isDestroyed());
    EXPECT_EQ(menu->indexOf(before[4]), -1);
    EXPECT_EQ(menu->list[2]->getLabel()->text(), "z");
    EXPECT_EQ(menu->header->text->text(), "x");
    EXPECT_DOUBLE_EQ(menu->dropPanel->height, 3 * 20);

    clickHeader(*menu);  // refilled while open: new entries come in hidden
    menu->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(names(7), true));
    ASSERT_EQ(menu->list.size(), 7u);
    EXPECT_TRUE(menu->list[2]->visible);
    EXPECT_FALSE(menu->list[5]->visible);
    EXPECT_FALSE(menu->list[6]->visible);
    EXPECT_EQ(menu->selectedLabel(), "entry0");
    // The header stays drawn over the entries.
    EXPECT_EQ(menu->indexOf(menu->header), menu->length() - 1);
    // Each refill selected its first entry without running the callback, which is only for picks
    // by the user.
    EXPECT_TRUE(picked.empty());
}

TEST_F(DropDownTest, AListFilledBeforeItsFirstFrameOpensUnderItsHeader) {
    // As an editor builds one: made with a placeholder, refilled, then put on its page.
    auto menu = std::make_shared<FlxUIDropDownMenuCustom>(
        10, 30, FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true), nullptr);
    menu->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(names(4), true));
    // Joining a page at 100, 40 comes after the rows were first laid out, so the positions below
    // are measured from the header and not from fixed numbers.
    auto page = std::make_shared<FlxUIGroup>(100, 40);
    page->add(menu);
    state->add(page);
    frame();
    clickHeader(*menu);
    ASSERT_TRUE(menu->isOpen());
    EXPECT_DOUBLE_EQ(menu->dropPanel->y, menu->header->background->y + 20);
    EXPECT_DOUBLE_EQ(menu->list[0]->y, menu->header->background->y + 20);
    // Header height plus three rows: 20 + 3 * 20.
    EXPECT_DOUBLE_EQ(menu->list[3]->y, menu->header->background->y + 4 * 20);
}

TEST_F(DropDownTest, PickingAnEntrySelectsClosesCallsBackAndReports) {
    auto menu = make(6);
    int behind = 0;
    // A button under the open list must not take the click meant for the list.
    auto under = std::make_shared<FlxUIButton>(150, 120, "under", [&] { ++behind; });
    // The button sits at y 120, where the third row of the open list lies: 60 + 20 for the header
    // + 2 * 20. It also joins the state after the menu.
    state->add(under);
    clickHeader(*menu);
    scrollFrame(-1);  // entry 1 at the top: the third row shows entry 3
    const auto& row = *menu->list[3];
    // With the scroll at 1 the third row is entry 3. Getting id "3" and not "2" shows that the
    // pick follows the entry, not its place on screen.
    click(row.x + 5, row.y + 5);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(menu->currentScroll, 0);
    EXPECT_EQ(menu->selectedId(), "3");
    EXPECT_EQ(menu->header->text->text(), "entry3");
    EXPECT_EQ(picked, std::vector<std::string>{"3"});
    ASSERT_EQ(state->events.size(), 1u);
    EXPECT_EQ(state->events[0].name, "click_dropdown");
    // The event carries the id as a std::string; any_cast throws if the data holds another type.
    EXPECT_EQ(std::any_cast<std::string>(state->events[0].data), "3");
    EXPECT_EQ(behind, 0);

    // This turns off only the event: the callback still gets "0", while the event count stays at
    // 1.
    menu->broadcastToFlxUI = false;
    clickHeader(*menu);
    click(menu->list[0]->x + 5, menu->list[0]->y + 5);
    EXPECT_EQ(picked.back(), "0");
    EXPECT_EQ(state->events.size(), 1u);
}

TEST_F(DropDownTest, HidingWhileOpenKeepsTheListOpenForWhenItShows) {
    auto menu = make(3);
    clickHeader(*menu);
    menu->setVisible(false);
    EXPECT_FALSE(menu->visible);
    EXPECT_FALSE(menu->header->visible);
    frame();
    menu->setVisible(true);
    frame();
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(menu->list[0]->visible);

    // A closed list must come back closed: showing the menu again may not reveal its rows.
    auto closed = make(3, 300, 60);
    closed->setVisible(false);
    closed->setVisible(true);
    EXPECT_FALSE(closed->isOpen());
    EXPECT_FALSE(closed->list[0]->visible);
}

TEST_F(DropDownTest, AnEmptyListHasAnEmptyHeaderAndNoSelection) {
    auto menu = make(0);
    EXPECT_EQ(menu->header->text->text(), "");
    EXPECT_EQ(menu->selectedId(), "");
    EXPECT_DOUBLE_EQ(menu->getPanelHeight(), 0);
    clickHeader(*menu);
    scrollFrame(-1);
    // With no entries the last index would be -1, and the scroll must not follow it below 0.
    EXPECT_EQ(menu->currentScroll, 0);
    menu->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray({"gf"}, true));
    EXPECT_EQ(menu->selectedLabel(), "gf");
    // Emptying a filled list has to clear the selection and header too, or they would still name
    // "gf".
    menu->setData({});
    EXPECT_EQ(menu->selectedId(), "");
    EXPECT_EQ(menu->header->text->text(), "");
    EXPECT_TRUE(menu->list.empty());
}
