#include "core/MainThreadQueue.hpp"

#include <mutex>
#include <vector>

namespace {
std::mutex queueMutex;
std::vector<std::function<void()>> queued;
}  // namespace

namespace MainThreadQueue {
void post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(queueMutex);
    queued.push_back(std::move(task));
}

std::size_t drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex);
        batch.swap(queued);
    }
    // Run outside the lock so a task may post again.
    for (auto& task : batch) task();
    return batch.size();
}

std::size_t pending() {
    std::lock_guard lock(queueMutex);
    return queued.size();
}
}  // namespace MainThreadQueue
