// Tagged tweens and timers from scripts, and their completion hooks in every script.
#include "LuaFixture.hpp"
#include "characters/HealthIcon.hpp"

namespace {

// Two Lua scripts and a C++ recorder share one play screen. Tests start tweens and timers through
// `host`, so a result in `other` or `recorder` shows that a completion hook went to more than the
// script that asked for it.
class TweensTest : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        // Lua's `run` finds a function by name in `_G` and hands on five arguments. Those the
        // caller left out arrive as nil, which is how the tests leave a function to its defaults.
        host = script(R"(
            function onCreate() luaDebugMode = true end
            function run(name, a, b, c, d, e) _G[name](a, b, c, d, e) end
            completed = {}
            function onTweenCompleted(tag) completed[#completed + 1] = tag end
        )");
        other = script("seen = {} function onTweenCompleted(tag) seen[#seen + 1] = tag end", "other");
        recorder = std::make_shared<RecordingScript>();
        // Pushed straight into the screen's script list, so that hooks raised for the scripts
        // reach C++ code too.
        game->luaArray.push_back(recorder);
    }

    // Puts the function name in front of the arguments, so {"c"} with "cancelTween" becomes
    // run("cancelTween", "c") in Lua. `args` is a copy, and the insert leaves the caller's values
    // alone. More than five arguments would be cut off by the Lua side.
    void run(const std::string& function, std::vector<Value> args) {
        args.insert(args.begin(), Value(function));
        host->call("run", args);
    }

    std::shared_ptr<StompinLua> host, other;
    std::shared_ptr<RecordingScript> recorder;
};

TEST_F(TweensTest, ATweenMovesItsTargetAndEveryScriptHearsTheEnd) {
    const double start = game->boyfriend->x;
    run("doTweenX", {"moveBF", "boyfriend", 500, 1, "quadOut"});
    ASSERT_EQ(game->modchartTweens.count("moveBF"), 1u);
    // The tween lasts one second: 30 steps must leave it strictly between start and target, and 65
    // must finish it.
    harness_->step(30);
    EXPECT_NE(game->boyfriend->x, start);
    EXPECT_NE(game->boyfriend->x, 500);
    harness_->step(35);
    EXPECT_DOUBLE_EQ(game->boyfriend->x, 500);
    EXPECT_EQ(global(*host, "completed").toString(), "[moveBF]");
    EXPECT_EQ(global(*other, "seen").toString(), "[moveBF]");
    EXPECT_EQ(game->modchartTweens.count("moveBF"), 0u) << "forgotten after the hook";
}

TEST_F(TweensTest, TargetsAreFoundByPathWithBlanksRemovedAndMembersBeforeSprites) {
    run("doTweenAlpha", {"fade", "i c o n P 1", 0, 0.5, ""});
    run("doTweenZoom", {"zoom", "camHUD", 2, 0.5, "linear"});
    // A script sprite tagged "dad" competes with the screen's own `dad` member. It starts at y 0,
    // so a tween that picked it would show.
    auto tagged = sprite("dad", 0);
    run("doTweenY", {"drop", "dad", 300, 0.5, "sineInOut"});
    // The path ends at the scale, so the X tween changes `scale.x` and not the character's
    // position. The unknown ease name must neither stop the tween nor add a debug line: the only
    // complaint expected below is the one for "nobody.x".
    run("doTweenX", {"scale", "dad . scale", 3, 0.5, "bogus"});
    run("doTweenX", {"lost", "nobody.x", 1, 0.5, ""});
    run("doTweenAngle", {"tilt", "boyfriend", 45, 0.5, ""});
    harness_->step(40);
    EXPECT_DOUBLE_EQ(game->boyfriend->angle, 45);
    EXPECT_DOUBLE_EQ(game->iconP1->alpha, 0);
    EXPECT_DOUBLE_EQ(game->camHUD->getZoom(), 2);
    EXPECT_DOUBLE_EQ(game->dad->y, 300);
    EXPECT_DOUBLE_EQ(tagged->y, 0) << "the play-screen member wins over a sprite of that tag";
    EXPECT_DOUBLE_EQ(game->dad->scale.x, 3);
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"Couldnt find object: nobody.x"}));
}

TEST_F(TweensTest, ASecondTweenUnderATagCancelsTheFirst) {
    run("doTweenX", {"t", "boyfriend", 900, 1, ""});
    harness_->step(10);
    run("doTweenX", {"t", "boyfriend", 100, 0.25, ""});
    // These 80 steps outlast the full second of the first tween. Had it survived, it would have
    // pulled x towards 900 and put a second "t" in the list.
    harness_->step(80);
    EXPECT_DOUBLE_EQ(game->boyfriend->x, 100);
    EXPECT_EQ(global(*host, "completed").toString(), "[t]") << "the first never reports";
    run("doTweenX", {"c", "boyfriend", 900, 1, ""});
    run("cancelTween", {"c"});
    harness_->step(80);
    EXPECT_EQ(global(*host, "completed").toString(), "[t]");
}

