// Music and tagged sounds. The tagged sounds live in the play screen's map, shared by every
// script; the end of one reaches every script through onSoundFinished.

#include <algorithm>
#include <cmath>

#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "audio/SoundFade.hpp"
#include "core/FlxG.hpp"
#include "lua/StompinLua.hpp"
#include "play/PlayState.hpp"

namespace {
// Volumes, durations and times from a script: a NaN or infinity reads as `fallback`.
double finiteOr(double value, double fallback = 0.0) {
    return std::isfinite(value) ? value : fallback;
}

// The sound under a tag, or null.
std::shared_ptr<FlxSound> tagged(PlayState& game, const std::string& tag) {
    auto it = game.modchartSounds.find(tag);
    return it == game.modchartSounds.end() ? nullptr : it->second;
}

// The fade, volume functions' target: the tagged sound for a tag of one or more characters,
// else the music (either may be null).
std::shared_ptr<FlxSound> soundOrMusic(PlayState& game, const std::optional<std::string>& tag) {
    if (tag && !tag->empty()) return tagged(game, *tag);
    return FlxG::sound.music;
}
}  // namespace

void StompinLua::addSoundFunctions() {
    helper.add_callback(
        "playMusic",
        [](const LuaArgs& a) -> Result {
            const std::optional<std::string> name = a.text(0);
            if (!safeName(name)) return Result::ok();
            const double volume = a.has(1) ? finiteOr(a.number(1)) : 1.0;
            if (auto data = Paths::music(name.value_or(""))) FlxG::sound.playMusic(data, volume, a.flag(2));
            return Result::ok();
        },
        Lua_helper::LOAD_COST);

    helper.add_callback(
        "playSound",
        [this](const LuaArgs& a) -> Result {
            auto game = playState();
            const std::optional<std::string> name = a.text(0);
            if (!game || !safeName(name)) return Result::ok();
            const double volume = a.has(1) ? finiteOr(a.number(1)) : 1.0;
            if (!limits.roomFor(ScriptLimits::Kind::SOUND)) {
                refuse(ScriptLimits::Kind::SOUND, "playSound");
                return Result::ok();
            }
            auto data = Paths::sound(name.value_or(""));
            std::optional<std::string> tag = a.text(2);
            if (!tag || tag->empty()) {
                if (data) limits.keep(ScriptLimits::Kind::SOUND, FlxG::sound.play(data, volume, false));
                return Result::ok();
            }
            tag->erase(std::remove(tag->begin(), tag->end(), '.'), tag->end());
            if (auto old = tagged(*game, *tag)) {
                // Out of the map before it stops: a stopped sound destroys itself.
                game->modchartSounds.erase(*tag);
                old->stop();
            }
            if (!data) return Result::ok();
            auto self = std::make_shared<std::weak_ptr<FlxSound>>();
            std::weak_ptr<PlayState> weakGame = game;
            auto sound = FlxG::sound.play(data, volume, false, [weakGame, self, tag = *tag] {
                auto screen = weakGame.lock();
                if (!screen) return;
                // Forget, then report. Only this sound's own entry goes: the tag may have moved on
                // to a newer sound once a fade cancel untagged this one.
                auto it = screen->modchartSounds.find(tag);
                if (it != screen->modchartSounds.end() && it->second == self->lock())
                    screen->modchartSounds.erase(it);
                screen->callOnLuas("onSoundFinished", {Value(tag)});
            });
            *self = sound;
            limits.keep(ScriptLimits::Kind::SOUND, sound);
            if (sound) game->modchartSounds[*tag] = sound;
            return Result::ok();
        },
        Lua_helper::MAKE_COST);

    // Stop, pause and resume need a tag of two or more characters.
    helper.add_callback("stopSound", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        const std::string tag = a.str(0);
        if (!game || tag.size() < 2) return Result::ok();
        if (auto sound = tagged(*game, tag)) {
            game->modchartSounds.erase(tag);
            sound->stop();
        }
        return Result::ok();
    });

    helper.add_callback("pauseSound", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        const std::string tag = a.str(0);
        if (!game || tag.size() < 2) return Result::ok();
        if (auto sound = tagged(*game, tag)) sound->pause();
        return Result::ok();
    });

    helper.add_callback("resumeSound", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        const std::string tag = a.str(0);
        if (!game || tag.size() < 2) return Result::ok();
        if (auto sound = tagged(*game, tag); sound && !sound->playing()) sound->play();
        return Result::ok();
    });

    // With no music, the music's fades do nothing.
    helper.add_callback("soundFadeIn", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        if (!game) return Result::ok();
        const double to = a.has(3) ? finiteOr(a.number(3)) : 1.0;
        if (auto sound = soundOrMusic(*game, a.text(0)))
            sound->fadeIn(finiteOr(a.number(1)), finiteOr(a.number(2)), to);
        return Result::ok();
    });

    helper.add_callback("soundFadeOut", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        if (!game) return Result::ok();
        if (auto sound = soundOrMusic(*game, a.text(0)))
            sound->fadeOut(finiteOr(a.number(1)), finiteOr(a.number(2)));
        return Result::ok();
    });

    helper.add_callback("soundFadeCancel", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        if (!game) return Result::ok();
        const std::optional<std::string> tag = a.text(0);
        auto sound = soundOrMusic(*game, tag);
        if (!sound || !sound->fadeTween) return Result::ok();
        sound->fadeTween->cancel();
        // A tagged sound whose fade is cancelled plays on untagged.
        if (tag && !tag->empty()) game->modchartSounds.erase(*tag);
        return Result::ok();
    });

    helper.add_callback("getSoundVolume", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        if (!game) return Result::ok(0.0);
        auto sound = soundOrMusic(*game, a.text(0));
        return Result::ok(sound ? sound->volume() : 0.0);
    });

    helper.add_callback("setSoundVolume", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        if (!game) return Result::ok();
        if (auto sound = soundOrMusic(*game, a.text(0))) sound->setVolume(finiteOr(a.number(1)));
        return Result::ok();
    });

    // Times are of tagged sounds only, never of the music.
    helper.add_callback("getSoundTime", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        const std::string tag = a.str(0);
        if (!game || tag.empty()) return Result::ok(0.0);
        auto sound = tagged(*game, tag);
        return Result::ok(sound ? sound->time() : 0.0);
    });

    helper.add_callback("setSoundTime", [this](const LuaArgs& a) -> Result {
        auto game = playState();
        const std::string tag = a.str(0);
        if (!game || tag.empty()) return Result::ok();
        auto sound = tagged(*game, tag);
        if (!sound) return Result::ok();
        const bool wasPlaying = sound->playing();
        sound->pause();
        sound->setTime(finiteOr(a.number(1)));
        if (wasPlaying) sound->play();
        return Result::ok();
    });

    helper.add_callback(
        "precacheSound",
        [](const LuaArgs& a) -> Result {
            const std::optional<std::string> name = a.text(0);
            if (name && safeName(name)) CoolUtil::precacheSound(*name);
            return Result::ok();
        },
        Lua_helper::MAKE_COST);
}
