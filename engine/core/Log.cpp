/*
 * Turns each trace call into one line and passes it to the installed sink or stderr, under a mutex
 * shared with setSink.
 */
#include "core/Log.hpp"

#include <cstdio>
#include <mutex>

namespace {
std::mutex sinkMutex;
std::function<void(const std::string&)> currentSink;

std::string_view baseName(std::string_view path) {
    auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

namespace Log {
void trace(std::string_view message, SourceLocation where) {
    std::string line = std::string(baseName(where.file)) + ":" + std::to_string(where.line) + ": ";
    line += message;
    // The sink runs with this lock held, so it must not call trace or setSink itself.
    std::lock_guard lock(sinkMutex);
    if (currentSink) {
        currentSink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void setSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(sinkMutex);
    currentSink = std::move(sink);
}
}  // namespace Log
