// doTween*, noteTween*, runTimer and their cancels: tagged tweens and timers of the play screen,
// whose completions reach every script through onTweenCompleted and onTimerCompleted.

#include "core/Std.hpp"
#include "lua/StompinLua.hpp"
#include "play/PlayState.hpp"
#include "play/StrumNote.hpp"
#include "reflect/Reflect.hpp"
#include "tween/ColorTween.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"
#include "tween/VarTween.hpp"

namespace {
// The colour-text rule of the game functions: "0xff" goes in front of a text without "0x".
uint32_t colourFromText(const std::string& text) {
    // Only a leading "0x" counts as a prefix. "FF0000" becomes "0xffFF0000", an opaque red, while
    // "0x80FF0000" is taken as it stands with its own alpha. A text that parseInt cannot read
    // gives 0.
    std::string full = text.rfind("0x", 0) == 0 ? text : "0xff" + text;
    return static_cast<uint32_t>(Std::parseInt(full).value_or(0));
}

// Completion of a tagged tween: the hook for every script, then the tag is forgotten (or the
// other way round for colour tweens). The play screen is held weakly: a tween that outlives it
// reports nothing.
TweenCallback completion(std::weak_ptr<PlayState> weakGame, std::string tag, bool forgetFirst, Value target) {
    // The callback captures the screen weakly and the tag by value, because it runs long after the
    // script call that made it has returned.
    return [weakGame = std::move(weakGame), tag = std::move(tag), forgetFirst, target](FlxTween& tween) {
        // The map may hold the last reference; the tween must live until its callback returns.
        auto keep = tween.shared_from_this();
        (void)target;  // keeps a proxy target ("dad.scale") alive while the tween runs
        auto game = weakGame.lock();
        if (!game) return;
        // With the entry gone before the hook runs, a tween that the hook starts under the same
        // tag stays in the map.
        if (forgetFirst) game->modchartTweens.erase(tag);
        game->callOnLuas("onTweenCompleted", {Value(tag)});
        if (!forgetFirst) game->modchartTweens.erase(tag);
    };
}
}  // namespace

