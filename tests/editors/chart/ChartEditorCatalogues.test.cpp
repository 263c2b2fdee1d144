/*
 * Checks which characters, stages, note types and events the chart editor offers, against a small
 * game folder built on disk. The fixture points the process-wide base folder and mod folder at
 * that tree, a test writes its files there, and the catalogue functions are asked what they find.
 * Those settings outlive a test, so SetUp and TearDown have to set and restore them. The check of
 * plain script names needs no folder and does without the fixture.
 */
#include "editors/chart/ChartEditorCatalogues.hpp"

#include <gtest/gtest.h>

#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "support/TempDir.hpp"

namespace {

using Names = std::vector<std::string>;

// A game folder of its own: text lists under assets/data, files under mods/ and a mod folder.
class ChartEditorCataloguesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old base is read before it is replaced; the other way round, TearDown would restore
        // the temporary folder.
        previous_ = FileSystem::baseDir();
        FileSystem::setBaseDir(dir_.path());
        Assets::reset();
        Paths::currentModDirectory = "";
    }
    void TearDown() override {
        Paths::currentModDirectory = "";
        FileSystem::setBaseDir(previous_);
    }
    TempDir dir_;
    std::filesystem::path previous_;
};

TEST_F(ChartEditorCataloguesTest, CharacterAndStageListsFollowTheTextListsThenTheFolders) {
    dir_.write("assets/data/characterList.txt", "bf\n dad \nbf\ngf\n");
    // The doubled "bf" above stays doubled in characters(), while the doubled "stage" comes out
    // once in stages().
    dir_.write("assets/data/stageList.txt", "stage\nstage\ncave\n");
    dir_.write("mods/characters/newchar.json", "{}");
    // Of mods/characters just newchar is added: "bf-dead" is left out, "dad" is already in the
    // text list, notes.txt has the wrong extension and folder.json is a directory.
    dir_.write("mods/characters/bf-dead.json", "{}");
    dir_.write("mods/characters/dad.json", "{}");
    dir_.write("mods/characters/notes.txt", "");
    dir_.write("mods/Pack/characters/packchar.json", "{}");
    dir_.write("assets/characters/zed.json", "{}");
    dir_.write("mods/stages/roof.json", "{}");
    dir_.write("assets/stages/cave.json", "{}");
    std::filesystem::create_directories(dir_.path() / "mods/characters/folder.json");

    // Without the mod folder active its characters are not listed.
    EXPECT_EQ(ChartEditorCatalogues::characters(), (Names{"bf", "dad", "bf", "gf", "newchar", "zed"}));
    Paths::currentModDirectory = "Pack";
    // The names are gathered at the call, so changing the mod folder is enough to bring packchar
    // in.
    EXPECT_EQ(ChartEditorCatalogues::characters(),
              (Names{"bf", "dad", "bf", "gf", "newchar", "packchar", "zed"}));
    EXPECT_EQ(ChartEditorCatalogues::stages(), (Names{"stage", "cave", "roof"}));
    // A mod folder name that would leave mods/ names no folder.
    Paths::currentModDirectory = "../assets";
    EXPECT_EQ(ChartEditorCatalogues::characters(), (Names{"bf", "dad", "bf", "gf", "newchar", "zed"}));
}

TEST_F(ChartEditorCataloguesTest, NothingFoundGivesTheStageAloneAndTheBuiltInTypesAndEvents) {
    EXPECT_TRUE(ChartEditorCatalogues::characters().empty());
    EXPECT_EQ(ChartEditorCatalogues::stages(), Names{"stage"});
    const Names types = ChartEditorCatalogues::noteTypes();
    // A label carries the type's index, the number a chart may store instead of the name: index 4
    // reads "4. Hurt Note". The empty type at 0 keeps an empty label.
    EXPECT_EQ(ChartEditorCatalogues::noteTypeLabels(types),
              (Names{"", "1. Wretched Note", "2. Alt Animation", "3. Hey!", "4. Hurt Note", "5. GF Sing",
                     "6. No Animation"}));
    const auto events = ChartEditorCatalogues::events();
    ASSERT_EQ(events.size(), 13u);
    EXPECT_EQ(events[0].first, "");
    EXPECT_EQ(events[12].first, "Change Character");
}

TEST_F(ChartEditorCataloguesTest, ScriptsAndEventFilesOfTheModFoldersJoinTheCatalogues) {
    dir_.write("mods/custom_notetypes/Bomb Note.lua", "");
    dir_.write("mods/custom_notetypes/Hurt Note.lua", "");
    dir_.write("mods/custom_notetypes/readme.txt", "");
    dir_.write("mods/Pack/custom_notetypes/Bomb Note.lua", "");
    dir_.write("mods/Pack/custom_notetypes/Glow.lua", "");
    dir_.write("mods/custom_events/readme.txt", "how to");
    dir_.write("mods/custom_events/Flash.txt", "Flashes the screen\nValue 1: colour");
    dir_.write("mods/custom_events/Hey!.txt", "a second Hey!");
    dir_.write("mods/Pack/custom_events/Flash.txt", "the pack's flash");
    // The base tree is not searched for either.
    dir_.write("assets/custom_notetypes/Base.lua", "");
    dir_.write("assets/custom_events/Base.txt", "");
    Paths::currentModDirectory = "Pack";

    const Names labels = ChartEditorCatalogues::noteTypeLabels(ChartEditorCatalogues::noteTypes());
    // Seven built-in types plus Bomb Note and Glow. The Hurt Note script repeats a built-in name,
    // the pack's Bomb Note repeats the one under mods/, and readme.txt is no .lua file.
    ASSERT_EQ(labels.size(), 9u);
    EXPECT_EQ(labels[7], "7. Bomb Note");
    EXPECT_EQ(labels[8], "8. Glow");

    const auto events = ChartEditorCatalogues::events();
    // Thirteen built-in rows plus Flash and Hey!; readme.txt is skipped although its extension
    // fits.
    ASSERT_EQ(events.size(), 15u);
    // The second half is the file's whole text, and the file directly under mods/ wins over the
    // pack's.
    EXPECT_EQ(events[13],
              (std::pair<std::string, std::string>{"Flash", "Flashes the screen\nValue 1: colour"}));
    EXPECT_EQ(events[14].first, "Hey!") << "custom names are not compared with the built-in rows";
}

// The name becomes part of a path such as custom_notetypes/Bomb Note.lua, so both kinds of slash,
// a colon and two dots in a row are refused, even inside a name as in "x..y".
TEST(ChartEditorCatalogues, OnlyPlainNamesMayNameAScript) {
    struct Case {
        const char* type;
        bool ok;
    };
    for (const Case& c : {Case{"Bomb Note", true}, Case{"Hey!", true}, Case{"", false}, Case{"..", false},
                          Case{"../../evil", false}, Case{"a/b", false}, Case{"a\\b", false},
                          Case{"C:thing", false}, Case{"x..y", false}})
        EXPECT_EQ(ChartEditorCatalogues::isScriptableType(c.type), c.ok) << c.type;
}

}  // namespace
