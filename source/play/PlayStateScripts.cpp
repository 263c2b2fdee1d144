#include <algorithm>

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
    luaDebugGroup->forEachAlive([](const std::shared_ptr<FlxBasic>& line) {
        if (auto* shown = dynamic_cast<FlxText*>(line.get())) shown->y += DEBUG_LINE_SPACING;
    });
    luaDebugGroup->add(std::make_shared<DebugLuaText>(text, luaDebugGroup));
}
