/*
 * Builds the closed face of a drop-down list from a box, an arrow button and a label, making
 * whichever parts the caller did not pass. The geometry steps depend on their order: the button is
 * made square and placed by the box, and then its hit box is widened while its picture is shifted
 * back.
 */
#include "editors/FlxUIDropDownHeader.hpp"

#include "core/NumberCast.hpp"
#include "ui/FlxUI9SliceSprite.hpp"
#include "ui/FlxUIAssets.hpp"
#include "ui/FlxUISpriteButton.hpp"
#include "ui/FlxUIText.hpp"

FlxUIDropDownHeader::FlxUIDropDownHeader(int width_, std::shared_ptr<FlxSprite> background_,
                                         std::shared_ptr<FlxUIText> text_,
                                         std::shared_ptr<FlxUISpriteButton> button_)
    : FlxUIGroup(0, 0),
      background(std::move(background_)),
      text(std::move(text_)),
      button(std::move(button_)) {
    if (!background)
        background = std::make_shared<FlxUI9SliceSprite>(
            0, 0, FlxUIAssets::IMG_BOX, FlxRect(0, 0, width_, 20), std::vector<int>{1, 1, 14, 14});
    if (!button) {
        auto mark = std::make_shared<FlxSprite>();
        mark->loadGraphic(FlxUIAssets::resolve(FlxUIAssets::IMG_DROPDOWN_MARK));
        button = std::make_shared<FlxUISpriteButton>(0, 0, mark);
        button->loadGraphicSlice9({FlxUIAssets::IMG_BUTTON_THIN}, 80, 20, {{6, 6, 11, 11}}, false, -1, false,
                                  18, 18);
    }
    // The arrow sits at the right end, square.
    button->resize(background->height, background->height);
    button->x = background->x + background->width - button->width;
    // Then its hit box spans the header while its picture stays where it is.
    button->width = width_;
    // A sprite is drawn at x minus offset. With a width of 120 and a button frame of 20, the
    // offset drops by 100, so from x = 0 the picture still shows at 100.
    button->offset.x -= width_ - button->frameWidth;
    button->x = offset.x;
    // The arrow mark is a sprite of its own and needs the same shift.
    if (auto& face = button->labelSprite()) face->offset.x += button->offset.x;

    if (!text) text = std::make_shared<FlxUIText>(0, 0, Std::toInt(background->width), "", 8);
    text->setPosition(2, 4);
    text->color = 0xFF000000;

    // Added in drawing order: the label lies over the button and the box.
    add(background);
    add(button);
    add(text);
}

void FlxUIDropDownHeader::destroy() {
    FlxUIGroup::destroy();
    if (background) background->destroy();
    if (text) text->destroy();
    if (button) button->destroy();
}
