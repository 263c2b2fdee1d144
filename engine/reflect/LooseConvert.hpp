#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "reflect/Reflectable.hpp"
#include "reflect/Value.hpp"
#include "reflect/ValueConvert.hpp"

// The runtime's loose rules for a value stored into a typed slot (a script's write to a member
// declared with looseField, or an argument of a method bound with method(&T::fn)): a value of
// the wrong kind never fails, it becomes the type's empty value.
//   Float: an int or float as it is; anything else 0.
//   Int: a float truncated towards zero (clamped to the type), a bool 0 or 1; anything else 0.
//   Bool: a number whose truncation is not 0, a bool as it is; anything else false.
//   String: a string as it is, anything else its text; null the empty string.
//   Object: an instance of the class or a class derived from it; anything else null.
//   Array: element by element; anything that is no array an empty one.
template <class T, class Enable = void>
struct LooseConvert {
    static T from(const Value& v) {
        T out{};
        ValueConvert<T>::from(v, out);
        return out;
    }
    static constexpr const char* typeName() { return "value"; }
};

template <>
struct LooseConvert<Value> {
    static Value from(const Value& v) { return v; }
    static constexpr const char* typeName() { return "any"; }
};

template <std::floating_point F>
struct LooseConvert<F> {
    static F from(const Value& v) { return v.isNumber() ? static_cast<F>(*v.getNumber()) : F{0}; }
    static constexpr const char* typeName() { return "Float"; }
};

template <>
struct LooseConvert<bool> {
    static bool from(const Value& v) {
        if (auto b = v.getBool()) return *b;
        if (auto n = v.getNumber()) return std::isfinite(*n) ? std::trunc(*n) != 0 : !std::isnan(*n);
        return false;
    }
    static constexpr const char* typeName() { return "Bool"; }
};

template <std::integral I>
requires(!std::same_as<I, bool>) struct LooseConvert<I> {
    static I from(const Value& v) {
        if (auto b = v.getBool()) return *b ? I{1} : I{0};
        if (auto i = v.getInt()) return clamp(static_cast<long double>(*i));
        if (auto n = v.getNumber()) return std::isnan(*n) ? I{0} : clamp(std::trunc(*n));
        return I{0};
    }
    static constexpr const char* typeName() { return "Int"; }

private:
    static I clamp(long double d) {
        if (d <= static_cast<long double>(std::numeric_limits<I>::min()))
            return std::numeric_limits<I>::min();
        if (d >= static_cast<long double>(std::numeric_limits<I>::max()))
            return std::numeric_limits<I>::max();
        return static_cast<I>(d);
    }
};

template <>
struct LooseConvert<std::string> {
    static std::string from(const Value& v) {
        if (v.isNull()) return {};
        if (const std::string* s = v.getString()) return *s;
        return v.toString();
    }
    static constexpr const char* typeName() { return "String"; }
};

template <>
struct LooseConvert<std::optional<std::string>> {
    static std::optional<std::string> from(const Value& v) {
        if (v.isNull()) return std::nullopt;
        return LooseConvert<std::string>::from(v);
    }
    static constexpr const char* typeName() { return "String"; }
};

template <class U>
requires std::derived_from<U, Reflectable>
struct LooseConvert<std::shared_ptr<U>> {
    static std::shared_ptr<U> from(const Value& v) { return std::dynamic_pointer_cast<U>(v.getObject()); }
    static constexpr const char* typeName() { return "object"; }
};

template <class E>
struct LooseConvert<std::vector<E>> {
    static std::vector<E> from(const Value& v) {
        std::vector<E> out;
        if (auto array = v.getArray())
            for (const Value& element : *array) out.push_back(LooseConvert<E>::from(element));
        return out;
    }
    static constexpr const char* typeName() { return "array"; }
};

// Optional text reads as null when empty-handed.
template <>
struct ValueConvert<std::optional<std::string>> {
    static Value to(const std::optional<std::string>& s) { return s ? Value(*s) : Value(); }
    static std::optional<std::string> from(const Value& v, std::optional<std::string>& out) {
        if (v.isNull()) {
            out.reset();
            return std::nullopt;
        }
        std::string text;
        if (auto error = ValueConvert<std::string>::from(v, text)) return error;
        out = std::move(text);
        return std::nullopt;
    }
};

// A string map reads as a record (a copy) and is written from a record, element by element.
template <class E>
struct ValueConvert<std::map<std::string, E>> {
    static Value to(const std::map<std::string, E>& map) {
        Value out = Value::record();
        for (const auto& [key, element] : map) out.getRecord()->set(key, ValueConvert<E>::to(element));
        return out;
    }
    static std::optional<std::string> from(const Value& v, std::map<std::string, E>& out) {
        auto record = v.getRecord();
        if (!record) return reflect_detail::expected("a string map", v);
        std::map<std::string, E> converted;
        for (const auto& [key, element] : *record) {
            E typed{};
            if (auto error = ValueConvert<E>::from(element, typed)) return key + ": " + *error;
            converted.emplace(key, std::move(typed));
        }
        out = std::move(converted);
        return std::nullopt;
    }
};
