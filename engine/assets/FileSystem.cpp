/*
 * Joins paths given as UTF-8 text to std::filesystem along two routes. A content path goes to
 * SafePath first, and the readers work on the real path it answers: getBytes calls getContent,
 * which ends in readFile, while saveContent ends in writeFile. Those two take a path unchecked and
 * join a relative one to baseDir(). The base folder is shared state behind a mutex; changing it,
 * or writing a file, makes SafePath drop the answers it kept.
 */
#include "assets/FileSystem.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <system_error>

#include "assets/SafePath.hpp"
#include "core/DurableFile.hpp"
#include "core/Log.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {
std::mutex baseMutex;
std::optional<fs::path> baseOverride;

}  // namespace

fs::path FileSystem::toPath(std::string_view utf8) {
    // The char8_t string makes the path constructor read the bytes as UTF-8; plain char would be
    // taken in the system's own narrow encoding, which on Windows is often another one.
    std::u8string u(utf8.begin(), utf8.end());
    return fs::path(u);
}

std::string FileSystem::toUtf8(const fs::path& path) {
    auto u = path.generic_u8string();
    return std::string(u.begin(), u.end());
}

fs::path FileSystem::executableDir() {
#ifdef _WIN32
    wchar_t buf[MAX_PATH * 4];
    DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
    // A result equal to the buffer size means the name was cut off, so it is rejected and the
    // working folder answers instead.
    if (n > 0 && n < std::size(buf)) return fs::path(buf).parent_path();
#else
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.parent_path();
#endif
    std::error_code cwdError;
    return fs::current_path(cwdError);
}

fs::path FileSystem::baseDir() {
    std::lock_guard lock(baseMutex);
    // Worked out on the first call and then kept; if setBaseDir ran earlier, the executable's
    // folder is never asked for.
    if (!baseOverride) baseOverride = executableDir();
    return *baseOverride;
}

void FileSystem::setBaseDir(const fs::path& dir) {
    {
        // The inner block releases this lock before SafePath takes its own, so the two are not
        // held together here.
        std::lock_guard lock(baseMutex);
        baseOverride = dir;
    }
    SafePath::treesChanged();
}

std::optional<fs::path> FileSystem::resolve(std::string_view path) {
    return SafePath::forReading(path);
}

bool FileSystem::exists(std::string_view path) {
    return resolve(path).has_value();
}

bool FileSystem::isDirectory(std::string_view path) {
    auto found = SafePath::find(path);
    return found && found->directory;
}

bool FileSystem::isFile(std::string_view path) {
    auto found = SafePath::find(path);
    // A missing or refused path is neither file nor folder, so this is not the plain opposite of
    // isDirectory.
    return found && !found->directory;
}

std::vector<std::string> FileSystem::readDirectory(std::string_view path) {
    std::vector<std::string> names;
    auto full = resolve(path);
    if (!full) return names;
    std::error_code ec;
    fs::directory_iterator it(*full, ec);
    if (ec) return names;
    for (const auto& entry : it) {
        auto u = entry.path().filename().u8string();
        names.emplace_back(u.begin(), u.end());
    }
    // The iterator gives entries in no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> FileSystem::getContent(std::string_view path) {
    auto full = resolve(path);
    if (!full) return std::nullopt;
    return readFile(*full);
}

std::optional<std::string> FileSystem::readFile(const fs::path& file) {
    auto full = file.is_absolute() ? file : baseDir() / file;
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    // One read of the size the file has; then whatever that did not cover (a file that grew,
    // a size the system does not know), block by block.
    std::string content;
    auto size = fs::file_size(full, ec);
    try {
        if (!ec && size > 0) {
            content.resize(static_cast<std::size_t>(size));
            in.read(content.data(), static_cast<std::streamsize>(size));
            // Cuts off the zero bytes left when the file shrank after its size was taken: size 100
            // but 60 read leaves 60, and the loop below is skipped because the stream has hit its
            // end.
            content.resize(static_cast<std::size_t>(in.gcount()));
        }
        char block[64 * 1024];
        while (in) {
            in.read(block, sizeof block);
            content.append(block, static_cast<std::size_t>(in.gcount()));
        }
    } catch (const std::ios_base::failure&) {
        // The stream buffer reports a disk that fails half-way by throwing.
        return std::nullopt;
    }
    // Reaching the end sets the fail bit too, so only bad() tells a real read error from a normal
    // finish.
    if (in.bad()) return std::nullopt;
    return content;
}

std::optional<std::vector<std::uint8_t>> FileSystem::getBytes(std::string_view path) {
    auto text = getContent(path);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool FileSystem::saveContent(std::string_view path, std::string_view content) {
    auto target = SafePath::forWriting(path);
    if (!target) return false;
    return writeFile(*target, content);
}

bool FileSystem::writeFile(const fs::path& file, std::string_view content) {
    // Whatever the write makes or replaces, the paths kept are no longer sure.
    struct Forget {
        // As a destructor this runs on every return, after the rename, so a lookup made during the
        // write cannot leave an outdated answer behind.
        ~Forget() { SafePath::treesChanged(); }
    } forget;
    static std::atomic<unsigned> counter{0};
    auto target = file.is_absolute() ? file : baseDir() / file;
    std::error_code ec;
    if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), ec);
    // Same folder as the target, so the rename never crosses file systems. Whatever holds the
    // temporary name (a stale file, a planted link) goes first, so the write cannot follow it.
    auto temp = target;
    // The atomic counter gives each write in this process its own name, such as "song.json.tmp-0"
    // then "song.json.tmp-1", so two threads saving one target do not share a temporary file.
    temp += ".tmp-" + std::to_string(counter++);
    fs::remove(temp, ec);
    if (!DurableFile::write(temp, content)) {
        Log::trace(toUtf8(target) + ": could not write the file");
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        // Logged before the remove below, which overwrites ec.
        Log::trace(toUtf8(target) + ": could not replace the file: " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}
