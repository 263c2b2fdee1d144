#pragma once

#include <functional>
#include <string>
#include <string_view>

// Where a trace call was made. std::source_location is not usable with every compiler we build
// with (clang 14 on libstdc++ 12 lacks it), but both compilers have the builtins.
struct SourceLocation {
    const char* file = "";
    int line = 0;

    static constexpr SourceLocation current(const char* f = __builtin_FILE(), int l = __builtin_LINE()) {
        return SourceLocation{f, l};
    }
};

// The runtime's trace: prints "file:line: message" to stderr. Tests may install a sink.
namespace Log {
void trace(std::string_view message, SourceLocation where = SourceLocation::current());

// Replaces the output (nullptr restores stderr). The sink receives the formatted line.
void setSink(std::function<void(const std::string&)> sink);
}  // namespace Log
