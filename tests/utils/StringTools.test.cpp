/*
 * Runs the text helpers over tables of input and expected output. Texts are UTF-8 bytes, and the
 * rows with bytes above 127 show which helpers look at whole characters and which only at ASCII.
 */
#include "core/StringTools.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(StringTools, TrimRemovesCodes9To13AndBlanks) {
    struct Case {
        const char* text;
        const char* trimmed;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\t\n\v\f\rx\r\n", "x", "x\r\n", "\t\n\v\f\rx"},
        {"", "", "", ""},
        {" \t ", "", "", ""},
        {"\xC2\xA0x", "\xC2\xA0x", "\xC2\xA0x", "\xC2\xA0x"},  // no-break space is not a blank
        {"\x08x\x0E", "\x08x\x0E", "\x08x\x0E", "\x08x\x0E"},  // codes 8 and 14 stay
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringTools::trim(c.text), c.trimmed);
        EXPECT_EQ(StringTools::ltrim(c.text), c.left);
        EXPECT_EQ(StringTools::rtrim(c.text), c.right);
    }
}

TEST(StringTools, SplitKeepsEmptyPieces) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        const char* delimiter;
        V pieces;
    };
    // Pieces number one more than the delimiters found, so an empty text still gives one empty
    // piece. An empty delimiter splits into characters instead: the two bytes of the accented
    // letter stay together, and an empty text gives no pieces.
    const Case cases[] = {
        {"", ",", V{""}},
        {"a", ",", V{"a"}},
        {"a,,b", ",", V{"a", "", "b"}},
        {",a,", ",", V{"", "a", ""}},
        {"a::b::", "::", V{"a", "b", ""}},
        {"ab\xC3\xA9", "", V{"a", "b", "\xC3\xA9"}},
        {"", "", V{}},
    };
    for (const auto& c : cases) EXPECT_EQ(StringTools::split(c.text, c.delimiter), c.pieces) << c.text;
}

TEST(StringTools, ReplaceAndAffixes) {
    EXPECT_EQ(StringTools::replace("Dad Battle  Remix", " ", "-"), "Dad-Battle--Remix");
    // Matches are taken from the left and do not overlap: the first two letters become "b" and the
    // third stays.
    EXPECT_EQ(StringTools::replace("aaa", "aa", "b"), "ba");
    // An empty search text puts the replacement between characters, but not at either end.
    EXPECT_EQ(StringTools::replace("abc", "", "-"), "a-b-c");
    EXPECT_EQ(StringTools::replace("abc", "x", "-"), "abc");
    EXPECT_TRUE(StringTools::startsWith("gf-pixel", "gf"));
    EXPECT_FALSE(StringTools::startsWith("g", "gf"));
    EXPECT_TRUE(StringTools::startsWith("x", ""));
    EXPECT_TRUE(StringTools::endsWith("song.json", ".json"));
    EXPECT_FALSE(StringTools::endsWith("json", ".json"));
    // Only ASCII letters are lowered; the capital accented letter keeps its bytes.
    EXPECT_EQ(StringTools::toLowerCase("Dad Battle \xC3\x89"), "dad battle \xC3\x89");
}
