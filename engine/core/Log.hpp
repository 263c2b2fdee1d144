#pragma once

#include <functional>
#include <source_location>
#include <string>
#include <string_view>

// The runtime's trace: prints "file:line: message" to stderr. Tests may install a sink.
namespace Log {
void trace(std::string_view message, std::source_location where = std::source_location::current());

// Replaces the output (nullptr restores stderr). The sink receives the formatted line.
void setSink(std::function<void(const std::string&)> sink);
}  // namespace Log
