/*
 * Copies values between the game and a Lua state, depth first, in both directions. toLua runs
 * push, which leaves one Lua value per call on the stack; fromLua runs pull, which reads plain
 * values itself and hands tables to pullTable, which calls pull again for the contents. One Walk
 * goes by reference through a whole conversion and carries its limits: the containers open at the
 * moment and the number of values used. A refused value becomes nil or null in its place, and the
 * rest of the conversion goes on until the count runs out.
 */
#include "lua/Convert.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Log.hpp"

extern "C" {
#include <lua.h>
}

namespace {
// One conversion: the tables on the way down (a table met again there holds itself) and the
// values converted so far. Each table or value shared by many others is converted once per
// holder, so depth alone does not bound the walk.
struct Walk {
    // A finished table leaves the path, so two fields that hold the same table both get a copy;
    // only a table met inside itself is refused.
    std::vector<const void*> path;
    // Counted per visit, not per distinct table: 20 levels that each hold the next one twice
    // already come to more than a million visits.
    size_t nodes = 0;
    // Once set, the container loops stop at their next check instead of having every remaining
    // element refused one by one.
    bool full = false;

    // False (logged once) when the conversion has used up its values.
    bool take() {
        if (++nodes <= Convert::MAX_NODES) return true;
        if (!full)
            Log::trace("value holds more than " + std::to_string(Convert::MAX_NODES) +
                       " values; the rest cut off as null");
        full = true;
        return false;
    }
    bool onPath(const void* table) const { return std::find(path.begin(), path.end(), table) != path.end(); }
};

// Each path leaves exactly one value, nil for a refusal, because the container loops call
// lua_settable right after and it takes a key and a value off the stack.
bool push(lua_State* L, const Value& value, int depth, Walk& walk) {
    if (!walk.take()) {
        lua_pushnil(L);
        return false;
    }
    // The outermost value has depth 0, so depths 0 to 64 go through and 65 is cut.
    if (depth > Convert::MAX_DEPTH) {
        lua_pushnil(L);
        Log::trace("value nested deeper than " + std::to_string(Convert::MAX_DEPTH) +
                   " levels; cut off as nil");
        return false;
    }
    // Every level needs a few slots: the table, a key and a value.
    if (!lua_checkstack(L, 3)) {
        lua_pushnil(L);
        return false;
    }
    switch (value.type()) {
        case Value::Type::Null:
            lua_pushnil(L);
            return true;
        case Value::Type::Bool:
            lua_pushboolean(L, *value.getBool());
            return true;
        case Value::Type::Int:
            lua_pushnumber(L, static_cast<lua_Number>(*value.getInt()));
            return true;
        case Value::Type::Float:
            lua_pushnumber(L, *value.getNumber());
            return true;
        case Value::Type::String: {
            const std::string& s = *value.getString();
            lua_pushlstring(L, s.data(), s.size());
            return true;
        }
        case Value::Type::Array: {
            auto array = value.getArray();
            // Containers are told apart by address, so two equal but separate arrays do not count
            // as a cycle.
            if (walk.onPath(&*array)) {
                lua_pushnil(L);
                Log::trace("value holds itself; cut off as nil");
                return false;
            }
            walk.path.push_back(&*array);
            // The size is only a preallocation hint; the cap keeps a huge array from reserving
            // room for elements the walk would refuse anyway.
            lua_createtable(L, static_cast<int>(std::min<size_t>(array->size(), Convert::MAX_NODES)), 0);
            bool all = true;
            for (size_t i = 0; i < array->size() && !walk.full; ++i) {
                lua_pushnumber(L, static_cast<lua_Number>(i + 1));
                // push stands left of && so that it runs even after an earlier failure; skipped,
                // it would leave lua_settable without its value. A null element sets nil, so [5,
                // null, 7] arrives with keys 1 and 3 only.
                all = push(L, (*array)[i], depth + 1, walk) && all;
                lua_settable(L, -3);
            }
            walk.path.pop_back();
            return all && !walk.full;
        }
        case Value::Type::Record: {
            auto record = value.getRecord();
            if (walk.onPath(&*record)) {
                lua_pushnil(L);
                Log::trace("value holds itself; cut off as nil");
                return false;
            }
            walk.path.push_back(&*record);
            lua_createtable(L, 0, static_cast<int>(std::min<size_t>(record->size(), Convert::MAX_NODES)));
            bool all = true;
            for (const auto& [name, field] : *record) {
                if (walk.full) break;
                lua_pushlstring(L, name.data(), name.size());
                // A null field leaves its name absent from the Lua table, since setting nil stores
                // nothing.
                all = push(L, field, depth + 1, walk) && all;
                lua_settable(L, -3);
            }
            walk.path.pop_back();
            return all && !walk.full;
        }
        default:
            lua_pushnil(L);
            Log::trace("value not supported by scripts: " + std::string(value.typeName()));
            return false;
    }
}

// The text of a number key as the runtime prints it (1, 2.5).
std::string numberText(double n) {
    return Value(n).toString();
}

Value pull(lua_State* L, int index, int depth, Walk& walk);

// Goes over the table twice: the first pass counts the entries and looks at the keys to choose
// array or record, the second converts the values.
Value pullTable(lua_State* L, int index, int depth, Walk& walk) {
    if (depth > Convert::MAX_DEPTH) {
        Log::trace("table nested deeper than " + std::to_string(Convert::MAX_DEPTH) +
                   " levels; cut off as null");
        return {};
    }
    if (!lua_checkstack(L, 3)) return {};
    // Made absolute because the pushes below would shift a relative index: with 5 values on the
    // stack, -1 becomes 5 and stays right.
    if (index < 0) index = lua_gettop(L) + index + 1;
    const void* table = lua_topointer(L, index);
    if (walk.onPath(table)) {
        Log::trace("table holds itself; cut off as null");
        return {};
    }
    // Takes the table off the path on every return below, early ones included.
    struct OnPath {
        Walk& walk;
        ~OnPath() { walk.path.pop_back(); }
    } onPath{walk};
    walk.path.push_back(table);

    // The first pass only reads the keys, but a table of millions of them is work too.
    size_t count = 0;
    bool allIndices = true;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        if (++count > Convert::MAX_NODES) {
            lua_settop(L, -3);
            // Uses up the whole count, so that take() logs and sets full, which also ends the
            // loops of the tables around this one.
            walk.nodes = Convert::MAX_NODES;
            walk.take();
            return {};
        }
        if (lua_type(L, -2) == LUA_TNUMBER) {
            double key = lua_tonumber(L, -2);
            if (!(key >= 0 && std::floor(key) == key)) allIndices = false;
        } else {
            allIndices = false;
        }
        // Drops the value but keeps the key, which lua_next needs to find the following entry.
        lua_settop(L, -2);
    }
    if (count == 0) return Value::record();

