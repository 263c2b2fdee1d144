/*
 * Shows a header that opens a scrollable list of entries and reports the one picked. A click on
 * the header toggles the list through showList(); a click on an entry goes by its index through
 * onClickItem(), which updates the selection, closes the list and then tells the callback and
 * FlxUI. The panel's visible flag records whether the list is open, and `currentScroll` is the
 * index of the first entry laid out. Changes to the list's length, direction or scroll must be
 * followed by updateButtonPositions().
 */
#include "editors/FlxUIDropDownMenuCustom.hpp"

#include <algorithm>

#include "core/FlxG.hpp"
#include "core/NumberCast.hpp"
#include "editors/FlxUIDropDownHeader.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "input/FlxMouse.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUI9SliceSprite.hpp"
#include "ui/FlxUIAssets.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUISpriteButton.hpp"
#include "ui/FlxUIText.hpp"

FlxUIDropDownMenuCustom::FlxUIDropDownMenuCustom(double x_, double y_,
                                                 const std::vector<StrNameLabel>& dataList,
                                                 std::function<void(const std::string&)> callback_,
                                                 std::shared_ptr<FlxUIDropDownHeader> header_,
                                                 std::shared_ptr<FlxUI9SliceSprite> dropPanel_,
                                                 std::vector<std::shared_ptr<FlxUIButton>> buttonList,
                                                 std::function<void()>)
    : FlxUIGroup(x_, y_),
      header(std::move(header_)),
      dropPanel(std::move(dropPanel_)),
      callback(std::move(callback_)) {
    // The header must exist first: entryWidth() and entryHeight() read its background, and the
    // panel and entries are sized from them.
    if (!header) header = std::make_shared<FlxUIDropDownHeader>(120);
    if (!dropPanel)
        dropPanel = std::make_shared<FlxUI9SliceSprite>(0, 0, FlxUIAssets::IMG_BOX,
                                                        FlxRect(0, 0, entryWidth(), entryHeight()),
                                                        std::vector<int>{1, 1, 14, 14});
    if (!dataList.empty()) {
        for (size_t i = 0; i < dataList.size(); ++i)
            list.push_back(makeListButton(static_cast<int>(i), dataList[i].label, dataList[i].name));
        selectSomething(dataList.front().name, dataList.front().label);
    } else {
        // Used only without a dataList. These buttons get the entry size but keep the callbacks
        // they came with, and nothing is selected.
        for (auto& button : buttonList) {
            if (!button) continue;
            button->resize(entryWidth(), entryHeight());
            button->x = 1;
            list.push_back(button);
        }
    }
    updateButtonPositions();
    dropPanel->resize(entryWidth(), getPanelHeight());
    dropPanel->visible = false;
    add(dropPanel);
    // The panel goes in before the entries and the header after them, so entries draw over the
    // panel and the header over both.
    for (auto& button : list) {
        add(button);
        button->visible = false;
    }
    header->button->onUp = [this] { onDropdown(); };
    // Header and made entries name this menu as focus owner, the same object showList() passes to
    // FlxUI::forceFocus.
    header->button->focusOwner = this;
    add(header);
}

std::vector<StrNameLabel> FlxUIDropDownMenuCustom::makeStrIdLabelArray(
    const std::vector<std::string>& strings, bool useIndexID) {
    std::vector<StrNameLabel> out;
    out.reserve(strings.size());
    // {"easy", "hard"} gives the names "0" and "1" with useIndexID, and otherwise "easy" and
    // "hard". Index names keep entries with equal labels apart.
    for (size_t i = 0; i < strings.size(); ++i)
        out.push_back({useIndexID ? std::to_string(i) : strings[i], strings[i]});
    return out;
}

double FlxUIDropDownMenuCustom::entryWidth() const {
    return header->background->width;
}

double FlxUIDropDownMenuCustom::entryHeight() const {
    return header->background->height;
}

bool FlxUIDropDownMenuCustom::setSkipButtonUpdate(bool skip) {
    skipButtonUpdate_ = skip;
    // The flag goes to the header's button; the list entries do not get it.
    header->button->skipButtonUpdate = skip;
    return skip;
}

// Takes the first entry of that name and brings label and header text along. An unknown id changes
// nothing and is still returned, so the result does not tell whether it was found. The callback
// does not run.
const std::string& FlxUIDropDownMenuCustom::setSelectedId(const std::string& id) {
    if (id == _selectedId) return id;
    for (auto& button : list) {
        if (!button || button->name != id) continue;
        _selectedId = id;
        auto label = button->getLabel();
        _selectedLabel = label ? label->text() : std::string();
        header->text->setText(_selectedLabel);
        break;
    }
    return id;
}

const std::string& FlxUIDropDownMenuCustom::setSelectedLabel(const std::string& label) {
    if (label == _selectedLabel) return label;
    for (auto& button : list) {
        if (!button || !button->getLabel() || button->getLabel()->text() != label) continue;
        _selectedId = button->name;
        _selectedLabel = label;
        header->text->setText(label);
        break;
    }
    return label;
}

