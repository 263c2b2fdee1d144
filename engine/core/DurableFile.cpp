#include "core/DurableFile.hpp"

#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

#include "core/Log.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace DurableFile {
namespace {
std::function<void(std::string_view)> stepHook;
fs::path unfinishedList;

constexpr std::string_view TEMP_SUFFIX = ".part";

std::string shown(const fs::path& p) {
    auto u = p.generic_u8string();
    return std::string(u.begin(), u.end());
}

std::vector<std::string> listedWrites() {
    std::vector<std::string> lines;
    if (unfinishedList.empty()) return lines;
    std::ifstream in(unfinishedList, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The list is itself replaced whole (through its own temporary file), so a crash while it is
// written leaves the old list or the new one.
bool storeList(const std::vector<std::string>& lines) {
    if (unfinishedList.empty()) return true;
    std::error_code ec;
    fs::create_directories(unfinishedList.parent_path(), ec);
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    fs::path temp = unfinishedList;
    temp += ".tmp";
    if (!write(temp, text)) return false;
    fs::rename(temp, unfinishedList, ec);
    return !ec;
}
}  // namespace

void setStepHook(std::function<void(std::string_view)> hook) {
    stepHook = std::move(hook);
}

void step(std::string_view name) {
    if (stepHook) stepHook(name);
}

#ifndef _WIN32
namespace {
bool writeAll(int fd, const char* p, std::size_t left) {
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

bool write(const std::filesystem::path& path, std::string_view content) {
    step("open");
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // In two halves, so a test can stop a write with half its bytes in the file.
    const std::size_t half = content.size() / 2;
    bool ok = writeAll(fd, content.data(), half);
    step("write");
    ok = ok && writeAll(fd, content.data() + half, content.size() - half);
    step("sync");
    if (ok && ::fsync(fd) != 0) ok = false;
    step("close");
    if (::close(fd) != 0) ok = false;
    return ok;
}

bool syncFolder(const std::filesystem::path& folder) {
    step("sync folder");
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
#else
bool write(const std::filesystem::path& path, std::string_view content) {
    step("open");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    step("sync");
    out.flush();
    return static_cast<bool>(out);
}

bool syncFolder(const std::filesystem::path&) {
    return true;
}
#endif

bool replace(const fs::path& target, std::string_view content, std::string& error) {
    fs::path temp = target;
    temp += std::string(TEMP_SUFFIX);
    const std::string tempName = shown(temp);
    std::vector<std::string> listed = listedWrites();
    bool wasListed = false;
    for (const auto& line : listed) wasListed |= line == tempName;
    if (!wasListed) {
        listed.push_back(tempName);
        step("list");
        if (!storeList(listed)) Log::trace(shown(unfinishedList) + ": cannot note the write in progress");
    }
    auto unlist = [&] {
        std::erase(listed, tempName);
        step("unlist");
        storeList(listed);
    };
    std::error_code ec;
    // Whatever holds the temporary name (a stale file, a planted link) goes first, so the write
    // cannot follow it.
    fs::remove(temp, ec);
    if (!write(temp, content)) {
        error = shown(target) + ": the write failed";
        fs::remove(temp, ec);
        unlist();
        return false;
    }
    step("rename");
    fs::rename(temp, target, ec);
    if (ec) {
        error = shown(target) + ": " + ec.message();
        fs::remove(temp, ec);
        unlist();
        return false;
    }
    if (!syncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."))) {
        // The file is whole under its name; only a power loss now could undo the rename.
        Log::trace(shown(target) + ": written, but its folder could not be flushed to disk");
    }
    unlist();
    return true;
}

void setUnfinishedList(fs::path file) {
    unfinishedList = std::move(file);
}

void removeLeftovers() {
    if (unfinishedList.empty()) return;
    std::vector<std::string> listed = listedWrites();
    std::error_code ec;
    fs::path listTemp = unfinishedList;
    listTemp += ".tmp";
    fs::remove(listTemp, ec);
    if (listed.empty()) return;
    for (const auto& line : listed) {
        // Only temporary files of these writes are ever listed; anything else in a hand-edited
        // list is left alone.
        if (line.size() <= TEMP_SUFFIX.size() || !line.ends_with(TEMP_SUFFIX)) continue;
        const fs::path leftover = fs::u8path(line);
        if (fs::is_regular_file(fs::symlink_status(leftover, ec))) {
            fs::remove(leftover, ec);
            Log::trace(line + ": removed what an unfinished save left");
        }
    }
    storeList({});
}
}  // namespace DurableFile
