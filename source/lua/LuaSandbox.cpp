#include "lua/LuaSandbox.hpp"

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "core/Log.hpp"
#include "lua/LuaPatterns.hpp"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <luajit.h>
#include <lualib.h>
}

namespace {
// The hook fires every this many instructions.
constexpr int HOOK_INTERVAL = 1000;
// One instruction's worth of work per this many bytes allocated: copying them costs about that.
constexpr size_t BYTES_PER_TICK = 64;
// An allocation this large reads the clock at once: a loop of them is what an instruction count
// cannot see (each is one instruction: s .. s, string.rep, table.concat).
constexpr size_t LARGE_ALLOCATION = 1u << 20;
// Work between two readings of the clock.
constexpr uint64_t TICKS_PER_CLOCK = 10'000;
// How often runs ask whether the game should close (asking pumps the window's events).
constexpr std::chrono::milliseconds CLOSE_POLL{50};
// How often the ticker makes a long run look at the clock.
constexpr std::chrono::milliseconds TICK{100};
constexpr const char* CLOSING_TEXT = "script stopped: the game is closing";
// A run that took less than this share of a frame's budget did not spend the frame.
constexpr int FAIR_SHARE = 4;
// Work that shows a run was busy, not waiting: about a thousand game calls.
constexpr uint64_t BUSY_RUN = 1'000'000;
constexpr std::chrono::seconds SKIP_NOTE_EVERY{1};
constexpr const char* FRAME_SPENT_TEXT = "script not run: this frame's script work is spent";

// One C call may take milliseconds (a concatenation of megabytes is one instruction), so a
// thousand of them could pass between two hooks. While a run lasts longer than a poll interval,
// this thread makes the next instruction call the hook, which then reads the clock and asks
// about a close. Setting the hook from another thread is the runtime's own way to interrupt.
class Ticker {
public:
    static Ticker& instance() {
        static Ticker ticker;
        return ticker;
    }
    // The run of `L` has begun (null: it has ended). Main thread.
    void running(lua_State* L) {
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = L;
        since_ = std::chrono::steady_clock::now();
    }
    // Whether the ticker asked for this hook call (and forgets it).
    bool takePoke() { return poked_.exchange(false, std::memory_order_relaxed); }

private:
    Ticker()
        : thread_([this] {
              std::unique_lock<std::mutex> lock(mutex_);
              while (!done_) {
                  wake_.wait_for(lock, TICK);
                  if (state_ && std::chrono::steady_clock::now() - since_ >= TICK) {
                      poked_ = true;
                      lua_sethook(state_, hook_, LUA_MASKCOUNT, 1);
                  }
              }
          }) {}
    ~Ticker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

public:
    // The hook it sets (the sandbox's count hook).
    static inline lua_Hook hook_ = nullptr;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    lua_State* state_ = nullptr;
    std::chrono::steady_clock::time_point since_;
    std::atomic<bool> poked_{false};
    bool done_ = false;
    std::thread thread_;
};

const char SANDBOX_KEY = 0;

void openLibrary(lua_State* L, lua_CFunction open, const char* name) {
    lua_pushcfunction(L, open);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

// load(chunk [, name [, mode [, env]]]) for text only: a string, or a function giving pieces.
int safeLoad(lua_State* L) {
    size_t length = 0;
    const char* chunk = nullptr;
    if (lua_type(L, 1) == LUA_TSTRING) {
        chunk = lua_tolstring(L, 1, &length);
    } else if (lua_type(L, 1) == LUA_TFUNCTION) {
        luaL_Buffer buffer;
        luaL_buffinit(L, &buffer);
        while (true) {
            lua_pushvalue(L, 1);
            lua_call(L, 0, 1);
            if (lua_isnil(L, -1)) {
                lua_pop(L, 1);
                break;
            }
            if (lua_type(L, -1) != LUA_TSTRING) return luaL_error(L, "reader function must return a string");
            luaL_addvalue(&buffer);
        }
        luaL_pushresult(&buffer);
        lua_replace(L, 1);
        chunk = lua_tolstring(L, 1, &length);
    } else {
        return luaL_argerror(L, 1, "string expected");
    }
    const char* name = luaL_optstring(L, 2, "=(load)");
    if (luaL_loadbufferx(L, chunk, length, name, "t") != 0) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    if (lua_istable(L, 4)) {
        lua_pushvalue(L, 4);
        lua_setfenv(L, -2);
    }
    return 1;
}

int safeLoadString(lua_State* L) {
    size_t length = 0;
    const char* chunk = luaL_checklstring(L, 1, &length);
    const char* name = luaL_optstring(L, 2, chunk);
    if (luaL_loadbufferx(L, chunk, length, name, "t") != 0) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    return 1;
}

// Only the harmless questions: stopping the collector or retuning it would let a script grow
// without bound or stall the game.
int safeCollectGarbage(lua_State* L) {
    const char* option = luaL_optstring(L, 1, "collect");
    if (std::strcmp(option, "count") == 0) {
        lua_pushnumber(L, lua_gc(L, LUA_GCCOUNT, 0) + lua_gc(L, LUA_GCCOUNTB, 0) / 1024.0);
        return 1;
    }
    if (std::strcmp(option, "collect") == 0) {
        lua_gc(L, LUA_GCCOLLECT, 0);
        lua_pushinteger(L, 0);
        return 1;
    }
    if (std::strcmp(option, "step") == 0) {
        lua_pushboolean(L, lua_gc(L, LUA_GCSTEP, static_cast<int>(luaL_optinteger(L, 2, 0))));
        return 1;
    }
    return luaL_error(L, "collectgarbage option '%s' is not available to scripts", option);
}

// newproxy() and newproxy(false) only: a proxy with a metatable could get a __gc, and the runtime
// runs finalizers with hooks off (and at close, outside any run), so no budget could end one.
int safeNewProxy(lua_State* L) {
    if (lua_toboolean(L, 1)) return luaL_error(L, "newproxy with a metatable is not available to scripts");
    lua_newuserdata(L, 0);
    return 1;
}

// table.sort, charged for its comparisons before it starts (they run in C unless a comparator is
// given, and that one is counted as it runs anyway).
int chargedSort(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    const double n = static_cast<double>(lua_objlen(L, 1));
    if (LuaSandbox* sandbox = static_cast<LuaSandbox*>(lua_touserdata(L, lua_upvalueindex(2))))
        sandbox->charge(L, static_cast<uint64_t>(n > 1 ? n * std::log2(n) : 1));
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// print as the runtime has it, but each line goes out whole in one write and is flushed, so a log
// read while the game runs shows it at once and a crash loses none.
int wholeLinePrint(lua_State* L) {
    const int n = lua_gettop(L);
    lua_getfield(L, LUA_GLOBALSINDEX, "tostring");
    const int tostring = lua_gettop(L);
    luaL_Buffer line;
    luaL_buffinit(L, &line);
    for (int i = 1; i <= n; ++i) {
        lua_pushvalue(L, tostring);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1)) return luaL_error(L, "'tostring' must return a string to 'print'");
        luaL_addvalue(&line);
        if (i < n) luaL_addchar(&line, '\t');
    }
    luaL_addchar(&line, '\n');
    luaL_pushresult(&line);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    std::fwrite(text, 1, length, stdout);
    std::fflush(stdout);
    return 0;
}

void removeGlobal(lua_State* L, const char* name) {
    lua_pushnil(L);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
}
}  // namespace

