/*
 * Builds a tabbed box: the constructor sorts the tabs by name, makes one button per tab and lays
 * out the row. A click on a button goes through setSelectedTab, which repaints the row and then
 * shows the pages whose name equals the selected tab's. Button order, tab order and the selected
 * index all refer to the same sorted list.
 */
#include "ui/FlxUITabMenu.hpp"

#include <algorithm>

#include "core/NumberCast.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUI9SliceSprite.hpp"
#include "ui/FlxUIAssets.hpp"
#include "ui/FlxUIButton.hpp"

namespace {
constexpr int TAB_WIDTH = 80;
const std::vector<int> BOX_SLICE{1, 1, 14, 14};
const std::vector<int> TAB_SLICE{4, 4, 11, 11};
}  // namespace

FlxUITabMenu::FlxUITabMenu(std::shared_ptr<FlxUI9SliceSprite> back, std::vector<TabDef> tabs,
                           bool stretchTabs)
    : tabs_(std::move(tabs)), back_(std::move(back)), stretch_(stretchTabs) {
    // Sorting comes before the buttons are made, since each click handler keeps its index into the
    // sorted list. Tabs with equal names keep the order they were given in.
    std::stable_sort(tabs_.begin(), tabs_.end(),
                     [](const TabDef& a, const TabDef& b) { return a.name < b.name; });
    if (!back_)
        back_ = std::make_shared<FlxUI9SliceSprite>(0, 0, FlxUIAssets::IMG_BOX,
                                                    FlxRect(0, 0, boxWidth_, boxHeight_), BOX_SLICE);
    back_->y = TAB_HEIGHT - 1;  // the selected tab overlaps the box's top edge
    add(back_);
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const int index = static_cast<int>(i);
        auto button =
            std::make_shared<FlxUIButton>(0, 0, tabs_[i].label, [this, index] { setSelectedTab(index); });
        button->name = tabs_[i].name;
        button->labelColors = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
        tabButtons_.push_back(button);
        add(button);
    }
    // A box passed in brings its own size, which the stretched tabs have to follow.
    boxWidth_ = back_->width;
    boxHeight_ = back_->height;
    layoutTabs();
}

void FlxUITabMenu::resize(double w, double h) {
    boxWidth_ = w;
    boxHeight_ = h;
    // The position is put back after the resize, so the box stays in place whatever resizing does
    // to it.
    const double bx = back_->x, by = back_->y;
    back_->resize(w, h);
    back_->x = bx;
    back_->y = by;
    layoutTabs();
}

void FlxUITabMenu::layoutTabs() {
    // Also keeps the stretched width below from dividing by zero.
    if (tabButtons_.empty()) return;
    syncMembers();
    const int n = static_cast<int>(tabButtons_.size());
    const double tabWidth = stretch_ ? boxWidth_ / n : TAB_WIDTH;
    for (int i = 0; i < n; ++i) {
        auto& button = tabButtons_[static_cast<size_t>(i)];
        const bool selected = i == selected_;
        // Whole pixels: the last tab takes what rounding left over, so the row meets the box's edge.
        const int left = Std::toInt(tabWidth * i);
        // The right edge uses the same expression as the next tab's left edge, so neighbours meet
        // without a gap even when their widths differ by a pixel.
        const int right = stretch_ && i == n - 1 ? Std::toInt(boxWidth_) : Std::toInt(tabWidth * (i + 1));
        button->loadGraphicSlice9({selected ? FlxUIAssets::IMG_TAB : FlxUIAssets::IMG_TAB_BACK}, right - left,
                                  TAB_HEIGHT, {TAB_SLICE}, false, -1, true);
        button->resize(right - left, TAB_HEIGHT);
        button->x = x + left;
        button->y = y;
    }
}

void FlxUITabMenu::addGroup(const std::shared_ptr<FlxUI>& page) {
    if (!page || std::find(pages_.begin(), pages_.end(), page) != pages_.end()) return;
    syncMembers();
    // Relative to the menu: with the menu at y 100 and the box at 119, the page gets y 19.
    page->x = back_->x - x;
    page->y = back_->y - y;
    pages_.push_back(page);
    add(page);
    showSelected();
}

void FlxUITabMenu::setSelectedTab(int index) {
    if (index < 0 || index >= numTabs()) return;
    selected_ = index;
    layoutTabs();
    showSelected();
}

std::string FlxUITabMenu::selectedTabId() const {
    return selected_ >= 0 && selected_ < numTabs() ? tabs_[static_cast<size_t>(selected_)].name
                                                   : std::string();
}

void FlxUITabMenu::setSelectedTabId(const std::string& tabName) {
    for (int i = 0; i < numTabs(); ++i)
        if (tabs_[static_cast<size_t>(i)].name == tabName) return setSelectedTab(i);
}

std::shared_ptr<FlxUIButton> FlxUITabMenu::getTab(int index) const {
    if (index < 0 || index >= numTabs()) return nullptr;
    return tabButtons_[static_cast<size_t>(index)];
}

void FlxUITabMenu::showSelected() {
    const std::string id = selectedTabId();
    for (auto& page : pages_) page->setVisible(visible && page->name == id);
}

void FlxUITabMenu::setVisible(bool value) {
    // Set first, because showSelected reads it: showing the menu again brings back the selected
    // tab's page alone.
    visible = value;
    syncMembers();
    back_->visible = value;
    for (auto& b : tabButtons_) b->visible = value;
    showSelected();
}
