/*
 * Pins down how a script Value converts, prints, compares and shares its contents. Scalars are
 * compared by value, arrays and records are handles to shared storage, and objects are held
 * weakly, so a dead object turns into null. The conversions do not fail: unusable input gives
 * zero, false or null.
 */
#include "reflect/Value.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "reflect/Reflectable.hpp"

// Both ends of the range count: 255 is an int and 256 is not. Numbers outside it, fractions and
// NaN stay floats but are still numbers.
TEST(Value, ScriptNumberRuleMakesIntsOnlyFromMinusOneTo255) {
    struct Case {
        double number;
        bool isInt;
    };
    for (const Case& c : {Case{200, true}, Case{-1, true}, Case{0, true}, Case{255, true}, Case{256, false},
                          Case{-2, false}, Case{2.5, false}, Case{NAN, false}}) {
        Value v = Value::fromScriptNumber(c.number);
        EXPECT_EQ(v.isInt(), c.isInt) << c.number;
        EXPECT_TRUE(v.isNumber());
    }
}

TEST(Value, TakenAsTextTheWayTheRuntimePrints) {
    auto record = Value::record();
    record.getRecord()->set("a", 1);
    record.getRecord()->set("b", "x");
    struct Case {
        Value value;
        const char* text;
    };
    // A whole float prints without a decimal point, and record fields print in the order they were
    // set.
    for (const Case& c :
         {Case{Value(), "null"}, Case{true, "true"}, Case{false, "false"}, Case{5, "5"}, Case{-3, "-3"},
          Case{2.0, "2"}, Case{2.5, "2.5"}, Case{0.1, "0.1"}, Case{1e21, "1e+21"},
          Case{std::numeric_limits<double>::quiet_NaN(), "NaN"}, Case{-INFINITY, "-Infinity"},
          Case{"text", "text"}, Case{Value::array({1, "a", true}), "[1,a,true]"},
          Case{record, "{ a : 1, b : x }"}, Case{Value::record(), "{}"}}) {
        EXPECT_EQ(c.value.toString(), c.text);
    }
}

TEST(Value, NumberAndBoolConversions) {
    // Surrounding spaces are accepted, but trailing letters make the whole text 0 instead of 12.
    EXPECT_EQ(Value(" 12.5 ").toNumber(), 12.5);
    EXPECT_EQ(Value("12abc").toNumber(), 0.0);
    EXPECT_EQ(Value(true).toNumber(), 1.0);
    // Fractions are cut toward zero, NaN gives 0, and a number too large for 64 bits stops at the
    // maximum.
    EXPECT_EQ(Value(-2.9).toInt(), -2);
    EXPECT_EQ(Value(NAN).toInt(), 0);
    EXPECT_EQ(Value(1e300).toInt(), std::numeric_limits<int64_t>::max());

    EXPECT_FALSE(Value().toBool());
    EXPECT_FALSE(Value(0).toBool());
    EXPECT_FALSE(Value(NAN).toBool());
    EXPECT_FALSE(Value("").toBool());
    // Only the empty string is false; "0" has a character in it, and an empty array is true as
    // well.
    EXPECT_TRUE(Value("0").toBool());
    EXPECT_TRUE(Value::array().toBool());
}

TEST(Value, ArraysAndRecordsAreSharedBetweenCopies) {
    Value a = Value::array({1, 2});
    Value copy = a;
    copy.getArray()->emplace_back(3);
    EXPECT_EQ(a.getArray()->size(), 3u);
    EXPECT_EQ(a, copy);
    EXPECT_FALSE(a == Value::array({1, 2, 3}));  // identity, not contents

    Value r = Value::record();
    Value rc = r;
    rc.getRecord()->set("z", 1);
    rc.getRecord()->set("a", 2);
    rc.getRecord()->set("z", 3);  // keeps its place
    ASSERT_EQ(r.getRecord()->size(), 2u);
    EXPECT_EQ(r.getRecord()->begin()->first, "z");
    EXPECT_EQ(r.getRecord()->get("z"), Value(3));
}

TEST(Value, DeadObjectReferenceReadsAsNull) {
    auto object = std::make_shared<Reflectable>();
    Value weak = Value::object(object);
    EXPECT_TRUE(weak.isObject());
    object.reset();
    EXPECT_TRUE(weak.isNull());
    EXPECT_EQ(weak.getObject(), nullptr);
    EXPECT_EQ(weak, Value());
    EXPECT_FALSE(weak.toBool());
}

TEST(Value, NumbersCompareByValueAcrossIntAndFloat) {
    EXPECT_EQ(Value(1), Value(1.0));
    EXPECT_FALSE(Value(1) == Value("1"));
    // Ints and floats compare by value, but a bool or a string is not equal to a number.
    EXPECT_FALSE(Value(true) == Value(1));
}

TEST(Value, FunctionsAreCalledWithTheirArguments) {
    Value add = Value::function(
        [](std::vector<Value> args) { return Value(args[0].toNumber() + args[1].toNumber()); });
    EXPECT_EQ(add.call({2, 3}), Value(5.0));
    // Calling something that is not a function yields null.
    EXPECT_TRUE(Value(3).call().isNull());
}
