#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Joins several asynchronous completions into one: every callback handed out by add() must run
// once, then the final callback runs. A handed-out callback that runs again changes nothing.
class MultiCallback : public std::enable_shared_from_this<MultiCallback> {
public:
    // Create through make(): handed-out callbacks share ownership of the barrier.
    static std::shared_ptr<MultiCallback> make(std::function<void()> callback,
                                               std::optional<std::string> logId = std::nullopt);

    std::function<void()> callback;
    std::optional<std::string> logId;  // prefix of the log lines; none = no logging
    int length = 0;                    // callbacks handed out
    int numRemaining = 0;              // of which not run yet

    std::function<void()> add(std::optional<std::string> id = std::nullopt);
    void log(const std::string& message) const;
    std::vector<std::string> getFired() const { return fired_; }
    std::vector<std::string> getUnfired() const;

private:
    MultiCallback(std::function<void()> cb, std::optional<std::string> id);
    void fire(const std::string& fullId);

    // Ordered by full id: the map's iteration order.
    std::map<std::string, bool> unfired_;
    std::vector<std::string> fired_;
};
