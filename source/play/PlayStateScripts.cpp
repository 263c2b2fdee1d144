#include <algorithm>
#include <vector>

#include "core/FlxG.hpp"
#include "play/DebugLuaText.hpp"
#include "play/PlayScriptHost.hpp"
#include "play/PlayState.hpp"

// Lines of script output move down this far for every new line.
static constexpr double DEBUG_LINE_SPACING = 20;

void PlayState::removeLua(PlayScriptHost* script) {
    if (preventLuaRemove) return;
    auto it =
        std::find_if(luaArray.begin(), luaArray.end(), [script](const auto& s) { return s.get() == script; });
    if (it != luaArray.end()) luaArray.erase(it);
}

void PlayState::addTextToDebug(const std::string& text) {
    if (!luaDebugGroup) return;
    // A line pushed below the screen can no longer be seen: it goes at once, so a script printing
    // in a loop keeps a screenful of lines, not thousands (the log has every one).
    std::vector<std::shared_ptr<FlxBasic>> gone;
    luaDebugGroup->forEachAlive([&gone](const std::shared_ptr<FlxBasic>& line) {
        auto* shown = dynamic_cast<FlxText*>(line.get());
        if (!shown) return;
        shown->y += DEBUG_LINE_SPACING;
        if (shown->y >= FlxG::height) gone.push_back(line);
    });
    for (auto& line : gone) {
        luaDebugGroup->remove(line, true);
        line->destroy();
    }
    luaDebugGroup->add(std::make_shared<DebugLuaText>(text, luaDebugGroup));
}
