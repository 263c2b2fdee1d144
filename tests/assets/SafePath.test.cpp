#include "assets/SafePath.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assets/FileSystem.hpp"
#include "core/Log.hpp"
#include "support/TempDir.hpp"

TEST(SafePath, KeepsContentPathsAndRefusesEverythingElse) {
    struct Case {
        std::string path;
        std::optional<std::string> normalised;
    };
    const Case cases[] = {
        {"assets/data/tutorial/tutorial.json", "assets/data/tutorial/tutorial.json"},
        {"mods/myMod/images/x.png", "mods/myMod/images/x.png"},
        {"mods/./myMod//images/x.png", "mods/myMod/images/x.png"},
        {"assets/data/../songs/x/Inst.ogg", "assets/songs/x/Inst.ogg"},  // ".." inside the tree
        {"mods/../assets/weeks/week1.json", "assets/weeks/week1.json"},
        {"mods", "mods"},
        {"assets/", "assets"},
        // Out of the trees.
        {"mods/../../etc/passwd", std::nullopt},
        {"mods/../manifest/default.json", std::nullopt},
        {"assets/..", std::nullopt},
        {"../assets/x", std::nullopt},
        {"..", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"source/Main.cpp", std::nullopt},
        {"mods/a/../../..\\x", std::nullopt},
        {"modsx/a", std::nullopt},
        {"mods\\myMod\\data\\a.json", std::nullopt},  // one name here, outside both trees
        // Absolute, drive letters, streams and NUL bytes.
        {"/etc/passwd", std::nullopt},
        {"\\\\server\\share\\x", std::nullopt},
        {"C:/Windows/win.ini", std::nullopt},
        {"c:assets/x", std::nullopt},
        {"assets/x.png:stream", std::nullopt},
        {std::string("assets/x\0/../y", 14), std::nullopt},
    };
    std::vector<std::string> logged;
    Log::setSink([&](const std::string& line) { logged.push_back(line); });
    for (const auto& c : cases) {
        logged.clear();
        EXPECT_EQ(SafePath::check(c.path), c.normalised) << c.path;
        // Every refusal says why; every accepted path is silent.
        EXPECT_EQ(logged.size(), c.normalised ? 0u : 1u) << c.path;
        if (!logged.empty()) {
            EXPECT_NE(logged[0].find("refused"), std::string::npos) << logged[0];
        }
    }
    Log::setSink(nullptr);
}

namespace {

namespace fs = std::filesystem;

// A game folder reached through a link, with content, links in and out of the trees, and
// secrets beside it:
//   <tmp>/secret.txt, <tmp>/outside/{secret.txt, data/x.json}
//   <tmp>/real/{assets, mods, manifest}   the game folder
//   <tmp>/game -> real                      what the game is started from
struct CraftedTree {
    TempDir dir;
    fs::path previous = FileSystem::baseDir();
    std::vector<std::string> logged;

    CraftedTree() {
        dir.write("secret.txt", "secret");
        dir.write("outside/secret.txt", "secret");
        dir.write("outside/data/x.json", "secret");
        const fs::path game = dir.path() / "real";
        dir.write("real/manifest/default.json", "{}");
        dir.write("real/assets/data/x.txt", "asset");
        dir.write("real/mods/mod1/data/x.txt", "mod");
        dir.write("real/mods/a\\b\\c\\d/inner.txt", "inner");
        // Names that only look like ways out, each a real file inside.
        dir.write("real/mods/mod1\\..\\..\\..\\secret.txt", "backslash name");
        dir.write("real/mods/%2e%2e/%2e%2e/secret.txt", "percent name");
        dir.write("real/mods/..\u2215..\u2215secret.txt", "division slash name");
        dir.write("real/mods/..\uFF0F..\uFF0Fsecret.txt", "fullwidth slash name");
        dir.write("real/mods/x.txt.", "trailing dot");
        dir.write("real/mods/x.txt ", "trailing space");
        dir.write("real/mods/...", "three dots");
        fs::create_symlink(dir.path() / "secret.txt", game / "mods/link-out-file");
        fs::create_symlink(dir.path() / "outside", game / "mods/link-out-dir");
        fs::create_symlink("link-out-dir", game / "mods/chain");
        fs::create_symlink(dir.path() / "outside", game / "mods/linkedMod");
        fs::create_symlink("../assets/data", game / "mods/link-in");
        fs::create_symlink(game / "assets/data/x.txt", game / "mods/link-in-file");
        fs::create_symlink(dir.path() / "nowhere", game / "mods/dangling");
        fs::create_directory_symlink(game, dir.path() / "game");
        FileSystem::setBaseDir(dir.path() / "game");
        Log::setSink([this](const std::string& line) { logged.push_back(line); });
    }
    ~CraftedTree() {
        Log::setSink(nullptr);
        FileSystem::setBaseDir(previous);
    }
    bool loggedRefusal() const {
        for (const auto& line : logged)
            if (line.find("refused") != std::string::npos) return true;
        return false;
    }
};

std::string longName(std::size_t n) {
    return std::string(n, 'n');
}

std::string deepPath(int depth) {
    std::string path = "mods";
    for (int i = 0; i < depth; ++i) path += "/d";
    return path + "/x.txt";
}

}  // namespace

