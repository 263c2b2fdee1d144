// Values between the game and Lua, and the call protocol of the game functions, on bare states.
#include "lua/Convert.hpp"

#include <gtest/gtest.h>

#include "lua/LuaSandbox.hpp"
#include "lua/Lua_helper.hpp"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// Gives each test its own Lua state, and two helpers that carry a value one way each: eval from
// Lua to the game, seen from the game to Lua. Both leave the stack empty.
class ConvertTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running on a state that never opened.
    void SetUp() override { ASSERT_TRUE(sandbox.open()); }

    // The value of a Lua expression, as the game receives it.
    Value eval(const std::string& expression) {
        lua_State* L = sandbox.state();
        // When loading fails, the error message is on top of the stack in place of the function.
        EXPECT_TRUE(sandbox.load("return " + expression, "=test")) << lua_tostring(L, -1);
        // Asks for exactly one result, so index -1 is valid even if the code returns nothing; Lua
        // then fills in nil.
        EXPECT_EQ(sandbox.pcall(0, 1), 0) << lua_tostring(L, -1);
        Value v = Convert::fromLua(L, -1);
        // Only after the conversion, because a value off the stack may be collected.
        lua_settop(L, 0);
        return v;
    }

    // Runs `code` with the game value in the global `v`; the code's result as text.
    std::string seen(const Value& v, const std::string& code) {
        lua_State* L = sandbox.state();
        Convert::toLua(L, v);
        // Pops the value and makes it the global v; this pseudo-index belongs to Lua 5.1.
        lua_setfield(L, LUA_GLOBALSINDEX, "v");
        EXPECT_TRUE(sandbox.load(code, "=test"));
        EXPECT_EQ(sandbox.pcall(0, 1), 0) << lua_tostring(L, -1);
        // lua_tostring gives null for anything but strings and numbers, so a boolean would read
        // "nil" as well. Code that returns one wraps it in tostring.
        std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "nil";
        lua_settop(L, 0);
        return out;
    }

    LuaSandbox sandbox;
};

TEST_F(ConvertTest, TablesBecomeArraysOrRecordsByTheirKeys) {
    struct Case {
        const char* lua;
        const char* game;  // toString of the converted value
    };
    // Positive whole keys make an array, with holes filled by null: a lone [2] gives [null,5]. Key
    // 0 does not turn the table into a record, but its value is dropped. Inner tables are judged
    // on their own.
    const Case table[] = {
        {"{10, 20, 30}", "[10,20,30]"},
        {"{[2] = 5}", "[null,5]"},
        {"{}", "{}"},
        {"{[0] = 'zero', [1] = 'one'}", "[one]"},
        {"{200, 256, 2.5, -1, -2}", "[200,256,2.5,-1,-2]"},
        {"{{1}, {a = true}}", "[[1],{ a : true }]"},
    };
    for (const Case& c : table) EXPECT_EQ(eval(c.lua).toString(), c.game) << c.lua;

    // One text key makes the whole table a record, and the number key 1 becomes the text "1". A
    // fractional key does the same below.
    Value mixed = eval("{a = 1, [1] = 2}");
    ASSERT_TRUE(mixed.isRecord());
    EXPECT_EQ(mixed.getRecord()->get("a"), Value(1));
    EXPECT_EQ(mixed.getRecord()->get("1"), Value(2));
    Value fractional = eval("{[1] = 'x', [2.5] = 'y'}");
    ASSERT_TRUE(fractional.isRecord());
    EXPECT_EQ(fractional.getRecord()->get("2.5"), Value("y"));
    EXPECT_TRUE(eval("{}").isRecord()) << "an empty table never becomes an array";
}

// Lua 5.1 has a single number type, so the kind is chosen by value: 255 arrives as an integer,
// while 256 is a float although it is whole.
TEST_F(ConvertTest, NumbersFromMinusOneTo255ArriveAsIntegers) {
    EXPECT_TRUE(eval("200").isInt());
    EXPECT_TRUE(eval("-1").isInt());
    EXPECT_TRUE(eval("255").isInt());
    EXPECT_TRUE(eval("256").isFloat());
    EXPECT_TRUE(eval("-2").isFloat());
    EXPECT_TRUE(eval("2.5").isFloat());
    EXPECT_TRUE(eval("nil").isNull());
    EXPECT_EQ(eval("'text'"), Value("text"));
    EXPECT_EQ(eval("true"), Value(true));
    EXPECT_TRUE(eval("print").isNull()) << "functions are not values of the game";
    EXPECT_TRUE(eval("coroutine.create(function() end)").isNull());
}

