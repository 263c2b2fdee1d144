/*
 * Builds, inspects, converts, prints and compares dynamically typed values, and implements the
 * ordered record they can hold. The factories turn null pointers and empty functions into a null
 * value, so later code can follow a stored handle without checking it. Queries go either through
 * type(), which reports a dead object reference as null, or straight to the stored alternative
 * when liveness does not matter. The lenient conversions build on each other: toInt() falls back
 * on toNumber(), which parses strings, and toString() calls itself for nested elements.
 */
#include "reflect/Value.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "reflect/Reflectable.hpp"

Value Value::array(Array elements) {
    return array(std::make_shared<Array>(std::move(elements)));
}

Value Value::array(std::shared_ptr<Array> shared) {
    Value v;
    // A null pointer leaves the value null; toString() dereferences the array handle unchecked and
    // relies on this.
    if (shared) v.data_ = std::move(shared);
    return v;
}

Value Value::record() {
    return record(std::make_shared<Record>());
}

Value Value::record(std::shared_ptr<Record> shared) {
    Value v;
    if (shared) v.data_ = std::move(shared);
    return v;
}

Value Value::object(const std::shared_ptr<Reflectable>& object) {
    Value v;
    if (object) v.data_ = ObjectRef{object, nullptr};
    return v;
}

Value Value::ownedObject(std::shared_ptr<Reflectable> object) {
    Value v;
    // Braces evaluate left to right, so the weak reference is taken before the move empties the
    // pointer. With parentheses the order would not be guaranteed.
    if (object) v.data_ = ObjectRef{object, std::move(object)};
    return v;
}

Value Value::function(Function fn) {
    Value v;
    // The function sits behind a shared pointer, so copies of the value share one callable and
    // compare equal.
    if (fn) v.data_ = std::make_shared<const Function>(std::move(fn));
    return v;
}

Value Value::fromScriptNumber(double number) {
    // -1..255: the range the script bridge hands over as integers.
    if (std::isfinite(number) && number == std::floor(number) && number >= -1.0 && number <= 255.0)
        return Value(static_cast<int64_t>(number));
    return Value(number);
}

Value::Type Value::type() const {
    // The case numbers are positions in the data_ variant; adding or moving an alternative there
    // means renumbering here and in toNumber().
    switch (data_.index()) {
        case 0:
            return Type::Null;
        case 1:
            return Type::Bool;
        case 2:
            return Type::Int;
        case 3:
            return Type::Float;
        case 4:
            return Type::String;
        case 5:
            return Type::Array;
        case 6:
            return Type::Record;
        case 7:
            return std::get<ObjectRef>(data_).weak.expired() ? Type::Null : Type::Object;
        default:
            return Type::Function;
    }
}

std::optional<bool> Value::getBool() const {
    if (auto* b = std::get_if<bool>(&data_)) return *b;
    return std::nullopt;
}

std::optional<int64_t> Value::getInt() const {
    if (auto* i = std::get_if<int64_t>(&data_)) return *i;
    return std::nullopt;
}

std::optional<double> Value::getNumber() const {
    if (auto* i = std::get_if<int64_t>(&data_)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&data_)) return *d;
    return std::nullopt;
}

const std::string* Value::getString() const {
    return std::get_if<std::string>(&data_);
}

std::shared_ptr<Value::Array> Value::getArray() const {
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&data_)) return *a;
    return nullptr;
}

std::shared_ptr<Value::Record> Value::getRecord() const {
    if (auto* r = std::get_if<std::shared_ptr<Record>>(&data_)) return *r;
    return nullptr;
}

std::shared_ptr<Reflectable> Value::getObject() const {
    // lock() checks and takes ownership in one step, so the caller's pointer keeps the object
    // alive while in use.
    if (auto* o = std::get_if<ObjectRef>(&data_)) return o->weak.lock();
    return nullptr;
}

const Value::Function* Value::getFunction() const {
    if (auto* f = std::get_if<std::shared_ptr<const Function>>(&data_)) return f->get();
    return nullptr;
}

namespace {
// Accepts a string only if the whole of it, apart from surrounding blanks, is one number: " 12 "
// gives 12, while "12px", "" and a blank string give nothing. What counts as a number is up to
// strtod, so "1e3" gives 1000.
std::optional<double> parseNumber(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    if (*begin == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(begin, &end);
    // strtod leaves end at begin when it could read no number at all.
    if (end == begin) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end != '\0') return std::nullopt;
    return d;
}

std::string formatFloat(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // 2^53: beyond it doubles are all whole, and %.0f would print every digit exactly.
    constexpr double EXACT_INTEGER_LIMIT = 9007199254740992.0;
    if (d == std::floor(d) && std::fabs(d) < EXACT_INTEGER_LIMIT) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        return buf;
    }
    // The shortest text that reads back as the same double.
    char buf[40];
    // Tries more digits until the text reads back exactly: 0.1 stops at one digit, while 0.1 + 0.2
    // needs all 17 and prints 0.30000000000000004. Seventeen significant digits are enough for any
    // finite double, so the loop ends with an exact text.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        if (std::strtod(buf, nullptr) == d) break;
    }
    return buf;
}
}  // namespace

double Value::toNumber() const {
    switch (data_.index()) {
        case 1:
            return std::get<bool>(data_) ? 1.0 : 0.0;
        case 2:
            return static_cast<double>(std::get<int64_t>(data_));
        case 3:
            return std::get<double>(data_);
        case 4:
            return parseNumber(std::get<std::string>(data_)).value_or(0.0);
        // Null, arrays, records, objects and functions count as 0.
        default:
            return 0.0;
    }
}

