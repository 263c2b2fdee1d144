#pragma once

#include <memory>

#include "ui/FlxUIGroup.hpp"

class FlxUISpriteButton;
class FlxUIText;

// The header of a drop-down list: a box showing the selected label, with the arrow button at its
// right end whose hit box spans the whole header, so a click anywhere on it toggles the list.
class FlxUIDropDownHeader : public FlxUIGroup {
public:
    explicit FlxUIDropDownHeader(int width = 120, std::shared_ptr<FlxSprite> background = nullptr,
                                 std::shared_ptr<FlxUIText> text = nullptr,
                                 std::shared_ptr<FlxUISpriteButton> button = nullptr);

    // Its size is the size of every list entry.
    std::shared_ptr<FlxSprite> background;
    std::shared_ptr<FlxUIText> text;
    std::shared_ptr<FlxUISpriteButton> button;

    void destroy() override;
};
