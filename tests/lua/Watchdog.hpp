#pragma once

// A guard for tests of hostile scripts: a call that never comes back ends the test binary with
// its name (the suite would hang otherwise); the test itself checks how long each call took.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// How long a hostile call may take before the test fails: a second, and four in the unoptimised
// sanitizer build, where converting a hundred thousand values alone takes over half a second.
#if defined(__SANITIZE_ADDRESS__)
constexpr double RETURN_WITHIN_S = 4.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double RETURN_WITHIN_S = 4.0;
#else
constexpr double RETURN_WITHIN_S = 1.0;
#endif
#else
constexpr double RETURN_WITHIN_S = 1.0;
#endif

// Ends the test binary when a call never comes back (the suite would hang otherwise); the
// check after each call against RETURN_WITHIN_S is what fails the test.
class Watchdog {
public:
    Watchdog()
        : thread_([this] {
              std::unique_lock<std::mutex> lock(mutex_);
              while (!done_) {
                  wake_.wait_for(lock, std::chrono::milliseconds(100));
                  if (!current_.empty() && std::chrono::steady_clock::now() - since_ > HUNG) {
                      std::fprintf(stderr, "hostile snippet never returned: %s\n", current_.c_str());
                      std::_Exit(1);
                  }
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // Runs `call` and answers how long it took.
    std::chrono::duration<double> time(const std::string& name, const std::function<void()>& call) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            current_ = name;
            since_ = std::chrono::steady_clock::now();
        }
        const auto start = std::chrono::steady_clock::now();
        call();
        const auto took = std::chrono::steady_clock::now() - start;
        std::lock_guard<std::mutex> lock(mutex_);
        current_.clear();
        return took;
    }

private:
    static constexpr std::chrono::seconds HUNG{20};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string current_;
    std::chrono::steady_clock::time_point since_;
    bool done_ = false;
    std::thread thread_;
};
