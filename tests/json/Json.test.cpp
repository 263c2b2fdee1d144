/*
 * Checks how Json reads, writes and looks up values, on fixed texts whose expected results are
 * spelled out or come from the library's own parser. A refused parse gives an empty optional and
 * one log line, so those tests put a LogCapture in place before they call parse. Accepted texts go
 * back through dump or stringify, which shows key order and number forms that a comparison of
 * values can miss. The lenient readers are run on one record that holds a value of each kind, and
 * then on a value that is no record.
 */
#include "core/Json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Log.hpp"

namespace {

// Collects log lines while alive.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        // The sink holds this object's address, so the capture has to stay where it was built
        // while it is set.
        Log::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    // Without this, a later log line would be pushed into a destroyed vector. The sink set before
    // is not put back.
    ~LogCapture() { Log::setSink(nullptr); }
    std::string all() const {
        std::string s;
        for (auto& l : lines) s += l + "\n";
        return s;
    }
};

}  // namespace

// Lines and columns count from 1 and a tab is one column. In the second case the tab is column 1,
// "tru" fills 7 to 9, and the error sits on the line break at 10. Text that ends too soon is
// reported one past its last character: "[1, 2" has five, so column 6.
TEST(Json, MalformedTextIsReportedWithItsPosition) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"{\"a\": 1,}", "at line 1, column 9"},   {"{\n\t\"a\": tru\n}", "at line 2, column 10"},
        {"[1, 2", "at line 1, column 6"},         {"", "at line 1, column 1"},
        {"{\"a\": 1} x", "at line 1, column 10"}, {"{\"a\": NaN}", "at line 1, column 7"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the count of one line below covers this parse alone.
        LogCapture log;
        auto v = Json::parse(c.text, "weeks/week1.json");
        EXPECT_FALSE(v.has_value()) << c.text;
        // Stops the test here, because the checks below read lines[0].
        ASSERT_EQ(log.lines.size(), 1u) << c.text;
        EXPECT_NE(log.lines[0].find("weeks/week1.json: "), std::string::npos) << log.lines[0];
        // The text after the position also pins the end of the column number: "column 1" alone
        // would match "column 10" too.
        EXPECT_NE(log.lines[0].find(std::string(c.where) + "; using default"), std::string::npos)
            << c.text << " -> " << log.lines[0];
    }
}

TEST(Json, ParsedRecordsMatchTheLibrarysOwnOrderedParse) {
    // Key order, repeated keys (first place, last value), every number form, nesting and
    // strings with escapes, as nlohmann's ordered parser builds them.
    const char* texts[] = {
        ("{\"song\": {\"notes\": [{\"sectionNotes\": [[1.5, 0, 0], [2.25, 3, 120.5]], \"bpm\": 150}], "
         "\"bpm\": 150.0, \"speed\": 2, \"big\": 18446744073709551615, \"neg\": -7}}"),
        "{\"b\": 1, \"a\": 2, \"b\": {\"x\": [true, false, null]}, \"c\": \"tab\\t\\u00e9\"}",
        "[[], {}, [[{}]], \"\", 0, -0.0, 1e300]",
        "\"just text\"",
        "  42  ",
    };
    for (const char* text : texts) {
        auto parsed = Json::parse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        auto expected = Json::Value::parse(text);
        // The library compares numbers by value, so 150 equals 150.0 here; the dump below tells
        // them apart.
        EXPECT_EQ(*parsed, expected) << text;
        EXPECT_EQ(parsed->dump(), expected.dump()) << text;  // the same order, not only the same set
    }
    // A record read from a file still grows and keeps its big members.
    auto song = Json::parse("{\"notes\": [[1, 2, 3]], \"bpm\": 100}");
    ASSERT_TRUE(song.has_value());
    // None of these keys exists yet, so each assignment appends a member, and the dump must list
    // them in this order after the two parsed ones.
    for (const char* key : {"validScore", "events", "gfVersion", "stage", "arrowSkin", "player3"})
        (*song)[key] = true;
    EXPECT_EQ(song->dump(),
              "{\"notes\":[[1,2,3]],\"bpm\":100,\"validScore\":true,\"events\":true,\"gfVersion\":true,"
              "\"stage\":true,\"arrowSkin\":true,\"player3\":true}");
}

