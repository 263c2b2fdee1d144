/*
 * Counts down handed-out callbacks: add() registers an id and returns a closure that calls fire(),
 * and the fire() that brings numRemaining to 0 runs the final callback.
 */
#include "screens/MultiCallback.hpp"

#include "core/Log.hpp"

std::shared_ptr<MultiCallback> MultiCallback::make(std::function<void()> cb,
                                                   std::optional<std::string> logId) {
    return std::shared_ptr<MultiCallback>(new MultiCallback(std::move(cb), std::move(logId)));
}

MultiCallback::MultiCallback(std::function<void()> cb, std::optional<std::string> id)
    : callback(std::move(cb)), logId(std::move(id)) {}

std::function<void()> MultiCallback::add(std::optional<std::string> id) {
    // The running count keeps ids apart even for equal names: two calls with "x" give 0:x and 1:x.
    std::string fullId = std::to_string(length) + ":" + id.value_or("untitled");
    ++length;
    ++numRemaining;
    unfired_[fullId] = true;
    // Each callback keeps its barrier alive, so a participant may outlive whoever made it.
    auto self = shared_from_this();
    return [self, fullId] { self->fire(fullId); };
}

void MultiCallback::fire(const std::string& fullId) {
    auto it = unfired_.find(fullId);
    // An id leaves unfired_ on its first run, so a repeat stops here and cannot lower numRemaining
    // twice.
    if (it == unfired_.end()) {
        log("already fired " + fullId);
        return;
    }
    unfired_.erase(it);
    fired_.push_back(fullId);
    --numRemaining;
    log("fired " + fullId + ", " + std::to_string(numRemaining) + " remaining");
    // Zero means that the callbacks added so far have run. Add every participant before the first
    // can finish, or a lone early one runs the final callback.
    if (numRemaining == 0) {
        log("all callbacks fired");
        if (callback) callback();
    }
}

void MultiCallback::log(const std::string& message) const {
    if (logId) Log::trace(*logId + ": " + message);
}

std::vector<std::string> MultiCallback::getUnfired() const {
    std::vector<std::string> ids;
    for (auto& [id, _] : unfired_) ids.push_back(id);
    return ids;
}