void FlxUIDropDownMenuCustom::selectSomething(const std::string& id, const std::string& label) {
    header->text->setText(label);
    // Both setters return early when their value is current, so both are needed. If a refill turns
    // the selected entry "0" from "a" into "b", setSelectedId("0") does nothing and
    // setSelectedLabel("b") updates the stored label.
    setSelectedId(id);
    setSelectedLabel(label);
}

FlxUIDropDownMenuDropDirection FlxUIDropDownMenuCustom::setDropDirection(FlxUIDropDownMenuDropDirection d) {
    dropDirection_ = d;
    updateButtonPositions();
    return d;
}

const std::vector<std::any>& FlxUIDropDownMenuCustom::setParams(std::vector<std::any> values) {
    params = std::move(values);
    return params;
}

std::shared_ptr<FlxUIButton> FlxUIDropDownMenuCustom::makeListButton(int index, const std::string& label,
                                                                     const std::string& name_) {
    auto button = std::make_shared<FlxUIButton>(0, 0, label);
    // onClickItem() raises the menu's own event, so the entry must not send one as well.
    button->broadcastToFlxUI = false;
    // Captures the index and not the name, so setData() can rename an entry in place. In return, a
    // button must keep its position in `list`.
    button->onUp = [this, index] { onClickItem(index); };
    button->name = name_;
    button->focusOwner = this;
    const int w = Std::toInt(entryWidth()), h = Std::toInt(entryHeight());
    button->loadGraphicSlice9({FlxUIAssets::IMG_INVIS, FlxUIAssets::IMG_HILIGHT, FlxUIAssets::IMG_HILIGHT}, w,
                              h, {{1, 1, 3, 3}, {1, 1, 3, 3}, {1, 1, 3, 3}}, false, -1, true);
    button->labelColors = {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF};
    // Leaves the panel's edge visible: in a 120 x 20 entry the button is 118 wide from x = 1 and
    // 19 high, one pixel short of the next entry.
    button->resize(entryWidth() - 2, entryHeight() - 1);
    button->getLabel()->setAlignment(FlxTextAlign::LEFT);
    button->autoCenterLabel();
    button->x = 1;
    for (auto& o : button->labelOffsets) o.x += 2;
    return button;
}

// Reuses the buttons it has: going from 3 entries to 5 renames three and makes two, going to 1
// renames one and removes two. The first entry becomes the selection, without a callback.
void FlxUIDropDownMenuCustom::setData(const std::vector<StrNameLabel>& dataList) {
    syncMembers();
    for (size_t i = 0; i < dataList.size(); ++i) {
        if (i < list.size() && list[i]) {
            list[i]->getLabel()->setText(dataList[i].label);
            list[i]->name = dataList[i].name;
            continue;
        }
        auto button = makeListButton(static_cast<int>(i), dataList[i].label, dataList[i].name);
        // New entries go under the header, which stays drawn on top.
        const int headerAt = indexOf(header);
        if (headerAt >= 0)
            insert(headerAt, button);
        else
            add(button);
        button->visible = false;
        // An empty slot is filled in place, so the index the button captured matches its position.
        if (i < list.size())
            list[i] = button;
        else
            list.push_back(button);
    }
    // Taken from the back, so the remaining buttons keep their indices. Each leaves the group
    // before it is destroyed, and the local pointer holds it until then.
    while (list.size() > dataList.size()) {
        auto button = list.back();
        list.pop_back();
        if (!button) continue;
        button->visible = false;
        button->active = false;
        remove(button, true);
        button->destroy();
    }
    if (!dataList.empty()) {
        selectSomething(dataList.front().name, dataList.front().label);
    } else {
        // With an empty list the setters would find no match and keep the old selection, so it is
        // cleared directly.
        _selectedId.clear();
        _selectedLabel.clear();
        header->text->setText("");
    }
    dropPanel->resize(entryWidth(), getPanelHeight());
    updateButtonPositions();
}

double FlxUIDropDownMenuCustom::getPanelHeight() const {
    // Counts the whole list, including entries scrolled out of sight.
    return static_cast<double>(list.size()) * entryHeight();
}

bool FlxUIDropDownMenuCustom::exceedsHeight() const {
    // Panel plus header below the menu's y. On a 720-pixel screen with y = 600 and 20-pixel
    // entries, five entries end at exactly 720 and fit; six reach 740 and do not.
    return y + getPanelHeight() + entryHeight() > FlxG::height;
}

bool FlxUIDropDownMenuCustom::dropsUp() const {
    return dropDirection_ == FlxUIDropDownMenuDropDirection::Up ||
           (dropDirection_ == FlxUIDropDownMenuDropDirection::Automatic && exceedsHeight());
}