TEST(Json, NestingBeyondTheLimitIsRefused) {
    // nested(2) gives "[[]]": well-formed at every depth, so only the limit can refuse it.
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    {
        LogCapture log;
        // The limit itself is still allowed; one level more is not.
        EXPECT_TRUE(Json::parse(nested(Json::MAX_DEPTH)).has_value());
        EXPECT_TRUE(log.lines.empty()) << log.all();
    }
    {
        LogCapture log;
        EXPECT_FALSE(Json::parse(nested(Json::MAX_DEPTH + 1), "deep.json").has_value());
        ASSERT_EQ(log.lines.size(), 1u);
        // Column 65 is the first bracket past the limit, not the end of the text.
        EXPECT_NE(log.lines[0].find("deep.json: nesting deeper than 64 levels at line 1, column 65"),
                  std::string::npos)
            << log.lines[0];
    }
    // A million open brackets must not reach the recursive parts at all.
    LogCapture log;
    EXPECT_FALSE(Json::parse(std::string(1000000, '{')).has_value());
    // Brackets inside strings are text, not nesting.
    std::string text = "{\"a\": \"" + std::string(200, '[') + "\\\"" + std::string(200, '{') + "\"}";
    // The escaped quote stands between the two runs. Taking it for the end of the string would
    // turn the 200 braces after it into nesting.
    auto v = Json::parse(text);
    ASSERT_TRUE(v.has_value());
    // 200 + 1 + 200: the escaped quote is read as a single character.
    EXPECT_EQ(Json::getStringOr(*v, "a").size(), 401u);
}

TEST(Json, OversizedTextIsRefused) {
    LogCapture log;
    // The two quotes bring the text to MAX_TEXT_BYTES + 2. It is valid JSON otherwise, so its size
    // is the only ground for refusal.
    std::string text = "\"" + std::string(Json::MAX_TEXT_BYTES, 'x') + "\"";
    EXPECT_FALSE(Json::parse(text, "big.json").has_value());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("big.json: "), std::string::npos);
}

TEST(Json, PrettyFileRoundTripsWithKeyOrderAndNumberForms) {
    // Keys deliberately out of alphabetical order, as an editor writes them.
    const std::string file =
        "{\n"
        "\t\"song\": {\n"
        "\t\t\"speed\": 2.35,\n"
        "\t\t\"stage\": \"cave\",\n"
        "\t\t\"notes\": [\n"
        "\t\t\t{\n"
        "\t\t\t\t\"lengthInSteps\": 16,\n"
        "\t\t\t\t\"sectionNotes\": [\n"
        "\t\t\t\t\t[\n"
        "\t\t\t\t\t\t1500,\n"
        "\t\t\t\t\t\t-1,\n"
        "\t\t\t\t\t\t0.1,\n"
        "\t\t\t\t\t\t\"Hey!\"\n"
        "\t\t\t\t\t]\n"
        "\t\t\t\t],\n"
        "\t\t\t\t\"altAnim\": false\n"
        "\t\t\t}\n"
        "\t\t],\n"
        "\t\t\"empty\": [],\n"
        "\t\t\"none\": {},\n"
        "\t\t\"text\": \"tab\\tquote\\\" \\u0001 \xC3\xA9\",\n"
        "\t\t\"tiny\": 1e-07,\n"
        "\t\t\"bpm\": 150,\n"
        "\t\t\"arrowSkin\": null\n"
        "\t}\n"
        "}";
    auto v = Json::parse(file, "chart.json");
    ASSERT_TRUE(v.has_value());
    // Compares every byte: tab indents, empty containers on one line, the control character still
    // escaped, and the two UTF-8 bytes of the accented letter left raw.
    EXPECT_EQ(Json::stringify(*v, "\t"), file);

    // The compact form holds no blanks between tokens.
    auto compact = Json::stringify(*v);
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    EXPECT_EQ(compact.substr(0, 29), "{\"song\":{\"speed\":2.35,\"stage\"");
    // Both sides are optionals. v holds a value, so a failed second parse would compare unequal.
    EXPECT_EQ(Json::parse(compact), v);
}

