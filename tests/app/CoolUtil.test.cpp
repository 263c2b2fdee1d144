/*
 * Tests the CoolUtil helpers: splitting text files into lines, clamping, number ranges, opening
 * web pages, difficulty names and sound preloading. Tests that need files on disk use the
 * ContentTree fixture, the others run without it.
 */
#include "app/CoolUtil.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "audio/FlxSoundFrontEnd.hpp"
#include "songdata/ContentTree.hpp"

namespace {
class CoolUtilTest : public ContentTree {};
}  // namespace

TEST_F(CoolUtilTest, TextFileLines) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        std::vector<std::string> lines;
    };
    // The results fit a trim of the whole text before the split and of each line after it. An
    // empty line inside survives, trailing ones do not, and a text of blanks still gives one empty
    // line.
    const Case cases[] = {
        {"CRLF lines and a blank last line", "week1\r\nweek2\r\n\r\n", {"week1", "week2"}},
        {"empty line inside", "a\n\nb", {"a", "", "b"}},
        {"blanks around lines", "  a \t\n\tb  ", {"a", "b"}},
        {"only blanks", "  \n \r\n  ", {""}},
        {"missing file", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        // Removes the previous case's file, which the missing-file case would otherwise find.
        removeFolder("assets");
        if (c.text) write("assets/data/list.txt", *c.text);
        EXPECT_EQ(CoolUtil::coolTextFile("assets/data/list.txt"), c.lines) << c.name;
    }
    write("secret.txt", "no");
    EXPECT_TRUE(CoolUtil::coolTextFile("assets/../secret.txt").empty());
}

TEST(CoolUtil, BoundTo) {
    struct Case {
        double value, min, max, expected;
    };
    // The last two rows swap the bounds and pin the order of the tests: 0.5 is below 1 and gives
    // 1, while 2 passes that test, exceeds 0 and gives 0.
    const Case cases[] = {{5, 0, 1, 1}, {-2, 0, 1, 0}, {0.5, 0, 1, 0.5}, {0.5, 1, 0, 1}, {2, 1, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CoolUtil::boundTo(c.value, c.min, c.max), c.expected)
            << c.value << " in " << c.min << ".." << c.max;
    EXPECT_TRUE(std::isnan(CoolUtil::boundTo(std::nan(""), 0, 1)));
}

TEST(CoolUtil, NumberArray) {
    EXPECT_EQ(CoolUtil::numberArray(14), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    // The second argument is the start and the first the end, which is left out: 15 to 29.
    EXPECT_EQ(CoolUtil::numberArray(30, 15).front(), 15);
    EXPECT_EQ(CoolUtil::numberArray(30, 15).back(), 29);
    EXPECT_EQ(CoolUtil::numberArray(30, 15).size(), 15u);
    EXPECT_TRUE(CoolUtil::numberArray(3, 3).empty());
    EXPECT_TRUE(CoolUtil::numberArray(3, 5).empty());
    EXPECT_EQ(CoolUtil::numberArray(2, std::nullopt), (std::vector<int>{0, 1}));
}

TEST(CoolUtil, BrowserLoadOpensOnlyWebPages) {
    std::vector<std::string> opened;
    CoolUtil::urlOpener = [&](const std::string& url) { opened.push_back(url); };
    const std::pair<const char*, const char*> cases[] = {
        {"example.org/donate", "https://example.org/donate"},
        {"https://example.org", "https://example.org"},
        {"http://example.org", "http://example.org"},
        {"HTTP://example.org", "https://HTTP://example.org"},
        {"file:///etc/passwd", "https://file:///etc/passwd"},
        {"javascript:alert(1)", "https://javascript:alert(1)"},
    };
    for (const auto& [site, url] : cases) {
        opened.clear();
        CoolUtil::browserLoad(site);
        EXPECT_EQ(opened, std::vector<std::string>{url}) << site;
    }
    // The opener refers to the local list, so it must not outlive this test.
    CoolUtil::urlOpener = nullptr;
}

TEST(CoolUtil, DifficultyString) {
    const std::pair<int, const char*> cases[] = {{0, "HARD"}, {1, "WRETCHED"}, {2, ""}, {-1, ""}};
    for (const auto& [difficulty, name] : cases) {
        PlayStateStatics::storyDifficulty = difficulty;
        EXPECT_EQ(CoolUtil::difficultyString(), name) << difficulty;
    }
    PlayStateStatics::storyDifficulty = 1;
}

TEST_F(CoolUtilTest, PrecacheSoundKeepsTheLoadedSound) {
    writeOgg("assets/sounds/dialogue.ogg");
    writeOgg("mods/sounds/modded.ogg");
    scanAssets();
    // Empties the cache, so that the hit below can only come from precacheSound.
    FlxG::sound.clearCache();
    CoolUtil::precacheSound("dialogue");
    EXPECT_TRUE(
        FlxG::sound.isCached(FileSystem::toUtf8(FileSystem::resolve("assets/sounds/dialogue.ogg").value())));
    CoolUtil::precacheSound("modded");
    EXPECT_TRUE(Paths::customSoundsLoaded.count("mods/sounds/modded.ogg"));
    // A sound that does not exist only has to let the call return.
    CoolUtil::precacheSound("missing");
    FlxG::sound.clearCache();
}
