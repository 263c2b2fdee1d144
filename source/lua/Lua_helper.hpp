#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "reflect/Result.hpp"
#include "reflect/Value.hpp"

struct lua_State;

// The arguments of one game-function call, read as the function's parameter kinds.
class LuaArgs {
public:
    explicit LuaArgs(std::vector<Value> values) : values_(std::move(values)) {}

    size_t size() const { return values_.size(); }
    // The value as it came (null when not passed): optional parameters apply their own default.
    const Value& raw(size_t i) const;
    bool has(size_t i) const { return !raw(i).isNull(); }
    // Text parameter: null stays null (nothing); numbers, flags, tables give their text form.
    std::optional<std::string> text(size_t i) const;
    // text(i), or "" for null.
    std::string str(size_t i) const;
    // Number parameter: nil gives 0.
    double number(size_t i) const;
    // Whole-number parameter: truncated toward zero; nil gives 0.
    int64_t integer(size_t i) const;
    // Flag parameter: the whole-number form is not 0 (true counts as 1); nil gives false.
    bool flag(size_t i) const;

private:
    std::vector<Value> values_;
};

// The game functions of one script host and the bridge that Lua calls reach them through.
//
// Each host has its own registry: a script's calls are always served by its own host, whatever
// hosts were created after it. The Lua global of every function is a C closure whose upvalue is
// the name; the registry of the state points back at this object.
//
// A function fails by returning a failed Result; the bridge turns that (and any C++ exception)
// into a Lua error only after every C++ object of the call is gone, so no C++ frame is unwound
// by LuaJIT and no exception crosses a LuaJIT frame.
class Lua_helper {
public:
    using Callback = std::function<Result(const LuaArgs&)>;

    // More arguments than this make the call fail with "> 5 arguments is not supported".
    static constexpr int MAX_ARGS = 5;
    // What a game function is charged to the running script, in instructions (one is a few
    // nanoseconds of interpreted code): a plain call costs about what a property read takes; the
    // functions that make objects, load files or draw text are registered with more. Text
    // arguments add a step per byte (paths are split and looked up piece by piece). The charge is
    // fixed, not measured, so a loading script is charged the same on a slow or busy machine.
    static constexpr uint64_t CALL_COST = 1'000;
    static constexpr uint64_t MAKE_COST = 20'000;          // a sprite, a tween, a timer, a sound
    static constexpr uint64_t LOAD_COST = 100'000;         // a file read: dialogue, video, music
    static constexpr uint64_t CHARACTER_COST = 1'000'000;  // a character or a stage change

    // Binds the helper to a state (stored in the state's registry); unbind before it is destroyed.
    void bind(lua_State* L);
    void unbind();

    // Stores the function under the name (replacing one before) and defines the Lua global; each
    // call is charged `cost` (see CALL_COST).
    void add_callback(const std::string& name, Callback callback, uint64_t cost = CALL_COST);
    // More charge for the call under way: work that depends on what it met (pixels decoded).
    void addCost(uint64_t steps) { extraCost_ += steps; }
    bool has(const std::string& name) const { return callbacks.count(name) > 0; }

    // The common entry of every game function; the number of Lua results (always 1, or an error).
    static int callback_handler(lua_State* L, const std::string& name);

    // While set, runs around every game function (the host lifts the script's memory cap).
    std::function<void(bool entering)> aroundCall;

    std::map<std::string, Callback> callbacks;
    std::map<std::string, uint64_t> costs;

private:
    lua_State* L_ = nullptr;
    uint64_t extraCost_ = 0;
};
