/*
 * Runs FileSystem against real files in a temporary folder: one test covers lookup, listing and
 * reading, the other saving. Both start by building a GameFolder, which redirects the process-wide
 * base directory, so relative paths such as mods/a resolve inside that folder until the fixture
 * goes out of scope.
 */
#include "assets/FileSystem.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.hpp"

namespace {
// Points the file system at a temp game folder for one test.
struct GameFolder {
    TempDir dir;
    // Initialised before the constructor body runs, so it holds the old base directory, not the
    // temp one. The destructor body restores it before dir is destroyed, also when an ASSERT
    // leaves the test early.
    std::filesystem::path previous = FileSystem::baseDir();
    GameFolder() { FileSystem::setBaseDir(dir.path()); }
    ~GameFolder() { FileSystem::setBaseDir(previous); }
};
}  // namespace

TEST(FileSystem, ReadsRelativeToTheGameFolder) {
    GameFolder game;
    game.dir.write("mods/b/x.txt", "b");
    game.dir.write("mods/a/y.txt", "hello\r\nworld");
    game.dir.write("mods/\xC3\xA9t\xC3\xA9/z.txt", "utf8");
    game.dir.write("mods/readme.txt", "");

    EXPECT_TRUE(FileSystem::exists("mods/a/y.txt"));
    EXPECT_TRUE(FileSystem::exists("mods/a"));
    EXPECT_FALSE(FileSystem::exists("mods/c"));
    EXPECT_TRUE(FileSystem::isDirectory("mods/a"));
    EXPECT_FALSE(FileSystem::isDirectory("mods/a/y.txt"));

    // Names come back without the mods/ prefix, files and folders mixed, in byte order: 0xC3 is
    // above 'r', so the accented name is last.
    std::vector<std::string> expected{"a", "b", "readme.txt", "\xC3\xA9t\xC3\xA9"};
    EXPECT_EQ(FileSystem::readDirectory("mods"), expected);
    EXPECT_TRUE(FileSystem::readDirectory("mods/missing").empty());
    EXPECT_TRUE(FileSystem::readDirectory("mods/readme.txt").empty());

    EXPECT_EQ(FileSystem::getContent("mods/a/y.txt"), "hello\r\nworld");
    EXPECT_EQ(FileSystem::getContent("mods/\xC3\xA9t\xC3\xA9/z.txt"), "utf8");
    // An empty file yields an empty string, distinct from the nullopt of a missing file or a
    // folder.
    EXPECT_EQ(FileSystem::getContent("mods/readme.txt"), "");
    EXPECT_EQ(FileSystem::getContent("mods/none.txt"), std::nullopt);
    EXPECT_EQ(FileSystem::getContent("mods/a"), std::nullopt);
    auto bytes = FileSystem::getBytes("mods/b/x.txt");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, std::vector<std::uint8_t>{'b'});

    // Content paths are relative; the program's own absolute paths go through readFile.
    EXPECT_EQ(FileSystem::getContent(FileSystem::toUtf8(game.dir.path() / "mods/b/x.txt")), std::nullopt);
    EXPECT_EQ(FileSystem::readFile(game.dir.path() / "mods/b/x.txt"), "b");
}

TEST(FileSystem, SaveContentReplacesWholeFilesAndLeavesNoTemporaries) {
    GameFolder game;
    ASSERT_TRUE(FileSystem::saveContent("mods/new/dir/a.json", "{}"));
    EXPECT_EQ(FileSystem::getContent("mods/new/dir/a.json"), "{}");
    ASSERT_TRUE(FileSystem::saveContent("mods/new/dir/a.json", "[1]"));
    EXPECT_EQ(FileSystem::getContent("mods/new/dir/a.json"), "[1]");
    EXPECT_EQ(FileSystem::readDirectory("mods/new/dir"), std::vector<std::string>{"a.json"});

    // A target that is a folder cannot be replaced: failure is reported and the folder stays.
    game.dir.write("mods/busy/inner.txt", "x");
    EXPECT_FALSE(FileSystem::saveContent("mods/busy", "data"));
    EXPECT_TRUE(FileSystem::isDirectory("mods/busy"));
    // The exact list also shows that the failed save left no extra entry beside busy.
    EXPECT_EQ(FileSystem::readDirectory("mods"), (std::vector<std::string>{"busy", "new"}));
}