// Every path a chart, a script or a mod archive could hand the file readers: each one is either
// refused with a log line or read from inside the trees.
TEST(SafePath, CraftedPathsAreRefusedOrReadInsideTheTrees) {
    CraftedTree tree;
    const std::string tmp = FileSystem::toUtf8(tree.dir.path());
    struct Case {
        std::string path;
        std::optional<std::string> reads;  // nothing: refused
    };
    const Case cases[] = {
        // ".." forms.
        {"../secret.txt", std::nullopt},
        {"../../secret.txt", std::nullopt},
        {"assets/../../secret.txt", std::nullopt},
        {"mods/../../secret.txt", std::nullopt},
        {"mods/mod1/../../../secret.txt", std::nullopt},
        {"assets/./../../secret.txt", std::nullopt},
        {"mods/link-in/../../secret.txt", std::nullopt},
        {".. /secret.txt", std::nullopt},
        {"manifest/default.json", std::nullopt},
        {"assets/..", std::nullopt},
        {"", std::nullopt},
        // Absolute.
        {"/etc/passwd", std::nullopt},
        {tmp + "/secret.txt", std::nullopt},
        {tmp + "/real/assets/data/x.txt", std::nullopt},
        // Backslashes and mixed separators: here a backslash is part of a name.
        {"mods/a\\b\\c\\d/../../../secret.txt", std::nullopt},
        {"\\etc\\passwd", std::nullopt},
        {"assets\\..\\..\\secret.txt", std::nullopt},
        {"assets/data\\../../../secret.txt", std::nullopt},
        {"mods/a\\b\\c\\d/inner.txt", "inner"},
        {"mods/mod1\\..\\..\\..\\secret.txt", "backslash name"},
        // NUL bytes, drive letters, streams.
        {std::string("assets/data/x.txt\0/../../../secret.txt", 37), std::nullopt},
        {std::string("mods/\0", 6), std::nullopt},
        {"C:/secret.txt", std::nullopt},
        {"c:secret.txt", std::nullopt},
        {"C:\\Windows\\win.ini", std::nullopt},
        {"assets/data/x.txt:stream", std::nullopt},
        // Escaped dots and lookalike slashes are names, not ways out.
        {"%2e%2e/%2e%2e/secret.txt", std::nullopt},
        {"mods/%2e%2e/%2e%2e/secret.txt", "percent name"},
        {"mods/..\u2215..\u2215secret.txt", "division slash name"},
        {"mods/..\uFF0F..\uFF0Fsecret.txt", "fullwidth slash name"},
        // Trailing dots and spaces name other files here, never the one without them.
        {"mods/x.txt.", "trailing dot"},
        {"mods/x.txt ", "trailing space"},
        {"mods/...", "three dots"},
        // Very long names and paths.
        {"mods/" + longName(300) + ".txt", std::nullopt},
        {deepPath(3000), std::nullopt},
        {"mods/" + std::string(5000, '/') + "mod1/data/x.txt", "mod"},
        // Links out of the trees, to files and folders, through a chain and as a mod folder.
        {"mods/link-out-file", std::nullopt},
        {"mods/link-out-dir/secret.txt", std::nullopt},
        {"mods/chain/secret.txt", std::nullopt},
        {"mods/linkedMod/data/x.json", std::nullopt},
        // Links that stay inside, and plain content, all through the linked game folder.
        {"mods/link-in/x.txt", "asset"},
        {"mods/link-in-file", "asset"},
        {"assets/data/x.txt", "asset"},
        {"mods//mod1/./data/x.txt", "mod"},
    };
    for (const auto& c : cases) {
        const std::string shown = c.path.substr(0, 100);
        tree.logged.clear();
        EXPECT_EQ(FileSystem::getContent(c.path), c.reads) << shown;
        EXPECT_EQ(tree.loggedRefusal(), !c.reads) << shown;
        EXPECT_EQ(FileSystem::exists(c.path), c.reads.has_value()) << shown;
    }
}

