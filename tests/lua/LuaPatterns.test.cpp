// The sandbox's own pattern functions answer exactly what the runtime's string library answers:
// each snippet runs in a sandbox and in a plain state of the runtime, and the printed results
// (values, errors) must agree.
#include <gtest/gtest.h>

#include <string>

#include "lua/LuaSandbox.hpp"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

namespace {

// A chunk answering every result of `code` joined by "|" (each as type:text), or "error: " and the
// message.
std::string wrapped(const std::string& code) {
    // The snippet runs inside a Lua pcall, so an error it raises becomes part of the answer: r[1]
    // is the success flag and r[2] onward hold the results or the message. table.maxn finds the
    // last result even past a nil, where # may stop early. string.find('hello', '()ll()') gives 3,
    // 4, 3, 5 and so prints "number:3|number:4|number:3|number:5". A lone nil leaves only r[1], so
    // the answer is the empty string.
    return "local r = {pcall(function() " + code +
           " end)} local out = {} for i = 2, table.maxn(r) do out[#out + 1] = type(r[i]) .. ':' .. "
           "tostring(r[i]) end return (r[1] and '' or 'error: ') .. table.concat(out, '|')";
}

// Takes what the load or the call left on top of the stack: the chunk's one string when it ran,
// otherwise the message of the failure.
std::string answer(lua_State* L, bool ran) {
    // lua_tostring gives null for a value that is neither string nor number, and a std::string
    // must not be built from null, hence the "?". The text is copied here because Lua's pointer is
    // only good while the value stays on the stack.
    std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    // Empties the stack, so each snippet starts level and results or messages don't pile up over
    // the table.
    lua_settop(L, 0);
    // A failure outside the snippet's own pcall, such as a snippet that doesn't compile, gets its
    // own prefix. It can't be mistaken for the "error: " of a snippet that compiled and then
    // raised.
    return ran ? out : "host error: " + out;
}

// The table holds no expected values: the plain state works out each one during the test, and the
// sandbox has to give the same text. A new case therefore needs only its snippet.
TEST(LuaPatterns, AnswerAsTheRuntimesStringLibrary) {
    // Each entry is pasted into a function body, so it must be whole statements with any return
    // last. Backslashes are doubled for C++, so that Lua reads the escape itself. Results should
    // be strings, numbers, booleans or nil: a table or function prints its address, which differs
    // between the two states. In the wrapping cases, a count of 4294967298 is 2^32 + 2 and so
    // reads as 2. Parentheses around an entry mark two literals that form one snippet.
    const char* table[] = {
        // find: plain, init positions, specials, anchors, captures
        "return string.find('hello world', 'o')",
        "return string.find('hello world', 'o', 6)",
        "return string.find('hello world', 'o', -3)",
        "return string.find('hello', 'l', 100)",
        "return string.find('hello', '', 100)",
        "return string.find('hello', '', -100)",
        "return string.find('a.b', '.', 1, true)",
        "return string.find('a+b', '+', 1, true)",
        "return string.find('a\\0b', '\\0')",
        "return string.find('abc', '^b')",
        "return string.find('abc', '^a')",
        "return string.find('abc', 'c$')",
        "return string.find('abc$', 'c$')",
        "return string.find('a$c', '$c')",
        "return string.find('key = value', '(%w+)%s*=%s*(%w+)')",
        "return string.find('hello', '()ll()')",
        "return string.find('hello', 'x')",
        "return ('abc'):find('b', 1.9)",
        "return string.find('abc', 'b', '2')",
        // classes and sets
        "return string.match('  x1_Y2 ', '%s*(%w+)')",
        "return string.match('ab12CD', '%u+')",
        "return string.match('ab12CD', '%l+')",
        "return string.match('ab12CD', '%d+')",
        "return string.match('a,b;c', '%p')",
        "return string.match('\\1\\2abc', '%c+')",
        "return string.match('ff0Xz', '%x+')",
        "return string.match('a b', '%S+')",
        "return string.match('tab\\tend', '%g+')",
        "return string.match('x\\0y', '%z')",
        "return string.match('hello', '[aeiou]+')",
        "return string.match('hello', '[^aeiou]+')",
        "return string.match('a-z', '[a%-]+')",
        "return string.match('x]y', '[]]')",
        "return string.match('x^y', '[x^]+')",
        "return string.match('2024-01-05', '(%d+)-(%d+)-(%d+)')",
        "return string.match('abc', '[a-')",
        "return string.match('abc', '[%a-z]+')",
        "return string.match('abc', '.-b')",
        "return string.match('aaab', 'a-b')",
        "return string.match('aaa', 'a-')",
        "return string.match('aaa', 'a*')",
        "return string.match('aaa', 'a+')",
        "return string.match('aaa', 'ba?')",
        "return string.match('ab', 'a?b')",
        "return string.match('hello', '(h)(e)(l)(l)(o)')",
        "return string.match('hello', '((h)(e))')",
        "return string.match('abcabc', '(abc)%1')",
        "return string.match('xyzxy', '(x)(y)z%1%2')",
        "return string.match('hello', '()')",
        "return string.match('hello', 'l()')",
        "return string.match('f(a(b)c)d', '%b()')",
        "return string.match('f(a(b)c', '%b()')",
        "return string.match('THE (quick) fox', '%f[%a]%a+')",
        "return string.match('THE (quick) fox', '%f[%a]%a+', 5)",
        "return string.match('hello world', '%f[%w]%w+$')",
        "return string.match('x', '%f[%z]')",
        "return string.match('abc', 'b', -1)",
        // malformed patterns
        "return string.match('abc', '%')",
        "return string.match('abc', '[a')",
        "return string.match('abc', '(a')",
        "return string.match('abc', 'a)')",
        "return string.match('abc', '%1')",
        "return string.match('abc', '%b')",
        "return string.match('abc', '%fa')",
        "return string.match('abc', string.rep('(', 40) .. 'a' .. string.rep(')', 40))",
        // gmatch
        "local t = {} for w in string.gmatch('one two  three', '%a+') do t[#t + 1] = w end return unpack(t)",
        ("local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do t[#t + 1] = k .. v end "
         "return unpack(t)"),
        "local t = {} for p in string.gmatch('abc', '()') do t[#t + 1] = p end return unpack(t)",
        "local t = {} for w in string.gmatch('abc', '') do t[#t + 1] = '<' .. w .. '>' end return unpack(t)",
        "local t = {} for w in string.gmatch('a^b', '^b') do t[#t + 1] = w end return #t, t[1]",
        "local t = {} for w in string.gmatch('xaxbx', 'x*') do t[#t + 1] = w end return table.concat(t, ',')",
        "return string.gmatch('a', 'a')() , select('#', string.gmatch('a', 'b')())",
        // gsub: replacement forms, counts, anchors
        "return string.gsub('hello world', 'o', '0')",
        "return string.gsub('hello world', 'o', '0', 1)",
        "return string.gsub('hello world', 'o', '0', 0)",
        "return string.gsub('hello world', 'o', '0', -1)",
        "return string.gsub('hello', '', '-')",
        "return string.gsub('hello world', '(%w+)', '<%1>')",
        "return string.gsub('hello world', '%w+', '%0 %0')",
        "return string.gsub('hello', 'l', '%%')",
        "return string.gsub('hello', 'l', '%a')",
        "return string.gsub('hello', 'l', '%')",
        "return string.gsub('hello', 'l', '%2')",
        "return string.gsub('hello', '(l)', '%2')",
        "return string.gsub('abc', '()', '%1')",
        "return string.gsub('hello', 'l', 7)",
        "return string.gsub('$name is $age', '%$(%w+)', {name = 'Bo', age = 3})",
        "return string.gsub('$name is $x', '%$(%w+)', {name = false})",
        "return string.gsub('abc', '%w', function(c) return c:upper() .. '.' end)",
        "return string.gsub('abc', '%w', function(c) if c == 'b' then return nil end return 1 end)",
        "return string.gsub('abc', '%w', function() return {} end)",
        "return string.gsub('abc', '(a)(b)', function(x, y) return y .. x end)",
        "return string.gsub('abc', '%w', true)",
        "return string.gsub('aaa', '^a', 'b')",
        "return string.gsub('hello world', '^', '> ')",
        "return string.gsub('line1\\nline2', '\\n', '\\\\n')",
        "return string.gsub('abc', '.', {a = 1, b = 2.5})",
        "return string.gsub(123, 2, 9)",
        "return string.gsub('abc', 'b')",
        // init and n past 32 bits: a start outside 32 bits searches from the first character; a
        // count is wrapped to 32 bits, and reads as 0 past 64 bits, infinite or NaN
        "return string.find('abcabc', 'c', 2147483647)",
        "return string.find('abcabc', '', 2147483647)",
        "return string.find('abcabc', 'c', 2147483648)",
        "return string.find('abcabc', '', 2147483648)",
        "return string.find('abcabc', 'c', 4294967298)",
        "return string.find('abcabc', 'c', 4294967301.9)",
        "return string.find('abcabc', 'c', -4294967295)",
        "return string.find('abcabc', 'c', -2147483649)",
        "return string.find('abcabc', 'c', 1e300)",
        "return string.find('abcabc', 'c', -1/0)",
        "return string.find('abcabc', 'c', 0/0)",
        "return string.find('abcabc', 'c', 2^63)",
        "return string.find('abcabc', 'c', 2147483647.5), string.find('abcabc', 'c', -2147483648.5)",
        "return string.find('abcabc', 'b', 1, true), string.find('abcabc', 'b', 4294967300, true)",
        "return string.match('abcabc', '()c', 4294967300)",
        "return string.match('abcabc', '()c', -3.7)",
        "return string.match('abcabc', '()c', '4294967301')",
        "return string.gsub('aaaa', 'a', 'b', 2147483647)",
        "return string.gsub('aaaa', 'a', 'b', 2147483648)",
        "return string.gsub('aaaa', 'a', 'b', 4294967297)",
        "return string.gsub('aaaa', 'a', 'b', 4294967298)",
        "return string.gsub('aaaa', 'a', 'b', -4294967295)",
        "return string.gsub('aaaa', 'a', 'b', -2147483649)",
        "return string.gsub('aaaa', 'a', 'b', 1e10)",
        "return string.gsub('aaaa', 'a', 'b', -1e10)",
        "return string.gsub('aaaa', 'a', 'b', 2^53 + 3)",
        "return string.gsub('aaaa', 'a', 'b', 1e300)",
        "return string.gsub('aaaa', 'a', 'b', 1/0)",
        "return string.gsub('aaaa', 'a', 'b', 3.7)",
        "return string.gsub('aaaa', 'a', 'b', '4294967298')",
        "return string.gsub('aaaa', 'a', 'b', nil)",
        "return string.gsub('aaaa', 'a', 'b', 'x')",
        "local t = {} for w in string.gmatch('abab', 'a', 4294967297) do t[#t + 1] = w end return #t",
        "return string.find('abc', 'b', {})",
        "return string.find()",
        "return string.find('a', {})",
        "return string.rep('ab', 3, ','), string.format('%5.2f|%-3d|%q', 1.5, 7, 'a\\n')",
    };
    // One sandbox and one plain state serve the whole table, so a snippet must keep its variables
    // local. A global, or a changed library function, would carry over into the snippets after it.
    LuaSandbox sandbox;
    // An ASSERT, because nothing below can be compared without an open sandbox.
    ASSERT_TRUE(sandbox.open());
    // The reference side: a bare state with the runtime's standard libraries, whose string
    // functions set the expected answer.
    lua_State* plain = luaL_newstate();
    luaL_openlibs(plain);
    for (const char* code : table) {
        const std::string chunk = wrapped(code);
        // The call happens only if loading succeeded, since a failed load leaves a message on the
        // stack instead of a function. One result is asked for, the joined string. The "=" makes
        // Lua use "snippet" as the chunk's name as it stands.
        const bool plainRan = luaL_loadbuffer(plain, chunk.data(), chunk.size(), "=snippet") == 0 &&
                              lua_pcall(plain, 0, 1, 0) == 0;
        const std::string expected = answer(plain, plainRan);
        // The same chunk under the same name, so that a message quoting its place in the source
        // reads alike on both sides. Here load answers true on success, while pcall answers 0.
        const bool ran = sandbox.load(chunk, "=snippet") && sandbox.pcall(0, 1) == 0;
        const std::string got = answer(sandbox.state(), ran);
        // An EXPECT, so one mismatch doesn't hide the later ones; the snippet is printed to tell
        // which entry differed.
        EXPECT_EQ(got, expected) << code;
    }
    // The plain state is a raw pointer and has to be closed by hand. An ASSERT inside the loop
    // would return from the test before reaching this.
    lua_close(plain);
}

}  // namespace
