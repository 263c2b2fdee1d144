#include "assets/SafePath.hpp"

#include <cerrno>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "assets/FileSystem.hpp"
#include "core/Log.hpp"

#ifdef __linux__
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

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

// The real folders of the trees. One not there yet is where it would be made.
std::vector<fs::path> resolveRoots(const fs::path& base) {
    std::vector<fs::path> roots;
    for (auto name : ROOTS) {
        std::error_code ec;
        fs::path real = fs::weakly_canonical(base / fs::path(name), ec);
        if (!ec) roots.push_back(std::move(real));
    }
    return roots;
}

// A fresh resolution of a checked path: found (with whether it is a folder), missing, or refused
// (logged).
enum class Outcome { FOUND, MISSING, REFUSED };
struct Resolution {
    Outcome outcome = Outcome::MISSING;
    SafePath::Found found;
};

Resolution resolveFresh(std::string_view path, const std::string& checked, const fs::path& base,
                        const std::vector<fs::path>& roots) {
    Resolution r;
    std::error_code ec;
    fs::path real = fs::canonical(base / FileSystem::toPath(checked), ec);
    // Missing is an everyday answer (mod files are probed for); anything else (a name too long,
    // a loop of links, no permission) is worth a line.
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) return r;
    r.outcome = Outcome::REFUSED;
    if (ec) {
        refuse(path, "cannot be resolved (" + ec.message() + ")");
        return r;
    }
    bool inside = false;
    for (const auto& root : roots) inside = inside || within(real, root);
    if (!inside) {
        refuse(path, "links to " + FileSystem::toUtf8(real) + ", outside the assets and mods folders");
        return r;
    }
    r.outcome = Outcome::FOUND;
    r.found.directory = fs::is_directory(real, ec);
    r.found.real = std::move(real);
    return r;
}

// What the trees' paths resolved to, kept while nothing in the trees changes: every folder of
// both trees, the game's folder and the folders above it are watched, and any change there (a
// file or folder made, removed, renamed, its rights changed; a tree appearing; the game's folder
// moving) drops everything kept. Changes made before a lookup are always seen by it: the kernel
// queues them as they happen, and each lookup reads the queue first. Refusals are not kept, so
// they are logged every time. Without a watch (another platform, no watches left) nothing is kept.
class ResolvedPaths {
public:
    ~ResolvedPaths() { close(); }

    // The kept answer (found or missing) for a checked path, and the roots to resolve it
    // against when there is none. `generation` tells keep() whether the answer still applies.
    bool lookup(const std::string& checked, const fs::path& base, std::optional<SafePath::Found>& answer,
                std::vector<fs::path>& roots, unsigned long& generation) {
        std::lock_guard lock(mutex_);
        refresh(base);
        generation = generation_;
        if (watching_) {
            auto it = answers_.find(checked);
            if (it != answers_.end()) {
                answer = it->second;
                return true;
            }
        }
        roots = roots_;
        return false;
    }

    void keep(const std::string& checked, std::optional<SafePath::Found> answer, unsigned long generation) {
        std::lock_guard lock(mutex_);
        if (!watching_ || generation != generation_) return;
        // Scripts can probe any number of names; the kept ones stay a bounded set.
        if (answers_.size() >= MAX_KEPT) answers_.clear();
        answers_.emplace(checked, std::move(answer));
    }

    std::vector<fs::path> roots(const fs::path& base) {
        std::lock_guard lock(mutex_);
        refresh(base);
        return roots_;
    }

    // Drops everything kept (the program itself changed the trees).
    void forget() {
        std::lock_guard lock(mutex_);
        stale_ = true;
    }

private:
    static constexpr std::size_t MAX_KEPT = 20000;

    void refresh(const fs::path& base) {
        if (!stale_ && base == base_ && !changed()) return;
        close();
        ++generation_;
        answers_.clear();
        base_ = base;
        roots_ = resolveRoots(base);
        stale_ = false;
        watching_ = watch();
    }

    // Reads what the kernel queued; true when anything changed (or the watch is gone).
    bool changed() {
#ifdef __linux__
        if (fd_ < 0) return true;
        alignas(inotify_event) char buffer[4096];
        bool any = false;
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                any = true;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // EAGAIN: the queue is empty; anything else: the watch is unusable.
            return any || !(n < 0 && errno == EAGAIN);
        }
#else
        return true;
#endif
    }

    bool watch() {
#ifdef __linux__
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0) return false;
        constexpr uint32_t TREE = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                  IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;
        auto add = [this](const fs::path& dir, uint32_t mask) {
            return inotify_add_watch(fd_, dir.c_str(), mask) >= 0;
        };
        std::error_code ec;
        const fs::path realBase = fs::canonical(base_, ec);
        if (ec || !add(realBase, TREE)) return false;
        // The folders above: renaming one of them moves the game's folder.
        for (fs::path up = realBase.parent_path(); !up.empty(); up = up.parent_path()) {
            if (!add(up, IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR)) return false;
            if (up == up.parent_path()) break;
        }
        // The name the game's folder was given may itself be a link, in a folder of its own.
        if (base_.has_parent_path()) {
            const fs::path parent = fs::canonical(base_.parent_path(), ec);
            if (ec || !add(parent, TREE)) return false;
        }
        for (const auto& root : roots_) {
            if (!fs::is_directory(root, ec)) continue;  // its making shows in the game's folder
            if (!add(root, TREE)) return false;
            // Each folder is watched before it is read, so nothing made meanwhile is missed.
            for (fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
                 !ec && it != end; it.increment(ec)) {
                if (it->is_directory(ec) && !it->is_symlink(ec) && !add(it->path(), TREE)) return false;
            }
            if (ec) return false;
        }
        return true;
#else
        return false;
#endif
    }

    void close() {
#ifdef __linux__
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
#endif
        watching_ = false;
    }

    std::mutex mutex_;
    int fd_ = -1;
    bool watching_ = false;
    bool stale_ = true;
    unsigned long generation_ = 0;
    fs::path base_;
    std::vector<fs::path> roots_;
    std::unordered_map<std::string, std::optional<SafePath::Found>> answers_;
};

thread_local std::uint64_t checks = 0;

ResolvedPaths& resolvedPaths() {
    static ResolvedPaths paths;
    return paths;
}

}  // namespace

std::uint64_t SafePath::checksOnThisThread() {
    return checks;
}

std::optional<std::string> SafePath::check(std::string_view path) {
    ++checks;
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
    for (const auto& root : resolvedPaths().roots(FileSystem::baseDir()))
        if (within(real, root)) return true;
    return false;
}

std::optional<SafePath::Found> SafePath::find(std::string_view path) {
    auto checked = check(path);
    if (!checked) return std::nullopt;
    const fs::path base = FileSystem::baseDir();
    std::optional<Found> answer;
    std::vector<fs::path> roots;
    unsigned long generation = 0;
    if (resolvedPaths().lookup(*checked, base, answer, roots, generation)) return answer;
    Resolution fresh = resolveFresh(path, *checked, base, roots);
    if (fresh.outcome == Outcome::REFUSED) return std::nullopt;
    if (fresh.outcome == Outcome::FOUND) answer = std::move(fresh.found);
    resolvedPaths().keep(*checked, answer, generation);
    return answer;
}

std::optional<fs::path> SafePath::forReading(std::string_view path) {
    auto found = find(path);
    if (!found) return std::nullopt;
    return std::move(found->real);
}

void SafePath::treesChanged() {
    resolvedPaths().forget();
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