// The editors' saves obey the same check: nothing is written outside the trees, whatever link
// the path goes through.
TEST(SafePath, WritesStayInsideTheTrees) {
    CraftedTree tree;
    struct Case {
        std::string path;
        bool written;
    };
    const Case cases[] = {
        {"mods/link-out-dir/new.txt", false},
        {"mods/linkedMod/data/new.json", false},
        {"mods/chain/new.txt", false},
        {"mods/dangling/new.txt", false},
        {"mods/dangling", false},
        {"../new.txt", false},
        {"mods/a\\b\\c\\d/../../../new.txt", false},
        {"mods/link-in/new.txt", true},
        {"mods/mod1/new/deeper/new.txt", true},
    };
    for (const auto& c : cases) {
        tree.logged.clear();
        EXPECT_EQ(FileSystem::saveContent(c.path, "written"), c.written) << c.path;
        EXPECT_EQ(tree.loggedRefusal(), !c.written) << c.path;
    }
    // Nothing appeared or changed outside the game folder.
    std::vector<std::string> outside;
    for (const auto& entry : fs::recursive_directory_iterator(tree.dir.path())) {
        auto relative = entry.path().lexically_relative(tree.dir.path()).generic_string();
        if (relative.rfind("real", 0) != 0 && relative != "game") outside.push_back(relative);
    }
    std::sort(outside.begin(), outside.end());
    EXPECT_EQ(outside, (std::vector<std::string>{"outside", "outside/data", "outside/data/x.json",
                                                 "outside/secret.txt", "secret.txt"}));
    EXPECT_EQ(readFile(tree.dir.path() / "secret.txt"), "secret");
    EXPECT_EQ(readFile(tree.dir.path() / "real/assets/data/new.txt"), "written");
    EXPECT_EQ(readFile(tree.dir.path() / "real/mods/mod1/new/deeper/new.txt"), "written");
}

// Answers are kept between lookups; whatever changes the trees behind the program's back (a mod
// unpacked, a file deleted, a folder swapped for a link out, the game's folder moved) is seen by
// the very next lookup, exactly as a first lookup would see it.
TEST(SafePath, TheNextLookupSeesEveryChangeToTheTrees) {
    struct Case {
        const char* what;
        std::string path;
        std::function<void(const fs::path& game, const fs::path& tmp)> change;
        std::optional<std::string> before, after;  // the content read; nothing: missing or refused
    };
    const std::vector<Case> cases = {
        {"file made in a watched folder", "mods/mod1/data/new.txt",
         [](const fs::path& game, const fs::path&) {
             std::ofstream(game / "mods/mod1/data/new.txt") << "new";
         },
         std::nullopt, "new"},
        {"file made in a new folder", "mods/mod2/data/y.txt",
         [](const fs::path& game, const fs::path&) {
             fs::create_directories(game / "mods/mod2/data");
             std::ofstream(game / "mods/mod2/data/y.txt") << "y";
         },
         std::nullopt, "y"},
        {"file removed", "assets/data/x.txt",
         [](const fs::path& game, const fs::path&) { fs::remove(game / "assets/data/x.txt"); }, "asset",
         std::nullopt},
        {"file renamed", "assets/data/x.txt",
         [](const fs::path& game, const fs::path&) {
             fs::rename(game / "assets/data/x.txt", game / "assets/data/z.txt");
         },
         "asset", std::nullopt},
        {"folder swapped for a link out", "mods/mod1/data/x.txt",
         [](const fs::path& game, const fs::path& tmp) {
             fs::remove_all(game / "mods/mod1/data");
             fs::create_directory_symlink(tmp / "outside/data", game / "mods/mod1/data");
         },
         "mod", std::nullopt},
        {"link in swapped for a link out", "mods/link-in/x.json",
         [](const fs::path& game, const fs::path& tmp) {
             fs::remove(game / "mods/link-in");
             fs::create_directory_symlink(tmp / "outside/data", game / "mods/link-in");
         },
         std::nullopt, std::nullopt},
        {"mods folder appears", "mods/mod1/data/x.txt",
         [](const fs::path& game, const fs::path&) {
             fs::rename(game / "mods", game / "mods-away");
             // Looked up while it is away, then back.
             EXPECT_FALSE(FileSystem::exists("mods/mod1/data/x.txt"));
             fs::rename(game / "mods-away", game / "mods");
         },
         "mod", "mod"},
        {"game folder moved", "assets/data/x.txt",
         [](const fs::path&, const fs::path& tmp) { fs::rename(tmp / "real", tmp / "moved"); }, "asset",
         std::nullopt},
    };
    for (const auto& c : cases) {
        CraftedTree tree;
        const fs::path game = tree.dir.path() / "real";
        EXPECT_EQ(FileSystem::getContent(c.path), c.before) << c.what;
        // Twice, so the second answer comes from what was kept.
        EXPECT_EQ(FileSystem::exists(c.path), c.before.has_value()) << c.what;
        c.change(game, tree.dir.path());
        EXPECT_EQ(FileSystem::exists(c.path), c.after.has_value()) << c.what;
        EXPECT_EQ(FileSystem::getContent(c.path), c.after) << c.what;
        auto real = FileSystem::resolve(c.path);
        if (real) {
            EXPECT_TRUE(SafePath::insideRoots(*real)) << c.what;
        }
    }
}