// The callbacks that start something share one order: find the play screen, end whatever runs
// under the tag, ask the limits for room, build, then enter the result under its tag. Since the
// old tween or timer goes first, a refused call still ends it.
void StompinLua::addTweenFunctions() {
    // doTweenX and the four like it differ only in the property they drive.
    for (const auto& [function, property] :
         std::vector<std::pair<std::string, std::string>>{{"doTweenX", "x"},
                                                          {"doTweenY", "y"},
                                                          {"doTweenAngle", "angle"},
                                                          {"doTweenAlpha", "alpha"},
                                                          {"doTweenZoom", "zoom"}}) {
        // The init-captures copy both names. The bindings refer into a temporary vector that is
        // gone by the time a script calls the function.
        helper.add_callback(
            function,
            [this, function = function, property = property](const LuaArgs& a) -> Result {
                auto game = playState();
                if (!game) return Result::ok();
                const std::string tag = a.str(0);
                // tweenShit cancels the tag's old tween before it looks up the path, so even a
                // call with an unknown object ends that tween.
                Value target = tweenShit(tag, a.str(1));
                // The path may lead to a nested object: doTweenX on "dad.scale" drives the x of
                // the scale, not of the sprite. A null or a plain number has no object and stops
                // here.
                auto object = target.getObject();
                if (!object) {
                    luaTrace("Couldnt find object: " + a.str(1));
                    return Result::ok();
                }
                // Asked before the tween is built, so that a refused call starts nothing.
                if (!limits.roomFor(ScriptLimits::Kind::TWEEN)) {
                    refuse(ScriptLimits::Kind::TWEEN, function);
                    return Result::ok();
                }
                TweenOptions options;
                // Argument 4 may be missing; getFlxEaseByString then gives the linear curve.
                options.ease = getFlxEaseByString(a.text(4));
                options.onComplete = completion(game, tag, false, target);
                // Argument 2 is the end value and argument 3 the duration: 500 and 2 bring the
                // property from its present value to 500 in two seconds.
                auto tween = FlxTween::tween(object, {{property, a.number(2)}}, a.number(3), options);
                limits.keep(ScriptLimits::Kind::TWEEN, tween);
                // cancelTween finds running tweens through this entry, and the completion callback
                // erases it by the same tag.
                game->modchartTweens[tag] = tween;
                return Result::ok();
            },
            Lua_helper::MAKE_COST);
    }

    helper.add_callback(
        "doTweenColor",
        [this](const LuaArgs& a) -> Result {
            auto game = playState();
            if (!game) return Result::ok();
            const std::string tag = a.str(0);
            // Here the target is kept as a Value, since its colour is read by reflection; the
            // object itself is taken out further down, and only for sprites.
            Value target = tweenShit(tag, a.str(1));
            if (target.isNull()) {
                luaTrace("Couldnt find object: " + a.str(1));
                return Result::ok();
            }
            const uint32_t to = colourFromText(a.str(2));
            const Value current = Reflect::getField(target, "color");
            // The fade starts from the target's present colour. A signed value keeps its bits in
            // the cast, so -1 becomes 0xFFFFFFFF; a target without a numeric colour starts from 0.
            const uint32_t from = current.isNumber() ? static_cast<uint32_t>(current.toInt()) : 0;
            // Only a sprite takes the colour; anything else gets a tween that changes nothing.
            std::shared_ptr<Reflectable> sprite =
                Reflect::isA(target, "FlxSprite") ? target.getObject() : nullptr;
            if (!limits.roomFor(ScriptLimits::Kind::TWEEN)) {
                refuse(ScriptLimits::Kind::TWEEN, "doTweenColor");
                return Result::ok();
            }
            TweenOptions options;
            options.ease = getFlxEaseByString(a.text(4));
            // The true makes this completion forget the tag before it calls the scripts, unlike
            // the other tweens here.
            options.onComplete = completion(game, tag, true, target);
            auto tween = FlxTween::color(sprite, a.number(3), from, to, options);
            limits.keep(ScriptLimits::Kind::TWEEN, tween);
            game->modchartTweens[tag] = tween;
            return Result::ok();
        },
        Lua_helper::MAKE_COST);

    for (const auto& [function, property] :
         std::vector<std::pair<std::string, std::string>>{{"noteTweenX", "x"},
                                                          {"noteTweenY", "y"},
                                                          {"noteTweenAngle", "angle"},
                                                          {"noteTweenAlpha", "alpha"}}) {
        helper.add_callback(
            function,
            [this, function = function, property = property](const LuaArgs& a) -> Result {
                auto game = playState();
                if (!game) return Result::ok();
                const std::string tag = a.str(0);
                // These functions do not go through tweenShit, so they clear the tag themselves.
                // It happens before the receptor checks, so a call made too early still ends the
                // old tween.
                cancelTween(tag);
                // Before the countdown there are no receptors: nothing to tween.
                if (!game->strumLineNotes || game->strumLineNotes->members.empty()) return Result::ok();
                const int64_t count = static_cast<int64_t>(game->strumLineNotes->members.size());
                // Negative numbers become 0 and large ones wrap round: with 8 receptors, -3 gives
                // 0 and 9 gives 1. The check for an empty list above keeps the modulo from
                // dividing by zero.
                const int64_t index = std::max<int64_t>(a.integer(1), 0) % count;
                auto receptor = game->strumLineNotes->members[static_cast<size_t>(index)];
                if (!receptor) return Result::ok();
                if (!limits.roomFor(ScriptLimits::Kind::TWEEN)) {
                    refuse(ScriptLimits::Kind::TWEEN, function);
                    return Result::ok();
                }
                TweenOptions options;
                options.ease = getFlxEaseByString(a.text(4));
                // No target needs holding here: the tween gets the receptor itself, not a proxy
                // reached through a path.
                options.onComplete = completion(game, tag, false, Value());
                auto tween = FlxTween::tween(receptor, {{property, a.number(2)}}, a.number(3), options);
                limits.keep(ScriptLimits::Kind::TWEEN, tween);
                game->modchartTweens[tag] = tween;
                return Result::ok();
            },
            Lua_helper::MAKE_COST);
    }

    // A tag that names no running tween is ignored, so scripts may cancel without checking first.
    helper.add_callback("cancelTween", [this](const LuaArgs& a) -> Result {
        cancelTween(a.str(0));
        return Result::ok();
    });

    helper.add_callback(
        "runTimer",
        [this](const LuaArgs& a) -> Result {
            auto game = playState();
            if (!game) return Result::ok();
            const std::string tag = a.str(0);
            // One tag holds one timer: starting it again replaces the old timer and its remaining
            // loops.
            cancelTimer(tag);
            if (!limits.roomFor(ScriptLimits::Kind::TIMER)) {
                refuse(ScriptLimits::Kind::TIMER, "runTimer");
                return Result::ok();
            }
            // Both numbers are optional: a call with the tag alone runs one loop of one second.
            const double time = a.has(1) ? a.number(1) : 1.0;
            const int loops = a.has(2) ? static_cast<int>(a.integer(2)) : 1;
            // A weak reference, so that a pending timer does not keep a closed play screen alive.
            std::weak_ptr<PlayState> weakGame = game;
            auto timer = std::make_shared<FlxTimer>();
            // Entered before start(), so the callback finds its entry however early it runs.
            game->modchartTimers[tag] = timer;
            limits.keep(ScriptLimits::Kind::TIMER, timer);
            timer->start(
                time,
                [weakGame, tag](FlxTimer& t) {
                    // Erasing the map entry below may drop the last other reference, and the timer
                    // must outlive its own callback.
                    auto keep = t.shared_from_this();
                    auto screen = weakGame.lock();
                    if (!screen) {
                        // The screen is gone: so is everything its scripts started.
                        t.cancel();
                        return;
                    }
                    // Erased only on the last loop: with 3 loops the first two rounds leave the
                    // entry, so cancelTimer still works between them. It goes before the hook, so
                    // that a script may call runTimer with the same tag from onTimerCompleted and
                    // keep the new timer.
                    if (t.finished) screen->modchartTimers.erase(tag);
                    screen->callOnLuas("onTimerCompleted",
                                       {Value(tag), Value(t.loops), Value(t.loopsLeft())});
                },
                loops);
            return Result::ok();
        },
        Lua_helper::MAKE_COST);

    helper.add_callback("cancelTimer", [this](const LuaArgs& a) -> Result {
        cancelTimer(a.str(0));
        return Result::ok();
    });
}
