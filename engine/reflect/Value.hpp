#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class Reflectable;

// A dynamically typed value as scripts and reflection pass it around: null, bool, int, float,
// string, array, ordered record, object reference or function.
//
// Arrays and records are shared: copying a Value copies the handle, so a write through a path
// ("eventNotes.0.2") reaches the array that the owner holds. An object reference is weak; once
// the object is gone the value reads as null.
class Value {
public:
    enum class Type { Null, Bool, Int, Float, String, Array, Record, Object, Function };

    using Array = std::vector<Value>;
    class Record;
    using Function = std::function<Value(std::vector<Value>)>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) Value(I i) : data_(static_cast<int64_t>(i)) {}
    template <std::floating_point F>
    Value(F f) : data_(static_cast<double>(f)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}

    static Value array(Array elements = {});
    static Value array(std::shared_ptr<Array> shared);
    static Value record();
    static Value record(std::shared_ptr<Record> shared);
    // A weak reference: the value does not keep the object alive.
    static Value object(const std::shared_ptr<Reflectable>& object);
    // A reference that keeps the object alive; for proxies that exist only inside a value.
    static Value ownedObject(std::shared_ptr<Reflectable> object);
    static Value function(Function fn);

    // The script layer's number rule: a whole number from -1 to 255 is an int, anything else a
    // float (so that the group functions can tell an index from a name).
    static Value fromScriptNumber(double number);

    // A dead object reference reports Null.
    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return std::holds_alternative<bool>(data_); }
    bool isInt() const { return std::holds_alternative<int64_t>(data_); }
    bool isFloat() const { return std::holds_alternative<double>(data_); }
    bool isNumber() const { return isInt() || isFloat(); }
    bool isString() const { return std::holds_alternative<std::string>(data_); }
    bool isArray() const { return std::holds_alternative<std::shared_ptr<Array>>(data_); }
    bool isRecord() const { return std::holds_alternative<std::shared_ptr<Record>>(data_); }
    bool isObject() const { return type() == Type::Object; }
    bool isFunction() const { return std::holds_alternative<std::shared_ptr<const Function>>(data_); }

    // Exact accessors: nothing (or nullptr) when the value holds another type.
    std::optional<bool> getBool() const;
    std::optional<int64_t> getInt() const;
    std::optional<double> getNumber() const;  // int or float
    const std::string* getString() const;
    std::shared_ptr<Array> getArray() const;
    std::shared_ptr<Record> getRecord() const;
    std::shared_ptr<Reflectable> getObject() const;  // nullptr when dead
    const Function* getFunction() const;

    // Lenient conversions. Numbers: int and float as they are, true 1 / false 0, a string that
    // is a number text (blanks around it allowed) that number, everything else 0.
    double toNumber() const;
    // toNumber() truncated towards zero and clamped to the int64 range; NaN gives 0.
    int64_t toInt() const;
    // null, false, 0, NaN, "" and dead references are false; everything else is true.
    bool toBool() const;
    // The value taken as text, as the runtime prints it: integers and whole floats without
    // ".0", true / false, null, arrays as [a,b], records as { a : 1, b : 2 }.
    std::string toString() const;

    // "null", "bool", "int", "float", "string", "array", "record", "object", "function".
    std::string_view typeName() const;
    // The same with an article, for messages: "a number", "a string", "null"...
    std::string_view describe() const;

    // Calls a function value; any other value gives null.
    Value call(std::vector<Value> args = {}) const;

    // Numbers compare by value (1 == 1.0); arrays, records, objects and functions by identity.
    bool operator==(const Value& other) const;

private:
    struct ObjectRef {
        std::weak_ptr<Reflectable> weak;
        std::shared_ptr<Reflectable> strong;  // set only for owned references
    };
    std::variant<std::monostate, bool, int64_t, double, std::string, std::shared_ptr<Array>,
                 std::shared_ptr<Record>, ObjectRef, std::shared_ptr<const Function>>
        data_;
};

// A record keeps its fields in insertion order; writing an existing name keeps its place.
class Value::Record {
public:
    using Field = std::pair<std::string, Value>;

    Record() = default;
    Record(std::initializer_list<Field> fields);

    bool has(std::string_view name) const { return find(name) != nullptr; }
    const Value* find(std::string_view name) const;
    Value* find(std::string_view name);
    // Null when missing.
    Value get(std::string_view name) const;
    void set(std::string_view name, Value value);
    bool remove(std::string_view name);

    size_t size() const { return fields_.size(); }
    bool empty() const { return fields_.empty(); }
    std::vector<Field>::const_iterator begin() const { return fields_.begin(); }
    std::vector<Field>::const_iterator end() const { return fields_.end(); }

private:
    std::vector<Field> fields_;
};
