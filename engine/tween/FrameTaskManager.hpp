#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What the timer and tween managers share: the list of running tasks, which manager a task is in,
// and the pass counter that makes a task started during an update wait for the next one. Each
// manager keeps its own update. `Task` names `Manager` a friend and has `manager_` (the manager
// it is in, or none) and `joinedPass_`. `Manager::adopted(task)` runs after a task joined. Main
// thread only.
template <typename Task, typename Manager>
class FrameTaskManager {
public:
    FrameTaskManager(const FrameTaskManager&) = delete;
    FrameTaskManager& operator=(const FrameTaskManager&) = delete;

    void add(const std::shared_ptr<Task>& task) {
        if (!task || task->manager_ == self()) return;
        if (task->manager_) task->manager_->remove(*task);
        task->manager_ = self();
        self()->adopted(*task);
        task->joinedPass_ = updating_ ? pass_ : 0;
        tasks_.push_back(task);
    }

    void remove(Task& task) {
        if (task.manager_ != self()) return;
        task.manager_ = nullptr;
        auto it = std::find_if(tasks_.begin(), tasks_.end(), [&](const auto& t) { return t.get() == &task; });
        if (it != tasks_.end()) tasks_.erase(it);
    }

    bool contains(const Task& task) const { return task.manager_ == self(); }

    // Cancels every task (no callbacks).
    void clear() {
        auto snapshot = tasks_;
        for (auto& t : snapshot) t->cancel();
    }

    void forEach(const std::function<void(Task&)>& fn) {
        auto snapshot = tasks_;
        for (auto& t : snapshot)
            if (t->manager_ == self()) fn(*t);
    }

    size_t size() const { return tasks_.size(); }
    // Whether update() is running (tasks started now wait for the next update).
    bool updating() const { return updating_; }
    uint64_t pass() const { return pass_; }

protected:
    FrameTaskManager() = default;
    ~FrameTaskManager() {
        for (auto& t : tasks_) t->manager_ = nullptr;
    }

    void adopted(Task&) {}

    std::vector<std::shared_ptr<Task>> tasks_;
    bool updating_ = false;
    uint64_t pass_ = 0;  // number of update() calls so far

private:
    Manager* self() { return static_cast<Manager*>(this); }
    const Manager* self() const { return static_cast<const Manager*>(this); }
};
