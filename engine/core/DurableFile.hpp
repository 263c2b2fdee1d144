#pragma once

#include <filesystem>
#include <string_view>

// Writes that survive a crash or power loss: the data is on the disk when these return true.
namespace DurableFile {
// Writes the whole content (replacing the file) and flushes it to the disk before closing.
bool write(const std::filesystem::path& path, std::string_view content);
// Flushes a folder's entries (a rename inside it) to the disk; true where that is not needed.
bool syncFolder(const std::filesystem::path& folder);
}  // namespace DurableFile
