/*
 * Converts text to numbers and numbers, flags and JSON values to text. parseInt and parseFloat
 * skip leading blanks, read the longest number at the front and ignore what follows it; where no
 * number starts, parseInt returns nothing and parseFloat NaN. In the other direction appendValue
 * walks a JSON value and leaves its floating numbers to the double overload of string, so they
 * look the same alone and inside a list.
 */
#include "core/Std.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/StringTools.hpp"

namespace Std {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives -1 for anything but a hex digit. Since 0 is a valid digit, callers test for >= 0.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strings and keys are written without quotes or escapes, so the text is for reading and cannot in
// general be parsed back: [1,"a"] gives [1,a] and {"k":2} gives { k : 2 }.
void appendValue(std::string& out, const Json::Value& v) {
    switch (v.type()) {
        case Json::Value::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& e : v) {
                if (!first) out += ',';
                first = false;
                appendValue(out, e);
            }
            out += ']';
            break;
        }
        case Json::Value::value_t::object: {
            if (v.empty()) {
                out += "{}";
                break;
            }
            out += "{ ";
            bool first = true;
            for (const auto& [key, e] : v.items()) {
                if (!first) out += ", ";
                first = false;
                out += key;
                out += " : ";
                appendValue(out, e);
            }
            out += " }";
            break;
        }
        case Json::Value::value_t::string:
            out += v.get_ref<const std::string&>();
            break;
        case Json::Value::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            break;
        case Json::Value::value_t::number_integer:
            out += std::to_string(v.get<std::int64_t>());
            break;
        case Json::Value::value_t::number_unsigned:
            out += std::to_string(v.get<std::uint64_t>());
            break;
        case Json::Value::value_t::number_float:
            out += string(v.get<double>());
            break;
        default:
            out += "null";
            break;
    }
}

}  // namespace

std::optional<int> parseInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && StringTools::isSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Hexadecimal needs a digit after the prefix; "0x" alone reads as the number 0.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        hexValue(text[i + 2]) >= 0) {
        i += 2;
        std::uint64_t value = 0;
        while (i < text.size() && hexValue(text[i]) >= 0) {
            // Saturate like the C library's unsigned conversion, then keep 32 bits.
            if (value <= 0xFFFFFFFFull) value = value * 16 + static_cast<unsigned>(hexValue(text[i]));
            ++i;
        }
        // 0x1FFFFFFFF is cut to 0xFFFFFFFF, whose 32 bits read as the int -1.
        if (value > 0xFFFFFFFFull) value = 0xFFFFFFFFull;
        auto bits = static_cast<std::uint32_t>(value);
        // Unsigned subtraction wraps by definition, so no input overflows: -0x10 becomes
        // 0xFFFFFFF0, which is -16.
        if (negative) bits = 0u - bits;
        return static_cast<int>(bits);
    }
    if (i >= text.size() || !isDigit(text[i])) return std::nullopt;
    std::int64_t value = 0;
    // The negative side reaches one further, to 2147483648, which int cannot hold; hence the
    // 64-bit type.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                        : std::numeric_limits<int>::max();
    while (i < text.size() && isDigit(text[i])) {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps the next multiplication within 64 bits however long the
        // number is; 99999999999 ends as 2147483647.
        if (value > limit) value = limit;
        ++i;
    }
    return static_cast<int>(negative ? -value : value);
}

double parseFloat(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && StringTools::isSpace(text[i])) ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while "." and "-" are
    // not.
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return std::numeric_limits<double>::quiet_NaN();
    // An exponent counts only when digits follow it ("1e" reads as 1).
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Looks ahead with its own index, so that "2e+" leaves i at the e and reads as 2.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    std::string_view number = text.substr(start, i - start);
    bool negative = false;
    // from_chars accepts no leading plus, so the sign is taken off here and applied at the end,
    // which also keeps the sign of "-0".
    if (!number.empty() && (number[0] == '+' || number[0] == '-')) {
        negative = number[0] == '-';
        number.remove_prefix(1);
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    // 1e999 becomes infinity and 1e-999 becomes 0, each with its sign put back below.
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone when it overflows or underflows; a negative
        // exponent means the number was too small.
        auto e = number.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

std::string string(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0) return std::signbit(value) ? "-0" : "0";
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // which fits the buffer with room to spare; 3.0 gives 3 and 0.1 gives 0.1.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "NaN";
    return std::string(buf, end);
}

std::string string(int value) {
    return std::to_string(value);
}

std::string string(bool value) {
    return value ? "true" : "false";
}

std::string string(const Json::Value& value) {
    std::string out;
    appendValue(out, value);
    return out;
}

}  // namespace Std
