/*
 * Replaces find, match, gmatch and gsub of Lua's string library with a backtracking pattern
 * matcher that charges its work to a LuaSandbox. install puts the sandbox in the first upvalue of
 * each function, and initState fetches it from there into a MatchState on the C stack. The library
 * functions try match at one start after another; match and doMatch call each other through the
 * helpers for repetitions and captures, and return the end of the match or nullptr. step counts
 * work along the way, and settle charges what is left over once a search is done. Captures stay in
 * the MatchState until pushCaptures or the gsub helpers turn them into Lua values.
 */
#include "lua/LuaPatterns.hpp"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lua/LuaSandbox.hpp"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

// Plain C frames only: a charge or a malformed pattern raises a Lua error from deep inside.
namespace {
constexpr int MAX_CAPTURES = 32;
// Negative marks in Capture::len, told apart from real lengths, which are 0 or more: a capture
// whose ')' has not been reached yet.
constexpr ptrdiff_t CAP_UNFINISHED = -1;
// A "()" capture, which yields a position instead of text.
constexpr ptrdiff_t CAP_POSITION = -2;
// Nested pattern items (each '?', capture or repetition recurses); the runtime's own limit.
constexpr int MAX_MATCH_DEPTH = 200;
constexpr char ESC = '%';
constexpr const char* SPECIALS = "^$*+?.([%-";
// Steps between charges: small enough that a hopeless pattern fails within a budget's time,
// large enough that a short search never pays more than one charge at its end.
constexpr uint32_t CHARGE_EVERY = 4096;
// Bytes compared by one step of a plain search or a back-reference.
constexpr size_t BYTES_PER_STEP = 64;

// Points into the subject without copying, so the subject string has to stay on the Lua stack or
// in an upvalue while this is in use.
struct Capture {
    const char* init;
    ptrdiff_t len;
};

// Only captures below level are valid. countdown is the number of steps left before the next
// charge; it runs on across start positions, so many short failed tries add up.
struct MatchState {
    const char* srcInit;
    const char* srcEnd;
    lua_State* L;
    LuaSandbox* sandbox;
    int level;
    int depth;
    uint32_t countdown;
    Capture capture[MAX_CAPTURES];
};

void initState(MatchState& ms, lua_State* L, const char* s, size_t length) {
    ms.L = L;
    // Upvalue 1 of the running C function, so this works only in closures made with the sandbox
    // first. A null sandbox turns charging off.
    ms.sandbox = static_cast<LuaSandbox*>(lua_touserdata(L, lua_upvalueindex(1)));
    ms.srcInit = s;
    ms.srcEnd = s + length;
    ms.level = 0;
    ms.depth = 0;
    ms.countdown = CHARGE_EVERY;
}

inline void step(MatchState* ms, uint32_t steps = 1) {
    if (ms->countdown > steps) {
        ms->countdown -= steps;
        return;
    }
    ms->countdown = CHARGE_EVERY;
    if (ms->sandbox) ms->sandbox->charge(ms->L, CHARGE_EVERY);
}

// What the search used since the last charge.
void settle(MatchState* ms) {
    // After 100 steps the countdown stands at 3996, so 100 is charged.
    if (ms->sandbox) ms->sandbox->charge(ms->L, CHARGE_EVERY - ms->countdown);
    ms->countdown = CHARGE_EVERY;
}

// ASCII classes, whatever the C locale says.
bool isLower(int c) {
    return c >= 'a' && c <= 'z';
}
bool isUpper(int c) {
    return c >= 'A' && c <= 'Z';
}
bool isDigit(int c) {
    return c >= '0' && c <= '9';
}
bool isAlpha(int c) {
    return isLower(c) || isUpper(c);
}
bool isSpace(int c) {
    // '\t' to '\r' is the range 9 to 13: tab, newline, vertical tab, form feed and carriage
    // return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isControl(int c) {
    return c < 32 || c == 127;
}
bool isGraph(int c) {
    return c > 32 && c < 127;
}
bool isPunct(int c) {
    return isGraph(c) && !isAlpha(c) && !isDigit(c);
}
bool isHex(int c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Plain char may be signed, in which case bytes from 128 up would be negative and break the range
// comparisons and the control test.
int uc(char c) {
    return static_cast<unsigned char>(c);
}

bool matchClass(int c, int cl) {
    bool res;
    // Setting bit 0x20 lowercases a letter, so 'D' and 'd' share a case, and the return below
    // inverts the result for the capital. Anything that is no class letter, as in "%." or "%]",
    // falls to the default and stands for itself.
    switch (cl | 0x20) {
        case 'a':
            res = isAlpha(c);
            break;
        case 'c':
            res = isControl(c);
            break;
        case 'd':
            res = isDigit(c);
            break;
        case 'g':
            res = isGraph(c);
            break;
        case 'l':
            res = isLower(c);
            break;
        case 'p':
            res = isPunct(c);
            break;
        case 's':
            res = isSpace(c);
            break;
        case 'u':
            res = isUpper(c);
            break;
        case 'w':
            res = isAlpha(c) || isDigit(c);
            break;
        case 'x':
            res = isHex(c);
            break;
        case 'z':
            res = c == 0;
            break;
        default:
            return cl == c;
    }
    return isUpper(cl) ? !res : res;
}

// `p` is the '[' of a set, `ec` its ']'.
bool matchBracketClass(MatchState* ms, int c, const char* p, const char* ec) {
    // The answer when a member fits: true for a plain set, false after '^'. For "[^0-9]", '5' hits
    // the range and gives false, while 'x' hits nothing and gives true.
    bool sig = true;
    if (*(p + 1) == '^') {
        sig = false;
        ++p;
    }
    while (++p < ec) {
        step(ms);
        if (*p == ESC) {
            ++p;
            // A '-' makes a range only with a character after it inside the set; in "[a-]" it is
            // an ordinary member.
            if (matchClass(c, uc(*p))) return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            p += 2;
            if (uc(*(p - 2)) <= c && c <= uc(*p)) return sig;
        } else if (uc(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

// Returns the position just past one single-character item, where a repetition sign may stand. The
// pattern is read up to its zero byte, so each look ahead has to check for that first.
const char* classEnd(MatchState* ms, const char* p) {
    switch (*p++) {
        case ESC:
            if (*p == '\0') luaL_error(ms->L, "malformed pattern (ends with '%%')");
            return p + 1;
        case '[':
            if (*p == '^') ++p;
            // The body runs before the first test for ']', so a ']' right after '[' or '[^' is a
            // member: "[]]" is a set holding only ']'.
            do {
                step(ms);
                if (*p == '\0') luaL_error(ms->L, "malformed pattern (missing ']')");
                if (*(p++) == ESC && *p != '\0') ++p;
            } while (*p != ']');
            return p + 1;
        default:
            return p;
    }
}

bool singleMatch(MatchState* ms, const char* s, const char* p, const char* ep) {
    // Comes before any read of the subject: its end is known by pointer and not by a zero byte,
    // since Lua strings may contain zeros.
    if (s >= ms->srcEnd) return false;
    const int c = uc(*s);
    switch (*p) {
        case '.':
            return true;
        case ESC:
            return matchClass(c, uc(*(p + 1)));
        case '[':
            return matchBracketClass(ms, c, p, ep - 1);
        default:
            return uc(*p) == c;
    }
}

const char* match(MatchState* ms, const char* s, const char* p);

// `p` points at the two delimiters. With "%b()" on "(a(b)c)d", the count goes 1, 2, 1, 0 and the
// match ends just before 'd'.
const char* matchBalance(MatchState* ms, const char* s, const char* p) {
    if (*p == '\0' || *(p + 1) == '\0') luaL_error(ms->L, "unbalanced pattern");
    if (s >= ms->srcEnd || *s != *p) return nullptr;
    const char b = *p;
    const char e = *(p + 1);
    int open = 1;
    while (++s < ms->srcEnd) {
        step(ms);
        // The closing character is tested first, so with two equal delimiters the next occurrence
        // closes the match.
        if (*s == e) {
            if (--open == 0) return s + 1;
        } else if (*s == b) {
            ++open;
        }
    }
    return nullptr;
}

// Greedy repetition: takes as many items as fit, then gives them back one at a time until the rest
// of the pattern matches. For "a*ab" on "aaab", i reaches 3, the rest fails there, and i = 2
// succeeds.
const char* maxExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
    ptrdiff_t i = 0;
    while (singleMatch(ms, s + i, p, ep)) {
        step(ms);
        ++i;
    }
    while (i >= 0) {
        if (const char* res = match(ms, s + i, ep + 1)) return res;
        --i;
    }
    return nullptr;
}

// Lazy repetition: tries the rest of the pattern first and takes one more item only when that
// fails.
const char* minExpand(MatchState* ms, const char* s, const char* p, const char* ep) {
    for (;;) {
        if (const char* res = match(ms, s, ep + 1)) return res;
        if (!singleMatch(ms, s, p, ep)) return nullptr;
        ++s;
    }
}

const char* startCapture(MatchState* ms, const char* s, const char* p, ptrdiff_t what) {
    const int level = ms->level;
    if (level >= MAX_CAPTURES) luaL_error(ms->L, "too many captures");
    ms->capture[level].init = s;
    ms->capture[level].len = what;
    ms->level = level + 1;
    const char* res = match(ms, s, p);
    // Backtracking: the capture is dropped again so that the next alternative starts with the
    // captures it had before.
    if (!res) ms->level--;
    return res;
}

int captureToClose(MatchState* ms) {
    // Searches from the newest capture down, so a ')' closes the innermost one still open.
    for (int level = ms->level - 1; level >= 0; --level)
        if (ms->capture[level].len == CAP_UNFINISHED) return level;
    return luaL_error(ms->L, "invalid pattern capture");
}

const char* endCapture(MatchState* ms, const char* s, const char* p) {
    const int l = captureToClose(ms);
    ms->capture[l].len = s - ms->capture[l].init;
    const char* res = match(ms, s, p);
    // Reopened on failure, because another way through the pattern may close it at a different
    // place.
    if (!res) ms->capture[l].len = CAP_UNFINISHED;
    return res;
}

int checkCapture(MatchState* ms, int l) {
    // `l` arrives as the digit character: '1' becomes 0, and '0' becomes -1 and is refused.
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].len == CAP_UNFINISHED)
        return luaL_error(ms->L, "invalid capture index");
    return l;
}

const char* matchCapture(MatchState* ms, const char* s, int l) {
    l = checkCapture(ms, l);
    const size_t len = static_cast<size_t>(ms->capture[l].len);
    // A capture of 640 bytes costs 10 steps; from 262144 bytes on, the cost stays at 4096, one
    // full charge.
    step(ms,
         static_cast<uint32_t>(len < CHARGE_EVERY * BYTES_PER_STEP ? len / BYTES_PER_STEP : CHARGE_EVERY));
    // The length test comes first so that memcmp stays inside the subject. The -2 of a position
    // capture becomes a huge size_t here, so a back-reference to one does not match.
    if (static_cast<size_t>(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0)
        return s + len;
    return nullptr;
}

// Goes through the pattern in a loop and recurses only where it may have to come back, so a long
// run of plain characters does not add to the depth.
const char* doMatch(MatchState* ms, const char* s, const char* p) {
    for (;;) {
        step(ms);
        switch (*p) {
            case '(':
                if (*(p + 1) == ')') return startCapture(ms, s, p + 2, CAP_POSITION);
                return startCapture(ms, s, p + 1, CAP_UNFINISHED);
            case ')':
                return endCapture(ms, s, p + 1);
            case '\0':
                return s;
            case '$':
                // '$' is an anchor only as the last pattern character; elsewhere it goes on as a
                // plain character.
                if (*(p + 1) == '\0') return s == ms->srcEnd ? s : nullptr;
                break;
            case ESC:
                if (*(p + 1) == 'b') {
                    s = matchBalance(ms, s, p + 2);
                    if (!s) return nullptr;
                    // Past '%', 'b' and the two delimiters.
                    p += 4;
                    continue;
                }
                if (*(p + 1) == 'f') {
                    p += 2;
                    if (*p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
                    const char* ep = classEnd(ms, p);
                    // The edges of the subject count as a zero byte, so a frontier can match at
                    // the very start and end. The set must reject the previous character and
                    // accept the current one: "%f[%a]" fits before 'c' in "1 cat". No character is
                    // consumed.
                    const int previous = s == ms->srcInit ? 0 : uc(*(s - 1));
                    const int current = s < ms->srcEnd ? uc(*s) : 0;
                    if (matchBracketClass(ms, previous, p, ep - 1) ||
                        !matchBracketClass(ms, current, p, ep - 1))
                        return nullptr;
                    p = ep;
                    continue;
                }
                if (isDigit(uc(*(p + 1)))) {
                    s = matchCapture(ms, s, uc(*(p + 1)));
                    if (!s) return nullptr;
                    p += 2;
                    continue;
                }
                break;
            default:
                break;
        }
        // A single-character item, perhaps repeated.
        const char* ep = classEnd(ms, p);
        const bool m = singleMatch(ms, s, p, ep);
        switch (*ep) {
            case '?':
                if (m) {
                    // Tries with the item first; if the rest then fails, the loop goes on as if
                    // the item were absent.
                    if (const char* res = match(ms, s + 1, ep + 1)) return res;
                }
                p = ep + 1;
                continue;
            case '*':
                return maxExpand(ms, s, p, ep);
            case '+':
                // The first item is required and already consumed here, so zero further items in
                // maxExpand still means one in all.
                return m ? maxExpand(ms, s + 1, p, ep) : nullptr;
            case '-':
                return minExpand(ms, s, p, ep);
            default:
                if (!m) return nullptr;
                ++s;
                p = ep;
                continue;
        }
    }
}

const char* match(MatchState* ms, const char* s, const char* p) {
    // An error leaves without undoing the increment, which does no harm because the MatchState is
    // abandoned with it.
    if (++ms->depth > MAX_MATCH_DEPTH) luaL_error(ms->L, "pattern too complex");
    const char* res = doMatch(ms, s, p);
    ms->depth--;
    return res;
}

void pushOneCapture(MatchState* ms, int i, const char* s, const char* e) {
    // Index 0 without any captures stands for the whole match, which lets "%1" and table lookups
    // in gsub work with a pattern that has none.
    if (i >= ms->level) {
        if (i != 0) luaL_error(ms->L, "invalid capture index");
        lua_pushlstring(ms->L, s, static_cast<size_t>(e - s));
        return;
    }
    const ptrdiff_t l = ms->capture[i].len;
    if (l == CAP_UNFINISHED) luaL_error(ms->L, "unfinished capture");
    if (l == CAP_POSITION)
        lua_pushinteger(ms->L, ms->capture[i].init - ms->srcInit + 1);
    else
        lua_pushlstring(ms->L, ms->capture[i].init, static_cast<size_t>(l));
}

int pushCaptures(MatchState* ms, const char* s, const char* e) {
    // Without captures the whole match counts as one; find passes a null `s` to suppress that, as
    // it already returns the positions.
    const int levels = ms->level == 0 && s ? 1 : ms->level;
    luaL_checkstack(ms->L, levels, "too many captures");
    for (int i = 0; i < levels; ++i) pushOneCapture(ms, i, s, e);
    return levels;
}

// Zero bytes are skipped because strchr would find the terminator of SPECIALS for them.
bool hasSpecials(const char* p, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (p[i] != '\0' && std::strchr(SPECIALS, p[i])) return true;
    return false;
}

const char* plainFind(const char* s, size_t ls, const char* p, size_t lp) {
    if (lp == 0) return s;
    if (lp > ls) return nullptr;
    return static_cast<const char*>(memmem(s, ls, p, lp));
}

// Whole-number arguments as the runtime's own string library reads them, so scripts written
// against it see the same answers. A start position is truncated toward zero; one outside 32
// bits (or NaN) reads as the lowest 32-bit number, so it searches from the first character.
int32_t runtimeStart(lua_State* L, int arg) {
    if (lua_isnoneornil(L, arg)) return 1;
    const double n = luaL_checknumber(L, arg);
    if (!(n > -2147483649.0 && n < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(n);
}

// A count is truncated toward zero to 64 bits and wrapped to 32 (2^32 + 1 reads as 1, 2^31 as
// -2^31); one beyond 64 bits, an infinity or NaN reads as 0.
int32_t runtimeCount(lua_State* L, int arg) {
    const double n = luaL_checknumber(L, arg);
    constexpr double LIMIT = 9223372036854775808.0;  // 2^63
    if (!(n > -LIMIT && n < LIMIT)) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(n))));
}

// The start of a search: a 1-based position, negative from the end, clamped to the string.
size_t startOf(lua_State* L, int arg, size_t length) {
    // For a length of 5: 2 gives offset 1, -2 gives 3, -9 and 0 give 0, and 9 gives 5, the end,
    // where an empty pattern can still match.
    lua_Integer start = runtimeStart(L, arg);
    if (start < 0)
        start += static_cast<lua_Integer>(length);
    else if (start > 0)
        --start;
    if (start < 0) start = 0;
    return static_cast<size_t>(start) > length ? length : static_cast<size_t>(start);
}

int findAux(lua_State* L, bool find) {
    size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    const size_t init = startOf(L, 3, ls);
    MatchState ms;
    initState(ms, L, s, ls);
    if (find && (lua_toboolean(L, 4) || !hasSpecials(p, lp))) {
        // Linear, but a search through megabytes still costs its share.
        if (ms.sandbox) ms.sandbox->charge(L, (ls - init) / BYTES_PER_STEP);
        if (const char* q = plainFind(s + init, ls - init, p, lp)) {
            // Both positions are 1-based and inclusive: "lo" in "hello" lies at offset 3 and gives
            // 4 and 5. An empty pattern ends one before its start, 1 and 0 at the beginning.
            lua_pushinteger(L, q - s + 1);
            lua_pushinteger(L, static_cast<lua_Integer>(q - s + lp));
            return 2;
        }
        lua_pushnil(L);
        return 1;
    }
    const bool anchor = *p == '^';
    if (anchor) ++p;
    const char* from = s + init;
    // The end of the subject is tried as a start too, so "x*" matches an empty string. With '^'
    // only the first start is tried.
    do {
        ms.level = 0;
        ms.depth = 0;
        if (const char* e = match(&ms, from, p)) {
            settle(&ms);
            if (find) {
                lua_pushinteger(L, from - s + 1);
                lua_pushinteger(L, e - s);
                return pushCaptures(&ms, nullptr, nullptr) + 2;
            }
            return pushCaptures(&ms, from, e);
        }
    } while (from++ < ms.srcEnd && !anchor);
    settle(&ms);
    lua_pushnil(L);
    return 1;
}

int strFind(lua_State* L) {
    return findAux(L, true);
}

int strMatch(lua_State* L) {
    return findAux(L, false);
}

// Upvalues: sandbox, subject, pattern, next start (0-based).
int gmatchNext(lua_State* L) {
    size_t ls = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(2), &ls);
    const char* p = lua_tostring(L, lua_upvalueindex(3));
    MatchState ms;
    initState(ms, L, s, ls);
    // After an empty match at the end, the stored start is one past the subject, so the loop does
    // not run and the iteration ends. For "%a*" on "ab" the stored starts are 2 and then 3.
    for (const char* src = s + static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(4))); src <= ms.srcEnd;
         ++src) {
        ms.level = 0;
        ms.depth = 0;
        if (const char* e = match(&ms, src, p)) {
            settle(&ms);
            lua_Integer next = e - s;
            if (e == src) ++next;  // an empty match must still move on
            lua_pushinteger(L, next);
            lua_replace(L, lua_upvalueindex(4));
            return pushCaptures(&ms, src, e);
        }
    }
    settle(&ms);
    return 0;
}

int strGmatch(lua_State* L) {
    // Also turns number arguments into strings in place, so the closure holds strings whose
    // pointers stay valid between calls. A leading '^' is no anchor for gmatch; it is matched as a
    // plain character.
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    lua_settop(L, 2);
    lua_pushvalue(L, lua_upvalueindex(1));
    // Moves the sandbox below subject and pattern, giving the upvalue order gmatchNext expects.
    lua_insert(L, 1);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, gmatchNext, 4);
    return 1;
}

