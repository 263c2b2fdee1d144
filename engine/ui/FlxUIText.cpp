#include "ui/FlxUIText.hpp"

#include "assets/FileSystem.hpp"
#include "ui/FlxUIAssets.hpp"

FlxUIText::FlxUIText(double x, double y, double fieldWidth, const std::string& text, int size)
    : FlxText(x, y, fieldWidth, text, size) {
    // Without the shipped font (a bare test folder) the engine's default font stands in, silently.
    if (FileSystem::exists(FlxUIAssets::FONT_DEFAULT))
        setFont(FlxUIAssets::resolve(FlxUIAssets::FONT_DEFAULT));
}
