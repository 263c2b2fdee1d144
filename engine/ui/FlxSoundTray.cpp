/*
 * Builds the volume tray from sprites that draw to a camera of its own, then moves them together
 * by one vertical offset. show() resets that offset and the timer and lights the bars; update()
 * waits out the timer and then slides the tray up until it is hidden. Both call layout() to place
 * the parts, and draw() renders them into the camera before putting its picture on the screen.
 */
#include "ui/FlxSoundTray.hpp"

#include <algorithm>
#include <cmath>

#include "core/FlxG.hpp"
#include "core/NumberCast.hpp"
#include "gfx/CameraTarget.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "gfx/Renderer.hpp"

namespace {
constexpr double BACKGROUND_ALPHA = 0.5;
constexpr double UNLIT_ALPHA = 0.5;
// The engine's 80 x 30 tray at twice its size: an 8 px label under ten bars, 4 px wide, 6 px
// apart and 1 to 10 px tall, all standing on a line 15 px from the top.
constexpr int LABEL_SIZE = 16;
constexpr double LABEL_Y = 32;
constexpr double BAR_WIDTH = 8;
constexpr double BAR_SPACING = 12;
constexpr double BAR_BASE = 30;
// Bar i is 2 + 2 * i px tall: 2 for the first, 20 for the tenth.
constexpr double BAR_FIRST_HEIGHT = 2;
constexpr double BAR_GROWTH = 2;
constexpr double BARS_LEFT = 20;
// Sliding away covers twice the screen height per second.
constexpr double HIDE_SPEED = 2.0;
}  // namespace

FlxSoundTray::FlxSoundTray() {
    camera_ = std::make_shared<FlxCamera>(0, 0, FlxG::width, FlxG::height);
    camera_->bgColor = FlxColor::TRANSPARENT;
    // Every part gets this list, so the game's cameras are not among its targets.
    const std::vector<std::shared_ptr<FlxCamera>> own{camera_};

    background_ = std::make_shared<FlxSprite>();
    background_->makeGraphic(Std::toInt(WIDTH), Std::toInt(HEIGHT), FlxColor::BLACK);
    background_->alpha = BACKGROUND_ALPHA;
    background_->cameras = own;

    label_ = std::make_shared<FlxText>(0, 0, WIDTH, "VOLUME", LABEL_SIZE);
    label_->setAlignment(FlxTextAlign::CENTER);
    label_->cameras = own;

    for (int i = 0; i < BARS; ++i) {
        auto bar = std::make_shared<FlxSprite>();
        bar->makeGraphic(Std::toInt(BAR_WIDTH), Std::toInt(BAR_FIRST_HEIGHT + i * BAR_GROWTH),
                         FlxColor::WHITE);
        bar->cameras = own;
        bars_.push_back(bar);
    }
    // The casts give both pointers one type, which the braced list needs. A zero scroll factor
    // keeps the parts still if the camera scrolls.
    for (auto* s : {static_cast<FlxSprite*>(background_.get()), static_cast<FlxSprite*>(label_.get())})
        s->scrollFactor.set(0, 0);
    for (auto& bar : bars_) bar->scrollFactor.set(0, 0);
    layout();
}

FlxSoundTray::~FlxSoundTray() {
    for (auto& bar : bars_) bar->destroy();
    label_->destroy();
    background_->destroy();
    camera_->destroy();
}

void FlxSoundTray::show(double volume, bool muted) {
    // Works at any stage: a tray that is sliding away or hidden jumps back to the top and waits
    // the full time again.
    timer_ = SHOW_TIME;
    y_ = 0;
    visible_ = true;
    // A volume of 0.37 gives 3.7 and lights 4 bars; the clamp keeps volumes outside 0..1 within
    // the bars there are.
    litBars_ = muted ? 0 : std::clamp(Std::roundToInt(volume * BARS), 0, BARS);
    for (int i = 0; i < BARS; ++i) bars_[i]->alpha = i < litBars_ ? 1.0 : UNLIT_ALPHA;
    layout();
}

void FlxSoundTray::update(double elapsed) {
    if (!visible_) return;
    if (timer_ > 0) {
        timer_ -= elapsed;
    } else {
        // At a game height of 720 this is 1440 px per second, so the 60 px tray is gone in about
        // 0.04 seconds.
        y_ -= elapsed * FlxG::height * HIDE_SPEED;
        if (y_ <= -HEIGHT) {
            y_ = -HEIGHT;
            visible_ = false;
        }
    }
    layout();
}

void FlxSoundTray::layout() {
    // Worked out on each call, so the tray stays centred if the game width changes.
    const double left = (FlxG::width - WIDTH) / 2;
    background_->setPosition(left, y_);
    label_->setPosition(left, y_ + LABEL_Y);
    // Subtracting the height lines up the bottoms at 30: the 2 px bar starts at 28, the 20 px bar
    // at 10.
    for (int i = 0; i < BARS; ++i)
        bars_[i]->setPosition(left + BARS_LEFT + i * BAR_SPACING, y_ + BAR_BASE - bars_[i]->height);
}

void FlxSoundTray::draw(Renderer& renderer, double viewportX, double viewportY, double /*viewportScale*/) {
    if (!visible_) return;
    // Follows the current game size, which may have changed since the constructor ran.
    camera_->width = FlxG::width;
    camera_->height = FlxG::height;
    camera_->beginFrameOnScreen(viewportX, viewportY);
    // The background goes first so that the label and bars lie over it.
    background_->draw();
    label_->draw();
    for (auto& bar : bars_) bar->draw();
    camera_->endFrame();
    // Over everything drawn so far, and cut to the game's area.
    renderer.drawOnScreen(camera_->renderTarget());
}