int64_t Value::toInt() const {
    // Ints return directly, because a trip through double would round values beyond 2^53.
    if (auto* i = std::get_if<int64_t>(&data_)) return *i;
    double d = toNumber();
    if (std::isnan(d)) return 0;
    // 2^63 as a double; anything at or beyond it saturates.
    constexpr double INT64_LIMIT = 9223372036854775808.0;
    if (d >= INT64_LIMIT) return std::numeric_limits<int64_t>::max();
    // Exactly -2^63 passes this test and is cast normally, since int64 can hold it; the upper
    // limit cannot be held, hence >= above. In range, the cast drops the fraction: -2.7 gives -2.
    if (d < -INT64_LIMIT) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

bool Value::toBool() const {
    switch (type()) {
        case Type::Null:
            return false;
        case Type::Bool:
            return std::get<bool>(data_);
        case Type::Int:
            return std::get<int64_t>(data_) != 0;
        case Type::Float: {
            double d = std::get<double>(data_);
            return d != 0.0 && !std::isnan(d);
        }
        case Type::String:
            // Only the length counts, so the strings "0" and "false" are true.
            return !std::get<std::string>(data_).empty();
        default:
            // Empty arrays and records are true as well; a dead object was already reported as
            // Null.
            return true;
    }
}

std::string Value::toString() const {
    switch (type()) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return std::get<bool>(data_) ? "true" : "false";
        case Type::Int:
            return std::to_string(std::get<int64_t>(data_));
        case Type::Float:
            return formatFloat(std::get<double>(data_));
        case Type::String:
            return std::get<std::string>(data_);
        case Type::Array: {
            std::string out = "[";
            bool first = true;
            // Strings inside are printed without quotes, so ["a", 1] gives [a,1].
            for (const Value& element : *std::get<std::shared_ptr<Array>>(data_)) {
                if (!first) out += ",";
                first = false;
                out += element.toString();
            }
            return out + "]";
        }
        case Type::Record: {
            const Record& record = *std::get<std::shared_ptr<Record>>(data_);
            // Handled apart because the general form would put two spaces between the braces.
            if (record.empty()) return "{}";
            std::string out = "{ ";
            bool first = true;
            for (const auto& [name, value] : record) {
                if (!first) out += ", ";
                first = false;
                out += name + " : " + value.toString();
            }
            return out + " }";
        }
        case Type::Object:
            return "[object]";
        case Type::Function:
            return "#function";
    }
    return "null";
}

std::string_view Value::typeName() const {
    switch (type()) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "bool";
        case Type::Int:
            return "int";
        case Type::Float:
            return "float";
        case Type::String:
            return "string";
        case Type::Array:
            return "array";
        case Type::Record:
            return "record";
        case Type::Object:
            return "object";
        case Type::Function:
            return "function";
    }
    return "null";
}

std::string_view Value::describe() const {
    switch (type()) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "a bool";
        case Type::Int:
        // Int and float share one wording, as writes convert between them and a message need not
        // tell them apart.
        case Type::Float:
            return "a number";
        case Type::String:
            return "a string";
        case Type::Array:
            return "an array";
        case Type::Record:
            return "a record";
        case Type::Object:
            return "an object";
        case Type::Function:
            return "a function";
    }
    return "null";
}

Value Value::call(std::vector<Value> args) const {
    if (const Function* fn = getFunction()) return (*fn)(std::move(args));
    return {};
}

bool Value::operator==(const Value& other) const {
    if (isNumber() && other.isNumber()) {
        // Two ints compare exactly; a mixed pair compares as doubles, so 1 equals 1.0. NaN equals
        // nothing, itself included.
        if (isInt() && other.isInt()) return *getInt() == *other.getInt();
        return *getNumber() == *other.getNumber();
    }
    // type() turns a dead reference into Null, so it equals null and any other dead reference.
    Type t = type();
    if (t != other.type()) return false;
    switch (t) {
        case Type::Null:
            return true;
        case Type::Bool:
            return std::get<bool>(data_) == std::get<bool>(other.data_);
        case Type::String:
            return std::get<std::string>(data_) == std::get<std::string>(other.data_);
        case Type::Array:
            // Compares the handles, not the contents: two separate arrays holding the same
            // elements are unequal.
            return getArray() == other.getArray();
        case Type::Record:
            return getRecord() == other.getRecord();
        case Type::Object:
            return getObject() == other.getObject();
        case Type::Function:
            return getFunction() == other.getFunction();
        default:
            return false;
    }
}

Value::Record::Record(std::initializer_list<Field> fields) {
    // Going through set() makes a repeated name keep its first place and take its last value: a=1,
    // b=2, a=3 gives a=3, b=2.
    for (const auto& [name, value] : fields) set(name, value);
}

// A linear search in insertion order. The pointer leads into the field vector, so adding or
// removing a field can invalidate it.
const Value* Value::Record::find(std::string_view name) const {
    for (const auto& field : fields_)
        if (field.first == name) return &field.second;
    return nullptr;
}

Value* Value::Record::find(std::string_view name) {
    for (auto& field : fields_)
        if (field.first == name) return &field.second;
    return nullptr;
}

Value Value::Record::get(std::string_view name) const {
    const Value* v = find(name);
    return v ? *v : Value();
}

void Value::Record::set(std::string_view name, Value value) {
    // Overwriting in place keeps the field's position, which toString() and iteration show.
    if (Value* existing = find(name)) {
        *existing = std::move(value);
        return;
    }
    fields_.emplace_back(std::string(name), std::move(value));
}

bool Value::Record::remove(std::string_view name) {
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        if (it->first == name) {
            // Erasing shifts later fields down and keeps their order. Returning at once avoids
            // using the invalidated iterator, and one match is enough because set() never stores a
            // name twice.
            fields_.erase(it);
            return true;
        }
    }
    return false;
}
