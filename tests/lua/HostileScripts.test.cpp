// Song scripts a careless or hostile modder could write, each on a real play screen in the real
// sandbox, under a watchdog: frames keep coming, a close request ends the game's frame within a
// second, memory stays bounded, and the script is told (on the script text and in the log) when
// it was refused or stopped. An honest heavy script on a busy machine loads to the end.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "LuaGameFixture.hpp"
#include "Watchdog.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Frames each script gets: a second of game time.
constexpr int FRAMES = 60;
// A hostile script may leave the game this much larger: sprites, timers, tweens and lines at their
// limits are a few tens of MiB.
constexpr long MEMORY_BOUND = 256L << 20;
// At most one line per row of the screen, and the newest.
constexpr size_t MAX_DEBUG_LINES = 37;

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct HostileCase {
    const char* name;
    const char* code;
    // Texts that must appear on the script text and in the log; "A|B": A there, or B in the log
    // (callbacks that multiply, or sprites made in bulk, meet their limit, or on a slow machine
    // the frame's time first).
    std::vector<std::string> told;
    // Whether the script must have been stopped for good.
    bool stopped;
};

const std::string SKIPPED = "runs were not started because their frame's script work was spent";

const std::vector<HostileCase> CASES = {
    {"timers whose callbacks start more timers",
     "local n = 0 function onCreate() for i = 1, 100 do runTimer('t' .. i, 0) end end "
     "function onTimerCompleted() n = n + 1 runTimer('a' .. n, 0) runTimer('b' .. n, 0) end",
     {"runTimer refused: a script may have at most 1000 live timers|" + SKIPPED},
     false},
    {"tweens that restart themselves and add one more",
     "local n = 0 function onCreate() makeLuaSprite('w', 's', 0, 0) doTweenX('w', 'w', 100, 0) end "
     "function onTweenCompleted() n = n + 1 doTweenX('a' .. n, 'w', 0, 0) doTweenX('b' .. n, 'w', 50, 0) end",
     {"doTweenX refused: a script may have at most 1000 live tweens|" + SKIPPED},
     false},
    {"a loop of property reads in onUpdate",
     "function onUpdate() while true do getProperty('boyfriend.x') end end",
     {"Lua script stopped: mods/hostile.lua in onUpdate:", "script ran too long"},
     true},
    {"a loop of property reads that catches its errors",
     "function onUpdate() while true do pcall(getProperty, 'boyfriend.x') end end",
     {"Lua script stopped: mods/hostile.lua in onUpdate:", "script ran too long"},
     true},
    {"a loop of precaching in onUpdate",
     "function onUpdate() while true do precacheImage('s') end end",
     {"Lua script stopped: mods/hostile.lua in onUpdate:", "script ran too long"},
     true},
    {"a loop of new animated sprites in onUpdate",
     "local n = 0 function onUpdate() while true do n = n + 1 makeAnimatedLuaSprite('a' .. n, 's') end end",
     {"makeAnimatedLuaSprite refused: a script may have at most 2000 sprites",
      "Lua script stopped: mods/hostile.lua in onUpdate:", "script ran too long"},
     true},
    {"twenty thousand fresh sprite tags every frame",
     "local n = 0 function onUpdate() n = n + 1 for i = 1, 20000 do makeLuaSprite('f' .. n .. '_' .. i, 's') "
     "addLuaSprite('f' .. n .. '_' .. i) end end",
     {"makeLuaSprite refused: a script may have at most 2000 sprites|Lua script stopped: mods/hostile.lua",
      "Lua script stopped: mods/hostile.lua in onUpdate:"},
     true},
    {"a loop of character changes in onUpdate",
     "function onUpdate() while true do triggerEvent('Change Character', 'bf', 'bf') end end",
     {"Lua script stopped: mods/hostile.lua in onUpdate:", "script ran too long"},
     true},
    {"a loop of debug lines in onUpdate",
     "function onUpdate() while true do debugPrint('spam') end end",
     {"Lua script stopped: mods/hostile.lua in onUpdate:", "script ran too long"},
     true},
    {"a property path of a million parts",
     "local path = string.rep('a.', 1e6) .. 'x' function onUpdate() while true do getProperty(path) end end",
     {"Lua script stopped: mods/hostile.lua in onUpdate:", "script ran too long"},
     true},
    {"many timers whose callbacks loop on game calls",
     "function onCreate() for i = 1, 50 do runTimer('t' .. i, 0.01, 0) end end "
     "function onTimerCompleted() while true do getProperty('boyfriend.x') end end",
     {"Lua script stopped: mods/hostile.lua in onTimerCompleted:", "script ran too long"},
     true},
    {"a runaway onCreate of game calls",
     "function onCreate() while true do precacheImage('s') end end",
     {"Lua script stopped: mods/hostile.lua in onCreate:",
      "script ran too long (more than 200 million instructions)"},
     true},
};

