#pragma once

#include <optional>
#include <string>
#include <utility>

#include "reflect/Value.hpp"

// What a reflective write or call gives back: a value, or the error text that the script layer
// shows ("Invalid field:x", "cannot set x: expected a number, got a string").
class Result {
public:
    static Result ok(Value value = {}) { return Result(std::move(value), std::nullopt); }
    static Result fail(std::string error) { return Result({}, std::move(error)); }

    bool isOk() const { return !error_; }
    explicit operator bool() const { return isOk(); }
    const Value& value() const { return value_; }
    // Empty when the operation succeeded.
    const std::string& error() const {
        static const std::string none;
        return error_ ? *error_ : none;
    }

private:
    Result(Value value, std::optional<std::string> error)
        : value_(std::move(value)), error_(std::move(error)) {}

    Value value_;
    std::optional<std::string> error_;
};
