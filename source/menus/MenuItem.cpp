#include "menus/MenuItem.hpp"

#include <algorithm>
#include <cmath>

#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "core/FlxG.hpp"
#include "core/NumberCast.hpp"

namespace {
constexpr double GLIDE_RATE = 10.2;  // share of the remaining distance per second, bounded to 1
constexpr double FLASH_CYCLES_PER_SECOND = 10;
constexpr int MIN_FLASH_FRAMES = 2;
}  // namespace

MenuItem::MenuItem(double x0, double y0, const std::string& weekName) : FlxSprite(x0, y0) {
    // A slow frame (15 per second or fewer) would give a cycle of 1 frame, whose cyan half
    // covers it all, so the title would show cyan before any accept; 2 frames keep one of each.
    const double frameTime = FlxG::elapsed > 0 ? FlxG::elapsed : 1.0 / FlxG::updateFramerate;
    fakeFramerate =
        std::max(MIN_FLASH_FRAMES, Std::toInt(std::floor(1.0 / frameTime / FLASH_CYCLES_PER_SECOND + 0.5)));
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