TEST_F(ConvertTest, GameValuesReachLuaByKind) {
    // Element 0 of the game's array is v[1] in Lua. The pieces are the type "table", then 1, a and
    // true, then the length 3.
    EXPECT_EQ(seen(Value::array({1, "a", true}), "return type(v) .. v[1] .. v[2] .. tostring(v[3]) .. #v"),
              "table1atrue3");
    Value record = Value::record();
    record.getRecord()->set("x", 1.5);
    record.getRecord()->set("y", "two");
    EXPECT_EQ(seen(record, "return v.x .. v.y"), "1.5two");
    EXPECT_EQ(seen(Value(), "return tostring(v)"), "nil");
    // A function is lost in this direction too, and becomes nil.
    EXPECT_EQ(seen(Value::function([](std::vector<Value>) { return Value(); }), "return tostring(v)"), "nil");
}

TEST_F(ConvertTest, SelfHoldingAndVeryDeepTablesAreCutOffNotFollowedForever) {
    Value self = eval("(function() local t = {1} t[2] = t return t end)()");
    ASSERT_TRUE(self.isArray());
    int depth = 0;
    // Follows the second element, where the table holds itself. The loop ends only because the
    // conversion stopped nesting at some depth.
    for (Value v = self; v.isArray() && v.getArray()->size() > 1; v = (*v.getArray())[1]) ++depth;
    EXPECT_LE(depth, Convert::MAX_DEPTH + 1);

    // Following 100000 levels by recursion could exhaust the C++ stack; getting a value back at
    // all is the point here.
    Value deep = eval("(function() local t = {} for i = 1, 100000 do t = {t} end return t end)()");
    EXPECT_TRUE(deep.isArray());

    Value sparse = eval("{[1] = 'a', [1e9] = 'b'}");
    ASSERT_TRUE(sparse.isArray());
    EXPECT_LT(sparse.getArray()->size(), 100u) << "a far key must not allocate a giant array";
}

// The call protocol: arguments converted to parameter kinds, at most five, one result.
TEST_F(ConvertTest, GameFunctionsTakeUpToFiveArgumentsAndGiveOneResult) {
    Lua_helper helper;
    helper.bind(sandbox.state());
    std::vector<std::string> seenArgs;
    // Captures by reference, so seenArgs has to live as long as probe can be called.
    helper.add_callback("probe", [&](const LuaArgs& a) -> Result {
        seenArgs = {a.str(0), std::to_string(a.number(1)), std::to_string(a.integer(2)),
                    a.flag(3) ? "T" : "F", a.text(4) ? *a.text(4) : "(null)"};
        return Result::ok();
    });
    helper.add_callback("fail",
                        [](const LuaArgs&) -> Result { return Result::fail("Invalid field:nothing"); });
    // The exception must not pass through Lua's C frames; the script sees a Lua error with the
    // function's name in front, "throws: boom".
    helper.add_callback("throws", [](const LuaArgs&) -> Result { throw std::runtime_error("boom"); });
    helper.add_callback("answer", [](const LuaArgs& a) -> Result { return Result::ok(a.integer(0) * 2); });

    // Each argument is read as the kind the function asks for: 3 as text, nil as the number 0,
    // -2.7 cut to -2. The fifth is not passed and reads as null.
    EXPECT_EQ(seen(Value(), "return tostring(probe(3, nil, -2.7, true))"), "nil");
    EXPECT_EQ(seenArgs, (std::vector<std::string>{"3", "0.000000", "-2", "T", "(null)"}));
    // The number 0 reads as false here, although Lua itself treats 0 as true.
    EXPECT_EQ(seen(Value(), "probe(true, 1.5, 7, 0, 'x') return 'ok'"), "ok");
    EXPECT_EQ(seenArgs[0], "true");
    EXPECT_EQ(seenArgs[3], "F");

    // A sixth argument raises a Lua error, which pcall catches and hands over as e.
    EXPECT_EQ(seen(Value(), "local ok, e = pcall(probe, 1, 2, 3, 4, 5, 6) return e"),
              "> 5 arguments is not supported");
    EXPECT_EQ(seen(Value(), "local ok, e = pcall(fail) return e"), "Invalid field:nothing");
    EXPECT_EQ(seen(Value(), "local ok, e = pcall(throws) return e"), "throws: boom");
    EXPECT_EQ(seen(Value(), "return answer(21)"), "42");

    // A global whose registry entry is missing answers nothing.
    helper.callbacks.erase("answer");
    // select('#') counts results, which tells no result (0) from a single nil (1).
    EXPECT_EQ(seen(Value(), "return select('#', answer(1))"), "0");
    EXPECT_EQ(lua_gettop(sandbox.state()), 0);
    // helper dies at the end of this body, before the fixture's sandbox, so it is detached while
    // the state is still open.
    helper.unbind();
}

}  // namespace
