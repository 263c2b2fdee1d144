#include "screens/CustomFadeTransition.hpp"

#include <cstdint>
#include <vector>

#include "app/CoolUtil.hpp"
#include "core/FlxColor.hpp"
#include "core/FlxG.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSprite.hpp"
#include "reflect/ClassBuilder.hpp"
#include "tween/FlxTween.hpp"
#include "tween/NumTween.hpp"

namespace {

// Rows of the gradient picture, stretched to the curtain's height: one row per alpha level,
// so the stretch shows no banding the full-height picture would not, and a zoomed-out view
// (14,400 px tall at the smallest zoom) does not need a huge texture.
constexpr int GRADIENT_ROWS = 256;

// A 1-pixel-wide vertical gradient of black, opaque at the bottom or at the top.
std::shared_ptr<FlxGraphic> makeGradient(bool opaqueAtBottom) {
    std::vector<uint8_t> rgba(static_cast<size_t>(GRADIENT_ROWS) * 4, 0);
    for (int row = 0; row < GRADIENT_ROWS; ++row) {
        const int level = row * 255 / (GRADIENT_ROWS - 1);
        rgba[static_cast<size_t>(row) * 4 + 3] = static_cast<uint8_t>(opaqueAtBottom ? level : 255 - level);
    }
    return FlxGraphic::fromPixels(1, GRADIENT_ROWS, std::move(rgba));
}

}  // namespace

CustomFadeTransition::CustomFadeTransition(double duration, bool isTransIn_) : MusicBeatSubstate() {
    isTransIn = isTransIn_;
    const double zoom = CoolUtil::boundTo(FlxG::camera ? FlxG::camera->zoom : 1.0, MIN_ZOOM, MAX_ZOOM);
    // A script's NaN zoom passes the bound.
    const int w = Std::toInt(FlxG::width / zoom);
    const int h = Std::toInt(FlxG::height / zoom);

    transGradient = std::make_shared<FlxSprite>();
    transGradient->loadGraphic(makeGradient(isTransIn));
    transGradient->scale.set(w, static_cast<double>(h) / GRADIENT_ROWS);
    transGradient->updateHitbox();
    transGradient->scrollFactor.set(0, 0);
    add(transGradient);

    transBlack = std::make_shared<FlxSprite>();
    transBlack->makeGraphic(1, 1, FlxColor::BLACK);
    transBlack->scale.set(w, h + BLOCK_EXTRA);
    transBlack->updateHitbox();
    transBlack->scrollFactor.set(0, 0);
    add(transBlack);

    // Centred on a zoomed-out view.
    transGradient->x -= (w - FlxG::width) / 2.0;
    transBlack->x = transGradient->x;

    std::weak_ptr<FlxSprite> gradient = transGradient;
    auto moveGradient = [gradient](double y) {
        if (auto g = gradient.lock()) g->y = y;
    };
    TweenOptions options;
    options.ease = FlxEase::linear;
    if (isTransIn) {
        transGradient->y = transBlack->y - transBlack->height;
        // The tween is cancelled with this overlay (destroy, destructor), so `this` stays valid.
        options.onComplete = [this](FlxTween&) { close(); };
        inTween_ = FlxTween::num(transGradient->y, h + END_BELOW, duration, options, moveGradient);
    } else {
        transGradient->y = -transGradient->height;
        transBlack->y = transGradient->y - transBlack->height + END_BELOW;
        options.onComplete = [this](FlxTween&) { finishOnce(); };
        leTween = FlxTween::num(transGradient->y, h + END_BELOW, duration, options, moveGradient);
    }

    if (nextCamera) {
        transBlack->cameras = {nextCamera};
        transGradient->cameras = {nextCamera};
    }
    nextCamera.reset();
}

CustomFadeTransition::~CustomFadeTransition() {
    // An overlay dropped without destroy() (a pending open replaced) must not be called back.
    if (inTween_) inTween_->cancel();
    if (leTween) leTween->cancel();
}

void CustomFadeTransition::finishOnce() {
    if (finished_) return;
    finished_ = true;
    if (finishCallback) finishCallback();
}

void CustomFadeTransition::attachBlock() {
    if (isTransIn)
        transBlack->y = transGradient->y + transGradient->height;
    else
        transBlack->y = transGradient->y - transBlack->height;
}

void CustomFadeTransition::update(double elapsed) {
    attachBlock();
    MusicBeatSubstate::update(elapsed);
    attachBlock();
}

void CustomFadeTransition::destroy() {
    if (inTween_) {
        inTween_->cancel();
        inTween_.reset();
    }
    if (leTween) {
        // A fade-out destroyed before its end (another switch) still requests its target; one
        // that already ended has requested it and must not do so again (a reset would make a
        // second new screen).
        finishOnce();
        leTween->cancel();
    }
    MusicBeatSubstate::destroy();
}

void CustomFadeTransition::registerMembers() {
    static const bool registered = [] {
        MusicBeatSubstate::registerMembers();
        ClassBuilder<CustomFadeTransition>("CustomFadeTransition")
            .parent("MusicBeatSubstate")
            .field("isTransIn", &CustomFadeTransition::isTransIn)
            .field("transBlack", &CustomFadeTransition::transBlack)
            .field("transGradient", &CustomFadeTransition::transGradient)
            // Tweens are no script objects: scripts can only see whether there is one.
            .property("leTween", [](CustomFadeTransition& t) { return t.leTween != nullptr; })
            .staticField("nextCamera", &CustomFadeTransition::nextCamera)
            .staticProperty(
                "finishCallback",
                []() -> Value {
                    if (!finishCallback) return Value();
                    auto fn = finishCallback;
                    return Value::function([fn](std::vector<Value>) {
                        fn();
                        return Value();
                    });
                },
                [](Value v) {
                    if (v.isFunction())
                        finishCallback = [v] { v.call(); };
                    else if (v.isNull())
                        finishCallback = nullptr;
                });
        return true;
    }();
    (void)registered;
}
