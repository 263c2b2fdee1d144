#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct lua_State;

// A Lua state fit for scripts from strangers (mods are downloaded).
//
// Libraries: base (without dofile and loadfile; load and loadstring take text chunks only;
// collectgarbage answers only "count", "collect" and "step"), coroutine, table, string (without
// string.dump; the string metatable is locked), math, bit, and an os table with only time, clock
// and date. No io, package, require, debug, ffi or jit. The trace compiler is off, so the
// instruction-count hook sees every instruction (LuaJIT's hook does not fire inside traces).
//
// Each run (a main chunk, a hook) gets an instruction budget; past it every further instruction
// raises "script ran too long", so a runaway loop ends even if it catches errors itself. The
// allocator refuses to grow the state past its memory cap while a script runs (a script error,
// "not enough memory"); the host's own pushes are never refused, so no allocation failure can
// happen outside a protected call.
class LuaSandbox {
public:
    // 64 MiB: far above what a song script holds (a few hundred KiB), far below what would hurt.
    static constexpr size_t DEFAULT_MEMORY_CAP = 64u << 20;
    // About a tenth of a second of interpreted code per run on a desktop CPU.
    static constexpr uint64_t DEFAULT_INSTRUCTION_BUDGET = 20'000'000;

    LuaSandbox();
    ~LuaSandbox();
    LuaSandbox(const LuaSandbox&) = delete;
    LuaSandbox& operator=(const LuaSandbox&) = delete;

    // Creates the state and its libraries; false when that failed (no state).
    bool open();
    void close();
    lua_State* state() const { return L_; }

    // Loads a text chunk (bytecode is refused) and leaves the function on the stack; false with
    // the message on the stack otherwise.
    bool load(std::string_view chunk, const std::string& chunkName);

    // A protected call of the function below `args` arguments, under a fresh budget when no run
    // is under way (a nested run shares the outer one). LUA_OK (0) or the error status, with
    // results or the message on the stack like lua_pcall.
    int pcall(int args, int results);

    // Whether the allocator enforces the cap; lifted while host code runs inside a script call.
    void enforceCap(bool on) { enforce_ = on && depth_ > 0; }
    bool running() const { return depth_ > 0; }

    size_t memoryCap = DEFAULT_MEMORY_CAP;
    uint64_t instructionBudget = DEFAULT_INSTRUCTION_BUDGET;
    size_t memoryInUse() const { return used_; }

private:
    static void* allocate(void* self, void* block, size_t oldSize, size_t newSize);
    static void countHook(lua_State* L, struct lua_Debug* ar);

    lua_State* L_ = nullptr;
    size_t used_ = 0;
    bool enforce_ = false;
    int depth_ = 0;
    uint64_t ticks_ = 0;
};
