#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/FlxText.hpp"

class FlxSound;

// Text that types itself: after start() it shows one more character every `delay` seconds of
// its updates until the whole text set by resetText() is shown, then calls completeCallback once.
// Each update that adds characters plays one of `sounds` (chosen at random), restarting it.
//
// Characters are whole UTF-8 sequences, so a multi-byte letter is never cut in half.
class FlxTypeText : public FlxText {
public:
    FlxTypeText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "",
                int size = 8);

    double delay = 0.05;  // seconds per character
    bool paused = false;
    std::vector<std::shared_ptr<FlxSound>> sounds;
    std::function<void()> completeCallback;

    // Starts (or goes on) typing. `newDelay` replaces delay when given; forceRestart clears what
    // is shown and types from the first character; `callback` replaces completeCallback when set.
    void start(std::optional<double> newDelay = std::nullopt, bool forceRestart = false,
               std::function<void()> callback = {});
    // The text to type from now on; nothing is shown and typing stops until start().
    void resetText(const std::string& text);
    // Shows the whole text at once; a text still typing completes (the callback runs).
    void skip();

    bool typing() const { return typing_; }
    const std::string& finalText() const { return finalText_; }

    void update(double elapsed) override;
    void destroy() override;

private:
    // Shows the first `count` characters of the final text.
    void showCharacters(size_t count);
    void complete();
    void playTypeSound();

    std::string finalText_;
    std::vector<size_t> characterEnds_;  // byte offset after each character of finalText_
    size_t length_ = 0;                  // characters shown
    double timer_ = 0;
    bool typing_ = false;
};
