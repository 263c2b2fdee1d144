// The tag maps of the play screen and the names scripts use for cameras, easings and blend
// modes; luaTrace, the one route of script messages to the screen.

#include <algorithm>
#include <cctype>

#include "core/Log.hpp"
#include "lua/ModchartSprite.hpp"
#include "lua/StompinLua.hpp"
#include "play/PlayState.hpp"
#include "reflect/Reflect.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"

namespace {
std::string lowered(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmedLower(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return lowered(text.substr(begin, end - begin));
}
}  // namespace

void StompinLua::resetSpriteTag(const std::string& tag) {
    auto game = playState();
    if (!game) return;
    auto it = game->modchartSprites.find(tag);
    if (it == game->modchartSprites.end()) return;
    std::shared_ptr<FlxSprite> sprite = it->second;
    game->modchartSprites.erase(it);
    if (!sprite) return;
    sprite->kill();
    auto* made = dynamic_cast<ModchartSprite*>(sprite.get());
    if (made && made->wasAdded) game->remove(std::static_pointer_cast<FlxBasic>(sprite), true);
    sprite->destroy();
}

void StompinLua::cancelTween(const std::string& tag) {
    auto game = playState();
    if (!game) return;
    auto it = game->modchartTweens.find(tag);
    if (it == game->modchartTweens.end()) return;
    // Held until the end of this call: it may be the tween whose completion runs right now.
    std::shared_ptr<FlxTween> tween = it->second;
    game->modchartTweens.erase(it);
    if (tween) tween->cancel();
}

void StompinLua::cancelTimer(const std::string& tag) {
    auto game = playState();
    if (!game) return;
    auto it = game->modchartTimers.find(tag);
    if (it == game->modchartTimers.end()) return;
    std::shared_ptr<FlxTimer> timer = it->second;
    game->modchartTimers.erase(it);
    // destroy() drops the callback; the timer calls a copy of it, so this is safe from inside.
    if (timer) timer->destroy();
}

Value StompinLua::tweenShit(const std::string& tag, const std::string& path) {
    cancelTween(tag);
    std::string compact = path;
    compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
    std::vector<std::string> parts = Reflect::splitPath(compact);
    auto game = playState();
    if (!game) return {};
    Value target = Reflect::getField(playValue(), parts[0]);
    if (target.isNull()) {
        auto it = game->modchartSprites.find(parts[0]);
        if (it != game->modchartSprites.end()) target = Value::object(it->second);
    }
    for (size_t i = 1; i < parts.size() && !target.isNull(); ++i)
        target = Reflect::getField(target, parts[i]);
    return target;
}

std::shared_ptr<FlxCamera> StompinLua::cameraFromString(const std::string& cam) {
    auto game = playState();
    if (!game) return nullptr;
    // Lower-cased but not trimmed: " hud" is no HUD name.
    const std::string name = lowered(cam);
    if (name == "camhud" || name == "hud") return game->camHUD;
    if (name == "camother" || name == "other") return game->camOther;
    return game->camGame;
}

EaseFunction StompinLua::getFlxEaseByString(const std::optional<std::string>& ease) {
    const std::string name = trimmedLower(ease.value_or(""));
    // "smoothstepout" gives the in-and-out curve, as scripts have always had it.
    if (name == "smoothstepout") return FlxEase::smoothStepInOut;
    if (name.empty() || name == "linear") return FlxEase::linear;
    return FlxEase::fromName(name);
}

BlendMode StompinLua::blendModeFromString(const std::optional<std::string>& blend) {
    if (!blend) return BlendMode::NORMAL;
    return ::blendModeFromString(trimmedLower(*blend)).value_or(BlendMode::NORMAL);
}

void StompinLua::luaTrace(const std::string& text, bool ignoreCheck, bool deprecated) {
    if (!ignoreCheck && !getBool("luaDebugMode")) return;
    if (deprecated && !getBool("luaDeprecatedWarnings")) return;
    if (auto game = playState()) game->addTextToDebug(text);
    Log::trace(text);
}
