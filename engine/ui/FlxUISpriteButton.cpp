/*
 * Builds a button with a sprite as label; label and skin are set before centring, which needs the
 * label and both sizes.
 */
#include "ui/FlxUISpriteButton.hpp"

#include "ui/FlxUIAssets.hpp"

FlxUISpriteButton::FlxUISpriteButton(double x_, double y_, std::shared_ptr<FlxSprite> face,
                                     std::function<void()> onClick)
    : FlxUITypedButton(x_, y_, std::move(onClick)) {
    label_ = std::move(face);
    loadGraphicSlice9({FlxUIAssets::IMG_BUTTON_THIN}, 20, 20, {{6, 6, 11, 11}}, false, -1, false, 18, 18);
    autoCenterLabel();
}
