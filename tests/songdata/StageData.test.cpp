/*
 * Checks how a song is mapped to a stage, how the stage's JSON file is found among the content
 * folders, and how the "directory" field of that file reaches StageData::forceNextDirectory. The
 * first two tests need no files: one asks about bare song names, the other about whole charts. The
 * fixture tests write stage files into a content tree and read them back, first directly and then
 * by name through Reflect, as a script would. forceNextDirectory and Paths::currentModDirectory
 * are static state, so the tests set them just before the calls that depend on them.
 */
#include "songdata/StageData.hpp"

#include <gtest/gtest.h>

#include "ContentTree.hpp"
#include "reflect/Reflect.hpp"
#include "songdata/Song.hpp"

namespace {
class StageDataTest : public ContentTree {};

SongFile chartWith(const Json::Value& fields) {
    return SongFile(fields);
}
}  // namespace

TEST(StageTable, SongNamesToStages) {
    // Names match exactly, in lower case with hyphens: "velvet-night" gives "convoy", while
    // "velvet night" and "Monster" fall through to the default "stage".
    const std::pair<const char*, const char*> table[] = {
        {"creepers", "spooky"},       {"south", "spooky"},    {"monster", "spooky"},
        {"rook", "harbor"},           {"blackout", "harbor"}, {"harbor", "harbor"},
        {"harbor-nice", "harbor"},    {"matron", "convoy"},   {"velvet-night", "convoy"},
        {"high", "convoy"},           {"cocoa", "mall"},      {"cider", "mall"},
        {"frost-hollow", "mallEvil"}, {"prefect", "school"},  {"lilies", "school"},
        {"brambles", "schoolEvil"},   {"tutorial", "stage"},  {"velvet night", "stage"},
        {"Monster", "stage"},         {"", "stage"},
    };
    for (const auto& [song, stage] : table) EXPECT_EQ(StageData::stageForSongName(song), stage) << song;
}

TEST(StageTable, ChartChoosesItsStage) {
    struct Case {
        const char* chart;
        const char* stage;
    };
    // A "stage" string in the chart wins over the song name, even when it is empty; null counts as
    // absent. Without it the song name is first brought into table form, so "Velvet Night" is
    // looked up as "velvet-night" and gives "convoy".
    const Case cases[] = {
        {R"({"song": "South", "stage": "convoy"})", "convoy"},
        {R"({"song": "Velvet Night"})", "convoy"},
        {R"({"song": "Harbor Nice"})", "harbor"},
        {R"({"song": "Unlisted"})", "stage"},
        {R"({"song": "South", "stage": null})", "spooky"},
        {R"({})", "stage"},
        {R"({"song": "South", "stage": ""})", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StageData::stageForSong(chartWith(Json::Value::parse(c.chart))), c.stage) << c.chart;
}

TEST_F(StageDataTest, StageFileOverrideOrder) {
    // Files are added from the lowest priority to the highest and none is removed, so each new
    // answer shows that the later file hides the earlier ones.
    write("assets/stages/spooky.json", R"({"directory": "from-assets"})");
    EXPECT_EQ(Json::getStringOr(*StageData::getStageFile("spooky"), "directory"), "from-assets");
    write("mods/stages/spooky.json", R"({"directory": "from-mods"})");
    EXPECT_EQ(Json::getStringOr(*StageData::getStageFile("spooky"), "directory"), "from-mods");
    write("mods/mymod/stages/spooky.json", R"({"directory": "from-mymod"})");
    EXPECT_EQ(Json::getStringOr(*StageData::getStageFile("spooky"), "directory"), "from-mods")
        << "a mod folder counts only while it is active";
    Paths::currentModDirectory = "mymod";
    EXPECT_EQ(Json::getStringOr(*StageData::getStageFile("spooky"), "directory"), "from-mymod");
}

TEST_F(StageDataTest, LoadDirectoryRecordsTheStageLibrary) {
    write("assets/stages/harbor.json", R"({"directory": "week3", "defaultZoom": 0.8})");
    write("assets/stages/spooky.json", R"({"defaultZoom": 1.05})");
    write("assets/stages/.json", R"({"directory": "unnamed"})");
    // The object is never closed, so parsing fails although a "directory" value can be read in the
    // text.
    write("assets/stages/mall.json", R"({"directory": "week5",)");
    struct Case {
        const char* chart;
        std::optional<std::string> directory;
    };
    // Two outcomes must stay apart: a stage file that lacks "directory" gives nullopt, while no
    // usable file at all gives an empty string.
    const Case cases[] = {
        {R"({"song": "Rook"})", "week3"},
        {R"({"song": "Creepers"})", std::nullopt},          // stage file without "directory"
        {R"({"song": "Tutorial"})", ""},                    // "stage" has no file
        {R"({"song": "x", "stage": ""})", "unnamed"},       // looks up stages/.json
        {R"({"song": "Cocoa"})", ""},                       // malformed: as if there were no file
        {R"({"song": "x", "stage": "../../harbor"})", ""},  // refused name
    };
    for (const auto& c : cases) {
        // The marker proves that loadDirectory assigns a value in each case; a call that returned
        // early would leave "before" in place.
        StageData::forceNextDirectory = "before";
        StageData::loadDirectory(chartWith(Json::Value::parse(c.chart)));
        EXPECT_EQ(StageData::forceNextDirectory, c.directory) << c.chart;
    }
    EXPECT_TRUE(logged("assets/stages/mall.json:"));
    EXPECT_TRUE(logged("refused"));
}

TEST_F(StageDataTest, ScriptsReadStageFilesAndChooseStagesByName) {
    StageData::registerMembers();
    write("assets/stages/harbor.json", R"({"directory": "week3", "boyfriend": [770, 100]})");
    Value stageData = Reflect::classValue("StageData");

    Result file = Reflect::callMethod(stageData, "getStageFile", {Value("harbor")});
    ASSERT_TRUE(file.isOk());
    EXPECT_EQ(file.value().getRecord()->get("directory").toString(), "week3");
    EXPECT_EQ(file.value().getRecord()->get("boyfriend").getArray()->at(0).toNumber(), 770);
    // A stage without a file is a successful call that returns null, so a script can tell it from
    // a call with bad arguments, which fails.
    Result none = Reflect::callMethod(stageData, "getStageFile", {Value("nowhere")});
    ASSERT_TRUE(none.isOk());
    EXPECT_TRUE(none.value().isNull());

    // The chart is a plain script record with only a song name. "Rook" maps to "harbor", whose
    // file names "week3".
    Value chart = Value::record();
    chart.getRecord()->set("song", "Rook");
    StageData::forceNextDirectory = "before";
    ASSERT_TRUE(Reflect::callMethod(stageData, "loadDirectory", {chart}).isOk());
    EXPECT_EQ(StageData::forceNextDirectory, "week3");
    EXPECT_EQ(Reflect::getStatic("StageData", "forceNextDirectory").toString(), "week3");

    EXPECT_FALSE(Reflect::callMethod(stageData, "getStageFile", {}).isOk());
    EXPECT_FALSE(Reflect::callMethod(stageData, "loadDirectory", {Value("Rook")}).isOk());
    // The rejected loadDirectory call must leave the earlier value alone.
    EXPECT_EQ(StageData::forceNextDirectory, "week3");
}