// Places the panel against the header and the entries from its top down. With the header at 100,
// three 20-pixel entries and a scroll of 1, the panel goes to 120, entry 0 is parked and entries 1
// and 2 go to 120 and 140. Dropping up, the panel goes to 40 and the same two to 40 and 60.
void FlxUIDropDownMenuCustom::updateButtonPositions() {
    syncMembers();
    // The header is a group of its own: its box follows a move of the header only once synced,
    // and a list laid out before the first frame would stand where the box was.
    header->syncMembers();
    const double h = entryHeight();
    dropPanel->y = header->background->y;
    if (dropsUp())
        dropPanel->y -= static_cast<double>(list.size()) * h;
    else
        dropPanel->y += h;
    double pos = dropPanel->y;
    const int n = static_cast<int>(list.size());
    // Scrolled-off entries are moved away and not hidden, so their visible flags still match the
    // open state. The min keeps the loop inside a list shorter than the scroll.
    for (int i = 0; i < std::min(currentScroll, n); ++i)
        if (list[static_cast<size_t>(i)]) list[static_cast<size_t>(i)]->y = PARKED_Y;
    for (int i = std::max(currentScroll, 0); i < n; ++i) {
        auto& button = list[static_cast<size_t>(i)];
        if (!button) continue;
        button->y = pos;
        pos += h;
    }
}

bool FlxUIDropDownMenuCustom::isOpen() const {
    return dropPanel && dropPanel->visible;
}

void FlxUIDropDownMenuCustom::showList(bool open) {
    for (auto& button : list) {
        if (!button) continue;
        button->visible = open;
        // Closed entries are also made inactive, not just invisible.
        button->active = open;
    }
    dropPanel->visible = open;
    // Reset on opening and on closing, so the list starts at its first entry whenever it opens.
    if (currentScroll != 0) {
        currentScroll = 0;
        updateButtonPositions();
    }
    FlxUI::forceFocus(open, this);
}

void FlxUIDropDownMenuCustom::onDropdown() {
    showList(!dropPanel->visible);
}

void FlxUIDropDownMenuCustom::onClickItem(int index) {
    auto item = getBtnByIndex(index);
    if (!item) return;
    const std::string id = item->name;  // the callback may refill the list
    selectSomething(id, item->getLabel()->text());
    // Closed before the callback runs, so the callback finds the menu in its final state.
    showList(false);
    if (callback) callback(id);
    if (broadcastToFlxUI) FlxUI::event(CLICK_EVENT, this, id, params);
}

std::shared_ptr<FlxUIButton> FlxUIDropDownMenuCustom::getBtnById(const std::string& id) const {
    for (auto& button : list)
        if (button && button->name == id) return button;
    return nullptr;
}

std::shared_ptr<FlxUIButton> FlxUIDropDownMenuCustom::getBtnByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)];
}

void FlxUIDropDownMenuCustom::changeLabelById(const std::string& id, const std::string& newLabel) {
    // Changes the entry's own label; the header's text and `_selectedLabel` are not touched.
    if (auto button = getBtnById(id))
        if (auto label = button->getLabel()) label->setText(newLabel);
}

void FlxUIDropDownMenuCustom::changeLabelByIndex(int index, const std::string& newLabel) {
    if (auto button = getBtnByIndex(index))
        if (auto label = button->getLabel()) label->setText(newLabel);
}

void FlxUIDropDownMenuCustom::setVisible(bool value) {
    // The group's setter would pass the value on to the panel and entries, and showing a closed
    // menu would open its list. Their flags are saved and put back; a null entry stores false to
    // keep the indices aligned.
    const bool panelVisible = dropPanel->visible;
    std::vector<bool> buttonsVisible;
    for (auto& button : list) buttonsVisible.push_back(button && button->visible);
    FlxUIGroup::setVisible(value);
    dropPanel->visible = panelVisible;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]) list[i]->visible = buttonsVisible[i];
}

bool FlxUIDropDownMenuCustom::pointerOverWidget() const {
    for (auto& member : members)
        if (member && member->exists && FlxUI::pointerOver(*member)) return true;
    return false;
}

void FlxUIDropDownMenuCustom::update(double elapsed) {
    // The parts update first, as a click handled there can close the list; isOpen() then ends the
    // frame's work here.
    FlxUIGroup::update(elapsed);
    if (!isOpen()) return;
    if (list.size() > 1 && canScroll) {
        const int last = static_cast<int>(list.size()) - 1;
        // One step per frame; up wins when both directions come in the same frame.
        if (FlxG::mouse.wheel > 0 || FlxG::keys.justPressed(FlxKey::UP)) {
            currentScroll = std::max(0, currentScroll - 1);
            updateButtonPositions();
        } else if (FlxG::mouse.wheel < 0 || FlxG::keys.justPressed(FlxKey::DOWN)) {
            // Stops at the last index, so at least one entry stays in view: five entries scroll
            // from 0 to 4.
            currentScroll = std::min(last, currentScroll + 1);
            updateButtonPositions();
        }
    }
    // A press outside closes the list and leaves the selection as it was, without a callback.
    if (FlxG::mouse.justPressed() && !pointerOverWidget()) showList(false);
}

void FlxUIDropDownMenuCustom::destroy() {
    // Gives the focus back while the menu is still whole, since FlxUI was handed `this` as its
    // holder.
    FlxUI::forceFocus(false, this);
    FlxUIGroup::destroy();
    if (dropPanel) dropPanel->destroy();
    for (auto& button : list)
        if (button) button->destroy();
    // Frees whatever the callback captured.
    callback = nullptr;
}
