#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "ui/FlxUIText.hpp"
#include "ui/FlxUITypedButton.hpp"

// A button with a text label; 80 x 20 on the kit's thin skin unless given another.
class FlxUIButton : public FlxUITypedButton {
public:
    static constexpr int DEFAULT_WIDTH = 80;
    static constexpr int DEFAULT_HEIGHT = 20;

    FlxUIButton(double x = 0, double y = 0, const std::string& label = "",
                std::function<void()> onClick = nullptr);

    std::shared_ptr<FlxUIText> getLabel() const;
    // The label's colour in each state (normal, highlight, pressed).
    std::array<FlxColor, 3> labelColors{0xFF333333, 0xFF333333, 0xFF333333};

    // The label spans the button and is centred on it again.
    void resize(double w, double h) override;
    void autoCenterLabel() override;

protected:
    void syncLabel() override;
};
