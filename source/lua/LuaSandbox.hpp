#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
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
// Each run (a main chunk, a hook) gets an instruction budget and, unless it is loading, a
// wall-clock deadline; past either, every further instruction raises "script ran too long", so a
// runaway loop ends even if it catches errors itself. Work done in C counts too: the pattern
// functions charge their steps, the allocator charges the bytes a run asks for, sorting charges
// its comparisons, and every host function is charged its cost and checks the bounds on entry, so
// a loop of costly host calls stops where a loop of plain code does. While a run lasts, a ticker
// thread makes the hook fire every tenth of a second however slow each instruction is.
//
// All the runs of one game frame (every script, every hook, timer, tween and sound callback)
// share one frame budget of instructions and wall time: a run gets at most what is left of it, and
// once it is spent no further run starts in that frame, so the frame ends and is drawn. A close
// request (closeRequested: the window's close button, SIGTERM) is asked before every run and now
// and then inside one; once seen, every run ends at once and none starts until the game is gone.
// Loading runs (a script's main chunk, onCreate, and any run while the screen is being built)
// have no deadline and a larger instruction budget: loading takes machine-dependent wall time,
// so only instructions and the charged host calls end a runaway one.
//
// Scripts cannot make finalizers (newproxy gives no metatable): the runtime runs them with hooks
// off. The allocator refuses to grow the state past its memory cap while a script runs (a script
// error, "not enough memory"); the host's own pushes are never refused, so no allocation failure
// can happen outside a protected call. print writes each line whole and flushes it.
class LuaSandbox {
public:
    // 64 MiB: far above what a song script holds (a few hundred KiB), far below what would hurt.
    static constexpr size_t DEFAULT_MEMORY_CAP = 64u << 20;
    // About a tenth of a second of interpreted code per run on a desktop CPU.
    static constexpr uint64_t DEFAULT_INSTRUCTION_BUDGET = 20'000'000;
    // 5 s: fifty times what the instruction budget allows a run of plain code. Only host work can
    // take a run that far: the shipped scripts spend well under a millisecond per hook, and a
    // script preloading dozens of large pictures and characters in onCreate stays far below it.
    // A run past it is one the player sees as a hung game. Inside a frame the frame's own,
    // shorter, bound holds as well.
    static constexpr std::chrono::milliseconds DEFAULT_DEADLINE{5000};
    // Loading runs: ten hooks' worth. An honest heavy onCreate (a hundred and fifty sprites, forty
    // pictures precached, five characters) is charged under a fifth of it.
    static constexpr uint64_t LOADING_INSTRUCTION_BUDGET = 200'000'000;
    // One frame's script work across all scripts and callbacks: two full runs' worth of
    // instructions, and 0.3 s of wall time, so frames keep coming at a few a second at worst.
    static constexpr uint64_t FRAME_INSTRUCTION_BUDGET = 2 * DEFAULT_INSTRUCTION_BUDGET;
    static constexpr std::chrono::milliseconds FRAME_TIME_BUDGET{300};

    // How a run ended (see lastEnd()).
    enum class RunEnd {
        FINISHED,  // ran through, or ended in an error of its own
        OVERRAN,   // past its own instructions or deadline, or a large share of the frame's
        CUT,       // ended where the frame's budget ran out, having used little of it
        CLOSING,   // the game is closing
        SKIPPED,   // not started: the frame's script work was spent already
    };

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
    // results or the message on the stack like lua_pcall. A run refused before it starts (closing,
    // frame spent) pops the function and its arguments and leaves the message.
    int pcall(int args, int results, bool loading = false);
    // How the last outermost run ended, and why when it did not finish ("" otherwise).
    RunEnd lastEnd() const { return lastEnd_; }
    const std::string& lastReason() const { return lastReason_; }

    // Whether the allocator enforces the cap; lifted while host code runs inside a script call.
    void enforceCap(bool on) { enforce_ = on && depth_ > 0; }
    bool running() const { return depth_ > 0; }

    size_t memoryCap = DEFAULT_MEMORY_CAP;
    uint64_t instructionBudget = DEFAULT_INSTRUCTION_BUDGET;
    uint64_t loadingInstructionBudget = LOADING_INSTRUCTION_BUDGET;
    std::chrono::milliseconds deadline = DEFAULT_DEADLINE;
    size_t memoryInUse() const { return used_; }

    // The sandbox of a state opened by open() (null for any other state).
    static LuaSandbox* of(lua_State* L);
    // Adds `steps` instructions' worth of work that C code did for the running script; past the
    // bounds it raises the run's error (lua_error: call only where that may unwind).
    void charge(lua_State* L, uint64_t steps);
    // The same without raising: the run's error past the bounds (every further instruction of the
    // run then fails too), or null.
    const char* spend(lua_State* L, uint64_t steps);
    // The error of a run that is past its bounds, or null while it may go on. From then on every
    // instruction of the run fails too.
    const char* overrun(lua_State* L);

    // Asked before each run and now and then while one runs: true when the player asked the
    // game to close (the window's close button, SIGTERM), which ends every run at once. Once
    // seen it holds until the game is gone (while closeRequested stays set).
    static inline std::function<bool()> closeRequested;
    static bool closing() { return closing_; }

    // The game's frame: from beginFrame to endFrame every run draws on the frame's budget.
    // Outside a frame (loading a screen, tests calling hooks) each run has only its own bounds.
    static void beginFrame();
    static void endFrame();

private:
    static void* allocate(void* self, void* block, size_t oldSize, size_t newSize);
    static void countHook(lua_State* L, struct lua_Debug* ar);
    // The reason the running run must end (null if none); polls the clock and the close request.
    const char* checkBounds();
    // Asks closeRequested (at most every few milliseconds); whether the game is closing.
    static bool pollClose(std::chrono::steady_clock::time_point now);
    // Makes every further instruction of the run raise `reason`.
    const char* fail(lua_State* L, const char* reason);

    lua_State* L_ = nullptr;
    size_t used_ = 0;
    bool enforce_ = false;
    int depth_ = 0;
    uint64_t ticks_ = 0;
    // Work charged since the clock was last read.
    uint64_t sinceClock_ = 0;
    // The run's own instruction budget; the frame's remainder when that is smaller.
    uint64_t runBudget_ = 0;
    bool budgetIsFrames_ = false;
    std::chrono::steady_clock::time_point runStarted_;
    std::chrono::steady_clock::time_point runEnds_;
    bool deadlineIsFrames_ = false;
    const char* failed_ = nullptr;
    std::string failureText_;
    RunEnd lastEnd_ = RunEnd::FINISHED;
    std::string lastReason_;
    static inline std::atomic<bool> closing_{false};
    static inline std::chrono::steady_clock::time_point lastClosePoll_;
    // The frame under way: whether one is, and what is left of its budget.
    static inline bool inFrame_ = false;
    static inline uint64_t frameInstructionsLeft_ = 0;
    static inline std::chrono::steady_clock::duration frameTimeLeft_{};
    // Runs not started because frames were spent, since the log last said so.
    static inline uint64_t skippedRuns_ = 0;
    static inline std::chrono::steady_clock::time_point lastSkipNote_;
};
