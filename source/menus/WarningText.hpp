#pragma once

#include <functional>
#include <memory>
#include <string>

class FlxState;
class FlxText;

// The layout the two notices share: black screen, one centred block of text.
class WarningText {
public:
    // Adds the black background and the text to `screen`; returns the text.
    static std::shared_ptr<FlxText> build(FlxState& screen, const std::string& text);
    // Fades the text's alpha to 0 over `seconds`, then calls `done`.
    static void fadeOut(const std::shared_ptr<FlxText>& text, double seconds, std::function<void()> done);

    // Text size, pixels.
    static constexpr int SIZE = 32;
};