void addSubstitution(MatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
    size_t l = 0;
    const char* news = lua_tolstring(ms->L, 3, &l);
    for (size_t i = 0; i < l; ++i) {
        if (news[i] != ESC) {
            luaL_addchar(b, news[i]);
            continue;
        }
        ++i;  // the character after '%'; the string's terminating zero when '%' ends it
        if (!isDigit(uc(news[i]))) {
            luaL_addchar(b, news[i]);
        } else if (news[i] == '0') {
            luaL_addlstring(b, s, static_cast<size_t>(e - s));
        } else {
            pushOneCapture(ms, news[i] - '1', s, e);
            // Takes the capture just pushed off the stack. The buffer may keep pieces of its own
            // there, so nothing else may be left on top between buffer calls.
            luaL_addvalue(b);
        }
    }
}

void addValue(MatchState* ms, luaL_Buffer* b, const char* s, const char* e) {
    lua_State* L = ms->L;
    switch (lua_type(L, 3)) {
        case LUA_TNUMBER:
        case LUA_TSTRING:
            addSubstitution(ms, b, s, e);
            return;
        case LUA_TFUNCTION: {
            lua_pushvalue(L, 3);
            const int n = pushCaptures(ms, s, e);
            lua_call(L, n, 1);
            break;
        }
        // The first capture, or the whole match without captures, is the lookup key.
        default:  // a table
            pushOneCapture(ms, 0, s, e);
            lua_gettable(L, 3);
            break;
    }
    // nil or false from the function or table keeps the matched text as it was; the match still
    // counts.
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushlstring(L, s, static_cast<size_t>(e - s));
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(b);
}

