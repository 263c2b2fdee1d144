#pragma once

#include <functional>
#include <memory>
#include <utility>

// A std::function that costs one pointer until something is assigned: for callbacks that every
// object offers and few set (thousands of sprites carry one each).
template <typename Signature>
class CallbackSlot;

template <typename R, typename... Args>
class CallbackSlot<R(Args...)> {
public:
    CallbackSlot() = default;
    CallbackSlot(const CallbackSlot&) = delete;
    CallbackSlot& operator=(const CallbackSlot&) = delete;

    CallbackSlot& operator=(std::nullptr_t) {
        fn_.reset();
        return *this;
    }
    template <typename F>
    CallbackSlot& operator=(F&& f) {
        std::function<R(Args...)> wrapped(std::forward<F>(f));
        if (wrapped)
            fn_ = std::make_unique<std::function<R(Args...)>>(std::move(wrapped));
        else
            fn_.reset();
        return *this;
    }

    explicit operator bool() const { return fn_ != nullptr; }
    R operator()(Args... args) const { return (*fn_)(std::forward<Args>(args)...); }

private:
    std::unique_ptr<std::function<R(Args...)>> fn_;
};