TEST_F(TweensTest, TweensStartedFromTheirOwnCompletion) {
    // `n` counts every completion, whatever the tag. The first "again" makes it 1 and starts the
    // second tween, whose end makes it 2 and starts nothing. The colour part needs its own
    // counter, `tints`, because `n` is already past 1 by then.
    auto again = script(R"(
        n = 0
        function onTweenCompleted(tag)
            n = n + 1
            if n == 1 then doTweenX('again', 'boyfriend', 50, 0.1, '') end
            if tag == 'tint' then
                tints = (tints or 0) + 1
                if tints == 1 then doTweenColor('tint', 'boyfriend', '00FF00', 0.1, '') end
            end
        end
    )",
                        "again");
    run("doTweenX", {"again", "boyfriend", 10, 0.1, ""});
    harness_->step(10);
    // The tag is removed after the hook returns, which also drops the entry the hook has just
    // made. The new tween is then out of reach by tag, but it keeps running.
    EXPECT_EQ(game->modchartTweens.count("again"), 0u) << "started in the hook, then forgotten";
    harness_->step(10);
    EXPECT_DOUBLE_EQ(game->boyfriend->x, 50) << "it still runs to its end";

    game->boyfriend->color = FlxColor::WHITE;
    run("doTweenColor", {"tint", "boyfriend", "FF0000", 0.1, ""});
    harness_->step(10);
    EXPECT_EQ(game->modchartTweens.count("tint"), 1u) << "colour tweens forget before the hook";
    harness_->step(20);
    // Green is the target of the tween started in the hook; the first one alone would have ended
    // on red, 0xFFFF0000. The six-digit colour comes out with full alpha.
    EXPECT_EQ(static_cast<uint32_t>(game->boyfriend->color), 0xFF00FF00u);
}

TEST_F(TweensTest, ReceptorIndexIsClampedAndWrapped) {
    auto& strums = game->strumLineNotes->members;
    ASSERT_EQ(strums.size(), 8u);
    // With 8 receptors, index 9 wraps to 9 % 8 = 1, while -3 is raised to 0 and not counted from
    // the end. The checks below therefore look at receptors 1 and 0.
    run("noteTweenX", {"n9", 9, 700, 0.2, ""});
    run("noteTweenAngle", {"neg", -3, 90, 0.2, ""});
    run("noteTweenY", {"y2", 2, 300, 0.2, ""});
    run("noteTweenAlpha", {"a7", 7, 0.25, 0.2, ""});
    harness_->step(20);
    EXPECT_DOUBLE_EQ(strums[2]->y, 300);
    EXPECT_DOUBLE_EQ(strums[7]->alpha, 0.25);
    EXPECT_DOUBLE_EQ(strums[1]->x, 700);
    EXPECT_DOUBLE_EQ(strums[0]->angle, 90);
}

TEST_F(TweensTest, TimersReportEveryLoopWithTheLoopsLeft) {
    std::vector<std::string> calls;
    // Looks the tag up while the hook is running, so " forgotten" marks a call made after the
    // timer had left the map. A check after the steps could not tell that order.
    recorder->answer = [&](const std::string& name, const std::vector<Value>& args) -> Value {
        if (name == "onTimerCompleted")
            calls.push_back(args[0].toString() + "," + args[1].toString() + "," + args[2].toString() +
                            (game->modchartTimers.count(args[0].toString()) ? "" : " forgotten"));
        return PlayScriptHost::Function_Continue;
    };
    run("runTimer", {"beat", 0.5, 4});
    harness_->step(150);
    // Four loops count down from 3 to 0, and only the last call finds the tag gone. A timer is
    // thus forgotten before its final hook, unlike the X tween above.
    EXPECT_EQ(calls, (std::vector<std::string>{"beat,4,3", "beat,4,2", "beat,4,1", "beat,4,0 forgotten"}));

    calls.clear();
    // Zero loops means no end: the loops left are 0 minus those done, hence -1, -2, -3. The 20
    // steps after the cancel must add no fourth call.
    run("runTimer", {"ever", 0.1, 0});
    harness_->step(20);
    run("cancelTimer", {"ever"});
    harness_->step(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"ever,0,-1", "ever,0,-2", "ever,0,-3"}));

    calls.clear();
    run("runTimer", {"default"});
    harness_->step(70);
    EXPECT_EQ(calls, (std::vector<std::string>{"default,1,0 forgotten"})) << "1 s and 1 loop by default";
}

TEST_F(TweensTest, TimersCancelledOrRestartedFromTheirOwnCompletion) {
    auto self = script(R"(
        count = 0
        function onTimerCompleted(tag, loops, left)
            count = count + 1
            if tag == 'stopper' then cancelTimer('stopper') end
            if tag == 'again' and count < 4 then runTimer('again', 0.1, 1) end
        end
    )",
                       "self");
    // This timer would loop without end, so a count of 1 after 40 steps can only come from the
    // cancel inside the hook.
    run("runTimer", {"stopper", 0.1, 0});
    harness_->step(40);
    EXPECT_EQ(global(*self, "count"), Value(1)) << "cancelled from its own completion";
    EXPECT_EQ(game->modchartTimers.count("stopper"), 0u);

    // The script restarts "again" only while `count` is below 4, so the call left over from
    // "stopper" has to be cleared. Calls 1, 2 and 3 each start a new timer and call 4 does not.
    self->set("count", 0);
    run("runTimer", {"again", 0.1, 1});
    harness_->step(60);
    EXPECT_EQ(global(*self, "count"), Value(4)) << "restarted three times from its completion";
}

TEST_F(TweensTest, LeavingThePlayScreenCancelsWhatTheScriptsStarted) {
    run("runTimer", {"late", 0.5, 0});
    run("doTweenX", {"slow", "boyfriend", 900, 5, ""});
    // These handles are taken before the switch, so that the timer and tween can still be looked
    // up in the global managers once the screen has been left.
    auto timer = game->modchartTimers["late"];
    auto tween = game->modchartTweens["slow"];
    harness_->pushState(std::make_shared<FlxState>());
    EXPECT_FALSE(FlxTimer::globalManager.contains(*timer));
    EXPECT_FALSE(FlxTween::globalManager.contains(*tween));
    // Long enough for the half-second timer to have fired if it had outlived the screen.
    harness_->step(60);
    EXPECT_EQ(recorder->count("onTimerCompleted"), 0);
}

}  // namespace
