#include "assets/SafePath.hpp"

#include <vector>

#include "core/Log.hpp"

namespace {

// Printable form of a refused path for the log (NUL bytes would cut the line).
std::string shown(std::string_view path) {
    std::string out;
    for (char c : path) {
        if (c == '\0')
            out += "\\0";
        else
            out += c;
    }
    return out;
}

std::nullopt_t refuse(std::string_view path, std::string_view why) {
    Log::trace("\"" + shown(path) + "\": " + std::string(why) + "; refused");
    return std::nullopt;
}

}  // namespace

std::optional<std::string> SafePath::check(std::string_view path) {
    if (path.empty()) return refuse(path, "empty path");
    if (path.find('\0') != std::string_view::npos) return refuse(path, "NUL byte in path");
    // ':' covers drive letters ("C:x" is relative to the drive's current folder) and the
    // alternate data streams of Windows file names.
    if (path.find(':') != std::string_view::npos) return refuse(path, "drive letter or ':' in path");
    if (path.front() == '/' || path.front() == '\\') return refuse(path, "absolute path");

    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            // Above the game's folder there is nothing that could be content.
            if (parts.empty()) return refuse(path, "leaves the game's folder");
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    if (parts.empty() || (parts.front() != "assets" && parts.front() != "mods"))
        return refuse(path, "leaves the assets and mods folders");

    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += parts[i];
    }
    return out;
}
