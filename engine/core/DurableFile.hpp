#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Writes that survive a crash or power loss: the data is on the disk when these return true.
namespace DurableFile {
// Writes the whole content (replacing the file) and flushes it to the disk before closing.
bool write(const std::filesystem::path& path, std::string_view content);
// Flushes a folder's entries (a rename inside it) to the disk; true where that is not needed.
bool syncFolder(const std::filesystem::path& folder);

// Replaces `target` whole: the content goes to <target>.part beside it, flushed to disk, is
// renamed over the target and the folder is flushed, so a crash at any point leaves the old file
// or the new one, never half of one. While the temporary file exists its path is in the list of
// unfinished writes (when one is set), so that a crash's leftover is found at the next start.
// False with `error` (a line for the user) on failure; the old file is then untouched.
bool replace(const std::filesystem::path& target, std::string_view content, std::string& error);

// The file that lists unfinished writes (one path per line); the game keeps it in its save
// folder. Unset, nothing is listed.
void setUnfinishedList(std::filesystem::path file);
// Deletes the temporary files of writes that never finished (a crash) and empties the list.
void removeLeftovers();

// Called with a step's name right before each step of these writes touches the disk ("open",
// "write", "sync", "close", "rename", "sync folder", and the callers' own steps through `step`),
// so a test can stop the process there. Main thread only; nullptr removes it.
void setStepHook(std::function<void(std::string_view step)> hook);
void step(std::string_view name);
}  // namespace DurableFile
