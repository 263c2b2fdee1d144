#pragma once

#include <memory>
#include <optional>

// An optional value kept on the heap: one pointer while empty, for what most objects never set
// (thousands of sprites carry one each). Reads like std::optional.
template <typename T>
class HeapOptional {
public:
    HeapOptional() = default;
    HeapOptional(std::nullopt_t) {}
    HeapOptional(const T& value) : value_(std::make_unique<T>(value)) {}
    HeapOptional(const HeapOptional& other) : value_(other ? std::make_unique<T>(*other) : nullptr) {}
    HeapOptional& operator=(const HeapOptional& other) {
        if (this != &other) {
            if (other)
                *this = *other;
            else
                reset();
        }
        return *this;
    }
    HeapOptional& operator=(std::nullopt_t) {
        reset();
        return *this;
    }
    // Set every frame by some callers: the storage is reused.
    HeapOptional& operator=(const T& value) {
        if (value_)
            *value_ = value;
        else
            value_ = std::make_unique<T>(value);
        return *this;
    }

    bool has_value() const { return value_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return *value_; }
    T& operator*() { return *value_; }
    const T* operator->() const { return value_.get(); }
    T* operator->() { return value_.get(); }
    void reset() { value_.reset(); }

private:
    std::unique_ptr<T> value_;
};
