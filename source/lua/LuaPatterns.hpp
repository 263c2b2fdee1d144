#pragma once

class LuaSandbox;
struct lua_State;

// string.find, string.match, string.gmatch and string.gsub with the runtime's pattern syntax and
// results (captures, position captures, %b, %f, anchors, the replacement forms of gsub), but every
// step of the matcher is charged to the sandbox's budget: a backtracking pattern ends as a script
// error instead of holding the game inside C.
namespace LuaPatterns {
// Replaces the four functions of the state's string table.
void install(lua_State* L, LuaSandbox* sandbox);
}  // namespace LuaPatterns
