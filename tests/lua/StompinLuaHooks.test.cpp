// A song played through with a real stage script that records every hook the play screen raises.
#include <set>

#include "LuaGameFixture.hpp"
#include "input/FlxKey.hpp"

namespace {

class HooksTest : public LuaGameFixture {};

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
    local stepped = onStepHit
    function onStepHit()
        stepped()
        if curStep == 4 then triggerEvent('Hook Event', 'a', 'b') end
    end
)";

TEST_F(HooksTest, ASongRaisesEveryHookInItsScript) {
    writeSound("mods/sounds/blip.ogg", 0.2);
    writeSound("mods/songs/hook-song/Inst.ogg", 4.5);
    // A stage script: it starts before the notes are made, so it is asked for the events' lead too.
    dir_.write("mods/stages/stage.lua", RECORDER);
    ClientPrefs::ghostTapping = false;
    StompinLua::install();
    // Two chart events, so that ordering them asks the scripts for their lead.
    auto opponent = Json::Value::array({Json::Value::array({600, 0, 0}),
                                        Json::Value::array({900, -1, "Hey!", "BF", "0.6"}),
                                        Json::Value::array({1200, -1, "Hey!", "GF", "0.4"})});
    auto player = Json::Value::array({Json::Value::array({2600, 1, 0}), Json::Value::array({3200, 2, 0})});
    game = play(chart("Hook Song", Json::Value::array({section(false, opponent), section(true, player)})));
    ASSERT_EQ(game->luaArray.size(), 1u);
    auto host = std::dynamic_pointer_cast<StompinLua>(game->luaArray.front());
    ASSERT_TRUE(host && host->lua);

    harness_->keyTapAt(1500, FlxKey::RIGHT).keyTapAt(2600, FlxKey::DOWN);
    ASSERT_TRUE(harness_->stepToSongTime(2000, FRAME, 60 * 20));
    // A pause and back: Enter asks the scripts; the overlay's closing raises the resume.
    key(FlxKey::ENTER, true);
    frames(1);
    key(FlxKey::ENTER, false);
    frames(1);
    game->paused = true;
    game->closeSubState();
    frames(2);
    harness_->runUntil([&] { return current() != game.get(); }, 60 * 30);
    for (const char* hook :
         {"onCreate",         "onStartCountdown", "onCountdownTick", "onSongStart",   "onUpdate",
          "onStepHit",        "onBeatHit",        "onMoveCamera",    "onEvent",       "eventEarlyTrigger",
          "goodNoteHit",      "opponentNoteHit",  "noteMiss",        "noteMissPress", "onRecalculateRating",
          "onPause",          "onResume",         "onEndSong",       "onDestroy",     "onTweenCompleted",
          "onTimerCompleted", "onSoundFinished"})
        EXPECT_TRUE(logged(std::string("hook seen: ") + hook)) << hook;
}

}  // namespace

namespace {

// The hooks outside a plain play-through: a dialogue's lines, its skipped typing, and a death.
TEST_F(HooksTest, DialogueAndDeathReachTheScript) {
    dir_.write("mods/data/lua-song/talk.json",
               R"({"dialogue": [{"portrait": "lefty", "text": "a long first line to type out slowly"},
                                {"portrait": "lefty", "text": "and a second"}]})");
    auto host = run(R"(
        seen = {}
        function onNextDialogue(n) seen[#seen + 1] = 'next ' .. n end
        function onSkipDialogue(n) seen[#seen + 1] = 'skip ' .. n end
        function onGameOver() seen[#seen + 1] = 'over' return Function_Stop end
    )");
    eval(*host, "startDialogue('talk')");
    frames(3);
    // The first press finishes the typing, the second shows the next line.
    for (int press = 0; press < 2; ++press) {
        key(FlxKey::ENTER, true);
        frames(1);
        key(FlxKey::ENTER, false);
        frames(1);
    }
    game->health = 0;
    frames(2);
    // The death is asked again every frame while the health stays at zero.
    EXPECT_EQ(eval(*host, "table.concat(seen, ',', 1, 3)").toString(), std::string("skip 0,next 1,over"));
    EXPECT_FALSE(game->isDead) << "the script held the death back";
}

}  // namespace
