#pragma once

#include <functional>
#include <memory>

#include "ui/FlxUITypedButton.hpp"

// A button whose label is a picture (an arrow, a plus sign), centred on the skin.
class FlxUISpriteButton : public FlxUITypedButton {
public:
    FlxUISpriteButton(double x = 0, double y = 0, std::shared_ptr<FlxSprite> face = nullptr,
                      std::function<void()> onClick = nullptr);

    const std::shared_ptr<FlxSprite>& getLabel() const { return label_; }
};