LuaSandbox::LuaSandbox() = default;

LuaSandbox::~LuaSandbox() {
    close();
}

void* LuaSandbox::allocate(void* self, void* block, size_t oldSize, size_t newSize) {
    auto* sandbox = static_cast<LuaSandbox*>(self);
    if (newSize == 0) {
        std::free(block);
        sandbox->used_ -= oldSize;
        return nullptr;
    }
    if (sandbox->enforce_ && newSize > oldSize && sandbox->used_ - oldSize + newSize > sandbox->memoryCap)
        return nullptr;
    void* grown = std::realloc(block, newSize);
    if (grown) sandbox->used_ = sandbox->used_ - oldSize + newSize;
    if (grown && sandbox->depth_ > 0 && newSize > oldSize) {
        // No error can be raised inside the allocator: past the bounds the next instruction fails.
        const uint64_t ticks = (newSize - oldSize) / BYTES_PER_TICK;
        sandbox->ticks_ += ticks;
        sandbox->sinceClock_ += newSize - oldSize >= LARGE_ALLOCATION ? TICKS_PER_CLOCK : ticks;
        if (!sandbox->failed_ && sandbox->L_) {
            if (const char* reason = sandbox->checkBounds()) sandbox->fail(sandbox->L_, reason);
        }
    }
    return grown;
}

