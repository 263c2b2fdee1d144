// Values between the game and Lua, both ways. The input is a small program that builds a value:
// on the game side a Value tree, on the Lua side a table graph made through the C API (with
// functions, userdata, odd number keys and references back to earlier tables, so cycles too).
// Each built value is converted, and what came back is converted again.
//
// One table (or array) per run may be put into a second place, which can close a cycle: more
// such edges make paths that double at every level, a blow-up of its own that the converter's
// depth cut does not bound.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/Log.hpp"
#include "lua/Convert.hpp"
#include "reflect/Value.hpp"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {
// Keeps one run small: this many values at most.
constexpr int MAX_VALUES = 256;

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool more() const { return p_ < end_; }
    uint8_t byte() { return more() ? *p_++ : 0; }
    template <class T>
    T raw() {
        T value{};
        uint8_t bytes[sizeof value] = {};
        for (auto& b : bytes) b = byte();
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    double number() { return raw<double>(); }
    std::string text() {
        size_t length = byte() % 16;
        std::string s;
        while (length-- > 0 && more()) s += static_cast<char>(byte());
        return s;
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// Game side: a Value graph built from the front of the input.
struct GameBuilder {
    Reader& in;
    std::vector<Value> containers;
    bool reused = false;
    int made = 0;

    Value build(int depth) {
        if (++made > MAX_VALUES) return {};
        switch (in.byte() % 10) {
            case 0:
                return {};
            case 1:
                return Value(in.byte() & 1);
            case 2:
                return Value(in.raw<int64_t>());
            case 3:
                return Value(in.number());
            case 4:
                return Value(in.text());
            case 5:
            case 6: {
                Value list = Value::array();
                containers.push_back(list);
                for (int n = in.byte() % 6; n > 0 && depth < 200; --n)
                    list.getArray()->push_back(build(depth + 1));
                return list;
            }
            case 7:
            case 8: {
                Value record = Value::record();
                containers.push_back(record);
                for (int n = in.byte() % 6; n > 0 && depth < 200; --n) {
                    std::string key = in.text();
                    record.getRecord()->set(key, build(depth + 1));
                }
                return record;
            }
            default: {
                if (containers.empty()) return Value::function([](std::vector<Value>) { return Value(); });
                size_t i = in.byte() % containers.size();
                if (reused) return {};
                reused = true;
                return containers[i];
            }
        }
    }
};

// Lua side: pushes one value built from the input.
struct LuaBuilder {
    Reader& in;
    lua_State* L;
    // Registry references of the tables made so far.
    std::vector<int> tables;
    bool reused = false;
    int made = 0;

    void key() {
        switch (in.byte() % 6) {
            case 0:
                lua_pushnumber(L, in.byte());
                break;
            case 1:
                lua_pushnumber(L, -static_cast<double>(in.byte()));
                break;
            case 2:
                lua_pushnumber(L, in.byte() / 4.0);
                break;
            case 3: {
                double d = in.number();
                // NaN cannot be a key.
                lua_pushnumber(L, d == d ? d : 0);
                break;
            }
            case 4:
                lua_pushboolean(L, 1);
                break;
            default: {
                std::string s = in.text();
                lua_pushlstring(L, s.data(), s.size());
            }
        }
    }

    void push(int depth) {
        lua_checkstack(L, 8);
        if (++made > MAX_VALUES) {
            lua_pushnil(L);
            return;
        }
        switch (in.byte() % 11) {
            case 0:
                lua_pushnil(L);
                break;
            case 1:
                lua_pushboolean(L, in.byte() & 1);
                break;
            case 2:
                lua_pushnumber(L, in.byte() - 2);
                break;
            case 3:
                lua_pushnumber(L, in.number());
                break;
            case 4: {
                std::string s = in.text();
                lua_pushlstring(L, s.data(), s.size());
                break;
            }
            case 5:
                lua_pushcfunction(L, [](lua_State*) { return 0; });
                break;
            case 6:
                lua_newuserdata(L, 8);
                break;
            case 7:
            case 8: {
                lua_newtable(L);
                lua_pushvalue(L, -1);
                tables.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
                for (int n = in.byte() % 6; n > 0 && depth < 150; --n) {
                    key();
                    push(depth + 1);
                    if (lua_isnil(L, -2))
                        lua_pop(L, 2);
                    else
                        lua_settable(L, -3);
                }
                break;
            }
            default: {
                if (tables.empty()) {
                    lua_pushnil(L);
                    break;
                }
                size_t i = in.byte() % tables.size();
                if (reused) {
                    lua_pushnil(L);
                    break;
                }
                reused = true;
                lua_rawgeti(L, LUA_REGISTRYINDEX, tables[i]);
            }
        }
    }
};

void breakCycles(const std::vector<Value>& containers) {
    // Shared arrays and records that hold each other would never be freed.
    for (const Value& c : containers) {
        if (auto a = c.getArray()) a->clear();
        if (auto r = c.getRecord()) *r = Value::Record();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    static lua_State* L = luaL_newstate();
    if (!L) return 0;
    lua_settop(L, 0);
    Reader in(data, size);

    if (in.byte() & 1) {
        GameBuilder game{in, {}, false, 0};
        Value value = game.build(0);
        Convert::toLua(L, value);
        Value back = Convert::fromLua(L, -1);
        Convert::toLua(L, back);
        lua_settop(L, 0);
        breakCycles(game.containers);
    } else {
        LuaBuilder lua{in, L, {}, false, 0};
        lua.push(0);
        Value back = Convert::fromLua(L, -1);
        Convert::toLua(L, back);
        (void)Convert::fromLua(L, -1);
        lua_settop(L, 0);
        for (int ref : lua.tables) luaL_unref(L, LUA_REGISTRYINDEX, ref);
    }
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
