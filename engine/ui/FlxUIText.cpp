#include "ui/FlxUIText.hpp"

FlxUIText::FlxUIText(double x, double y, double fieldWidth, const std::string& text, int size)
    : FlxText(x, y, fieldWidth, text, size) {}