int strGsub(lua_State* L) {
    size_t ls = 0;
    const char* src = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checkstring(L, 2);
    const int tr = lua_type(L, 3);
    // No count means every match: one more than the subject has characters.
    const lua_Integer maxS = lua_isnoneornil(L, 4) ? static_cast<lua_Integer>(ls) + 1
                                                   : static_cast<lua_Integer>(runtimeCount(L, 4));
    const bool anchor = *p == '^';
    if (anchor) ++p;
    luaL_argcheck(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                  "string/function/table expected");
    MatchState ms;
    initState(ms, L, src, ls);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    lua_Integer n = 0;
    // A count of zero or less skips the loop and returns the subject unchanged with 0.
    while (n < maxS) {
        ms.level = 0;
        ms.depth = 0;
        const char* e = match(&ms, src, p);
        if (e) {
            ++n;
            addValue(&ms, &b, src, e);
        }
        // An empty match is followed by copying one character, so the loop moves on: "x*" replaced
        // by "-" in "abc" gives "-a-b-c-" and 4 matches.
        if (e && e > src)
            src = e;
        else if (src < ms.srcEnd)
            luaL_addchar(&b, *src++);
        else
            break;
        if (anchor) break;
    }
    settle(&ms);
    // The part not searched, after the count was reached or an anchored try, is kept as it is.
    luaL_addlstring(&b, src, static_cast<size_t>(ms.srcEnd - src));
    luaL_pushresult(&b);
    lua_pushinteger(L, n);
    return 2;
}
}  // namespace

// The string library has to be open already, since its table is changed in place; calls such as
// s:find() go through the same table. The sandbox is held as a bare pointer and not owned, so it
// must outlive any use of these functions.
void LuaPatterns::install(lua_State* L, LuaSandbox* sandbox) {
    lua_getfield(L, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
    const struct {
        const char* name;
        lua_CFunction function;
    } functions[] = {{"find", strFind}, {"match", strMatch}, {"gmatch", strGmatch}, {"gsub", strGsub}};
    for (const auto& f : functions) {
        lua_pushlightuserdata(L, sandbox);
        lua_pushcclosure(L, f.function, 1);
        lua_setfield(L, -2, f.name);
    }
    lua_pop(L, 1);
}
