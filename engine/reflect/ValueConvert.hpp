#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "reflect/Reflectable.hpp"
#include "reflect/Value.hpp"

// How a C++ member type is read into a Value and written from one. Writes convert between int and
// float; anything else of the wrong type is refused with the reason ("expected a number, got a
// string"), so a typed field never holds a wrong value. Specialise it for another member type.
template <class T, class Enable = void>
struct ValueConvert;

namespace reflect_detail {
inline std::string expected(std::string_view what, const Value& got) {
    return "expected " + std::string(what) + ", got " + std::string(got.describe());
}
}  // namespace reflect_detail

template <>
struct ValueConvert<Value> {
    static Value to(const Value& v) { return v; }
    static std::optional<std::string> from(const Value& v, Value& out) {
        out = v;
        return std::nullopt;
    }
};

template <>
struct ValueConvert<bool> {
    static Value to(bool b) { return Value(b); }
    static std::optional<std::string> from(const Value& v, bool& out) {
        if (auto b = v.getBool()) {
            out = *b;
            return std::nullopt;
        }
        return reflect_detail::expected("a bool", v);
    }
};

template <std::floating_point F>
struct ValueConvert<F> {
    static Value to(F f) { return Value(static_cast<double>(f)); }
    static std::optional<std::string> from(const Value& v, F& out) {
        if (auto n = v.getNumber()) {
            out = static_cast<F>(*n);
            return std::nullopt;
        }
        return reflect_detail::expected("a number", v);
    }
};

// 32-bit unsigned members hold colours (0xAARRGGBB); scripts pass them as large or negative
// numbers (the runtime's 32-bit ints), so writes wrap modulo 2^32.
template <>
struct ValueConvert<uint32_t> {
    static Value to(uint32_t u) { return Value(static_cast<int64_t>(u)); }
    static std::optional<std::string> from(const Value& v, uint32_t& out) {
        auto n = v.getNumber();
        if (!n) return reflect_detail::expected("a number", v);
        if (!std::isfinite(*n)) return "number out of range";
        int64_t whole =
            v.isInt() ? *v.getInt() : static_cast<int64_t>(std::fmod(std::trunc(*n), 4294967296.0));
        out = static_cast<uint32_t>(whole);
        return std::nullopt;
    }
};

template <std::integral I>
requires(!std::same_as<I, bool> && !std::same_as<I, uint32_t>) struct ValueConvert<I> {
    static Value to(I i) { return Value(static_cast<int64_t>(i)); }
    // Floats are truncated towards zero, as the runtime stores a float into an int.
    static std::optional<std::string> from(const Value& v, I& out) {
        if (auto i = v.getInt()) {
            if (!fits(static_cast<double>(*i))) return "number out of range";
            out = static_cast<I>(*i);
            return std::nullopt;
        }
        if (auto d = v.getNumber()) {
            double t = std::trunc(*d);
            if (!std::isfinite(t) || !fits(t)) return "number out of range";
            out = static_cast<I>(t);
            return std::nullopt;
        }
        return reflect_detail::expected("a number", v);
    }

private:
    static bool fits(double d) {
        return d >= static_cast<double>(std::numeric_limits<I>::min()) &&
               d <= static_cast<double>(std::numeric_limits<I>::max());
    }
};

// Any value is accepted as text, taken the way the runtime prints it; null gives "".
template <>
struct ValueConvert<std::string> {
    static Value to(const std::string& s) { return Value(s); }
    static std::optional<std::string> from(const Value& v, std::string& out) {
        if (v.isNull()) {
            out.clear();
        } else if (const std::string* s = v.getString()) {
            out = *s;
        } else if (v.isArray() || v.isRecord() || v.isObject() || v.isFunction()) {
            return reflect_detail::expected("a string", v);
        } else {
            out = v.toString();
        }
        return std::nullopt;
    }
};

template <class U>
requires std::derived_from<U, Reflectable>
struct ValueConvert<std::shared_ptr<U>> {
    static Value to(const std::shared_ptr<U>& p) { return Value::object(p); }
    static std::optional<std::string> from(const Value& v, std::shared_ptr<U>& out) {
        if (v.isNull()) {
            out.reset();
            return std::nullopt;
        }
        auto typed = std::dynamic_pointer_cast<U>(v.getObject());
        if (!typed) return reflect_detail::expected("an object of the member's class", v);
        out = std::move(typed);
        return std::nullopt;
    }
};

template <class U>
requires std::derived_from<U, Reflectable>
struct ValueConvert<std::weak_ptr<U>> {
    static Value to(const std::weak_ptr<U>& p) { return Value::object(p.lock()); }
    static std::optional<std::string> from(const Value& v, std::weak_ptr<U>& out) {
        std::shared_ptr<U> strong;
        if (auto error = ValueConvert<std::shared_ptr<U>>::from(v, strong)) return error;
        out = strong;
        return std::nullopt;
    }
};

// A C++ vector reads as a new array (a copy) and is written element by element; a write is
// all-or-nothing.
template <class E>
struct ValueConvert<std::vector<E>> {
    static Value to(const std::vector<E>& list) {
        Value::Array out;
        out.reserve(list.size());
        for (const E& e : list) out.push_back(ValueConvert<E>::to(e));
        return Value::array(std::move(out));
    }
    static std::optional<std::string> from(const Value& v, std::vector<E>& out) {
        auto array = v.getArray();
        if (!array) return reflect_detail::expected("an array", v);
        std::vector<E> converted;
        converted.reserve(array->size());
        for (size_t i = 0; i < array->size(); ++i) {
            E element{};
            if (auto error = ValueConvert<E>::from((*array)[i], element))
                return "element " + std::to_string(i) + ": " + *error;
            converted.push_back(std::move(element));
        }
        out = std::move(converted);
        return std::nullopt;
    }
};
