/*
 * Checks how week files are discovered, ordered, filtered, parsed and written back. Most tests lay
 * out files in a content tree, call WeekData::reloadWeekFiles and then inspect two statics:
 * weeksList for the order and weeksLoaded for the parsed weeks by name. The flag passed to the
 * reload selects story mode or freeplay, which decides which hide field applies. The remaining
 * tests work on week records in memory: defaults, text output, song colours and the lock rule. The
 * last one joins both halves by saving an edited record and loading it again.
 */
#include "songdata/WeekData.hpp"

#include <gtest/gtest.h>

#include "ContentTree.hpp"
#include "editors/content/WeekEditorState.hpp"
#include "reflect/Reflect.hpp"

namespace {
class WeekDataTest : public ContentTree {
protected:
    // Writes a week file with one song, whose colour [1, 2, 3] has distinct parts so that a later
    // lookup can tell them apart. storyName is pasted in unescaped, so it must not contain quotes
    // or backslashes.
    void week(const std::string& path, const std::string& storyName, bool hideStory = false,
              bool hideFree = false) {
        write(path, R"({"storyName": ")" + storyName +
                        R"(", "songs": [["Song", "dad", [1, 2, 3]]], "hideStoryMode": )" +
                        (hideStory ? "true" : "false") + R"(, "hideFreeplay": )" +
                        (hideFree ? "true" : "false") + "}");
    }
    // Uses find because operator[] on the map would insert an empty entry for an unknown name and
    // change the state under test.
    std::string storyNameOf(const std::string& name) const {
        auto found = WeekData::weeksLoaded.find(name);
        return found == WeekData::weeksLoaded.end() ? "<none>" : found->second->storyName;
    }
};
}  // namespace

TEST_F(WeekDataTest, OverrideOrderAndVisibility) {
    // The Windows line ends must not become part of the names, or no listed week would match its
    // file.
    write("assets/weeks/weekList.txt", "week1\r\nweek2\r\n");
    week("mods/weeks/week1.json", "mods week1");
    week("assets/weeks/week1.json", "assets week1");
    // Hidden in story mode only. The file in assets then takes its place there, while freeplay
    // still uses this one.
    week("mods/weeks/week2.json", "mods week2", true, false);
    week("assets/weeks/week2.json", "assets week2");
    week("mods/mymod/weeks/week1.json", "mymod week1");
    week("mods/mymod/weeks/modweek.json", "mymod week");

    struct Case {
        bool storyMode;
        const char* week2From;
    };
    for (const auto& c : {Case{true, "assets week2"}, Case{false, "mods week2"}}) {
        WeekData::reloadWeekFiles(c.storyMode);
        // modweek is not in weekList.txt, so it follows the listed weeks in both modes.
        EXPECT_EQ(WeekData::weeksList, (std::vector<std::string>{"week1", "week2", "modweek"}))
            << c.storyMode;
        EXPECT_EQ(storyNameOf("week1"), "mods week1");
        // The folder is empty for a week found directly under mods or assets; only a week from a
        // mod's own folder carries that folder's name.
        EXPECT_EQ(WeekData::weeksLoaded["week1"]->folder, "");
        EXPECT_EQ(storyNameOf("week2"), c.week2From) << c.storyMode;
        EXPECT_EQ(WeekData::weeksLoaded["modweek"]->folder, "mymod");
    }

    WeekData::setDirectoryFromWeek(WeekData::weeksLoaded["modweek"]);
    EXPECT_EQ(Paths::currentModDirectory, "mymod");
    WeekData::setDirectoryFromWeek(WeekData::weeksLoaded["week1"]);
    EXPECT_EQ(Paths::currentModDirectory, "");
    // Starts from a non-empty value so that the call without a week is seen to clear it.
    Paths::currentModDirectory = "mymod";
    WeekData::setDirectoryFromWeek();
    EXPECT_EQ(Paths::currentModDirectory, "");
}

TEST_F(WeekDataTest, DiscoveryRules) {
    // Holds a duplicate, a blank line and a name whose file exists only in a mod folder. The
    // duplicate is listed once, and the blank line stands for the name "", which has a file here.
    write("assets/weeks/weekList.txt", "week1\nweek1\n\nmodded\n");
    week("assets/weeks/week1.json", "week1");
    week("assets/weeks/.json", "unnamed");
    // images is not treated as a mod folder, so a weeks folder inside it is not searched.
    week("mods/images/weeks/reserved.json", "reserved");
    // The extension must be lower-case .json, and the folder made below shows that a directory
    // with a matching name is not taken for a week.
    week("assets/weeks/extra.JSON", "upper case");
    makeFolder("assets/weeks/folder.json");
    week("mods/mymod/weeks/modded.json", "modded");
    // week1 already has a file in assets, so this one is not used.
    week("mods/mymod/weeks/week1.json", "mymod week1");
    write("mods/readme.json", "{}");

    WeekData::reloadWeekFiles(true);
    EXPECT_EQ(WeekData::weeksList, (std::vector<std::string>{"week1", "", "modded"}));
    EXPECT_EQ(storyNameOf(""), "unnamed");
    EXPECT_EQ(storyNameOf("week1"), "week1");
    EXPECT_EQ(WeekData::weeksLoaded["modded"]->folder, "mymod");
}

