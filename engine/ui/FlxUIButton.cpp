#include "ui/FlxUIButton.hpp"

#include "core/NumberCast.hpp"
#include "ui/FlxUIAssets.hpp"

FlxUIButton::FlxUIButton(double x_, double y_, const std::string& label, std::function<void()> onClick)
    : FlxUITypedButton(x_, y_, std::move(onClick)) {
    auto text = std::make_shared<FlxUIText>(0, 0, DEFAULT_WIDTH, label, 8);
    text->setAlignment(FlxTextAlign::CENTER);
    label_ = text;
    loadGraphicSlice9({FlxUIAssets::IMG_BUTTON_THIN}, DEFAULT_WIDTH, DEFAULT_HEIGHT, {{6, 6, 11, 11}}, false,
                      -1, false, 18, 18);
    autoCenterLabel();
}

std::shared_ptr<FlxUIText> FlxUIButton::getLabel() const {
    return std::static_pointer_cast<FlxUIText>(label_);
}

void FlxUIButton::resize(double w, double h) {
    if (auto text = getLabel()) text->setFieldWidth(Std::toInt(w));
    FlxUITypedButton::resize(w, h);
}

void FlxUIButton::autoCenterLabel() {
    auto text = getLabel();
    if (!text) return;
    // The text spans the button; its alignment places the words within it.
    const FlxPoint centred(0, (height - text->height) / 2);
    for (auto& o : labelOffsets) o = centred;
}

void FlxUIButton::syncLabel() {
    FlxUITypedButton::syncLabel();
    if (auto text = getLabel()) text->color = labelColors[std::clamp(status, 0, 2)];
}
