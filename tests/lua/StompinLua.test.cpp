// The script host on a real play screen: loading, globals, hooks and their answers, stopping.
#include "LuaFixture.hpp"

namespace {

// Adds nothing to LuaFixture; the separate type gives these tests a suite name of their own.
class StompinLuaTest : public LuaFixture {};

// Reads the same kind of value at two moments: atTop is computed while the main chunk runs,
// seenBpm when onCreate runs. The settings are changed before the host is made, so the table shows
// that live values are taken over.
TEST_F(StompinLuaTest, GlobalsArriveAfterTheMainChunkAndBeforeOnCreate) {
    Conductor::changeBPM(150);
    ClientPrefs::downScroll = true;
    ClientPrefs::framerate = 120;
    PlayState::storyWeek = 99;
    auto host = script(R"(
        atTop = tostring(curBpm) .. " " .. tostring(getProperty)
        function onCreate() seenBpm = curBpm; seenName = songName end
    )");
    ASSERT_TRUE(host->lua);
    EXPECT_EQ(global(*host, "atTop"), Value("nil nil")) << "top-level code sees only the libraries";
    EXPECT_EQ(global(*host, "seenBpm"), Value(150));
    EXPECT_EQ(global(*host, "seenName"), Value("Lua Song"));

    // bpm is the song's 100, while curBpm follows the Conductor's 150. The beat lengths go with
    // the latter: 60000 / 150 = 400 ms for crochet and a quarter of it, 100, for stepCrochet. Week
    // 99 has no name to give, so week is null while weekRaw keeps the number.
    const std::vector<std::pair<std::string, Value>> table = {
        {"Function_Stop", 1},
        {"Function_Continue", 0},
        {"luaDebugMode", false},
        {"luaDeprecatedWarnings", true},
        {"inChartEditor", false},
        {"bpm", 100},
        {"scrollSpeed", 1},
        {"crochet", 400},
        {"stepCrochet", 100},
        {"startedCountdown", false},
        {"isStoryMode", false},
        {"weekRaw", 99},
        {"week", Value()},
        {"screenWidth", 1280.0},
        {"screenHeight", 720.0},
        {"ratingName", ""},
        {"mustHitSection", false},
        {"defaultPlayerStrumX0", 0},
        {"defaultOpponentStrumY3", 0},
        {"defaultBoyfriendX", game->BF_X},
        {"defaultGirlfriendY", game->GF_Y},
        {"downscroll", true},
        {"framerate", 120},
        {"noteOffset", 0},
        {"lowQuality", false},
    };
    for (const auto& [name, value] : table) EXPECT_EQ(global(*host, name), value) << name;
    EXPECT_EQ(game->luaArray.back(), host);
}

// Covers what a caller gets for each kind of outcome. A missing hook, a failing one and one whose
// answer has no counterpart on the C++ side all give 0, the value of Function_Continue, so the
// game carries on.
TEST_F(StompinLuaTest, HookAnswersFollowTheCallProtocol) {
    auto host = script(R"(
        function stops() return Function_Stop end
        function nothing() end
        function nilText() return "attempt to call a nil value" end
        function text() return "hello" end
        function fails() error("inside") end
        function gives() return print end
        function record() return {a = 1} end
        function args(a, b, c) return a .. b .. tostring(c) end
    )");
    EXPECT_EQ(host->call("stops", {}), Value(1));
    EXPECT_TRUE(host->call("nothing", {}).isNull()) << "no answer is null, not Function_Continue";
    // A returned string with Lua's own wording for calling nil is treated like a failed call and
    // not passed on as text.
    EXPECT_EQ(host->call("nilText", {}), Value(0));
    EXPECT_EQ(host->call("missing", {}), Value(0));
    EXPECT_EQ(host->call("fails", {}), Value(0));
    EXPECT_EQ(host->call("gives", {}), Value(0));
    EXPECT_EQ(host->call("text", {}), Value("hello"));
    EXPECT_EQ(host->call("record", {}).getRecord()->get("a"), Value(1));
    EXPECT_EQ(host->call("args", {Value("x"), Value(2), Value(true)}), Value("x2true"));

    // Measured after the first round of calls. One slot left behind per turn by any of the three
    // kinds of call below would raise the top by 5,000.
    const int top = lua_gettop(host->lua);
    for (int i = 0; i < 5000; ++i) {
        host->call("stops", {});
        host->call("missing", {Value(i)});
        host->call("fails", {});
    }
    EXPECT_EQ(lua_gettop(host->lua), top) << "calls leave nothing on the stack";
}

TEST_F(StompinLuaTest, GetBoolIsTrueOnlyForTrueOrItsText) {
    // The 1 in c is true in Lua's own conditions but not here, and the text in d differs from
    // 'true' only in case. e is left out on purpose of the list, so it is read as nil.
    auto host = script("a = true b = 'true' c = 1 d = 'TRUE' f = false");
    EXPECT_TRUE(host->getBool("a"));
    EXPECT_TRUE(host->getBool("b"));
    EXPECT_FALSE(host->getBool("c"));
    EXPECT_FALSE(host->getBool("d"));
    EXPECT_FALSE(host->getBool("e"));
    EXPECT_FALSE(host->getBool("f"));
    host->stop();
    EXPECT_FALSE(host->getBool("a")) << "a host without a state answers false";
}

TEST_F(StompinLuaTest, AScriptThatFailsToLoadIsReportedAndStaysQuiet) {
    struct Case {
        const char* code;
        const char* message;
    };
    // The number 42 counts as an error with text because Lua converts numbers to strings; the
    // tables, nil and booleans further down do not convert.
    const Case table[] = {
        {"function (", "test.lua:1:"},
        {"error('top level failed')", "top level failed"},
        {"error(42)", "42"},
        {"\x1bLJ\x02binary", "wrong mode"},
    };
    for (const Case& c : table) {
        alerts.clear();
        log_.clear();
        auto host = script(std::string(c.code) + "\nfunction onCreate() created = true end");
        EXPECT_FALSE(host->lua) << c.code;
        ASSERT_EQ(alerts.size(), 1u) << c.code;
        // rfind with position 0 can match only at the very start, so this is a test for the
        // prefix.
        EXPECT_EQ(alerts[0].rfind("Error on .LUA script!|", 0), 0u);
        EXPECT_NE(alerts[0].find(c.message), std::string::npos) << alerts[0];
        EXPECT_TRUE(logged("Error on .LUA script! ")) << c.code;
        EXPECT_EQ(host->call("onCreate", {}), Value(0));
        host->set("x", 1);
        EXPECT_EQ(game->luaArray.back(), host) << "a failed host stays in the list";
    }
    // An error value without text is no load failure: the script keeps what its chunk made.
    for (const char* code : {"error({})", "error()", "error(true)"}) {
        alerts.clear();
        // The failing line comes after the function here, since an error ends the chunk and a
        // function below it would not be defined.
        auto host = script(std::string("function onCreate() created = true end\n") + code);
        EXPECT_TRUE(host->lua) << code;
        EXPECT_TRUE(alerts.empty()) << code;
        EXPECT_TRUE(host->getBool("created")) << code << ": onCreate still runs";
        host->set("probe", true);
        EXPECT_TRUE(host->getBool("probe")) << code;
    }
    auto missing = std::make_shared<StompinLua>("mods/none.lua", game.get());
    EXPECT_FALSE(missing->lua);
    EXPECT_NE(alerts.back().find("cannot open mods/none.lua"), std::string::npos);
    auto outside = std::make_shared<StompinLua>("/etc/passwd", game.get());
    EXPECT_FALSE(outside->lua) << "only files inside the content trees are read";
}

TEST_F(StompinLuaTest, StopLeavesTheListAndAStopFromInsideARunWaitsForItsEnd) {
    auto host = script("function onPause() stopMe() after = true return 'done' end");
    host->helper.add_callback("stopMe", [&](const LuaArgs&) -> Result {
        // Called while the script is still running. Closing the state at this point would free the
        // stack that the hook returns to, so stop only takes effect when the run is over.
        host->stop();
        return Result::ok();
    });
    EXPECT_EQ(host->call("onPause", {}), Value("done")) << "the running hook finishes";
    EXPECT_FALSE(host->lua);
    EXPECT_TRUE(std::find(game->luaArray.begin(), game->luaArray.end(), host) == game->luaArray.end());
    EXPECT_EQ(host->call("onPause", {}), Value(0));
    // A second stop on a host that has no state left must do nothing.
    host->stop();
}

TEST_F(StompinLuaTest, ThePlayScreenStartsItsScriptsWithThisHostAndAStopHoldsBackTheCountdown) {
    StompinLua::install();
    dir_.write("mods/stages/stage.lua", R"(
        order = {}
        function onCreate() order[#order + 1] = 'create' end
        function onStartCountdown() order[#order + 1] = 'countdown' return Function_Stop end
        function onDestroy() end
    )");
    // The folder name is the song title "Held Song" in lower case with a hyphen for the space;
    // under another name the script would not be found.
    dir_.write("mods/data/held-song/script.lua",
               "function onStartCountdown() songSaw = true return Function_Continue end");
    auto held = play(chart("Held Song", Json::Value::array({section(false, Json::Value::array())})));
    ASSERT_EQ(held->luaArray.size(), 2u);
    auto stage = std::dynamic_pointer_cast<StompinLua>(held->luaArray[0]);
    auto song = std::dynamic_pointer_cast<StompinLua>(held->luaArray[1]);
    ASSERT_TRUE(stage && stage->lua && song && song->lua);
    EXPECT_EQ(stage->scriptName, "mods/stages/stage.lua");
    EXPECT_EQ(global(*stage, "order").toString(), "[create,countdown]");
    // The song's script hears the hook although the stage's script has already answered
    // Function_Stop, and its later Function_Continue does not undo that answer: the countdown
    // stays off.
    EXPECT_EQ(global(*song, "songSaw"), Value(true));
    EXPECT_FALSE(held->startedCountdown);

    harness_->step(3);
    harness_->pushState(std::make_shared<FlxState>());
    // held, stage and song still own their objects after the play screen is replaced, so the null
    // states show that the hosts were stopped and not merely released.
    EXPECT_TRUE(held->luaArray.empty());
    EXPECT_FALSE(stage->lua);
    EXPECT_FALSE(song->lua);
}

}  // namespace
