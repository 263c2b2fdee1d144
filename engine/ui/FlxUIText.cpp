#include "ui/FlxUIText.hpp"

#include "assets/FileSystem.hpp"
#include "ui/FlxUIAssets.hpp"

FlxUIText::FlxUIText(double x0, double y0, double fieldWidth, const std::string& text, int size)
    : FlxText(x0, y0, fieldWidth, text, size) {
    // Without the shipped font (a bare test folder) the engine's default font stands in, silently.
    if (FileSystem::exists(FlxUIAssets::FONT_DEFAULT))
        setFont(FlxUIAssets::resolve(FlxUIAssets::FONT_DEFAULT));
}
