/*
 * Keeps posted tasks in one list in order of arrival, each marked urgent or not, and runs them on
 * whichever thread calls drain or drainUrgent.
 */
#include "core/MainThreadQueue.hpp"

#include <mutex>
#include <vector>

namespace {
struct Task {
    std::function<void()> run;
    bool urgent = false;
};
std::mutex queueMutex;
std::vector<Task> queued;

void push(std::function<void()> task, bool urgent) {
    // An empty function is dropped here, since calling it in runBatch would throw.
    if (!task) return;
    std::lock_guard lock(queueMutex);
    queued.push_back({std::move(task), urgent});
}

std::size_t runBatch(bool urgentOnly) {
    std::vector<Task> batch;
    {
        std::lock_guard lock(queueMutex);
        if (!urgentOnly) {
            batch.swap(queued);
        } else {
            std::vector<Task> waiting;
            // With A, urgent B and C queued, B moves to the batch while A and C stay queued in
            // that order.
            for (auto& task : queued) (task.urgent ? batch : waiting).push_back(std::move(task));
            queued.swap(waiting);
        }
    }
    // Run outside the lock so a task may post again.
    for (auto& task : batch) task.run();
    return batch.size();
}
}  // namespace

namespace MainThreadQueue {
void post(std::function<void()> task) {
    push(std::move(task), false);
}

void postUrgent(std::function<void()> task) {
    push(std::move(task), true);
}

std::size_t drain() {
    return runBatch(false);
}

std::size_t drainUrgent() {
    return runBatch(true);
}

std::size_t pending() {
    std::lock_guard lock(queueMutex);
    return queued.size();
}
}  // namespace MainThreadQueue
