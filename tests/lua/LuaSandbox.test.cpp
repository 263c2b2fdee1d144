// Scripts come from mods that players download: every way out of the sandbox that a script
// might try ends in a script error, and the game and the script's host go on.
#include "LuaFixture.hpp"

namespace {

class LuaSandboxTest : public LuaFixture {
protected:
    // Runs `code` as one run of the host's state; the error message, or "" when it ran through.
    static std::string attempt(StompinLua& host, const std::string& code) {
        lua_State* L = host.lua;
        const int top = lua_gettop(L);
        std::string message;
        if (!host.sandbox.load(code, "=attempt") || host.sandbox.pcall(0, 0) != 0)
            message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(non-string error)";
        lua_settop(L, top);
        return message;
    }
};

TEST_F(LuaSandboxTest, EscapeAttemptsEndInAScriptErrorAndTheGameGoesOn) {
    struct Case {
        const char* name;
        const char* code;
        std::vector<std::string> anyOf;  // the error holds one of these
    };
    const std::vector<Case> table = {
        {"io.open", "io.open('/etc/passwd')", {"'io'"}},
        {"io.popen", "io.popen('ls')", {"'io'"}},
        {"os.execute", "os.execute('ls')", {"'execute'"}},
        {"os.remove", "os.remove('mods/test.lua')", {"'remove'"}},
        {"os.getenv", "os.getenv('HOME')", {"'getenv'"}},
        {"os.exit", "os.exit(1)", {"'exit'"}},
        {"package.loadlib", "package.loadlib('libc.so.6', 'system')", {"'package'"}},
        {"require of a native module", "require('socket.core')", {"'require'"}},
        {"dofile", "dofile('/etc/passwd')", {"'dofile'"}},
        {"loadfile", "loadfile('/etc/passwd')", {"'loadfile'"}},
        {"ffi.C", "ffi.C.system('ls')", {"'ffi'"}},
        {"jit", "jit.on()", {"'jit'"}},
        {"debug.getupvalue", "debug.getupvalue(getProperty, 1)", {"'debug'"}},
        {"debug.sethook", "debug.sethook()", {"'debug'"}},
        {"string.dump then load", "load(string.dump(function() end))", {"'dump'"}},
        {"dump as a string method", "local s = ('x'):dump()", {"'dump'"}},
        {"bytecode through load", "assert(load('\\27LJ\\2\\0'))", {"wrong mode"}},
        {"bytecode through loadstring", "assert(loadstring('\\27LJ\\2\\0'))", {"wrong mode"}},
        {"bytecode from a reader",
         "assert(load(coroutine.wrap(function() coroutine.yield('\\27LJ\\2') end)))",
         {"wrong mode"}},
        {"string metatable __index", "local lib = getmetatable('').__index", {"boolean"}},
        {"string metatable replaced", "setmetatable('', {})", {"table expected"}},
        {"setfenv on a host function", "setfenv(getProperty, {})", {"cannot change environment"}},
        {"collectgarbage stop", "collectgarbage('stop')", {"not available to scripts"}},
        {"collectgarbage setpause", "collectgarbage('setpause', 100000)", {"not available to scripts"}},
        {"endless loop", "while true do end", {"ran too long"}},
        {"endless loop that catches its errors",
         "while true do pcall(function() while true do end end) end",
         {"ran too long"}},
        {"endless loop in a coroutine",
         "coroutine.wrap(function() while true do end end)()",
         {"ran too long"}},
        {"endless tail calls", "local function f() return f() end f()", {"ran too long"}},
        {"endless recursion", "local function f() return 1 + f() end f()", {"stack overflow"}},
        {"huge string", "local s = string.rep('x', 2 ^ 30)", {"not enough memory"}},
        {"doubling string", "local s = 'x' while true do s = s .. s end", {"not enough memory"}},
        {"deep table", "local t = {} while true do t = {t} end", {"not enough memory", "ran too long"}},
        {"endless coroutines",
         "local all = {} while true do all[#all + 1] = coroutine.create(print) end",
         {"not enough memory", "ran too long"}},
        {"writing a preference",
         "setPropertyFromClass('ClientPrefs', 'downScroll', true)",
         {"read-only for scripts"}},
        {"writing a key binding",
         "setPropertyFromClass('ClientPrefs', 'keyBinds', {})",
         {"read-only for scripts"}},
        {"writing a score",
         "setPropertyFromClass('Highscore', 'songScores', {a = 1})",
         {"read-only for scripts"}},
        {"moving the mod folder",
         "setPropertyFromClass('Paths', 'currentModDirectory', '../..')",
         {"read-only for scripts"}},
    };
    ClientPrefs::downScroll = false;
    auto host = script("function ping() return 'pong' end");
    ASSERT_TRUE(host->lua);
    for (const Case& c : table) {
        std::string error = attempt(*host, c.code);
        bool matched = false;
        for (const std::string& part : c.anyOf) matched = matched || error.find(part) != std::string::npos;
        EXPECT_TRUE(matched) << c.name << ": " << (error.empty() ? "(ran through)" : error);
        EXPECT_EQ(host->call("ping", {}), Value("pong")) << "the host still answers after " << c.name;
        EXPECT_LE(host->sandbox.memoryInUse(), host->sandbox.memoryCap + (1u << 20)) << c.name;
    }
    EXPECT_FALSE(ClientPrefs::downScroll);
    EXPECT_TRUE(Paths::currentModDirectory.empty());
    harness_->step(2);
    EXPECT_EQ(FlxG::state(), game.get()) << "the play screen is still running";
}

TEST_F(LuaSandboxTest, ScriptsShareNoGlobalsAndHostFunctionsKeepTheirOwnHost) {
    auto first = script("rawset(_G, 'planted', 'by first') getfenv(0).other = 1", "first");
    auto second =
        script("function read() return tostring(rawget(_G, 'planted')) .. tostring(other) end", "second");
    EXPECT_EQ(second->call("read", {}), Value("nilnil"));
    EXPECT_EQ(attempt(*second, "assert(getfenv(getProperty) == _G)"), "")
        << "a host function sees only its own state";

    // Each script's calls are served by its own host: the debug switch of one does not show
    // the messages of the other.
    auto noisy = script(
        "function onCreate() luaDebugMode = true end function probe() getObjectOrder('nobody') end", "noisy");
    auto quiet = script("function probe() getObjectOrder('nobody') end", "quiet");
    quiet->call("probe", {});
    EXPECT_TRUE(debugLines().empty());
    noisy->call("probe", {});
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"Object nobody doesn't exist!"}));
}