class HostileScriptTest : public LuaGameFixture, public ::testing::WithParamInterface<HostileCase> {
protected:
    void TearDown() override {
        StompinLua::install();  // the game's own close request again
        LuaGameFixture::TearDown();
    }

    bool logged(const std::string& text) const {
        return std::any_of(log_.begin(), log_.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    bool shown(const std::string& text) const {
        auto lines = debugLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

TEST_P(HostileScriptTest, FramesKeepComingTheCloseIsSeenMemoryStaysBoundedAndTheModderIsTold) {
    const HostileCase& c = GetParam();
    writeAtlas("s", "s");
    const long before = residentBytes();
    // The screen's own sprites are no script's.
    const size_t ownSprites = game->modchartSprites.size();
    Watchdog watchdog;
    std::shared_ptr<StompinLua> host;
    double slowest = 0;
    // Each step under its own guard: the sanitizer build may take longer for all the frames
    // together than the guard allows one call.
    const auto began = Clock::now();
    watchdog.time(c.name, [&] { host = run(c.code, "hostile"); });
    for (int i = 0; i < FRAMES; ++i)
        slowest = std::max(slowest, watchdog.time(c.name, [&] { frames(1); }).count());
    const std::chrono::duration<double> took = Clock::now() - began;
    EXPECT_LT(slowest, RETURN_WITHIN_S) << c.name << ": a frame took that long";
    EXPECT_LT(took.count(), FRAMES * RETURN_WITHIN_S) << c.name;
    EXPECT_LT(residentBytes() - before, MEMORY_BOUND) << c.name;
    EXPECT_LE(game->modchartSprites.size(), ownSprites + ScriptLimits::MAX_SPRITES) << c.name;
    EXPECT_LE(game->modchartTimers.size(), ScriptLimits::MAX_TIMERS) << c.name;
    EXPECT_LE(game->modchartTweens.size(), ScriptLimits::MAX_TWEENS) << c.name;
    EXPECT_LE(debugLines().size(), MAX_DEBUG_LINES) << c.name;
    for (const std::string& told : c.told) {
        const size_t bar = told.find('|');
        const std::string text = told.substr(0, bar);
        if (bar != std::string::npos && !shown(text) && logged(told.substr(bar + 1))) continue;
        EXPECT_TRUE(shown(text)) << c.name << ": not on the script text: " << text;
        EXPECT_TRUE(logged(text)) << c.name << ": not in the log: " << text;
    }
    EXPECT_EQ(host->closed(), c.stopped) << c.name;
    if (c.stopped) {
        const auto stops = std::count_if(log_.begin(), log_.end(), [](const std::string& line) {
            return line.find("Lua script stopped:") != std::string::npos;
        });
        EXPECT_EQ(stops, 1) << c.name << ": one log line per stop";
    }

    // The player closes the window while the script goes on: the frame under way ends within a
    // second of the request and no script runs after it.
    std::atomic<bool> asked{false};
    LuaSandbox::closeRequested = [&asked] { return asked.load(); };
    Clock::time_point askedAt;
    std::thread player([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        askedAt = Clock::now();
        asked = true;
    });
    double closeTook = 0;
    watchdog.time(std::string(c.name) + " (closing)", [&] {
        while (!asked) frames(1);
        frames(1);
        player.join();
        closeTook = seconds(Clock::now() - askedAt);
    });
    // Asking pumps the window's events, so it is done a few times a second at most.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LT(closeTook, RETURN_WITHIN_S) << c.name;
    if (lua_State* L = host->lua) {
        ASSERT_TRUE(host->sandbox.load("ran = true", "=probe"));
        EXPECT_NE(host->sandbox.pcall(0, 0), 0) << c.name;
        lua_settop(L, 0);
        EXPECT_EQ(host->sandbox.lastEnd(), LuaSandbox::RunEnd::CLOSING) << c.name;
        EXPECT_FALSE(host->getBool("ran")) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileScriptTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// Twelve busy loops on the machine while an honest heavy onCreate loads from the game's own
// content: a hundred and fifty sprites of twenty pictures, thirty tweens, twenty timers, forty
// more pictures precached and five characters. Loading is bounded by work, not by the clock, so
// it runs to its end.
TEST_F(PlayFixture, AnHonestHeavyOnCreateLoadsToTheEndOnABusyMachine) {
    useGameContent();
    boot();
    StompinLua::install();
    registerPlayStateFixtureMembers();
    std::vector<std::string> alerts;
    StompinLua::alert = [&alerts](const std::string&, const std::string& message) {
        alerts.push_back(message);
    };

    const std::filesystem::path images = std::filesystem::path(VSQ_RUNTIME_DIR) / "assets" / "images";
    std::vector<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(images))
        if (entry.path().extension() == ".png")
            keys.push_back(entry.path().lexically_relative(images).replace_extension().generic_string());
    std::sort(keys.begin(), keys.end());
    ASSERT_GE(keys.size(), 60u);
    std::string list = "{";
    for (size_t i = 0; i < 60; ++i) list += "'" + keys[i] + "',";
    list += "}";

    const std::filesystem::path script = std::filesystem::path(VSQ_RUNTIME_DIR) / "mods" / "honest-heavy.lua";
    std::filesystem::create_directories(script.parent_path());
    std::ofstream(script) << "local images = " << list << R"(
        function onCreate()
            for i = 1, 150 do
                local tag = 'honest' .. i
                makeLuaSprite(tag, images[(i - 1) % 20 + 1], i, i)
                addLuaSprite(tag, i % 2 == 0)
                if i <= 30 then doTweenX('tween' .. i, tag, 100 + i, 10) end
            end
            for i = 1, 20 do runTimer('timer' .. i, 10 + i) end
            for i = 21, 60 do precacheImage(images[i]) end
            for _, name in ipairs({'bf-car', 'gf-car', 'dad', 'mothkin', 'vesper'}) do addCharacterToList(name, 'dad') end
            loaded = true
        end
    )";
    auto state = play(chart("Honest Heavy", Json::Value::array({section(false, Json::Value::array())})));
    const size_t ownSprites = state->modchartSprites.size();

    std::atomic<bool> busy{true};
    std::vector<std::thread> load;
    for (int i = 0; i < 12; ++i)
        load.emplace_back([&busy] {
            volatile uint64_t spin = 0;
            while (busy.load(std::memory_order_relaxed)) spin = spin + 1;
        });
    auto host = std::make_shared<StompinLua>("mods/honest-heavy.lua", state.get());
    busy = false;
    for (auto& thread : load) thread.join();
    std::filesystem::remove(script);
    StompinLua::alert = nullptr;

    ASSERT_TRUE(host->lua) << (alerts.empty() ? "" : alerts.front());
    EXPECT_TRUE(host->getBool("loaded"));
    EXPECT_EQ(state->modchartSprites.size(), ownSprites + 150);
    EXPECT_EQ(state->modchartTweens.size(), 30u);
    EXPECT_EQ(state->modchartTimers.size(), 20u);
    for (const std::string& line : log_) {
        EXPECT_EQ(line.find("refused"), std::string::npos) << line;
        EXPECT_EQ(line.find("Lua script stopped"), std::string::npos) << line;
    }
}

}  // namespace
