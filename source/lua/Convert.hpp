#pragma once

#include "reflect/Value.hpp"

struct lua_State;

// Values between the game and a Lua state.
//
// Game to Lua: null, bool, int, float, string, array (keys 1..n) and record (string keys); any
// other value (objects, functions) is not convertible and goes over as nil with a log line.
// Lua to game: nil, boolean, number (whole and from -1 to 255: an int, else a float), string,
// table (an array when every key is a whole number of 0 or more, else a record; an empty table
// is an empty record); functions, userdata and threads become null with a log line.
//
// Nesting deeper than MAX_DEPTH (a table that holds itself, or a deliberately deep one) is cut
// off there as null, so neither direction can run the C stack out.
namespace Convert {
inline constexpr int MAX_DEPTH = 64;

// Pushes exactly one value; false when it was not convertible (nil pushed instead).
bool toLua(lua_State* L, const Value& value);
// Converts the value at `index` without removing it.
Value fromLua(lua_State* L, int index);
}  // namespace Convert
