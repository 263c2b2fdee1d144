/*
 * Builds a five-tab menu, then selects tabs by index, by name and by simulated click, checking
 * after each which page is visible. The fixture keeps its own list of pages in the order they were
 * added, which differs from the menu's sorted tab order, so indices into the two lists must not be
 * mixed. Clicks go through the camera, so a menu fixed on screen has to be aimed at differently
 * from one that scrolls.
 */
#include "ui/FlxUITabMenu.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "harness/WidgetHarness.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIButton.hpp"

class FlxUITabMenuTest : public WidgetHarness {
protected:
    void SetUp() override {
        WidgetHarness::SetUp();
        menu = std::make_shared<FlxUITabMenu>(nullptr,
                                              std::vector<FlxUITabMenu::TabDef>{{"Song", "Song"},
                                                                                {"Section", "Section"},
                                                                                {"Note", "Note"},
                                                                                {"Events", "Events"},
                                                                                {"Charting", "Charting"}},
                                              true);
        menu->resize(300, 200);
        menu->x = 150;
        menu->y = 60;
        // Section and Events get no page, and the others are added out of tab order, so a page can
        // only be matched to its tab by name, not by position.
        for (const char* name : {"Song", "Charting", "Note"}) {
            auto page = std::make_shared<FlxUI>(menu.get());
            page->name = name;
            page->add(std::make_shared<FlxUIButton>(10, 10, name));
            menu->addGroup(page);
            pages.push_back(page);
        }
        state->add(menu);
        frame();
    }
    std::shared_ptr<FlxUITabMenu> menu;
    std::vector<std::shared_ptr<FlxUI>> pages;  // Song, Charting, Note
};

TEST_F(FlxUITabMenuTest, TabsAreOrderedByNameAndSelectedByIndexOrName) {
    std::vector<std::string> names;
    for (auto& t : menu->tabs()) names.push_back(t.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Charting", "Events", "Note", "Section", "Song"}));
    // Tab 0 shows from the start, whatever page was added first.
    EXPECT_EQ(menu->selectedTab(), 0);
    EXPECT_TRUE(pages[1]->visible);
    EXPECT_FALSE(pages[0]->visible);

    struct Step {
        int index;  // -1: select by name
        const char* name;
        int expectedIndex;
    };
    // A request that cannot be met keeps the selection: after 4, both 5 and -3 leave 4. "Note" is
    // at 2 in the sorted order, and the unknown "Nope" leaves it there.
    const Step steps[] = {{4, nullptr, 4}, {5, nullptr, 4}, {-3, nullptr, 4},
                          {-1, "Note", 2}, {-1, "Nope", 2}, {0, nullptr, 0}};
    for (const Step& s : steps) {
        if (s.name)
            menu->setSelectedTabId(s.name);
        else
            menu->setSelectedTab(s.index);
        EXPECT_EQ(menu->selectedTab(), s.expectedIndex) << (s.name ? s.name : std::to_string(s.index));
        const std::string id = menu->selectedTabId();
        for (auto& page : pages) EXPECT_EQ(page->visible, page->name == id) << page->name;
    }
}

TEST_F(FlxUITabMenuTest, ClickingATabShowsItsPageAndHidesTheMenuWhole) {
    auto songTab = menu->getTab(4);
    ASSERT_TRUE(songTab);
    // Five tabs over 300 pixels are 60 each; the tolerance of 5 leaves room for one pixel of
    // rounding per tab.
    EXPECT_NEAR(songTab->width * 5, 300, 5);  // stretched over the box
    click(songTab->x + songTab->width / 2, songTab->y + 10);
    EXPECT_EQ(menu->selectedTabId(), "Song");
    EXPECT_TRUE(pages[0]->visible);
    EXPECT_FALSE(pages[1]->visible);
    // The page sits below the tabs, its widgets where they were put within it.
    EXPECT_DOUBLE_EQ(pages[0]->members[0]->x, 150 + 10);
    // The -1 lets the page overlap the bottom pixel row of the tabs. The last 10 is the button's
    // own offset within the page.
    EXPECT_DOUBLE_EQ(pages[0]->members[0]->y, 60 + FlxUITabMenu::TAB_HEIGHT - 1 + 10);

    menu->setVisible(false);
    for (auto& page : pages) EXPECT_FALSE(page->visible);
    // Showing the menu again must bring back the selected page alone, not each page that hiding it
    // had switched off.
    menu->setVisible(true);
    EXPECT_TRUE(pages[0]->visible);
    EXPECT_FALSE(pages[2]->visible);
}

TEST_F(FlxUITabMenuTest, AFixedOnScreenMenuTakesClicksWhereTheCameraShowsIt) {
    menu->scrollFactor.set(0, 0);
    frame();
    auto noteTab = menu->getTab(2);
    EXPECT_EQ(pages[2]->members[0]->scrollFactor, FlxPoint(0, 0));  // pages and their widgets follow
    // Without the third argument the click is aimed at a scrolling world point, so it misses the
    // tab and the starting selection stays. With 0.0 the scroll is left out of the aim and the
    // same coordinates hit.
    click(noteTab->x + noteTab->width / 2, noteTab->y + 10);        // where it would be if it scrolled
    EXPECT_EQ(menu->selectedTabId(), "Charting");
    click(noteTab->x + noteTab->width / 2, noteTab->y + 10, 0.0);
    EXPECT_EQ(menu->selectedTabId(), "Note");
}