LuaSandbox* LuaSandbox::of(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&SANDBOX_KEY));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* sandbox = static_cast<LuaSandbox*>(lua_touserdata(L, -1));
    lua_settop(L, -2);
    return sandbox;
}

bool LuaSandbox::pollClose(std::chrono::steady_clock::time_point now) {
    if (now - lastClosePoll_ >= CLOSE_POLL) {
        lastClosePoll_ = now;
        // The request stays queued until the game's loop takes it and ends.
        closing_ = closeRequested && closeRequested();
    }
    return closing_;
}

const char* LuaSandbox::checkBounds() {
    if (failed_) return failed_;
    if (ticks_ > runBudget_) {
        failureText_ = budgetIsFrames_
                           ? std::string("script ran too long (this frame's script work is spent)")
                           : "script ran too long (more than " + std::to_string(runBudget_ / 1'000'000) +
                                 " million instructions)";
        return failureText_.c_str();
    }
    if (sinceClock_ < TICKS_PER_CLOCK) return nullptr;
    sinceClock_ = 0;
    const auto now = std::chrono::steady_clock::now();
    if (pollClose(now)) return CLOSING_TEXT;
    if (now > runEnds_) {
        if (deadlineIsFrames_) {
            failureText_ = "script ran too long (this frame's script time is spent)";
        } else {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", std::chrono::duration<double>(deadline).count());
            failureText_ = std::string("script ran too long (more than ") + seconds + " s)";
        }
        return failureText_.c_str();
    }
    return nullptr;
}

const char* LuaSandbox::fail(lua_State* L, const char* reason) {
    failed_ = reason;
    // From now on every instruction fails, so a pcall in a loop cannot keep the script going.
    lua_sethook(L, countHook, LUA_MASKCOUNT, 1);
    return reason;
}

void LuaSandbox::charge(lua_State* L, uint64_t steps) {
    if (const char* reason = spend(L, steps)) luaL_error(L, "%s", reason);
}

const char* LuaSandbox::spend(lua_State* L, uint64_t steps) {
    if (depth_ == 0) return nullptr;
    ticks_ += steps;
    sinceClock_ += steps;
    if (ticks_ <= runBudget_ && sinceClock_ < TICKS_PER_CLOCK && !failed_) return nullptr;
    const char* reason = checkBounds();
    return reason ? fail(L, reason) : nullptr;
}

void LuaSandbox::beginFrame() {
    inFrame_ = true;
    frameInstructionsLeft_ = FRAME_INSTRUCTION_BUDGET;
    frameTimeLeft_ = FRAME_TIME_BUDGET;
}

void LuaSandbox::endFrame() {
    inFrame_ = false;
    if (skippedRuns_ == 0) return;
    // Once a second at most, so a frame spent every time does not flood the log.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastSkipNote_ < SKIP_NOTE_EVERY) return;
    lastSkipNote_ = now;
    Log::trace("scripts: " + std::to_string(skippedRuns_) +
               " hook or callback runs were not started because their frame's script work was spent");
    skippedRuns_ = 0;
}

const char* LuaSandbox::overrun(lua_State* L) {
    if (depth_ == 0) return nullptr;
    // A host call may have taken long: read the clock whatever was charged.
    sinceClock_ = TICKS_PER_CLOCK;
    const char* reason = checkBounds();
    return reason ? fail(L, reason) : nullptr;
}

