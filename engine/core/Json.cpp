/*
 * Turns JSON text into ordered values, prints values back as text and reads single members with
 * fallbacks. parse checks the size, then the bracket depth, and only then runs the nlohmann SAX
 * parser, whose events Builder assembles on a stack of open containers. Its failures end in
 * report, which logs the reason and keeps it for lastError on the same thread. The get functions
 * chain find with a matching as function and pass a null pointer along for a missing member, so
 * absent and mistyped values take the same path to the fallback.
 */
#include "core/Json.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "core/Log.hpp"
#include "core/Std.hpp"

namespace Json {
namespace {

struct Position {
    std::size_t line = 1;
    std::size_t column = 1;
};

// Line and column (both from 1) of the byte at `offset`.
Position positionOf(std::string_view text, std::size_t offset) {
    Position p;
    if (offset > text.size()) offset = text.size();
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

// Each thread has its own string, so parses on different threads need no lock and do not overwrite
// each other's reason.
thread_local std::string lastFailure;

// The logged file and line are those of the trace call in here, whichever check failed, so the
// source name is what tells the inputs apart. The move into lastFailure has to stay after the
// trace, which still reads the text.
void report(std::string_view source, std::string what) {
    Log::trace(std::string(source) + ": " + what + "; using default");
    lastFailure = std::move(what);
}

void reportAt(std::string_view source, std::string_view what, std::string_view text, std::size_t offset) {
    Position p = positionOf(text, offset);
    report(source,
           std::string(what) + " at line " + std::to_string(p.line) + ", column " + std::to_string(p.column));
}

// Offset of the first bracket that opens level MAX_DEPTH + 1, if any. Brackets inside strings do
// not count; the text need not be valid JSON for this scan.
std::optional<std::size_t> tooDeepAt(std::string_view text) {
    // Runs before the parser, so no value nested too deeply is ever built. With 65 opening
    // brackets in a row the 65th is refused, and its offset 64 is reported as column 65.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so that \" does not end the string. A backslash as
                // the last byte just moves the index past the end, which stops the loop.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > MAX_DEPTH) return i;
                break;
            case ']':
            case '}':
                // A stray closing bracket must not take the unsigned depth below zero, where it
                // would wrap to a huge number and make the next check fail.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

// nlohmann's messages read "[json.exception.parse_error.101] parse error at line 1, column 2:
// syntax error while parsing value - ..."; keep only the part after the position.
std::string reasonOf(const std::string& what) {
    // Starting at the column keeps a ": " earlier in the message from being taken for the
    // separator. A message without any ": " is returned whole.
    auto column = what.find("column ");
    auto colon = what.find(": ", column == std::string::npos ? 0 : column);
    if (colon == std::string::npos) return what;
    return what.substr(colon + 2);
}

void appendQuoted(std::string& out, const std::string& s) {
    out += '"';
    // Read as unsigned so that bytes from 0x80 up are not negative where char is signed; they
    // would otherwise pass the c < 0x20 test and be escaped as control characters.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    // Bytes of other UTF-8 characters pass through unchanged.
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

void appendNewline(std::string& out, std::string_view indent, std::size_t level) {
    out += '\n';
    for (std::size_t i = 0; i < level; ++i) out += indent;
}

// Recurses once per nesting level, and `level` is the depth of the line that holds the closing
// bracket; members go one deeper. With a tab as indent, {"a":[1]} puts "a" after one tab and 1
// after two, while an empty indent gives {"a":[1]} again.
void print(std::string& out, const Value& v, std::string_view indent, std::size_t level) {
    const bool pretty = !indent.empty();
    switch (v.type()) {
        case Value::value_t::null:
        case Value::value_t::discarded:
            out += "null";
            break;
        case Value::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            break;
        case Value::value_t::number_integer:
            out += std::to_string(v.get<std::int64_t>());
            break;
        case Value::value_t::number_unsigned:
            out += std::to_string(v.get<std::uint64_t>());
            break;
        case Value::value_t::number_float: {
            double d = v.get<double>();
            // JSON has no notation for NaN or infinity, hence null. Finite numbers take the
            // shortest text that reads back as the same double, so 3.0 is written as 3 and will be
            // parsed as an integer next time.
            out += std::isfinite(d) ? Std::string(d) : "null";
            break;
        }
        case Value::value_t::string:
            appendQuoted(out, v.get_ref<const std::string&>());
            break;
        case Value::value_t::binary:
            out += "null";
            break;
        case Value::value_t::array: {
            // Without this case an empty array would be spread over two lines in the indented
            // form.
            if (v.empty()) {
                out += "[]";
                break;
            }
            out += '[';
            bool first = true;
            for (const auto& e : v) {
                if (!first) out += ',';
                first = false;
                if (pretty) appendNewline(out, indent, level + 1);
                print(out, e, indent, level + 1);
            }
            if (pretty) appendNewline(out, indent, level);
            out += ']';
            break;
        }
        case Value::value_t::object: {
            if (v.empty()) {
                out += "{}";
                break;
            }
            out += '{';
            bool first = true;
            for (const auto& [key, e] : v.items()) {
                if (!first) out += ',';
                first = false;
                if (pretty) appendNewline(out, indent, level + 1);
                appendQuoted(out, key);
                out += pretty ? ": " : ":";
                print(out, e, indent, level + 1);
            }
            if (pretty) appendNewline(out, indent, level);
            out += '}';
            break;
        }
    }
}

// Builds the value as the parser reads it. An ordered object keeps its members in a vector of
// (const key, value) pairs, which can only be copied, never moved, when the vector grows: filled
// member by member, every early big member (a chart's note list) would be copied again and
// again. So an object's members are gathered first and moved into a record sized for them.
class Builder {
public:
    using Number = Value::number_integer_t;
    using Unsigned = Value::number_unsigned_t;
    using Float = Value::number_float_t;
    using String = Value::string_t;

    // The parser calls one of these for each token. Returning true lets it go on, and parse_error
    // alone returns false. A finished value goes through add, which files it in the innermost open
    // container.
    bool null() { return add(Value()); }
    bool boolean(bool v) { return add(Value(v)); }
    bool number_integer(Number v) { return add(Value(v)); }
    bool number_unsigned(Unsigned v) { return add(Value(v)); }
    bool number_float(Float v, const String&) { return add(Value(v)); }
    // The parser hands over its own buffer by reference and lets the handler move from it, which
    // saves a copy of each text and key.
    bool string(String& v) { return add(Value(std::move(v))); }
    bool binary(Value::binary_t& v) { return add(Value::binary(std::move(v))); }

    bool start_object(std::size_t) {
        open_.push_back({true, Value(), {}, {}});
        return true;
    }
    bool key(String& k) {
        open_.back().key = std::move(k);
        return true;
    }
    bool end_object() {
        // The entry is moved out first because pop_back destroys it, and popped before add runs,
        // since add must find the parent on top of the stack.
        Open done = std::move(open_.back());
        open_.pop_back();
        Value record = Value::object();
        auto& members = record.get_ref<Value::object_t&>();
        // Room for a few keys added later (a loaded chart is marked, an editor adds fields), so
        // those do not copy the big members once more.
        bool holdsContainers = false;
        // Spare room goes only to objects that hold a list or another object, where a regrowth
        // would copy much. Three members with a list among them reserve 7 places, three plain
        // numbers just 3, which keeps small records small.
        for (const auto& member : done.members) holdsContainers |= member.second.is_structured();
        members.reserve(done.members.size() + (holdsContainers ? SPARE_MEMBERS : 0));
        for (auto& [k, v] : done.members) {
            // A repeated key keeps its first place and takes the last value, as the plain parser does.
            auto [at, added] = members.emplace(std::move(k), Value());
            // Assigned after the emplace so that new and repeated keys are treated alike:
            // {"a":1,"b":2,"a":3} becomes a = 3, then b = 2.
            at->second = std::move(v);
            (void)added;
        }
        return add(std::move(record));
    }
    bool start_array(std::size_t) {
        open_.push_back({false, Value::array(), {}, {}});
        return true;
    }
    bool end_array() {
        Value list = std::move(open_.back().array);
        open_.pop_back();
        return add(std::move(list));
    }

    // The exception is only borrowed during the call, so its text is copied. Returning false ends
    // the parse.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        errorAt = position;
        error = e.what();
        return false;
    }

    std::optional<Value> result;
    std::optional<std::size_t> errorAt;
    std::string error;

private:
    static constexpr std::size_t SPARE_MEMBERS = 4;
    // A container whose closing bracket has not been read yet. Arrays fill `array` directly;
    // objects gather `members`, with `key` holding the name whose value comes next.
    struct Open {
        bool isObject;
        Value array;
        std::vector<std::pair<String, Value>> members;
        String key;
    };

    // For {"a":[1]} the 1 is appended to the open array. Closing the array files the list under
    // "a" in the object, and closing the object finds the stack empty and stores it as the result.
    bool add(Value v) {
        if (open_.empty()) {
            result = std::move(v);
        } else if (Open& top = open_.back(); top.isObject) {
            top.members.emplace_back(std::move(top.key), std::move(v));
        } else {
            top.array.get_ref<Value::array_t&>().push_back(std::move(v));
        }
        return true;
    }

    std::vector<Open> open_;
};

}  // namespace

std::optional<Value> parse(std::string_view text, std::string_view sourceName, std::size_t maxBytes) {
    // The cheapest check comes first, so an oversized text is neither scanned nor parsed.
    if (text.size() > maxBytes) {
        report(sourceName, "text of " + std::to_string(text.size()) + " bytes is larger than " +
                               std::to_string(maxBytes));
        return std::nullopt;
    }
    if (auto at = tooDeepAt(text)) {
        reportAt(sourceName, "nesting deeper than " + std::to_string(MAX_DEPTH) + " levels", text, *at);
        return std::nullopt;
    }
    try {
        Builder builder;
        // A stored result alone is no proof of success: for "1 x" the 1 is already stored when the
        // parser meets the x and returns false.
        if (Value::sax_parse(text.begin(), text.end(), &builder) && builder.result)
            return std::move(builder.result);
        // The position counts from 1 and points at the last byte read.
        std::size_t offset = builder.errorAt.value_or(0) > 0 ? *builder.errorAt - 1 : 0;
        reportAt(sourceName, reasonOf(builder.error), text, offset);
    } catch (const std::exception& e) {
        // Exceptions thrown while building, such as a failed allocation, are reported like
        // malformed input but without a position.
        report(sourceName, e.what());
    }
    return std::nullopt;
}

// Refers to the thread's own string, whose text the next failure replaces; copy it to keep it
// longer. A parse that succeeds does not clear it.
const std::string& lastError() {
    return lastFailure;
}

std::string stringify(const Value& value, std::string_view indent) {
    std::string out;
    print(out, value, indent, 0);
    return out;
}

// The pointer leads into `object` and holds only while that lives and is not changed: members sit
// in a vector, so adding one can move them all. A member that is present but null gives a valid
// pointer, which the as functions then read as absent.
const Value* find(const Value& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Value* at(const Value& array, std::size_t index) {
    // The bounds are checked here because operator[] on a const array does not check them.
    if (!array.is_array() || index >= array.size()) return nullptr;
    return &array[index];
}

std::optional<std::string> asString(const Value* value) {
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::optional<double> asNumber(const Value* value) {
    if (!value || !value->is_number()) return std::nullopt;
    // Integers convert too, though beyond 2^53 a double can no longer hold each of them exactly. A
    // text such as "5" is not converted and reads as absent.
    return value->get<double>();
}

std::optional<int> asInt(const Value* value) {
    if (!value || !value->is_number()) return std::nullopt;
    if (value->is_number_integer()) {
        // Unsigned values also count as integers, so they are sorted out first: read as int64,
        // 2^64 - 1 would turn into -1 instead of being clamped to the largest int.
        if (value->is_number_unsigned()) {
            auto u = value->get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                       ? std::numeric_limits<int>::max()
                       : static_cast<int>(u);
        }
        auto i = value->get<std::int64_t>();
        if (i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(i);
    }
    return Std::toInt(value->get<double>());
}

std::optional<bool> asBool(const Value* value) {
    // Numbers are not taken as flags, so a member holding 1 gives the caller's fallback.
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

const Value* asArray(const Value* value) {
    return value && value->is_array() ? value : nullptr;
}

const Value* asObject(const Value* value) {
    return value && value->is_object() ? value : nullptr;
}

std::optional<std::string> getString(const Value& object, std::string_view key) {
    return asString(find(object, key));
}

std::string getStringOr(const Value& object, std::string_view key, std::string_view fallback) {
    auto s = getString(object, key);
    // A text that is present but empty is returned as it is; the fallback covers only missing or
    // mistyped members.
    return s ? *s : std::string(fallback);
}

double getNumber(const Value& object, std::string_view key, double fallback) {
    return asNumber(find(object, key)).value_or(fallback);
}

int getInt(const Value& object, std::string_view key, int fallback) {
    return asInt(find(object, key)).value_or(fallback);
}

bool getBool(const Value& object, std::string_view key, bool fallback) {
    return asBool(find(object, key)).value_or(fallback);
}

const Value* getArray(const Value& object, std::string_view key) {
    return asArray(find(object, key));
}

const Value* getObject(const Value& object, std::string_view key) {
    return asObject(find(object, key));
}
}  // namespace Json
