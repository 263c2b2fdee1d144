#include "ui/FlxTypeText.hpp"

#include <cmath>

#include "audio/FlxSound.hpp"
#include "core/FlxG.hpp"
#include "core/FlxRandom.hpp"
#include "core/NumberCast.hpp"

namespace {
// Sums of frame times land a hair short of whole multiples of the delay.
constexpr double TIME_EPSILON = 1e-9;

std::vector<size_t> utf8Ends(const std::string& text) {
    std::vector<size_t> ends;
    size_t i = 0;
    while (i < text.size()) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
        ends.push_back(i);
    }
    return ends;
}
}  // namespace

FlxTypeText::FlxTypeText(double x_, double y_, double fieldWidth, const std::string& fullText, int fontSize)
    : FlxText(x_, y_, fieldWidth, "", fontSize) {
    // Shown only as it is typed.
    resetText(fullText);
}

void FlxTypeText::resetText(const std::string& newText) {
    finalText_ = newText;
    characterEnds_ = utf8Ends(finalText_);
    typing_ = false;
    timer_ = 0;
    length_ = 0;
    setText("");
}

void FlxTypeText::start(std::optional<double> newDelay, bool forceRestart, std::function<void()> callback) {
    if (newDelay) delay = *newDelay;
    if (callback) completeCallback = std::move(callback);
    typing_ = true;
    paused = false;
    if (forceRestart) {
        length_ = 0;
        timer_ = 0;
        setText("");
    }
}

void FlxTypeText::skip() {
    showCharacters(characterEnds_.size());
    if (typing_) complete();
}

void FlxTypeText::showCharacters(size_t count) {
    length_ = std::min(count, characterEnds_.size());
    const std::string shown =
        length_ == 0 ? std::string() : finalText_.substr(0, characterEnds_[length_ - 1]);
    if (shown != text()) setText(shown);
}

void FlxTypeText::complete() {
    typing_ = false;
    timer_ = 0;
    // A copy: the callback may set another one or start typing again.
    if (auto callback = completeCallback) callback();
}

void FlxTypeText::playTypeSound() {
    if (auto* sound = FlxG::random.getObject(sounds); sound && *sound) (*sound)->play(true);
}

void FlxTypeText::update(double elapsed) {
    if (typing_ && !paused) {
        timer_ += elapsed;
        const size_t before = length_;
        size_t count = characterEnds_.size();
        if (delay > 0) {
            // Bounded, so a tiny delay or a long stall cannot overflow the count.
            const double steps = std::min(std::floor(timer_ / delay + TIME_EPSILON),
                                          static_cast<double>(characterEnds_.size()));
            timer_ = std::max(0.0, timer_ - steps * delay);
            count = std::min(characterEnds_.size(), length_ + Std::toSize(steps, characterEnds_.size()));
        }
        if (count > before) {
            showCharacters(count);
            playTypeSound();
        }
        if (length_ >= characterEnds_.size()) complete();
    }
    FlxText::update(elapsed);
}

void FlxTypeText::destroy() {
    completeCallback = nullptr;
    sounds.clear();
    FlxText::destroy();
}