// Script paths come from charts (note types, events) and stages: one that leaves the mods and
// assets trees is not read, however the path is written.
TEST_F(LuaSandboxTest, ScriptsOutsideTheContentTreesAreNotRead) {
    const std::string outside = dir_.write("outside.lua", "function onCreate() escaped = true end").string();
    dir_.write("mods/custom_notetypes/inside.lua", "function onCreate() inside = true end");
    for (const std::string& path :
         {std::string("mods/custom_notetypes/../../outside.lua"), std::string("../outside.lua"),
          std::string("mods/../outside.lua"), outside}) {
        alerts.clear();
        auto host = std::make_shared<StompinLua>(path, game.get());
        EXPECT_FALSE(host->lua) << path;
        ASSERT_EQ(alerts.size(), 1u) << path;
        EXPECT_NE(alerts[0].find("cannot open"), std::string::npos) << alerts[0];
    }
    auto inside = std::make_shared<StompinLua>("mods/custom_notetypes/inside.lua", game.get());
    EXPECT_TRUE(inside->getBool("inside"));
}

TEST_F(LuaSandboxTest, LibrariesScriptsUseStillWork) {
    auto host = script(R"(
        function use()
            local parts = {}
            for word in string.gmatch("a b c", "%a") do table.insert(parts, word:upper()) end
            local f = assert(loadstring("return 1 + 1"))
            local co = coroutine.wrap(function() coroutine.yield(5) end)
            return table.concat(parts) .. math.floor(2.7) .. bit.band(6, 3) .. f() .. co() ..
                type(os.time()) .. type(os.clock()) .. type(os.date("%Y")) .. collectgarbage("count") * 0
        end
    )");
    EXPECT_EQ(host->call("use", {}), Value("ABC2225numbernumberstring0"));
}

}  // namespace
