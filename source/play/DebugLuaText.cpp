/*
 * Shows a line of text in the top left corner, counts its time down each frame and finally takes
 * itself out of its group.
 */
#include "play/DebugLuaText.hpp"

#include "app/Paths.hpp"

DebugLuaText::DebugLuaText(const std::string& text, const std::shared_ptr<FlxTypedGroup<FlxBasic>>& group)
    : FlxText(10, 10, 0, text, 16), parentGroup(group) {
    setFormat(Paths::font("vcr.ttf"), 20, FlxColor::WHITE, FlxTextAlign::LEFT, FlxTextBorderStyle::OUTLINE,
              FlxColor::BLACK);
    scrollFactor.set(0, 0);
    setBorderSize(1);
}

void DebugLuaText::update(double elapsed) {
    FlxText::update(elapsed);
    disableTime -= elapsed;
    if (disableTime <= 0) {
        // The group may be walking its members: keep this line alive until the call returns.
        auto self = sharedAs<DebugLuaText>();
        kill();
        // The group may be gone already, hence the lock; destroy follows either way.
        if (auto group = parentGroup.lock()) group->remove(self, false);
        destroy();
    } else if (disableTime < 1) {
        // The seconds left serve directly as opacity: 0.4 s gives 0.4.
        alpha = disableTime;
    }
}
