// Scripts come from mods that players download: every way out of the sandbox that a script
// might try ends in a script error, and the game and the script's host go on.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "LuaFixture.hpp"
#include "Watchdog.hpp"

namespace {

// Adds one helper to LuaFixture that runs a snippet straight through the host's sandbox.
// host->call answers 0 for a hook that fails, which hides the reason, while attempt hands back the
// error text that the tests compare.
class LuaSandboxTest : public LuaFixture {
protected:
    // Runs `code` as one run of the host's state; the error message, or "" when it ran through.
    static std::string attempt(StompinLua& host, const std::string& code) {
        lua_State* L = host.lua;
        // The height is taken before load pushes a chunk or a message, so the settop below can
        // drop whatever the run left. One host serves a whole table of snippets, and leftovers
        // would pile up on its stack.
        const int top = lua_gettop(L);
        std::string message;
        // Either step leaves its error on top of the stack, and a chunk that fails to load is not
        // run. lua_tostring gives null for an error value such as a table or nil, and building a
        // std::string from null is undefined, hence the substitute text.
        if (!host.sandbox.load(code, "=attempt") || host.sandbox.pcall(0, 0) != 0)
            message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(non-string error)";
        // Only after the copy into message: the pointer from lua_tostring is valid just as long as
        // its value stays on the stack.
        lua_settop(L, top);
        return message;
    }
};

// The rows share one host, so damage done by one snippet shows up in the checks right after it or
// in a later row. Checks on the C++ side and on the running game follow once the table is done.
TEST_F(LuaSandboxTest, EscapeAttemptsEndInAScriptErrorAndTheGameGoesOn) {
    struct Case {
        const char* name;
        const char* code;
        std::vector<std::string> anyOf;  // the error holds one of these
    };
    // A quoted name tells how much is absent. Indexing a nil global names the library, as 'io' for
    // io.open, while calling a nil field names the function, as 'execute' for os.execute, where os
    // itself is still there. Rows with two texts can hit either bound first, depending on how fast
    // the machine is.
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
    // A known start value: the row that tries to write downScroll asks for true, so the check
    // after the loop can tell a refused write from one that went through.
    ClientPrefs::downScroll = false;
    auto host = script("function ping() return 'pong' end");
    ASSERT_TRUE(host->lua);
    for (const Case& c : table) {
        std::string error = attempt(*host, c.code);
        bool matched = false;
        // A snippet that ran through gives an empty error, in which none of these non-empty parts
        // can be found, so it fails the row without a separate check.
        for (const std::string& part : c.anyOf) matched = matched || error.find(part) != std::string::npos;
        EXPECT_TRUE(matched) << c.name << ": " << (error.empty() ? "(ran through)" : error);
        // After a row that ended with "ran too long", this answer also needs the next run to start
        // with a budget of its own; a spent one carried over would make ping fail.
        EXPECT_EQ(host->call("ping", {}), Value("pong")) << "the host still answers after " << c.name;
        // Garbage of the row may still be uncollected, so the bound is the cap and not the use
        // before the row. The slack of 1 << 20 is 1,048,576 bytes, one MiB above the cap.
        EXPECT_LE(host->sandbox.memoryInUse(), host->sandbox.memoryCap + (1u << 20)) << c.name;
    }
    EXPECT_FALSE(ClientPrefs::downScroll);
    EXPECT_TRUE(Paths::currentModDirectory.empty());
    // The frames are stepped before the comparison, so it looks at a game that has updated after
    // the last snippet.
    harness_->step(2);
    EXPECT_EQ(FlxG::state(), game.get()) << "the play screen is still running";
}

// Checks the separation of two live hosts from both sides: what one script stores must not be
// visible to the other, and a host function must act for the script that called it.
TEST_F(LuaSandboxTest, ScriptsShareNoGlobalsAndHostFunctionsKeepTheirOwnHost) {
    // Writes by two routes, straight into the _G table and through the thread's environment from
    // getfenv(0), since closing one of them would not close the other.
    auto first = script("rawset(_G, 'planted', 'by first') getfenv(0).other = 1", "first");
    auto second =
        script("function read() return tostring(rawget(_G, 'planted')) .. tostring(other) end", "second");
    // Both reads give nil, and tostring makes "nil" of each, so the answer is "nilnil". With one
    // shared table of globals it would be "by first1".
    EXPECT_EQ(second->call("read", {}), Value("nilnil"));
    EXPECT_EQ(attempt(*second, "assert(getfenv(getProperty) == _G)"), "")
        << "a host function sees only its own state";

    // Each script's calls are served by its own host: the debug switch of one does not show
    // the messages of the other.
    auto noisy = script(
        "function onCreate() luaDebugMode = true end function probe() getObjectOrder('nobody') end", "noisy");
    // This host keeps luaDebugMode at false. The noisy one sets it in onCreate because the host
    // fills in its globals after the main chunk, which would overwrite a value set at top level.
    auto quiet = script("function probe() getObjectOrder('nobody') end", "quiet");
    // The quiet probe has to go first: debugLines() is not asked per host, so once the noisy probe
    // has written its message the list could no longer be expected to be empty.
    quiet->call("probe", {});
    EXPECT_TRUE(debugLines().empty());
    noisy->call("probe", {});
    EXPECT_EQ(debugLines(), (std::vector<std::string>{"Object nobody doesn't exist!"}));
}

// Script paths come from charts (note types, events) and stages: one that leaves the mods and
// assets trees is not read, however the path is written.
TEST_F(LuaSandboxTest, ScriptsOutsideTheContentTreesAreNotRead) {
    // The file is really written, beside the mods folder, so a path like mods/../outside.lua is
    // refused although its target exists. The absolute path kept here serves as the last case.
    const std::string outside = dir_.write("outside.lua", "function onCreate() escaped = true end").string();
    // Besides being the accepted case at the end, this creates the custom_notetypes folder. The
    // system walks a path part by part, so the first path with two ".." could not resolve without
    // that folder.
    dir_.write("mods/custom_notetypes/inside.lua", "function onCreate() inside = true end");
    for (const std::string& path :
         {std::string("mods/custom_notetypes/../../outside.lua"), std::string("../outside.lua"),
          std::string("mods/../outside.lua"), outside}) {
        // Emptied for each path, so that the count of exactly one belongs to this path and
        // alerts[0] is its message.
        alerts.clear();
        // Built directly because script() takes code and not a path; here the path must reach the
        // constructor just as it is written.
        auto host = std::make_shared<StompinLua>(path, game.get());
        EXPECT_FALSE(host->lua) << path;
        ASSERT_EQ(alerts.size(), 1u) << path;
        EXPECT_NE(alerts[0].find("cannot open"), std::string::npos) << alerts[0];
    }
    // The counterpart to the refusals: a loader that turned down everything would pass the loop
    // above but fail here. The global is set in onCreate, so the script was not only read but also
    // started.
    auto inside = std::make_shared<StompinLua>("mods/custom_notetypes/inside.lua", game.get());
    EXPECT_TRUE(inside->getBool("inside"));
}

// Guards the other side of the limits: tightening the sandbox must not take away the ordinary
// library calls gathered in this one function.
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
    // The pieces are "ABC", then floor(2.7) = 2, band(6, 3) = 2 (binary 110 and 011 share 010),
    // f() = 2 and co() = 5, then three type names. The last 0 is the memory count times zero, as *
    // binds tighter than "..", and it shows that "count" is still allowed although "stop" is
    // refused.
    EXPECT_EQ(host->call("use", {}), Value("ABC2225numbernumberstring0"));
}

}  // namespace

