#include "menus/MenuItem.hpp"

#include <algorithm>
#include <cmath>

#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "core/FlxG.hpp"

namespace {
constexpr double GLIDE_RATE = 10.2;  // share of the remaining distance per second, bounded to 1
constexpr double FLASH_CYCLES_PER_SECOND = 10;
}  // namespace

MenuItem::MenuItem(double x, double y, const std::string& weekName) : FlxSprite(x, y) {
    // A frame time above 0.2 s would round to 0 frames and make the flash divide by zero.
    const double frameTime = FlxG::elapsed > 0 ? FlxG::elapsed : 1.0 / FlxG::updateFramerate;
    fakeFramerate =
        std::max(1, static_cast<int>(std::floor(1.0 / frameTime / FLASH_CYCLES_PER_SECOND + 0.5)));
    if (auto graphic = Paths::image("storymenu/" + weekName)) loadGraphic(graphic);
    antialiasing = ClientPrefs::globalAntialiasing;
}

void MenuItem::update(double elapsed) {
    FlxSprite::update(elapsed);
    const double c = CoolUtil::boundTo(elapsed * GLIDE_RATE, 0, 1);
    y += c * ((targetY * SLOT_HEIGHT + SELECTED_Y) - y);
    if (isFlashing) ++flashingInt;
    color = flashingInt % fakeFramerate >= fakeFramerate / 2 ? FLASH_COLOR : FlxColor::WHITE;
}
