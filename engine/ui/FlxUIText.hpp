#pragma once

#include <string>

#include "gfx/FlxText.hpp"

// A text of the kit: the kit's font, its default size of 8 pixels, and a name.
class FlxUIText : public FlxText {
public:
    explicit FlxUIText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "",
                       int size = 8);

    std::string name;
};