TEST(Json, NumbersPrintAsTheRuntimeWritesThem) {
    struct Case {
        Json::Value value;
        const char* printed;
    };
    // Whole doubles print without a fraction, and NaN and the infinities become null because JSON
    // has no form for them. The last value is the largest 64-bit unsigned integer, which a detour
    // through double would round.
    const Case cases[] = {
        {150.0, "150"},
        {-3.0, "-3"},
        {0.5, "0.5"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e21, "1e+21"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
        {static_cast<std::int64_t>(-42), "-42"},
        {static_cast<std::uint64_t>(18446744073709551615ull), "18446744073709551615"},
    };
    for (const auto& c : cases) EXPECT_EQ(Json::stringify(c.value), c.printed);
    // "150.0" in a file comes back as 150.
    EXPECT_EQ(Json::stringify(*Json::parse("[150.0, 2.50]")), "[150,2.5]");
}

TEST(Json, LenientReadersTreatMissingAndMistypedValuesAsAbsent) {
    auto v = *Json::parse(R"({"name": "bf", "count": 3.9, "neg": -2.7, "flag": true, "list": [1, "x"],
                              "rec": {"k": 1}, "nul": null, "big": 1e12, "numText": "5"})");
    EXPECT_EQ(Json::getString(v, "name"), "bf");
    EXPECT_EQ(Json::getString(v, "missing"), std::nullopt);
    EXPECT_EQ(Json::getString(v, "count"), std::nullopt);
    EXPECT_EQ(Json::getString(v, "nul"), std::nullopt);
    // The key is there but holds a boolean, so the default is returned rather than the text
    // "true".
    EXPECT_EQ(Json::getStringOr(v, "flag", "def"), "def");

    EXPECT_DOUBLE_EQ(Json::getNumber(v, "count"), 3.9);
    // Text that looks like a number is not converted.
    EXPECT_EQ(Json::getNumber(v, "numText"), 0.0);
    EXPECT_EQ(Json::getNumber(v, "missing"), 0.0);
    // Fractions are cut toward zero: 3.9 gives 3 and -2.7 gives -2, where rounding down would give
    // -3.
    EXPECT_EQ(Json::getInt(v, "count"), 3);
    EXPECT_EQ(Json::getInt(v, "neg"), -2);
    // 1e12 does not fit an int and is held at the largest one; a plain cast would be undefined.
    EXPECT_EQ(Json::getInt(v, "big"), std::numeric_limits<int>::max());
    EXPECT_EQ(Json::getInt(v, "flag"), 0);

    EXPECT_TRUE(Json::getBool(v, "flag"));
    // A number other than zero does not count as true.
    EXPECT_FALSE(Json::getBool(v, "count"));
    EXPECT_FALSE(Json::getBool(v, "missing"));

    // A null here must end the test, since the array is dereferenced below.
    ASSERT_NE(Json::getArray(v, "list"), nullptr);
    EXPECT_EQ(Json::getArray(v, "rec"), nullptr);
    EXPECT_EQ(Json::getObject(v, "list"), nullptr);
    ASSERT_NE(Json::getObject(v, "rec"), nullptr);

    const auto& list = *Json::getArray(v, "list");
    EXPECT_EQ(Json::asInt(Json::at(list, 0)), 1);
    EXPECT_EQ(Json::asString(Json::at(list, 1)), "x");
    // The list has two elements, so index 2 is the first one past its end.
    EXPECT_EQ(Json::at(list, 2), nullptr);

    // Readers on something that is no record at all.
    Json::Value notRecord = 5;
    EXPECT_EQ(Json::find(notRecord, "x"), nullptr);
    EXPECT_EQ(Json::getInt(notRecord, "x"), 0);
    EXPECT_EQ(Json::at(notRecord, 0), nullptr);
}
