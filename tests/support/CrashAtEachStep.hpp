#pragma once
// A write stopped by a crash at each of its disk steps in turn: a child process runs it and dies
// right before step n (the steps the durable writes announce), for n = 1, 2, ... until a child
// gets through without reaching its n. After each death the parent looks at what is on disk as
// the next start of the game would.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DurableFile.hpp"

namespace CrashAtEachStep {

// The names of the steps the write passes, in order, from a run that is not stopped (in a child,
// so nothing of it lands here).
inline std::vector<std::string> stepsOf(const std::function<void()>& write) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        DurableFile::setStepHook([&](std::string_view step) {
            std::string line(step);
            line += '\n';
            (void)!::write(pipeFds[1], line.data(), line.size());
        });
        write();
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string all;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        all.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::vector<std::string> steps;
    for (size_t from = 0, at; (at = all.find('\n', from)) != std::string::npos; from = at + 1)
        steps.push_back(all.substr(from, at - from));
    return steps;
}

// Runs `write` in a child that dies (as a crash would: no clean-up, no destructors) right before
// disk step `n`, counting from 1. False when the write finished before reaching it.
inline bool diesBeforeStep(int n, const std::function<void()>& write) {
    constexpr int DIED = 42;
    const pid_t pid = ::fork();
    if (pid == 0) {
        int seen = 0;
        DurableFile::setStepHook([&](std::string_view) {
            if (++seen == n) ::_exit(DIED);
        });
        write();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == DIED;
}

}  // namespace CrashAtEachStep
