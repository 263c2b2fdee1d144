#pragma once

#include <optional>
#include <string>
#include <string_view>

// The gate between names that come from data, scripts or the player (chart, character, script
// and mod folder names) and the file system. A content path must be relative and stay inside the
// `assets` or `mods` tree of the game's folder once "." and ".." are resolved.
class SafePath {
public:
    // The normalised form ('/' separators, no "." or ".." parts) of a content path such as
    // "mods/myMod/data/song/song.json"; nothing, with a logged reason, when the path is empty,
    // absolute, holds a drive letter, ':' or a NUL byte, or leaves both trees.
    static std::optional<std::string> check(std::string_view path);
};
