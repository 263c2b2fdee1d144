#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/FlxUIGroup.hpp"

class FlxUI;
class FlxUIButton;
class FlxUI9SliceSprite;

// A box with a row of tab buttons on top; each tab shows one page (a FlxUI group named like the
// tab) and hides the others. The tabs are ordered by name, and the first one is selected at start.
class FlxUITabMenu : public FlxUIGroup {
public:
    struct TabDef {
        std::string name;
        std::string label;
    };
    static constexpr int TAB_HEIGHT = 20;

    // back: the box behind the pages (the kit's box when null); stretchTabs: the tab buttons share
    // the box's width, else each is 80 px wide.
    explicit FlxUITabMenu(std::shared_ptr<FlxUI9SliceSprite> back = nullptr, std::vector<TabDef> tabs = {},
                          bool stretchTabs = false);

    // Sizes the box below the tabs to w x h and lays the tabs out again.
    void resize(double w, double h);
    // A page for the tab of the same name; it sits at the box's top-left and shows only while its
    // tab is selected.
    void addGroup(const std::shared_ptr<FlxUI>& page);

    int selectedTab() const { return selected_; }
    // Selects the tab at `index` in name order; an index outside the tabs changes nothing.
    void setSelectedTab(int index);
    std::string selectedTabId() const;
    // Selects the tab of that name; a name no tab has changes nothing.
    void setSelectedTabId(const std::string& name);

    int numTabs() const { return static_cast<int>(tabs_.size()); }
    const std::vector<TabDef>& tabs() const { return tabs_; }
    std::shared_ptr<FlxUIButton> getTab(int index) const;

    void setVisible(bool visible) override;

private:
    void layoutTabs();
    void showSelected();

    std::vector<TabDef> tabs_;
    std::vector<std::shared_ptr<FlxUIButton>> tabButtons_;
    std::vector<std::shared_ptr<FlxUI>> pages_;
    std::shared_ptr<FlxUI9SliceSprite> back_;
    bool stretch_;
    int selected_ = 0;
    double boxWidth_ = 200, boxHeight_ = 200;
};