TEST_F(WeekDataTest, ListedWeeksFirstThenEachDirectoryInListingOrder) {
    write("assets/weeks/weekList.txt", "b\na");
    for (const char* name : {"a", "b", "c"}) week(std::string("assets/weeks/") + name + ".json", name);
    week("mods/weeks/d.json", "d");
    week("mods/beta/weeks/f.json", "f");
    week("mods/alpha/weeks/e.json", "e");
    WeekData::reloadWeekFiles(false);
    // b and a come from weekList.txt in its own order. Then the folders follow: mods gives d,
    // assets gives c, and the mod folders give e and f, with alpha before beta although beta was
    // written first.
    EXPECT_EQ(WeekData::weeksList, (std::vector<std::string>{"b", "a", "d", "c", "e", "f"}));

    // Each rebuild starts over; a list taken before keeps its contents.
    auto before = WeekData::weeksList;
    removeFolder("mods");
    WeekData::reloadWeekFiles(false);
    EXPECT_EQ(WeekData::weeksList, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(before.size(), 6u);
    // The map is rebuilt along with the list, so a week whose file is gone does not linger there.
    EXPECT_FALSE(WeekData::weeksLoaded.count("d"));
}

TEST_F(WeekDataTest, CurrentWeekReadsNothingOutsideTheList) {
    week("assets/weeks/shown.json", "shown");
    // Hidden in freeplay, the mode loaded below, so the list has one entry and index 1 is just
    // past its end.
    week("assets/weeks/hidden.json", "hidden", false, true);
    WeekData::reloadWeekFiles(false);
    ASSERT_EQ(WeekData::weeksList, std::vector<std::string>{"shown"});
    const std::pair<int, std::optional<std::string>> cases[] = {
        {0, "shown"}, {1, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [index, name] : cases) {
        // Both calls below take their index from this static. An index outside the list, negative
        // included, must yield no name and a null week rather than read past the vector.
        PlayStateStatics::storyWeek = index;
        EXPECT_EQ(WeekData::getWeekFileName(), name) << index;
        EXPECT_EQ(WeekData::getCurrentWeek() != nullptr, name.has_value()) << index;
    }
}

TEST_F(WeekDataTest, BrokenWeekFilesAreSkippedAndTheRestLoad) {
    // The broken week is listed before the good one, so a failure that ended the load would also
    // lose "good". "later" is not listed and shows that the folder scan goes on as well.
    write("assets/weeks/weekList.txt", "broken\ngood");
    write("assets/weeks/broken.json", R"({"storyName": "broken",)");
    write("mods/weeks/empty.json", "");
    write("mods/weeks/null.json", "null");
    // Valid JSON that is not an object is rejected with a message, as is a "songs" value that is
    // not a list.
    write("mods/weeks/list.json", "[1, 2]");
    write("mods/weeks/songsNotList.json", R"({"songs": "Hopscotch"})");
    week("assets/weeks/good.json", "good");
    week("assets/weeks/later.json", "later");
    WeekData::reloadWeekFiles(true);
    EXPECT_EQ(WeekData::weeksList, (std::vector<std::string>{"good", "later"}));
    EXPECT_TRUE(logged("assets/weeks/broken.json:"));
    EXPECT_TRUE(logged("mods/weeks/list.json:"));
    EXPECT_TRUE(logged("mods/weeks/songsNotList.json:"));
    EXPECT_FALSE(logged("empty.json")) << "an empty file is skipped without a message";
}

TEST_F(WeekDataTest, FieldsFromTheRecord) {
    write("assets/weeks/w.json", R"({"weekCharacters": ["dad", "bf", "gf"], "weekBefore": "tutorial",
        "freeplayColor": [146, 113, 253], "startUnlocked": 1, "hideStoryMode": 0, "unknownKey": true})");
    WeekData::reloadWeekFiles(true);
    // Guards the dereference below, since operator[] would give an empty pointer for a missing
    // week.
    ASSERT_TRUE(WeekData::weeksLoaded.count("w"));
    const WeekData& week = *WeekData::weeksLoaded["w"];
    EXPECT_EQ(week.weekCharacters, (std::vector<std::string>{"dad", "bf", "gf"}));
    EXPECT_EQ(week.weekBefore, "tutorial");
    EXPECT_EQ(week.freeplayColor, (std::vector<int>{146, 113, 253}));
    EXPECT_TRUE(week.startUnlocked) << "a number other than 0 counts as true";
    EXPECT_FALSE(week.hideStoryMode);
    // An absent "songs" stays null instead of becoming an empty list, while an absent string field
    // reads as "".
    EXPECT_TRUE(week.songs.is_null());
    EXPECT_EQ(week.storyName, "");
}

TEST(WeekFileDefaults, EachCallIsANewRecord) {
    WeekFile first = WeekData::createWeekFile();
    WeekFile second = WeekData::createWeekFile();
    // Changes only the first record. If both calls handed out shared data, the second would now
    // count four songs instead of three.
    first["songs"].push_back(Json::Value::array({"Extra", "bf", {0, 0, 0}}));
    EXPECT_EQ(second["songs"].size(), 3u);
    EXPECT_EQ(second["songs"][2][0], "Rival Rumble");
    EXPECT_EQ(second["songs"][0][2], Json::Value::array({146, 113, 253}));
    EXPECT_EQ(second["weekCharacters"], Json::Value::array({"dad", "bf", "gf"}));
    // The default record also goes through the WeekData constructor, which must pick up each
    // default. The folder is empty because the record did not come from a mod folder.
    WeekData week(second);
    EXPECT_EQ(week.storyName, "Your New Week");
    EXPECT_EQ(week.weekName, "Custom Week");
    EXPECT_EQ(week.weekBackground, "stage");
    EXPECT_EQ(week.weekBefore, "tutorial");
    EXPECT_TRUE(week.startUnlocked);
    EXPECT_FALSE(week.hideStoryMode);
    EXPECT_FALSE(week.hideFreeplay);
    EXPECT_EQ(week.folder, "");
}

TEST_F(WeekDataTest, ScriptsReadTheWeekListByName) {
    week("mods/mymod/weeks/w.json", "Story");
    WeekData::reloadWeekFiles(true);
    WeekData::registerMembers();
    StageData::registerMembers();
    Paths::registerMembers();
    // The dotted path steps through list positions, map keys and nested JSON alike.
    EXPECT_EQ(Reflect::getStatic("WeekData", "weeksList.0").toString(), "w");
    EXPECT_EQ(Reflect::getStatic("WeekData", "weeksLoaded.w.folder").toString(), "mymod");
    // Song 0, element 2 is the colour [1, 2, 3], and its element 1 is 2.
    EXPECT_EQ(Reflect::getStatic("WeekData", "weeksLoaded.w.songs.0.2.1").toNumber(), 2);
    // The result is not checked here; what counts is that the C++ list is unchanged afterwards.
    Reflect::setStatic("WeekData", "weeksList", Value::array());
    EXPECT_EQ(WeekData::weeksList, std::vector<std::string>{"w"}) << "read-only for scripts";

    ASSERT_TRUE(Reflect::setStatic("Paths", "currentModDirectory", Value("mymod")).isOk());
    EXPECT_EQ(Paths::currentModDirectory, "mymod");
    // An unset level reads as null for scripts, not as an empty string.
    EXPECT_TRUE(Reflect::getStatic("Paths", "currentLevel").isNull());
    ASSERT_TRUE(Reflect::setStatic("Paths", "currentLevel", Value("week2")).isOk());
    EXPECT_EQ(Paths::currentLevel, "week2");
    EXPECT_TRUE(Reflect::getStatic("Paths", "ignoreModFolders.weeks").toBool());
    ASSERT_TRUE(Reflect::setStatic("StageData", "forceNextDirectory", Value("week4")).isOk());
    EXPECT_EQ(StageData::forceNextDirectory, "week4");
    // A null Value clears the optional, which is different from storing an empty string.
    ASSERT_TRUE(Reflect::setStatic("StageData", "forceNextDirectory", Value()).isOk());
    EXPECT_EQ(StageData::forceNextDirectory, std::nullopt);
}

TEST(WeekFileFormat, NewWeekIsWrittenInItsFixedOrder) {
    // The exact text matters: keys keep this order rather than an alphabetical one, indentation
    // uses tabs, each array element has its own line, and no newline follows the closing brace.
    const std::string expected =
        "{\n"
        "\t\"songs\": [\n"
        "\t\t[\n\t\t\t\"Hopscotch\",\n\t\t\t\"dad\",\n\t\t\t[\n\t\t\t\t146,\n\t\t\t\t113,"
        "\n\t\t\t\t253\n\t\t\t]\n\t\t],\n"
        "\t\t[\n\t\t\t\"Fresh\",\n\t\t\t\"dad\",\n\t\t\t[\n\t\t\t\t146,\n\t\t\t\t113,\n\t\t\t\t253\n\t\t\t]"
        "\n\t\t],\n"
        "\t\t[\n\t\t\t\"Rival "
        "Rumble\",\n\t\t\t\"dad\",\n\t\t\t[\n\t\t\t\t146,\n\t\t\t\t113,\n\t\t\t\t253\n\t\t\t]\n\t\t]\n"
        "\t],\n"
        "\t\"hideFreeplay\": false,\n"
        "\t\"weekBackground\": \"stage\",\n"
        "\t\"weekCharacters\": [\n\t\t\"dad\",\n\t\t\"bf\",\n\t\t\"gf\"\n\t],\n"
        "\t\"storyName\": \"Your New Week\",\n"
        "\t\"weekName\": \"Custom Week\",\n"
        "\t\"freeplayColor\": [\n\t\t146,\n\t\t113,\n\t\t253\n\t],\n"
        "\t\"hideStoryMode\": false,\n"
        "\t\"weekBefore\": \"tutorial\",\n"
        "\t\"startUnlocked\": true\n"
        "}";
    EXPECT_EQ(WeekData::toText(WeekData::createWeekFile()), expected);
}

TEST(WeekFileFormat, SongColourClampsAndDefaults) {
    struct Case {
        const char* entry;
        std::array<int, 3> colour;
    };
    // The colour is the third element of a song entry. With fewer than three parts, or no list at
    // all, the whole default applies. Otherwise each part is handled alone: 300 becomes 255, -5
    // becomes 0, 10.7 is cut to 10, a part that is not a number becomes 0, and a fourth part is
    // ignored.
    const Case cases[] = {
        {R"(["a", "dad", [1, 2, 3]])", {1, 2, 3}},      {R"(["a", "dad", [255, 0]])", {146, 113, 253}},
        {R"(["a", "dad", [300, -5, 0]])", {255, 0, 0}}, {R"(["a", "dad", [10.7, 20, 30, 40]])", {10, 20, 30}},
        {R"(["a", "dad"])", {146, 113, 253}},           {R"(["a", "dad", "red"])", {146, 113, 253}},
        {R"(["a", "dad", [null, "x", 5]])", {0, 0, 5}}};
    for (const Case& c : cases) EXPECT_EQ(WeekData::songColor(*Json::parse(c.entry)), c.colour) << c.entry;
}

TEST(WeekFileFormat, LockTable) {
    struct Case {
        const char* week;
        bool completed;  // whether "weekBefore" names a completed week
        bool locked;
    };
    // A week is locked only when "weekBefore" is a non-empty name, that week is not completed, and
    // "startUnlocked" is missing or false. The number 1 counts as true here, as it does when a
    // week file is loaded.
    const Case cases[] = {{R"({"weekBefore": "tutorial"})", false, true},
                          {R"({"weekBefore": "tutorial"})", true, false},
                          {R"({"weekBefore": ""})", false, false},
                          {R"({})", false, false},
                          {R"({"weekBefore": "tutorial", "startUnlocked": true})", false, false},
                          {R"({"weekBefore": "tutorial", "startUnlocked": 1})", false, false},
                          {R"({"weekBefore": "tutorial", "startUnlocked": false})", false, true}};
    for (const Case& c : cases) {
        const bool completed = c.completed;
        EXPECT_EQ(WeekData::isLocked(
                      *Json::parse(c.week),
                      [completed](const std::string& name) { return completed && name == "tutorial"; }),
                  c.locked)
            << c.week << " " << c.completed;
    }
}

TEST_F(WeekDataTest, AWeekSavedByTheEditorIsListedForTheStoryMenu) {
    WeekFile made = WeekData::createWeekFile();
    // Splits the text at the comma and drops the space after it; the new entries have the same
    // character and colour as the default songs.
    WeekEditorState::applySongList(made, "Backyard Stomp, Tin Roof");
    made["storyName"] = "Stomp Night";
    // "tutorial" has no file in this tree, so it is left out of the resulting list.
    write("assets/weeks/weekList.txt", "tutorial\n");
    write("mods/weeks/stompnight.json", WeekData::toText(made));
    WeekData::reloadWeekFiles(true);
    ASSERT_EQ(WeekData::weeksList, (std::vector<std::string>{"stompnight"}));
    const auto& week = *WeekData::weeksLoaded["stompnight"];
    EXPECT_EQ(week.storyName, "Stomp Night");
    EXPECT_EQ(week.weekCharacters, (std::vector<std::string>{"dad", "bf", "gf"}));
    EXPECT_EQ(week.songs, *Json::parse(R"([["Backyard Stomp", "dad", [146, 113, 253]],
                                           ["Tin Roof", "dad", [146, 113, 253]]])"));
    // "weekBefore" is "tutorial" and the callback reports nothing as completed, so only the
    // default "startUnlocked": true keeps this week open.
    EXPECT_FALSE(WeekData::isLocked(made, [](const std::string&) { return false; }));
}
