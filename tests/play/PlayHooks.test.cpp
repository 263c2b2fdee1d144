// The hooks that let a script hold back the countdown, the song end, the pause, the game over and
// the rating update: each answer a script can give, against each of them.
#include <cmath>

#include "PlayFixture.hpp"
#include "characters/Boyfriend.hpp"
#include "lua/Convert.hpp"
#include "lua/StompinLua.hpp"
#include "play/Achievements.hpp"
#include "play/GameOverSubstate.hpp"
#include "play/PauseSubState.hpp"

extern "C" {
#include <lua.h>
}
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"

namespace {

class HooksTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        useFixtureTree();
        // The song's script file must exist for the screen to start a script for it.
        dir_.write("assets/data/hooked/script.lua", "-- stands for the recording script\n");
        boot();
        // An achievement granted at the song's end would hold the end back before any hook.
        for (const auto& row : Achievements::achievementsStuff) Achievements::achievementsMap[row.id] = true;
    }

    // A play screen whose one script answers `answer` to `hook` (and continues otherwise); the
    // script is in place before the screen starts its countdown.
    std::shared_ptr<PlayState> playWith(const std::string& hook, const Value& answer) {
        script_ = std::make_shared<RecordingScript>();
        script_->answer = [hook, answer](const std::string& name, const std::vector<Value>&) -> Value {
            return name == hook ? answer : Value(PlayScriptHost::Function_Continue);
        };
        PlayState::scriptStarter = [this](const std::string&, PlayState&) {
            std::shared_ptr<PlayScriptHost> s = script_;
            return s;
        };
        auto state = play(chart("Hooked", Json::Value::array({section(false, Json::Value::array())})));
        EXPECT_EQ(state->luaArray.size(), 1u);
        return state;
    }

    std::shared_ptr<RecordingScript> script_;
};

}  // namespace

TEST_F(HooksTest, OnlyANumberEqualToStopHoldsAnActionBack) {
    struct Answer {
        const char* what;
        Value value;
        bool vetoes;
    };
    const std::vector<Answer> answers = {{"Function_Stop", PlayScriptHost::Function_Stop, true},
                                         {"1.0", 1.0, true},
                                         {"Function_Continue", PlayScriptHost::Function_Continue, false},
                                         {"nothing", Value(), false},
                                         {"the text 1", "1", false},
                                         {"2", 2, false}};
    // Each action: run it on a screen whose script answers the hook, then tell whether it happened.
    struct Action {
        const char* hook;
        std::function<bool(PlayState&)> runs;
    };
    const std::vector<Action> actions = {
        {"onStartCountdown", [](PlayState& s) { return s.startedCountdown; }},
        {"onEndSong",
         [](PlayState& s) {
             s.endSong();
             return s.transitioning;
         }},
        {"onPause",
         [this](PlayState& s) {
             harness_->input().keyTap(harness_->frames(), FlxKey::ENTER);
             harness_->step(2);
             return std::dynamic_pointer_cast<PauseSubState>(s.subState) != nullptr;
         }},
        {"onGameOver",
         [this](PlayState& s) {
             s.health = 0;
             harness_->step(2);
             return std::dynamic_pointer_cast<GameOverSubstate>(s.subState) != nullptr && s.isDead;
         }},
        {"onRecalculateRating",
         [](PlayState& s) {
             s.songScore = 350;
             s.songHits = 1;
             s.RecalculateRating();
             return s.ratingString == std::optional<std::string>("Perfect!!");
         }},
    };
    for (const Action& action : actions) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(std::string(action.hook) + " answered " + answer.what);
            auto state = playWith(action.hook, answer.value);
            // The countdown must have gone for the pause key and the game over to mean anything.
            if (std::string(action.hook) != "onStartCountdown") {
                ASSERT_TRUE(state->startedCountdown);
            }
            harness_->step(1);
            EXPECT_EQ(action.runs(*state), !answer.vetoes);
            EXPECT_GE(script_->count(action.hook), 1);
            // A song end that went on leaves the screen; let it go before the next case.
            if (state->transitioning) harness_->runUntil([&] { return FlxG::state() != state.get(); }, 120);
        }
    }
}