void LuaSandbox::countHook(lua_State* L, lua_Debug*) {
    const bool poked = Ticker::instance().takePoke();
    LuaSandbox* sandbox = of(L);
    if (!sandbox || sandbox->depth_ == 0) return;
    sandbox->ticks_ += HOOK_INTERVAL;
    sandbox->sinceClock_ += HOOK_INTERVAL;
    if (poked && !sandbox->failed_) {
        sandbox->sinceClock_ = TICKS_PER_CLOCK;
        lua_sethook(L, countHook, LUA_MASKCOUNT, HOOK_INTERVAL);
    }
    if (const char* reason = sandbox->checkBounds()) luaL_error(L, "%s", sandbox->fail(L, reason));
}

bool LuaSandbox::open() {
    close();
    used_ = 0;
    L_ = lua_newstate(allocate, this);
    if (!L_) return false;
    lua_atpanic(L_, [](lua_State* L) -> int {
        Log::trace(std::string("unprotected Lua error: ") +
                   (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?"));
        return 0;
    });
    luaJIT_setmode(L_, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);

    lua_pushlightuserdata(L_, const_cast<char*>(&SANDBOX_KEY));
    lua_pushlightuserdata(L_, this);
    lua_rawset(L_, LUA_REGISTRYINDEX);

    openLibrary(L_, luaopen_base, "");
    openLibrary(L_, luaopen_table, LUA_TABLIBNAME);
    openLibrary(L_, luaopen_string, LUA_STRLIBNAME);
    openLibrary(L_, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(L_, luaopen_bit, LUA_BITLIBNAME);
    openLibrary(L_, luaopen_os, LUA_OSLIBNAME);

    // os: only the clock and the calendar.
    lua_getfield(L_, LUA_GLOBALSINDEX, LUA_OSLIBNAME);
    lua_createtable(L_, 0, 3);
    for (const char* keep : {"time", "clock", "date"}) {
        lua_getfield(L_, -2, keep);
        lua_setfield(L_, -2, keep);
    }
    lua_setfield(L_, LUA_GLOBALSINDEX, LUA_OSLIBNAME);
    lua_settop(L_, 0);

    // The full libraries stay reachable from the registry's loaded table; drop them there too.
    lua_getfield(L_, LUA_REGISTRYINDEX, "_LOADED");
    if (lua_istable(L_, -1)) {
        for (const char* lib : {LUA_OSLIBNAME, LUA_STRLIBNAME, "_G"}) {
            lua_pushnil(L_);
            lua_setfield(L_, -2, lib);
        }
    }
    lua_settop(L_, 0);

    removeGlobal(L_, "dofile");
    removeGlobal(L_, "loadfile");
    removeGlobal(L_, "require");
    removeGlobal(L_, "module");
    lua_register(L_, "load", safeLoad);
    lua_register(L_, "loadstring", safeLoadString);
    lua_register(L_, "collectgarbage", safeCollectGarbage);
    lua_register(L_, "newproxy", safeNewProxy);
    lua_register(L_, "print", wholeLinePrint);
    lua_getfield(L_, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
    lua_pushnil(L_);
    lua_setfield(L_, -2, "dump");
    lua_settop(L_, 0);
    LuaPatterns::install(L_, this);
    lua_getfield(L_, LUA_GLOBALSINDEX, LUA_TABLIBNAME);
    lua_getfield(L_, -1, "sort");
    lua_pushlightuserdata(L_, this);
    lua_pushcclosure(L_, chargedSort, 2);
    lua_setfield(L_, -2, "sort");
    lua_settop(L_, 0);

    // The string metatable: getmetatable("") answers false and cannot be changed.
    lua_pushstring(L_, "");
    if (lua_getmetatable(L_, -1)) {
        lua_pushboolean(L_, 0);
        lua_setfield(L_, -2, "__metatable");
    }
    lua_settop(L_, 0);

    lua_sethook(L_, countHook, LUA_MASKCOUNT, HOOK_INTERVAL);
    Ticker::hook_ = countHook;
    return true;
}

void LuaSandbox::close() {
    if (!L_) return;
    enforce_ = false;
    lua_close(L_);
    L_ = nullptr;
}

bool LuaSandbox::load(std::string_view chunk, const std::string& chunkName) {
    // Compiling is C work without hooks; the memory cap bounds it.
    bool before = enforce_;
    enforce_ = true;
    if (depth_ == 0) {
        ticks_ = 0;
        runBudget_ = loadingInstructionBudget;
        failed_ = nullptr;
    }
    ++depth_;
    int status = luaL_loadbufferx(L_, chunk.data(), chunk.size(), chunkName.c_str(), "t");
    --depth_;
    enforce_ = before && depth_ > 0;
    return status == 0;
}

int LuaSandbox::pcall(int args, int results, bool loading) {
    const bool outermost = depth_ == 0;
    const bool framed = outermost && inFrame_ && !loading;
    if (outermost) {
        const auto now = std::chrono::steady_clock::now();
        lastEnd_ = RunEnd::FINISHED;
        lastReason_.clear();
        // Between runs is where a frame of many small callbacks spends its time: the close
        // request and the frame's budget are asked here too.
        const char* refusal = nullptr;
        if (pollClose(now)) {
            refusal = CLOSING_TEXT;
            lastEnd_ = RunEnd::CLOSING;
        } else if (framed && (frameInstructionsLeft_ == 0 ||
                              frameTimeLeft_ <= std::chrono::steady_clock::duration::zero())) {
            refusal = FRAME_SPENT_TEXT;
            lastEnd_ = RunEnd::SKIPPED;
            ++skippedRuns_;
        }
        if (refusal) {
            lua_settop(L_, -(args + 1) - 1);
            lua_pushstring(L_, refusal);
            lastReason_ = refusal;
            return LUA_ERRRUN;
        }
        // LuaJIT does not collect before it gives up on an allocation: a run that filled the
        // state must not leave the next one without room.
        if (used_ > memoryCap / 2) lua_gc(L_, LUA_GCCOLLECT, 0);
        ticks_ = 0;
        // The first check of a run reads the clock: a close seen by another run ends this one too.
        sinceClock_ = TICKS_PER_CLOCK;
        failed_ = nullptr;
        runBudget_ = loading ? loadingInstructionBudget : instructionBudget;
        budgetIsFrames_ = framed && frameInstructionsLeft_ < runBudget_;
        if (budgetIsFrames_) runBudget_ = frameInstructionsLeft_;
        runStarted_ = now;
        runEnds_ = loading ? std::chrono::steady_clock::time_point::max() : now + deadline;
        deadlineIsFrames_ = framed && frameTimeLeft_ < std::chrono::steady_clock::duration(deadline);
        if (deadlineIsFrames_) runEnds_ = now + frameTimeLeft_;
        lua_sethook(L_, countHook, LUA_MASKCOUNT, HOOK_INTERVAL);
        Ticker::instance().running(L_);
    }
    bool before = enforce_;
    ++depth_;
    enforce_ = true;
    int status = lua_pcall(L_, args, results, 0);
    --depth_;
    enforce_ = before && depth_ > 0;
    if (outermost) {
        Ticker::instance().running(nullptr);
        const auto took = std::chrono::steady_clock::now() - runStarted_;
        if (framed) {
            frameInstructionsLeft_ -= std::min(ticks_, frameInstructionsLeft_);
            frameTimeLeft_ -= took;
        }
        if (failed_) {
            lastReason_ = failed_;
            if (failed_ == CLOSING_TEXT) {
                lastEnd_ = RunEnd::CLOSING;
            } else {
                // A run that met the frame's end after others spent the frame is not to blame.
                const bool frames =
                    (budgetIsFrames_ && ticks_ > runBudget_) || (deadlineIsFrames_ && !(ticks_ > runBudget_));
                // A run that used a good share of the frame's work, or worked through half its
                // time; not one that was merely held up (on a busy machine any run may be).
                const bool large = ticks_ >= FRAME_INSTRUCTION_BUDGET / FAIR_SHARE ||
                                   (ticks_ >= BUSY_RUN && took >= FRAME_TIME_BUDGET / 2);
                lastEnd_ = frames && !large ? RunEnd::CUT : RunEnd::OVERRAN;
            }
        }
    }
    return status;
}
