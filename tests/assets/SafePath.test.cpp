#include "assets/SafePath.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Log.hpp"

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
