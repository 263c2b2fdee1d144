// Week files and menu character files as a mod ships them, through the story menu and free play:
// whatever a value holds, the menus build their lists, move through them and stay up.
#include "MenusFixture.hpp"
#include "menus/MenuCharacter.hpp"
#include "support/JsonKinds.hpp"
#include "ui/NoticeBar.hpp"

using namespace menutest;

namespace {

// A valid week to start from, with the fields to be varied filled in. Its first character is
// "kindchar", which ties it to the character file below.
const char* const WEEK = R"({"songs": [["First Song", "dad", [10, 20, 30]], ["Second", "bf", [1, 2, 3]]],
    "weekCharacters": ["kindchar", "bf", "gf"], "weekBackground": "stage", "weekBefore": "tutorial",
    "storyName": "Kinds", "weekName": "Kind Week", "freeplayColor": [1, 2, 3],
    "startUnlocked": true, "hideStoryMode": false, "hideFreeplay": false})";

const char* const MENU_CHARACTER = R"({"image": "menu_kindchar", "scale": 1, "position": [3, 4],
    "idle_anim": "kind idle", "confirm_anim": "kind confirm", "flipX": false})";

class MenuFilesTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        writeAtlas("menucharacters/menu_kindchar", {"kind idle", "kind confirm"});
        // The default character borrows the same atlas, so the story menu still has something to
        // show when kindchar's file is absent or unusable.
        dir.write("assets/images/menucharacters/bf.json",
                  R"({"image": "menu_kindchar", "scale": 1, "position": [0, 0], "idle_anim": "kind idle",
                      "confirm_anim": "kind confirm"})");
        Assets::init("manifest");
        // Notices are kept in static state, and the last test reads the newest one.
        NoticeBar::clear();
    }

    // Both menus on the week as it is now on disk, moved through with the keys.
    template <class Menu>
    void browse(const std::string& context) {
        open(std::make_shared<Menu>());
        for (int key : {FlxKey::DOWN, FlxKey::UP, FlxKey::RIGHT, FlxKey::LEFT}) press(key);
        // Checks that the keys neither left nor replaced the menu. A failed ASSERT returns from
        // browse() alone, so the calling loop goes on to its next variant; context tells which
        // value was at fault.
        ASSERT_NE(dynamic_cast<Menu*>(FlxG::state()), nullptr) << context;
        // The harness goes before the caller rewrites the files, so the next menu starts afresh.
        harness.reset();
    }
};

}  // namespace

TEST_F(MenuFilesTest, AnyValueOfAWeekFileOfAnyKindBuildsBothMenus) {
    // Each variant carries a whole week record, with path and kind naming the value under test.
    for (const auto& v : JsonKinds::everywhere(*Json::parse(WEEK))) {
        const std::string context = v.path + " = " + v.kind;
        dir.write("assets/weeks/kinds.json", Json::stringify(v.record));
        dir.write("assets/weeks/weekList.txt", "kinds\n");
        browse<StoryMenuState>(context);
        browse<FreeplayState>(context);
    }
}

TEST_F(MenuFilesTest, AnyValueOfAMenuCharacterFileOfAnyKindShowsInTheStoryMenu) {
    // The week stays valid here, so a failure points to the character file, which is rewritten on
    // each pass.
    dir.write("assets/weeks/kinds.json", WEEK);
    dir.write("assets/weeks/weekList.txt", "kinds\n");
    for (const auto& v : JsonKinds::everywhere(*Json::parse(MENU_CHARACTER))) {
        dir.write("assets/images/menucharacters/kindchar.json", Json::stringify(v.record));
        browse<StoryMenuState>(v.path + " = " + v.kind);
    }
}

TEST_F(MenuFilesTest, ASongNameLongerThanAFileNameIsLeftOutOfTheWeekAndShown) {
    Json::Value week = *Json::parse(WEEK);
    // Replaces the first song's name, far over the 255-byte limit. The song is dropped and the
    // rest of the week kept, so "Second" moves up to index 0.
    week["songs"][0][0] = std::string(100000, 'n');
    dir.write("assets/weeks/kinds.json", Json::stringify(week));
    dir.write("assets/weeks/weekList.txt", "kinds\n");
    WeekData::reloadWeekFiles(false);
    // Checked before the lookup below, because operator[] on a map would add an empty entry for a
    // missing week, and that would then be dereferenced.
    ASSERT_EQ(WeekData::weeksLoaded.count("kinds"), 1u);
    const Json::Value& songs = WeekData::weeksLoaded["kinds"]->songs;
    ASSERT_EQ(songs.size(), 1u);
    EXPECT_EQ(songs[0][0], "Second");
    // back() needs a non-empty history, so this has to stop the test first.
    ASSERT_FALSE(NoticeBar::history().empty());
    EXPECT_NE(
        NoticeBar::history().back().find("a song name is 100000 bytes long, more than 255; song left out"),
        std::string::npos)
        << NoticeBar::history().back();
}
