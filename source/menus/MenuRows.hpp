#pragma once

// Pieces the list menus (options, credits, achievements) share.

#include <functional>
#include <memory>

#include "app/Paths.hpp"
#include "gfx/FlxText.hpp"

namespace MenuRows {

// The next selectable row from `current` moving by `change`, wrapping at both ends; a step of 0 on
// a row that cannot be selected moves down. A list with no selectable row keeps `current`.
inline int step(int current, int change, int rows, const std::function<bool(int)>& unselectable) {
    if (rows <= 0) return current;
    int at = current;
    for (int tries = 0; tries <= rows; ++tries) {
        at += change;
        if (at < 0) at = rows - 1;
        if (at >= rows) at = 0;
        // A step of 0 on a header would never leave it.
        if (change == 0 && unselectable(at)) change = 1;
        if (!unselectable(at)) return at;
    }
    return current;
}

// The description line under a list: centred white text with a black outline, fixed on screen.
inline std::shared_ptr<FlxText> description(double x, double y, double width) {
    constexpr int SIZE = 32;
    constexpr double BORDER = 2.4;
    auto text = std::make_shared<FlxText>(x, y, width, "", SIZE);
    text->setFormat(Paths::font("vcr.ttf"), SIZE, FlxColor::WHITE, FlxTextAlign::CENTER,
                    FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
    text->scrollFactor.set(0, 0);
    text->setBorderSize(BORDER);
    return text;
}

}  // namespace MenuRows
