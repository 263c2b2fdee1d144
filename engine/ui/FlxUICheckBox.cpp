#include "ui/FlxUICheckBox.hpp"

#include "ui/FlxUI.hpp"
#include "ui/FlxUIAssets.hpp"
#include "ui/FlxUIButton.hpp"

namespace {
// Pixels between the box and its label.
constexpr double LABEL_GAP = 4;
}  // namespace

FlxUICheckBox::FlxUICheckBox(double x_, double y_, const std::string& box, const std::string& check,
                             const std::string& label, int labelWidth, std::vector<std::any> params_,
                             std::function<void()> callback_)
    : FlxUIGroup(x_, y_), callback(std::move(callback_)), params(std::move(params_)) {
    box_ = std::make_shared<FlxSprite>();
    box_->loadGraphic(FlxUIAssets::resolve(box.empty() ? FlxUIAssets::IMG_CHECK_BOX : box));
    mark_ = std::make_shared<FlxSprite>();
    mark_->loadGraphic(FlxUIAssets::resolve(check.empty() ? FlxUIAssets::IMG_CHECK_MARK : check));
    mark_->x = (box_->width - mark_->width) / 2;
    mark_->y = (box_->height - mark_->height) / 2;
    label_ = std::make_shared<FlxUIText>(box_->width + LABEL_GAP, 0, labelWidth, label, 8);
    label_->color = 0xFF000000;
    label_->y = (box_->height - label_->height) / 2;

    // An invisible button over box and label takes the clicks.
    button_ = std::make_shared<FlxUIButton>(0, 0, "", [this] { clicked(); });
    button_->resize(box_->width + LABEL_GAP + label_->textWidth() + 2 * label_->textMargin(),
                    std::max(box_->height, label_->height));
    button_->alpha = 0.0;

    add(box_);
    add(mark_);
    add(label_);
    add(button_);
    mark_->visible = false;
}

void FlxUICheckBox::setChecked(bool value) {
    checked_ = value;
    mark_->visible = value && visible;
}

void FlxUICheckBox::clicked() {
    setChecked(!checked_);
    if (callback) callback();
    if (broadcastToFlxUI) FlxUI::event(CLICK_EVENT, this, checked_, params);
}

void FlxUICheckBox::update(double elapsed) {
    FlxUIGroup::update(elapsed);
    mark_->visible = checked_ && visible;
}

void FlxUICheckBox::setVisible(bool value) {
    FlxUIGroup::setVisible(value);
    mark_->visible = checked_ && value;
}

void FlxUICheckBox::destroy() {
    callback = nullptr;
    FlxUIGroup::destroy();
}
