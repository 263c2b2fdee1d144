#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reflect/Value.hpp"

// A callback slot (std::function<void()>) as scripts see it: a function, or null when unset.
inline Value callbackValue(const std::function<void()>& callback) {
    if (!callback) return Value();
    return Value::function([callback](std::vector<Value>) {
        callback();
        return Value();
    });
}

// Sets a callback slot from a script value: a function, or null to clear it. The error text
// when the value is neither.
inline std::optional<std::string> setCallback(std::function<void()>& callback, const Value& v) {
    if (v.isNull()) {
        callback = nullptr;
        return std::nullopt;
    }
    if (!v.isFunction()) return "expected a function, got " + std::string(v.describe());
    callback = [v] { v.call(); };
    return std::nullopt;
}
