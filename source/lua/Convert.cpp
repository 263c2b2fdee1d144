#include "lua/Convert.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "core/Log.hpp"

extern "C" {
#include <lua.h>
}

namespace {
bool push(lua_State* L, const Value& value, int depth) {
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
            lua_createtable(L, static_cast<int>(array->size()), 0);
            bool all = true;
            for (size_t i = 0; i < array->size(); ++i) {
                lua_pushnumber(L, static_cast<lua_Number>(i + 1));
                all = push(L, (*array)[i], depth + 1) && all;
                lua_settable(L, -3);
            }
            return all;
        }
        case Value::Type::Record: {
            auto record = value.getRecord();
            lua_createtable(L, 0, static_cast<int>(record->size()));
            bool all = true;
            for (const auto& [name, field] : *record) {
                lua_pushlstring(L, name.data(), name.size());
                all = push(L, field, depth + 1) && all;
                lua_settable(L, -3);
            }
            return all;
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

Value pull(lua_State* L, int index, int depth);

Value pullTable(lua_State* L, int index, int depth) {
    if (depth > Convert::MAX_DEPTH) {
        Log::trace("table nested deeper than " + std::to_string(Convert::MAX_DEPTH) +
                   " levels; cut off as null");
        return {};
    }
    if (!lua_checkstack(L, 3)) return {};
    if (index < 0) index = lua_gettop(L) + index + 1;

    size_t count = 0;
    bool allIndices = true;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        ++count;
        if (lua_type(L, -2) == LUA_TNUMBER) {
            double key = lua_tonumber(L, -2);
            if (!(key >= 0 && std::floor(key) == key)) allIndices = false;
        } else {
            allIndices = false;
        }
        lua_settop(L, -2);
    }
    if (count == 0) return Value::record();

    if (allIndices) {
        Value out = Value::array();
        auto array = out.getArray();
        lua_pushnil(L);
        while (lua_next(L, index) != 0) {
            double key = lua_tonumber(L, -2);
            // A sparse key far past the others must not make a giant array: cap at the entry count
            // times a margin, which still covers holes the runtime's arrays would have.
            if (key >= 1 && key <= static_cast<double>(count) * 16 + 16) {
                size_t position = static_cast<size_t>(key) - 1;
                if (array->size() <= position) array->resize(position + 1);
                (*array)[position] = pull(L, -1, depth + 1);
            }
            lua_settop(L, -2);
        }
        return out;
    }

    Value out = Value::record();
    auto record = out.getRecord();
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        int keyType = lua_type(L, -2);
        if (keyType == LUA_TSTRING) {
            size_t length = 0;
            const char* key = lua_tolstring(L, -2, &length);
            record->set(std::string(key, length), pull(L, -1, depth + 1));
        } else if (keyType == LUA_TNUMBER) {
            record->set(numberText(lua_tonumber(L, -2)), pull(L, -1, depth + 1));
        }
        lua_settop(L, -2);
    }
    return out;
}

Value pull(lua_State* L, int index, int depth) {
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
            return pullTable(L, index, depth);
        default:
            Log::trace(std::string("return value not supported: ") + lua_typename(L, lua_type(L, index)));
            return {};
    }
}
}  // namespace

bool Convert::toLua(lua_State* L, const Value& value) {
    return push(L, value, 0);
}

Value Convert::fromLua(lua_State* L, int index) {
    return pull(L, index, 0);
}
