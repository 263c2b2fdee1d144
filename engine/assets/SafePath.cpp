#include "assets/SafePath.hpp"

#include <system_error>
#include <vector>

#include "assets/FileSystem.hpp"
#include "core/Log.hpp"

namespace fs = std::filesystem;

namespace {

// Only what the platform itself splits on separates parts: on Linux "a\b" is one name.
#ifdef _WIN32
constexpr std::string_view SEPARATORS = "/\\";
#else
constexpr std::string_view SEPARATORS = "/";
#endif

constexpr std::string_view ROOTS[] = {"assets", "mods"};

// The longest name and path the common file systems take (NAME_MAX, PATH_MAX on Linux); longer
// ones could only fail later, in whichever way the system chooses.
constexpr std::size_t MAX_NAME = 255;
constexpr std::size_t MAX_PATH = 4096;

// Log lines show this much of a refused path; crafted ones run to thousands of bytes.
constexpr std::size_t SHOWN_LENGTH = 200;

// Printable form of a refused path for the log (NUL bytes would cut the line).
std::string shown(std::string_view path) {
    std::string out;
    if (path.size() > SHOWN_LENGTH) return shown(path.substr(0, SHOWN_LENGTH)) + "...";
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

bool within(const fs::path& real, const fs::path& root) {
    auto r = root.begin();
    auto p = real.begin();
    for (; r != root.end(); ++r, ++p)
        if (p == real.end() || *p != *r) return false;
    return true;
}

// The real folders of the trees, resolved on every call: tests and the editors move the game's
// folder, and a `mods` folder may appear while the game runs. One not there yet is where it
// would be made.
std::vector<fs::path> realRoots() {
    std::vector<fs::path> roots;
    const fs::path base = FileSystem::baseDir();
    for (auto name : ROOTS) {
        std::error_code ec;
        fs::path real = fs::weakly_canonical(base / fs::path(name), ec);
        if (!ec) roots.push_back(std::move(real));
    }
    return roots;
}

}  // namespace

std::optional<std::string> SafePath::check(std::string_view path) {
    if (path.empty()) return refuse(path, "empty path");
    if (path.find('\0') != std::string_view::npos) return refuse(path, "NUL byte in path");
    // ':' covers drive letters ("C:x" is relative to the drive's current folder) and the
    // alternate data streams of Windows file names.
    if (path.find(':') != std::string_view::npos) return refuse(path, "drive letter or ':' in path");
    if (SEPARATORS.find(path.front()) != std::string_view::npos) return refuse(path, "absolute path");

    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(SEPARATORS, start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            // Above the game's folder there is nothing that could be content.
            if (parts.empty()) return refuse(path, "leaves the game's folder");
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            if (part.size() > MAX_NAME) return refuse(path, "name too long");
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
    if (out.size() > MAX_PATH) return refuse(path, "path too long");
    return out;
}

bool SafePath::insideRoots(const fs::path& real) {
    for (const auto& root : realRoots())
        if (within(real, root)) return true;
    return false;
}

std::optional<fs::path> SafePath::forReading(std::string_view path) {
    auto checked = check(path);
    if (!checked) return std::nullopt;
    std::error_code ec;
    fs::path real = fs::canonical(FileSystem::baseDir() / FileSystem::toPath(*checked), ec);
    // Missing is an everyday answer (mod files are probed for); anything else (a name too long,
    // a loop of links, no permission) is worth a line.
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) return std::nullopt;
    if (ec) return refuse(path, "cannot be resolved (" + ec.message() + ")");
    if (!insideRoots(real))
        return refuse(path, "links to " + FileSystem::toUtf8(real) + ", outside the assets and mods folders");
    return real;
}

std::optional<fs::path> SafePath::forWriting(std::string_view path) {
    auto checked = check(path);
    if (!checked) return std::nullopt;
    const fs::path full = FileSystem::baseDir() / FileSystem::toPath(*checked);
    std::error_code ec;
    // A link that points nowhere would have the write create its target, wherever that is.
    for (fs::path p = full; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        if (fs::is_symlink(fs::symlink_status(p, ec))) return refuse(path, "is a link to nothing");
        if (p == p.parent_path()) break;
    }
    // The existing part resolved, the rest (folders and file still to be made) appended as text;
    // that rest holds no ".." after check().
    fs::path real = fs::weakly_canonical(full, ec);
    if (ec) return refuse(path, "cannot be resolved (" + ec.message() + ")");
    if (!insideRoots(real))
        return refuse(path, "links to " + FileSystem::toUtf8(real) + ", outside the assets and mods folders");
    return real;
}