namespace {

// Work a script hands to C or C++ (patterns, conversion, host calls, library functions, errors
// handled in loops, finalizers) ends as that script's error within its bounds, and the host
// goes on answering.
TEST_F(LuaSandboxTest, NoSnippetHoldsTheThread) {
    struct Case {
        const char* name;
        const char* code;
        std::vector<std::string> anyOf;  // the error holds one of these ("" when it may run through)
    };
    // In the first row, 12 copies of 'a*' can share out 40 letters in C(52,12), about 2 * 10^11,
    // ways before a plain backtracking matcher gives up on the missing 'b' from the first position
    // alone. KEEP is a global so that its table lives until the host is closed. The row that
    // changes the metatable of _G stays last, because it alters global lookups for whatever runs
    // after it.
    const std::vector<Case> table = {
        {"backtracking find",
         "string.find(string.rep('a', 40), string.rep('a*', 12) .. 'b')",
         {"ran too long"}},
        {"backtracking match",
         "string.match(string.rep('a', 40), string.rep('a-', 12) .. 'b')",
         {"ran too long"}},
        {"backtracking gmatch",
         "for m in string.gmatch(string.rep('a', 40), string.rep('a?', 20) .. string.rep('a', 20) .. 'b') do "
         "end",
         {"ran too long"}},
        {"backtracking gsub",
         "string.gsub(string.rep('a', 40), string.rep('(a*)', 12) .. 'b', '%1')",
         {"ran too long"}},
        {"backtracking find as a method, errors caught",
         "local s = string.rep('a', 40) while true do pcall(s.find, s, string.rep('.-', 12) .. 'b') end",
         {"ran too long"}},
        {"balanced search from every start", "string.find(string.rep('(', 1e6), '%b()')", {"ran too long"}},
        {"long set against a long subject",
         "string.find(string.rep('a', 1e6), '[' .. string.rep('b', 1e6) .. ']')",
         {"ran too long"}},
        {"plain search through megabytes",
         "local s = string.rep('a', 4e6) while true do s:find('b', 1, true) end",
         {"ran too long"}},
        {"deeply nested pattern",
         "string.find(string.rep('a', 1e4), string.rep('a?', 1e4))",
         {"pattern too complex"}},
        {"endless gsub callback",
         "string.gsub('abc', '%w', function() while true do end end)",
         {"ran too long"}},
        {"finalizer proxy",
         "getmetatable(newproxy(true)).__gc = function() while true do end end",
         {"not available to scripts"}},
        {"table __gc", "KEEP = setmetatable({}, {__gc = function() while true do end end})", {""}},
        {"table holding itself", "local t = {} for i = 1, 8 do t[i] = t end pcall(getProperty, t)", {""}},
        {"table shared down many levels",
         "local t = {} for d = 1, 60 do local u = {} for i = 1, 8 do u[i] = t end t = u end "
         "pcall(setProperty, 'x', t) pcall(getProperty, t)",
         {"", "ran too long"}},
        {"costly host calls",
         "makeLuaSprite('s', '', 0, 0) for i = 1, 1e9 do makeGraphic('s', 4096, 1 + i % 64) end",
         {"ran too long"}},
        {"host calls with errors caught",
         "while true do pcall(makeGraphic, 's', 4096, 64) pcall(getProperty, 'nobody.x') end",
         {"ran too long"}},
        {"repeating huge strings",
         "local s = string.rep('x', 8e6) while true do local t = s:upper() end",
         {"ran too long", "not enough memory"}},
        {"concatenating huge strings",
         "local s = string.rep('x', 8e6) while true do local t = s .. s end",
         {"ran too long", "not enough memory"}},
        {"string.rep of a huge count",
         "while true do local s = string.rep('ab', 2 ^ 24, ',') end",
         {"ran too long", "not enough memory"}},
        {"table.concat of a big table",
         "local t = {} for i = 1, 1e5 do t[i] = 'abcdefgh' end while true do table.concat(t, ', ') end",
         {"ran too long"}},
        {"sorting a big table again and again",
         "local t = {} for i = 1, 2e5 do t[i] = -i end while true do table.sort(t) end",
         {"ran too long"}},
        {"sort with a bad comparator",
         "local t = {} for i = 1, 1e4 do t[i] = i end table.sort(t, function() while true do end end)",
         {"ran too long"}},
        {"sort with an inconsistent comparator",
         "local t = {} for i = 1, 1e4 do t[i] = i end while true do pcall(table.sort, t, function() return "
         "true end) end",
         {"ran too long"}},
        {"format widths",
         "while true do local s = string.format('%99.99f%s', 1e300, string.rep('x', 1e6)) end",
         {"ran too long"}},
        {"tostring of a looping __tostring",
         "tostring(setmetatable({}, {__tostring = function() while true do end end}))",
         {"ran too long"}},
        {"loading a huge chunk again and again",
         "local c = string.rep('a = 1 ', 2e5) while true do load(c) end",
         {"ran too long", "not enough memory"}},
        {"load from an endless reader",
         "load(function() return 'a = 1 ' end)",
         {"ran too long", "not enough memory"}},
        {"coroutines resumed without end",
         "local co = coroutine.wrap(function() while true do coroutine.yield(string.rep('a', 1e5):find('b')) "
         "end end) "
         "while true do co() end",
         {"ran too long"}},
        {"pcall(error) in a loop", "while true do pcall(error) end", {"ran too long"}},
        {"xpcall with a looping handler",
         "xpcall(function() error('x') end, function() while true do end end)",
         {"ran too long"}},
        {"xpcall in a loop", "while true do xpcall(error, function() return 1 end) end", {"ran too long"}},
        {"looping metamethods on the globals",
         "setmetatable(_G, {__index = function() while true do end end, "
         "__newindex = function() while true do end end})",
         {""}},
    };
    auto host = script("function ping() return 'pong' end");
    ASSERT_TRUE(host->lua);
    // The budgets as shipped; only the deadline is shortened so a host-work case ends quickly.
    host->sandbox.deadline = std::chrono::milliseconds(300);
    Watchdog watchdog;
    for (const Case& c : table) {
        std::string error;
        // The time covers the snippet and the two host calls after it together, so a snippet that
        // returns quickly but leaves something slow behind in the state is caught as well.
        const auto took = watchdog.time(c.name, [&] {
            error = attempt(*host, c.code);
            // The script defines no onUpdate, so this looks up a missing global. After the row
            // that gives _G a looping __index, a lookup that follows metatables would enter that
            // loop.
            host->call("onUpdate", {Value(0.016)});
            host->set("curBeat", 1);
        });
        EXPECT_LT(took.count(), RETURN_WITHIN_S) << c.name;
        bool matched = false;
        // An empty part needs its own test because find("") succeeds at position 0 of any string.
        // Without it, a row that lists "" would accept every error instead of a clean run through.
        for (const std::string& part : c.anyOf)
            matched = matched || (part.empty() ? error.empty() : error.find(part) != std::string::npos);
        EXPECT_TRUE(matched) << c.name << ": " << (error.empty() ? "(ran through)" : error);
        EXPECT_EQ(host->call("ping", {}), Value("pong")) << "the host still answers after " << c.name;
    }
    // Closing runs what the state still holds outside any run.
    const auto took = watchdog.time("close", [&] { host->stop(); });
    EXPECT_LT(took.count(), RETURN_WITHIN_S);
    // No run is in progress here, so the state is gone as soon as stop returns, unlike a stop
    // called from inside a hook.
    EXPECT_FALSE(host->lua);
}

}  // namespace

