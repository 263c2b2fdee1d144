// A song played through with a real song script that records every hook the play screen raises.
#include <set>

#include "LuaGameFixture.hpp"
#include "input/FlxKey.hpp"

namespace {

class HooksTest : public LuaGameFixture {};

// Replaces each hook with a closure that prints its name on the first call only, so frequent ones
// such as `onUpdate` do not flood the log. `onCreate` is then wrapped again: it calls the noted
// version first, then starts a short tween, timer and sound, without which the three completion
// hooks would have nothing to report.
const char* RECORDER = R"(
    seen = {}
    -- Logged once per hook: the log outlives the script, which goes with the screen.
    local function note(name)
        return function(...)
            if not seen[name] then debugPrint('hook seen: ', name) end
            seen[name] = true
        end
    end
    for _, name in ipairs({'onCreate', 'onStartCountdown', 'onCountdownTick', 'onSongStart', 'onUpdate',
                           'onStepHit', 'onBeatHit', 'onMoveCamera', 'onEvent', 'eventEarlyTrigger',
                           'goodNoteHit', 'opponentNoteHit', 'noteMiss', 'noteMissPress',
                           'onRecalculateRating', 'onPause', 'onResume', 'onEndSong', 'onDestroy',
                           'onTweenCompleted', 'onTimerCompleted', 'onSoundFinished'}) do
        _G[name] = note(name)
    end
    local created = onCreate
    function onCreate()
        created()
        makeLuaSprite('box', '', 0, 0)
        makeGraphic('box', 4, 4, 'FFFFFF')
        doTweenX('slide', 'box', 50, 0.2)
        runTimer('tick', 0.2)
        playSound('blip', 1, 'blip')
    end
)";

TEST_F(HooksTest, ASongRaisesEveryHookInItsScript) {
    writeSound("mods/sounds/blip.ogg", 0.2);
    // The music runs past the last note at 3200 ms, so the miss is counted before the song ends.
    writeSound("mods/songs/hook-song/Inst.ogg", 4.5);
    dir_.write("mods/data/hook-song/script.lua", RECORDER);
    // With ghost tapping off, a key pressed where no note is due counts as a miss, which
    // `noteMissPress` needs.
    ClientPrefs::ghostTapping = false;
    StompinLua::install();
    // The row with lane -1 is an event, not a note, and is there for `eventEarlyTrigger` and
    // `onEvent`. The player's note at 2600 will be hit, and the one at 3200 is left alone for
    // `noteMiss`.
    auto opponent = Json::Value::array({Json::Value::array({600, 0, 0}), Json::Value::array({900, -1, "Hey!", "BF", "0.6"})});
    auto player = Json::Value::array({Json::Value::array({2600, 1, 0}), Json::Value::array({3200, 2, 0})});
    game = play(chart("Hook Song", Json::Value::array({section(false, opponent), section(true, player)})));
    ASSERT_EQ(game->luaArray.size(), 1u);
    auto host = std::dynamic_pointer_cast<StompinLua>(game->luaArray.front());
    ASSERT_TRUE(host && host->lua);

    // RIGHT at 1500 meets no player note; DOWN at 2600 matches the note in lane 1.
    harness_->keyTapAt(1500, FlxKey::RIGHT).keyTapAt(2600, FlxKey::DOWN);
    ASSERT_TRUE(harness_->stepToSongTime(2000, FRAME, 60 * 20));
    // A pause and back.
    key(FlxKey::ENTER, true);
    frames(1);
    key(FlxKey::ENTER, false);
    frames(2);
    // Enter is sent again only while the game is paused, since in a running song it would pause it
    // once more.
    if (game->paused) {
        key(FlxKey::ENTER, true);
        frames(1);
        key(FlxKey::ENTER, false);
        frames(30);
    }
    // Waits for another screen to take over, because `onEndSong` and `onDestroy` come only at the
    // end.
    harness_->runUntil([&] { return current() != game.get(); }, 60 * 30);
    for (const char* hook : {"onCreate", "onStartCountdown", "onCountdownTick", "onSongStart", "onUpdate", "onStepHit",
                             "onBeatHit", "onMoveCamera", "onEvent", "eventEarlyTrigger", "goodNoteHit",
                             "opponentNoteHit", "noteMiss", "noteMissPress", "onRecalculateRating", "onPause",
                             "onResume", "onEndSong", "onDestroy", "onTweenCompleted", "onTimerCompleted",
                             "onSoundFinished"})
        EXPECT_TRUE(logged(std::string("hook seen: ") + hook)) << hook;
}

}  // namespace
