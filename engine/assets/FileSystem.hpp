#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The platform's file access. Paths are UTF-8 text with '/' separators, relative to the game's
// folder (`baseDir`), where `assets`, `mods` and `manifest` lie next to the program.
//
// The content functions (exists to saveContent) take content paths and open only what SafePath
// lets through: inside the real `assets` or `mods` folder, links followed. A refused path reads as
// missing (logged by SafePath). The game's own files outside the trees (the manifest folder) and
// the tools go through readFile and writeFile, with paths the program chose itself.
//
// Thread: any; the base folder is set once at start-up before other threads run.
class FileSystem {
public:
    // The game's folder; the executable's folder unless set.
    static std::filesystem::path baseDir();
    static void setBaseDir(const std::filesystem::path& dir);

    // The real file or folder a content path names, as the operating system wants it, for the
    // loaders that open files themselves (images, sounds, fonts); nothing when it is missing or
    // refused.
    static std::optional<std::filesystem::path> resolve(std::string_view path);

    static bool exists(std::string_view path);
    static bool isDirectory(std::string_view path);
    // Exists and is no folder.
    static bool isFile(std::string_view path);
    // Names of the entries of a folder, sorted by byte value; empty when it is no folder.
    static std::vector<std::string> readDirectory(std::string_view path);
    // The whole file; nothing when it is missing, a folder or unreadable.
    static std::optional<std::string> getContent(std::string_view path);
    static std::optional<std::vector<std::uint8_t>> getBytes(std::string_view path);

    // For the editors only: writes a temporary file next to the target, flushes it to disk and
    // renames it over the target, so a failed write leaves the old file whole. False on failure
    // or refusal (logged).
    static bool saveContent(std::string_view path, std::string_view content);

    // A file by a path the program chose itself (relative to baseDir() or absolute), unchecked.
    static std::optional<std::string> readFile(const std::filesystem::path& file);
    static bool writeFile(const std::filesystem::path& file, std::string_view content);

    // The folder that holds the running program (the working folder when unknown).
    static std::filesystem::path executableDir();

    // UTF-8 text to a path and back, the same on every platform.
    static std::filesystem::path toPath(std::string_view utf8);
    static std::string toUtf8(const std::filesystem::path& path);
};