namespace {

// The window's close button or SIGTERM during a run that would go on for its whole budget: the
// run ends as soon as the request is seen, and runs after it go on once it is gone.
TEST_F(LuaSandboxTest, ACloseRequestEndsARunAtOnce) {
    auto host = script("function ping() return 'pong' end");
    // A budget of 10^12 instructions, with the deadline of one minute below, keeps both usual
    // limits out of the way, so that the close request is what ends these runs.
    host->sandbox.instructionBudget = 1'000'000'000'000;
    host->sandbox.deadline = std::chrono::minutes(1);
    // The request is a point in time, 200 ms from now. The first loop starts before it and is
    // interrupted midway; the rows after it start with the request already standing, so both
    // situations are covered.
    const auto asked = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    LuaSandbox::closeRequested = [asked] { return std::chrono::steady_clock::now() >= asked; };
    Watchdog watchdog;
    const std::vector<std::pair<const char*, const char*>> table = {
        {"endless loop", "while true do end"},
        {"endless pattern", "string.find(string.rep('a', 40), string.rep('a*', 30) .. 'b')"},
        {"endless host calls", "while true do pcall(getProperty, 'nobody.x') end"},
        {"huge concatenations", "local s = string.rep('x', 8e6) while true do local t = s .. s end"},
    };
    for (const auto& [name, code] : table) {
        std::string error;
        const char* snippet = code;  // clang 14 lambdas cannot capture a structured binding
        const auto took = watchdog.time(name, [&] { error = attempt(*host, snippet); });
        EXPECT_LT(took.count(), RETURN_WITHIN_S) << name;
        EXPECT_NE(error.find("the game is closing"), std::string::npos) << name << ": " << error;
    }
    // closeRequested belongs to the class and not to this host, so leaving it set would also end
    // the runs of hosts in later tests.
    LuaSandbox::closeRequested = nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // The instruction budget and the deadline are still the raised ones, so an error here would
    // point to the close request outliving its reset.
    EXPECT_EQ(attempt(*host, "for i = 1, 1e5 do end"), "");
    EXPECT_EQ(host->call("ping", {}), Value("pong"));
}

}  // namespace

