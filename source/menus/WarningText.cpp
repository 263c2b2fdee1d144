/*
 * Puts a centred white text on a black full-screen backdrop, and fades such a text with a number
 * tween that leaves the backdrop in place.
 */
#include "menus/WarningText.hpp"

#include "core/FlxColor.hpp"
#include "core/FlxG.hpp"
#include "core/FlxState.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "tween/FlxTween.hpp"
#include "tween/NumTween.hpp"

std::shared_ptr<FlxText> WarningText::build(FlxState& screen, const std::string& text) {
    auto bg = std::make_shared<FlxSprite>();
    bg->makeGraphic(FlxG::width, FlxG::height, FlxColor::BLACK);
    screen.add(bg);

    auto warn = std::make_shared<FlxText>(0, 0, FlxG::width, text, SIZE);
    warn->setFormat("VCR OSD Mono", SIZE, FlxColor::WHITE, FlxTextAlign::CENTER);
    warn->screenCenter(FlxObject::Axes::Y);
    screen.add(warn);
    return warn;
}

void WarningText::fadeOut(const std::shared_ptr<FlxText>& text, double seconds, std::function<void()> done) {
    // Weak, so the tween does not keep the text alive; once the text is gone, the alpha steps do
    // nothing.
    std::weak_ptr<FlxText> weak = text;
    TweenOptions options;
    options.onComplete = [done = std::move(done)](FlxTween&) {
        if (done) done();
    };
    // Starts from the current alpha, so a half-faded text does not jump back to full.
    FlxTween::num(text ? static_cast<double>(text->alpha) : 1.0, 0.0, seconds, options, [weak](double alpha) {
        if (auto t = weak.lock()) t->alpha = alpha;
    });
}
