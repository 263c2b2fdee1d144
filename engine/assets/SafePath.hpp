#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The one gate between names that come from data, scripts, mods or the player (chart, character,
// script and mod folder names) and the file system; FileSystem sends every content path through
// it. A content path is relative to the game's folder, '/' separated (on Windows '\' too), and
// must stay inside the `assets` or `mods` tree both by its text and by what it really names once
// symbolic links are followed.
//
// The roots themselves are resolved first, so a game folder (or an `assets` or `mods` folder)
// reached through a link works, and a link inside the trees that points inside them stays fine.
//
// What a path resolved to (or that it is missing) is kept while the trees stay as they were, so
// the everyday lookups (each note and letter asks for its image and atlas, several times) do not
// walk the file system again; any change to the trees drops it all (see SafePath.cpp).
//
// Thread: any.
class SafePath {
public:
    // The normalised text ('/' separators, no "." or ".." parts) of a content path such as
    // "mods/myMod/data/song/song.json"; nothing, with a logged reason, when the path is empty,
    // absolute, holds a drive letter, ':' or a NUL byte, a name over 255 bytes or is over 4096
    // bytes once normalised, or leaves both trees.
    static std::optional<std::string> check(std::string_view path);

    // The real file or folder to open for reading a content path: check()ed, then resolved
    // through every link. Nothing when it does not exist (quietly: callers probe for mod files)
    // or when its real place is outside the real `assets` and `mods` folders (logged).
    static std::optional<std::filesystem::path> forReading(std::string_view path);

    // What forReading answers, with whether it is a folder.
    struct Found {
        std::filesystem::path real;
        bool directory = false;
    };
    static std::optional<Found> find(std::string_view path);

    // Drops what was kept: the program itself changed the trees or the game's folder.
    static void treesChanged();

    // The real place to write a content path (the editors' saves): check()ed, the part that
    // exists resolved through every link, and inside the real `assets` or `mods` folder; the
    // folders still to be created follow it. Nothing (logged) otherwise.
    static std::optional<std::filesystem::path> forWriting(std::string_view path);

    // Paths the calling thread has sent through check() so far (every lookup of a content file
    // does). A frame that looks up no file leaves it as it was.
    static std::uint64_t checksOnThisThread();

    // Whether a real (resolved) path lies inside the real `assets` or `mods` folder.
    static bool insideRoots(const std::filesystem::path& real);
};