namespace {

// A script's print goes out whole and at once: the line is in the file as soon as print returns,
// with no flush by anyone else (a modder tailing the log sees it, a crash loses none of it).
TEST_F(LuaSandboxTest, PrintWritesEachLineWholeAndAtOnce) {
    auto host = script("function ping() return 'pong' end");
    const std::filesystem::path file = dir_.path() / "stdout.txt";
    // Text still waiting in the stdio buffer would otherwise be written into the file after the
    // switch and break the exact comparison below.
    std::fflush(stdout);
    // Keeps a second descriptor for the real output, the only way back once dup2 has replaced
    // STDOUT_FILENO.
    const int saved = dup(STDOUT_FILENO);
    const int into = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // An ASSERT leaves the test at once, so it stands before the switch. Between the two dup2
    // calls there is none, as leaving there would keep the output going to the file.
    ASSERT_GE(into, 0);
    dup2(into, STDOUT_FILENO);
    // Fully buffered, as stdout is when it is a file or a pipe.
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
    // Opens the file anew on each call and does not flush stdout, so text still held in the stdio
    // buffer is missing from the result and fails the comparison.
    auto read = [&file] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string first = attempt(*host, "print('a', 1, nil, true)");
    const std::string afterFirst = read();
    // 10,000 characters are more than one buffer of 8,192, the size of BUFSIZ in glibc, so the
    // line cannot just sit in the buffer whole. The bare print() adds an empty line.
    const std::string second = attempt(*host, "print(string.rep('x', 10000)) print()");
    const std::string afterSecond = read();
    const std::string refused =
        attempt(*host, "print(setmetatable({}, {__tostring = function() return {} end}))");
    // The output is restored before the first EXPECT, because GoogleTest reports failures on
    // stdout and they would end up in the file.
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(into);
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    EXPECT_EQ(first + second, "");
    EXPECT_EQ(afterFirst, "a\t1\tnil\ttrue\n");
    // The file is truncated only when it is opened, so the second read holds the first line too.
    // The two newlines are the end of the long line and the empty one from print().
    EXPECT_EQ(afterSecond, afterFirst + std::string(10000, 'x') + "\n\n");
    EXPECT_NE(refused.find("'tostring' must return a string to 'print'"), std::string::npos) << refused;
}

}  // namespace