    if (allIndices) {
        Value out = Value::array();
        auto array = out.getArray();
        lua_pushnil(L);
        while (!walk.full && lua_next(L, index) != 0) {
            double key = lua_tonumber(L, -2);
            // A sparse key far past the others must not make a giant array: cap at the entry count
            // times a margin, which still covers holes the runtime's arrays would have.
            if (key >= 1 && key <= static_cast<double>(count) * 16 + 16) {
                // Lua key 1 goes to position 0. Keys 1, 2 and 4 give four elements with a null
                // third; with those 3 entries the cap is 3 * 16 + 16 = 64. The array grows on
                // demand because lua_next promises no order.
                size_t position = static_cast<size_t>(key) - 1;
                if (array->size() <= position) array->resize(position + 1);
                (*array)[position] = pull(L, -1, depth + 1, walk);
            }
            lua_settop(L, -2);
        }
        return out;
    }

    Value out = Value::record();
    auto record = out.getRecord();
    lua_pushnil(L);
    while (!walk.full && lua_next(L, index) != 0) {
        int keyType = lua_type(L, -2);
        // The type is tested first because lua_tolstring turns a number key into a string in
        // place, which would confuse the next lua_next. Keys of other types, such as booleans, are
        // passed over with their values.
        if (keyType == LUA_TSTRING) {
            size_t length = 0;
            const char* key = lua_tolstring(L, -2, &length);
            record->set(std::string(key, length), pull(L, -1, depth + 1, walk));
        } else if (keyType == LUA_TNUMBER) {
            record->set(numberText(lua_tonumber(L, -2)), pull(L, -1, depth + 1, walk));
        }
        lua_settop(L, -2);
    }
    return out;
}

// Counts the value before looking at it, so nil and unsupported values use up the limit too.
Value pull(lua_State* L, int index, int depth, Walk& walk) {
    if (!walk.take()) return {};
    switch (lua_type(L, index)) {
        case LUA_TNIL:
        case LUA_TNONE:
            return {};
        case LUA_TBOOLEAN:
            return Value(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            return Value::fromScriptNumber(lua_tonumber(L, index));
        case LUA_TSTRING: {
            size_t length = 0;
            const char* s = lua_tolstring(L, index, &length);
            return Value(std::string(s, length));
        }
        case LUA_TTABLE:
            return pullTable(L, index, depth, walk);
        default:
            Log::trace(std::string("return value not supported: ") + lua_typename(L, lua_type(L, index)));
            return {};
    }
}
}  // namespace

// Each call starts with a fresh Walk, so the limits hold per conversion and not per state.
bool Convert::toLua(lua_State* L, const Value& value) {
    Walk walk;
    return push(L, value, 0, walk);
}

Value Convert::fromLua(lua_State* L, int index) {
    Walk walk;
    return pull(L, index, 0, walk);
}
