#include "lua/LuaSandbox.hpp"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Log.hpp"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <luajit.h>
#include <lualib.h>
}

namespace {
// The hook fires every this many instructions.
constexpr int HOOK_INTERVAL = 1000;

const char SANDBOX_KEY = 0;

LuaSandbox* sandboxOf(lua_State* L) {
    lua_pushlightuserdata(L, const_cast<char*>(&SANDBOX_KEY));
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* sandbox = static_cast<LuaSandbox*>(lua_touserdata(L, -1));
    lua_settop(L, -2);
    return sandbox;
}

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
    return grown;
}

void LuaSandbox::countHook(lua_State* L, lua_Debug*) {
    LuaSandbox* sandbox = sandboxOf(L);
    if (!sandbox || sandbox->depth_ == 0) return;
    sandbox->ticks_ += HOOK_INTERVAL;
    if (sandbox->ticks_ <= sandbox->instructionBudget) return;
    // From now on every instruction fails, so a pcall in a loop cannot keep the script going.
    lua_sethook(L, countHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "script ran too long (more than %d million instructions)",
               static_cast<int>(sandbox->instructionBudget / 1'000'000));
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
    lua_getfield(L_, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
    lua_pushnil(L_);
    lua_setfield(L_, -2, "dump");
    lua_settop(L_, 0);

    // The string metatable: getmetatable("") answers false and cannot be changed.
    lua_pushstring(L_, "");
    if (lua_getmetatable(L_, -1)) {
        lua_pushboolean(L_, 0);
        lua_setfield(L_, -2, "__metatable");
    }
    lua_settop(L_, 0);

    lua_sethook(L_, countHook, LUA_MASKCOUNT, HOOK_INTERVAL);
    return true;
}

void LuaSandbox::close() {
    if (!L_) return;
    enforce_ = false;
    lua_close(L_);
    L_ = nullptr;
}

bool LuaSandbox::load(std::string_view chunk, const std::string& chunkName) {
    bool before = enforce_;
    enforce_ = true;
    ++depth_;
    int status = luaL_loadbufferx(L_, chunk.data(), chunk.size(), chunkName.c_str(), "t");
    --depth_;
    enforce_ = before && depth_ > 0;
    return status == 0;
}

int LuaSandbox::pcall(int args, int results) {
    if (depth_ == 0) {
        // LuaJIT does not collect before it gives up on an allocation: a run that filled the
        // state must not leave the next one without room.
        if (used_ > memoryCap / 2) lua_gc(L_, LUA_GCCOLLECT, 0);
        ticks_ = 0;
        lua_sethook(L_, countHook, LUA_MASKCOUNT, HOOK_INTERVAL);
    }
    bool before = enforce_;
    ++depth_;
    enforce_ = true;
    int status = lua_pcall(L_, args, results, 0);
    --depth_;
    enforce_ = before && depth_ > 0;
    return status;
}
