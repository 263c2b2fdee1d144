#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/FlxUIDropDownMenuDropDirection.hpp"
#include "ui/FlxUIGroup.hpp"
#include "ui/StrNameLabel.hpp"

class FlxUIButton;
class FlxUIDropDownHeader;
class FlxUI9SliceSprite;

// The editors' drop-down list: a header showing the selected entry that opens a panel with one
// button per entry below it (by default). While open, the mouse wheel and the Up and Down keys
// scroll the list one entry per frame; entries above the scroll position are parked out of sight.
// Opening or closing goes back to the first entry. A click on an entry selects it, closes the
// list, calls `callback` with its id and, when broadcastToFlxUI is on, raises "click_dropdown".
// Selecting from code (selectedId, selectedLabel, setData) calls nothing.
//
// An empty list shows an empty header and has no selection.
class FlxUIDropDownMenuCustom : public FlxUIGroup {
public:
    static inline const std::string CLICK_EVENT = "click_dropdown";
    // y of the entries above the scroll position.
    static constexpr double PARKED_Y = -99999;

    // uiControlCallback is accepted and ignored, as the kit's own drop-down does.
    FlxUIDropDownMenuCustom(double x = 0, double y = 0, const std::vector<StrNameLabel>& dataList = {},
                            std::function<void(const std::string&)> callback = nullptr,
                            std::shared_ptr<FlxUIDropDownHeader> header = nullptr,
                            std::shared_ptr<FlxUI9SliceSprite> dropPanel = nullptr,
                            std::vector<std::shared_ptr<FlxUIButton>> buttonList = {},
                            std::function<void()> uiControlCallback = nullptr);

    // Entry i: label strings[i], id the decimal text of i with useIndexID, else strings[i].
    static std::vector<StrNameLabel> makeStrIdLabelArray(const std::vector<std::string>& strings,
                                                         bool useIndexID = false);

    bool skipButtonUpdate() const { return skipButtonUpdate_; }
    bool setSkipButtonUpdate(bool skip);

    const std::string& selectedId() const { return _selectedId; }
    // Selects the first entry with that id; no entry has it, or it is already selected: nothing.
    const std::string& setSelectedId(const std::string& id);
    const std::string& selectedLabel() const { return _selectedLabel; }
    // Selects the first entry with that label text; unknown or already selected: nothing.
    const std::string& setSelectedLabel(const std::string& label);

    std::string _selectedId;
    std::string _selectedLabel;
    int currentScroll = 0;
    bool canScroll = true;
    std::shared_ptr<FlxUIDropDownHeader> header;
    std::vector<std::shared_ptr<FlxUIButton>> list;
    std::shared_ptr<FlxUI9SliceSprite> dropPanel;
    std::vector<std::any> params;
    std::function<void(const std::string&)> callback;

    FlxUIDropDownMenuDropDirection dropDirection() const { return dropDirection_; }
    FlxUIDropDownMenuDropDirection setDropDirection(FlxUIDropDownMenuDropDirection direction);
    const std::vector<std::any>& setParams(std::vector<std::any> values);

    // Replaces the entries, reusing the buttons there are and making or destroying the difference;
    // the first entry becomes the selection (none for an empty list).
    void setData(const std::vector<StrNameLabel>& dataList);
    void selectSomething(const std::string& name, const std::string& label);
    void showList(bool open);
    bool isOpen() const;
    void onDropdown();
    void onClickItem(int index);

    std::shared_ptr<FlxUIButton> getBtnById(const std::string& id) const;
    std::shared_ptr<FlxUIButton> getBtnByIndex(int index) const;
    void changeLabelById(const std::string& id, const std::string& newLabel);
    void changeLabelByIndex(int index, const std::string& newLabel);

    double getPanelHeight() const;
    bool exceedsHeight() const;
    bool dropsUp() const;
    void updateButtonPositions();

    // Hiding or showing the widget changes only its header: an open list is open again when shown.
    void setVisible(bool visible) override;
    void update(double elapsed) override;
    void destroy() override;

private:
    std::shared_ptr<FlxUIButton> makeListButton(int index, const std::string& label, const std::string& name);
    bool pointerOverWidget() const;
    double entryWidth() const;
    double entryHeight() const;

    bool skipButtonUpdate_ = false;
    FlxUIDropDownMenuDropDirection dropDirection_ = FlxUIDropDownMenuDropDirection::Down;
};