TEST_F(HooksTest, AHeldCountdownLeavesNoReceptorsAndACalledOneRaisesItsHookAgain) {
    auto state = playWith("onStartCountdown", PlayScriptHost::Function_Stop);
    EXPECT_EQ(state->playerStrums->length(), 0);
    EXPECT_LT(Conductor::songPosition, -1000) << "the clock is left where create put it";
    script_->answer = nullptr;
    state->startCountdown();
    EXPECT_TRUE(state->startedCountdown);
    EXPECT_EQ(state->playerStrums->length(), 4);
    state->startCountdown();
    EXPECT_EQ(script_->count("onStartCountdown"), 3);
    EXPECT_EQ(state->playerStrums->length(), 4) << "no second set of receptors";
}

TEST_F(HooksTest, ARatingVetoKeepsTheCountersPublished) {
    auto state = playWith("onRecalculateRating", PlayScriptHost::Function_Stop);
    state->songScore = 200;
    state->songMisses = 3;
    state->RecalculateRating();
    std::map<std::string, Value> last;
    for (const auto& [name, value] : script_->globals) last[name] = value;
    EXPECT_EQ(last["score"], Value(200));
    EXPECT_EQ(last["misses"], Value(3));
    EXPECT_EQ(state->ratingString, std::nullopt) << "never rated: every update was held back";
    harness_->step(1);
    EXPECT_NE(state->scoreTxt->text().find("| Rating: ?"), std::string::npos) << state->scoreTxt->text();
}

TEST_F(PlayFixture, ARealScriptHoldsBackThePauseAndTheGameOverAndWritesThroughTheNameTable) {
    useFixtureTree();
    StompinLua::install();
    dir_.write("mods/data/scripted/script.lua", R"(
        pauses = 0
        deaths = 0
        function onPause() pauses = pauses + 1 return Function_Stop end
        function onGameOver() deaths = deaths + 1 return Function_Stop end
        function onCountdownTick(tick)
            if tick == 0 then
                setProperty('combo', 2.9)
                setProperty('health', 'lots')
                unknown = getProperty('camhud')
            end
        end
    )");
    boot();
    for (const auto& row : Achievements::achievementsStuff) Achievements::achievementsMap[row.id] = true;
    auto state = play(chart("Scripted", Json::Value::array({section(false, Json::Value::array())})));
    ASSERT_EQ(state->luaArray.size(), 1u);
    auto host = std::dynamic_pointer_cast<StompinLua>(state->luaArray[0]);
    ASSERT_TRUE(host && host->lua);
    ASSERT_TRUE(harness_->runUntil([&] { return state->combo == 2; }, 60 * 3)) << "2.9 stored as an Int";
    EXPECT_DOUBLE_EQ(state->health, 0) << "a text is no number";

    harness_->input().keyTap(harness_->frames(), FlxKey::ENTER);
    harness_->step(2);
    EXPECT_FALSE(std::dynamic_pointer_cast<PauseSubState>(state->subState));
    EXPECT_FALSE(state->paused);
    // Health 0 asks every frame; the script says no every time.
    harness_->step(5);
    EXPECT_FALSE(state->isDead);
    EXPECT_FALSE(std::dynamic_pointer_cast<GameOverSubstate>(state->subState));
    auto global = [&](const char* name) {
        lua_getfield(host->lua, LUA_GLOBALSINDEX, name);
        Value v = Convert::fromLua(host->lua, -1);
        lua_settop(host->lua, -2);
        return v;
    };
    EXPECT_EQ(global("pauses"), Value(1));
    EXPECT_GE(global("deaths").toNumber(), 5);
    EXPECT_TRUE(global("unknown").isNull()) << "a name of the wrong case reads nil";
    harness_->pushState(std::make_shared<FlxState>());
}
