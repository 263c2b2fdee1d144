#include "lua/Lua_helper.hpp"

#include <exception>
#include <optional>
#include <utility>

#include "lua/Convert.hpp"
#include "lua/LuaSandbox.hpp"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {
// The address is the key of the helper in every state's registry.
const char HELPER_KEY = 0;

Lua_helper* helperOf(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&HELPER_KEY));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* helper = static_cast<Lua_helper*>(lua_touserdata(L, -1));
    lua_settop(L, -2);
    return helper;
}

// The C side of every game function. Only plain C data lives in this frame when lua_error runs.
int commonEntry(lua_State* L) {
    size_t length = 0;
    const char* name = lua_tolstring(L, lua_upvalueindex(1), &length);
    if (!name) return 0;
    int results = Lua_helper::callback_handler(L, std::string(name, length));
    if (results < 0) return lua_error(L);  // the message is on the stack
    return results;
}
}  // namespace

const Value& LuaArgs::raw(size_t i) const {
    static const Value none;
    return i < values_.size() ? values_[i] : none;
}

std::optional<std::string> LuaArgs::text(size_t i) const {
    const Value& v = raw(i);
    if (v.isNull()) return std::nullopt;
    if (const std::string* s = v.getString()) return *s;
    return v.toString();
}

std::string LuaArgs::str(size_t i) const {
    return text(i).value_or("");
}

double LuaArgs::number(size_t i) const {
    return raw(i).toNumber();
}

int64_t LuaArgs::integer(size_t i) const {
    return raw(i).toInt();
}

bool LuaArgs::flag(size_t i) const {
    const Value& v = raw(i);
    if (auto b = v.getBool()) return *b;
    return v.toInt() != 0;
}

void Lua_helper::bind(lua_State* L) {
    L_ = L;
    lua_pushlightuserdata(L, const_cast<char*>(&HELPER_KEY));
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void Lua_helper::unbind() {
    if (L_) {
        lua_pushlightuserdata(L_, const_cast<char*>(&HELPER_KEY));
        lua_pushnil(L_);
        lua_rawset(L_, LUA_REGISTRYINDEX);
    }
    L_ = nullptr;
}

void Lua_helper::add_callback(const std::string& name, Callback callback, uint64_t cost) {
    callbacks[name] = std::move(callback);
    costs[name] = cost;
    if (!L_) return;
    // Raw: the script's chunk has run already and may have put metamethods on its globals.
    lua_pushstring(L_, name.c_str());
    lua_pushstring(L_, name.c_str());
    lua_pushcclosure(L_, commonEntry, 1);
    lua_rawset(L_, LUA_GLOBALSINDEX);
}

int Lua_helper::callback_handler(lua_State* L, const std::string& name) {
    Lua_helper* helper = helperOf(L);
    if (!helper) return 0;
    auto found = helper->callbacks.find(name);
    if (found == helper->callbacks.end()) return 0;

    // Host work is what the instruction count cannot see: each call is charged its cost (a
    // loop of calls ends where a loop of plain code would) and meets the run's deadline here.
    LuaSandbox* sandbox = LuaSandbox::of(L);
    int n = lua_gettop(L);
    if (sandbox) {
        uint64_t cost = helper->costs.count(name) ? helper->costs[name] : CALL_COST;
        for (int i = 1; i <= n; ++i) {
            size_t length = 0;
            if (lua_type(L, i) == LUA_TSTRING && lua_tolstring(L, i, &length)) cost += length;
        }
        const char* overrun = sandbox->spend(L, cost);
        if (!overrun) overrun = sandbox->overrun(L);
        if (overrun) {
            lua_pushstring(L, overrun);
            return -1;
        }
    }
    if (n > MAX_ARGS) {
        lua_pushstring(L, "> 5 arguments is not supported");
        return -1;
    }
    std::vector<Value> values;
    values.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) values.push_back(Convert::fromLua(L, i));

    // The callback may replace the registry entry (or the host may go); keep it for the call.
    Callback callback = found->second;
    helper->extraCost_ = 0;
    if (helper->aroundCall) helper->aroundCall(true);
    std::optional<std::string> error;
    Value result;
    try {
        Result r = callback(LuaArgs(std::move(values)));
        if (r.isOk())
            result = r.value();
        else
            error = r.error();
    } catch (const std::exception& e) {
        error = std::string(name) + ": " + e.what();
    } catch (...) {
        error = std::string(name) + ": unknown error";
    }
    lua_settop(L, n);
    // What the call met: the next instruction fails if that took the run past its bounds.
    if (sandbox && helper->extraCost_ > 0) sandbox->spend(L, std::exchange(helper->extraCost_, 0));
    if (error) {
        lua_pushlstring(L, error->data(), error->size());
        if (helper->aroundCall) helper->aroundCall(false);
        return -1;
    }
    Convert::toLua(L, result);
    if (helper->aroundCall) helper->aroundCall(false);
    return 1;
}
