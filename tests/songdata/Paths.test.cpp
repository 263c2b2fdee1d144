/*
 * Checks how Paths turns a content key into a path, against a temp game folder that each test
 * fills with the files it needs. A copy under mods wins over the game's own, and the current level
 * and the library argument decide between the game's copies. The active mod folder, the level and
 * the image cache are static; ContentTree resets them before each test and the tests then set them
 * directly. Files under mods are seen as soon as they are written, while library files must be
 * written before scanAssets to be known to the asset system.
 */
#include "Paths.hpp"

#include <gtest/gtest.h>

#include <set>

#include "ContentTree.hpp"

namespace {
// Adds nothing to ContentTree; it gives these tests their own suite name.
class PathsTest : public ContentTree {};
using Type = Paths::AssetType;
}  // namespace

TEST_F(PathsTest, GetPathLibrariesAndLevels) {
    // x.png exists in the default and shared folders, lvl.png in week3 and shared, so the path
    // returned shows which place was chosen.
    write("assets/images/x.png", "default");
    write("assets/shared/images/x.png", "shared");
    write("assets/week3/images/lvl.png", "level");
    write("assets/shared/images/lvl.png", "shared");
    scanAssets();
    struct Case {
        std::optional<std::string> level;
        std::optional<std::string> library;
        const char* file;
        const char* expected;
    };
    // A named library is taken at its word, even for a file that does not exist, and "preload" and
    // "default" give a path without a prefix. With no library the order is the current level, then
    // shared, then the plain assets path. Under week3, lvl.png is found in the level, x.png only
    // in shared and none.png in neither.
    const Case cases[] = {
        {std::nullopt, "preload", "images/x.png", "assets/images/x.png"},
        {std::nullopt, "default", "images/x.png", "assets/images/x.png"},
        {std::nullopt, "week2", "images/none.png", "week2:assets/week2/images/none.png"},
        {"week3", "preload", "images/lvl.png", "assets/images/lvl.png"},
        // No level: the asset system is not asked.
        {std::nullopt, std::nullopt, "images/x.png", "assets/images/x.png"},
        {"week3", std::nullopt, "images/lvl.png", "week3:assets/week3/images/lvl.png"},
        {"week3", std::nullopt, "images/x.png", "shared:assets/shared/images/x.png"},
        {"week3", std::nullopt, "images/none.png", "assets/images/none.png"},
        {"shared", std::nullopt, "images/lvl.png", "shared:assets/shared/images/lvl.png"},
    };
    for (const auto& c : cases) {
        Paths::currentLevel = c.level;
        EXPECT_EQ(Paths::getPath(c.file, Type::IMAGE, c.library), c.expected)
            << c.file << " level " << c.level.value_or("none") << " library " << c.library.value_or("none");
    }
    // The setter lowercases the name; the loop above assigned the field directly and so had to use
    // lowercase.
    Paths::setCurrentLevel("Week3");
    EXPECT_EQ(Paths::currentLevel, "week3");
    EXPECT_EQ(Paths::image("lvl"), "week3:assets/week3/images/lvl.png");
}

TEST_F(PathsTest, ModFoldersOverride) {
    // The files are empty because only their presence is looked at here.
    write("mods/mymod/images/inmod.png", "");
    write("mods/images/top.png", "");
    struct Case {
        const char* modDirectory;
        const char* key;
        const char* expected;
    };
    // The active folder is tried first, then the top of mods. When neither has the file the
    // top-of-mods path still comes back, so a result from modsImages does not prove that the file
    // exists.
    const Case cases[] = {
        {"", "inmod", "mods/images/inmod.png"},
        {"mymod", "inmod", "mods/mymod/images/inmod.png"},
        {"mymod", "top", "mods/images/top.png"},
        {"mymod", "nowhere", "mods/images/nowhere.png"},
    };
    for (const auto& c : cases) {
        Paths::currentModDirectory = c.modDirectory;
        EXPECT_EQ(Paths::modsImages(c.key), c.expected) << c.key << " in '" << c.modDirectory << "'";
    }
    // The game's copy only when no mod has one.
    Paths::currentModDirectory = "mymod";
    EXPECT_EQ(Paths::image("inmod"), "mods/mymod/images/inmod.png");
    EXPECT_EQ(Paths::image("top"), "mods/images/top.png");
    EXPECT_EQ(Paths::image("nowhere"), "assets/images/nowhere.png");
}

TEST_F(PathsTest, SongAudioAndVideos) {
    // Each space becomes its own dash, so two spaces give two dashes. Case is lowered and the "!"
    // stays.
    EXPECT_EQ(Paths::formatToSongPath("Big  Song"), "big--song");
    EXPECT_EQ(Paths::formatToSongPath("Harbor Nice!"), "harbor-nice!");
    EXPECT_EQ(Paths::inst("Big Song"), "songs:assets/songs/big-song/Inst.ogg");
    EXPECT_EQ(Paths::voices("Big Song"), "songs:assets/songs/big-song/Voices.ogg");
    // Only Inst is overridden, so Voices still comes from the game: each file is looked up on its
    // own.
    write("mods/mymod/songs/big-song/Inst.ogg", "");
    Paths::currentModDirectory = "mymod";
    EXPECT_EQ(Paths::inst("Big Song"), "mods/mymod/songs/big-song/Inst.ogg");
    EXPECT_EQ(Paths::voices("Big Song"), "songs:assets/songs/big-song/Voices.ogg");

    EXPECT_EQ(Paths::video("intro"), "assets/videos/intro.mp4");
    write("mods/videos/intro.mp4", "");
    EXPECT_EQ(Paths::video("intro"), "mods/videos/intro.mp4");
    EXPECT_EQ(Paths::sound("confirmMenu"), "assets/sounds/confirmMenu.ogg");
    EXPECT_EQ(Paths::music("freakyMenu", "shared"), "shared:assets/shared/music/freakyMenu.ogg");
    write("mods/music/freakyMenu.ogg", "");
    // Once a mod copy exists the library argument no longer matters.
    EXPECT_EQ(Paths::music("freakyMenu", "shared"), "mods/music/freakyMenu.ogg");
    EXPECT_EQ(Paths::font("vcr.ttf"), "assets/fonts/vcr.ttf");
    EXPECT_EQ(Paths::lua("stages/cave"), "assets/stages/cave.lua");
    EXPECT_EQ(Paths::json("tutorial/tutorial"), "assets/data/tutorial/tutorial.json");
}

TEST_F(PathsTest, AtlasImageAndDescriptionOverrideIndependently) {
    write("mods/images/onlyXml.xml", "<TextureAtlas mod/>");
    write("mods/images/onlyPng.png", "");
    // Image and description are resolved separately. A description from a mod comes back as the
    // file's text, one from the game as a path, and descriptionIsText tells callers which of the
    // two they hold.
    auto xmlOnly = Paths::getSparrowAtlas("onlyXml");
    EXPECT_EQ(xmlOnly.image, "assets/images/onlyXml.png");
    EXPECT_TRUE(xmlOnly.descriptionIsText);
    EXPECT_EQ(xmlOnly.description, "<TextureAtlas mod/>");
    // The library applies only to the half that comes from the game.
    auto pngOnly = Paths::getSparrowAtlas("onlyPng", "shared");
    EXPECT_EQ(pngOnly.image, "mods/images/onlyPng.png");
    EXPECT_FALSE(pngOnly.descriptionIsText);
    EXPECT_EQ(pngOnly.description, "shared:assets/shared/images/onlyPng.xml");
    EXPECT_EQ(Paths::getPackerAtlas("onlyPng").description, "assets/images/onlyPng.txt");
}

TEST_F(PathsTest, ModImagesStayCachedByKeyUntilReleased) {
    write("mods/first/images/icon.png", "");
    write("mods/second/images/icon.png", "");
    Paths::currentModDirectory = "first";
    EXPECT_EQ(Paths::image("icon"), "mods/first/images/icon.png");
    Paths::currentModDirectory = "second";
    EXPECT_EQ(Paths::image("icon"), "mods/first/images/icon.png") << "cached by key, not by folder";
    EXPECT_EQ(Paths::customImagesLoaded.count("icon"), 1u);

    struct Case {
        bool persist;
        bool ignoreCheck;
        bool released;
    };
    // Images are kept only when persist is set and the check is not ignored; either release route
    // empties the cache.
    for (const Case c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}}) {
        // The round before may have emptied the cache, so the image is looked up again to have
        // something to release.
        Paths::currentModDirectory = "first";
        Paths::image("icon");
        GameStatics::imagesPersist = c.persist;
        Paths::destroyLoadedImages(c.ignoreCheck);
        EXPECT_EQ(Paths::customImagesLoaded.empty(), c.released) << c.persist << c.ignoreCheck;
    }
    // With the cache empty, the next lookup searches the folders again and finds the second mod's
    // copy.
    Paths::destroyLoadedImages(true);
    Paths::currentModDirectory = "second";
    EXPECT_EQ(Paths::image("icon"), "mods/second/images/icon.png");
}

TEST_F(PathsTest, TextFromFileReadsTheTopOfModsOnly) {
    write("mods/mymod/data/intro.txt", "active folder");
    write("assets/data/intro.txt", "assets");
    write("assets/shared/data/levelOnly.txt", "shared library");
    scanAssets();
    Paths::currentModDirectory = "mymod";
    // The copy in the active mod folder is passed over, unlike in the image lookups.
    EXPECT_EQ(Paths::getTextFromFile("data/intro.txt"), "assets");
    write("mods/data/intro.txt", "top of mods");
    EXPECT_EQ(Paths::getTextFromFile("data/intro.txt"), "top of mods");
    // The second argument skips mods altogether, although a copy now exists there.
    EXPECT_EQ(Paths::getTextFromFile("data/intro.txt", true), "assets");
    EXPECT_EQ(Paths::getTextFromFile("data/levelOnly.txt"), std::nullopt);
    // Any level makes the lookup go on to the shared library; week2 has no folder of its own in
    // this tree.
    Paths::currentLevel = "week2";
    EXPECT_EQ(Paths::getTextFromFile("data/levelOnly.txt"), "shared library");
}

TEST_F(PathsTest, FileExistsAnywhere) {
    write("mods/mymod/characters/a.json", "");
    write("mods/characters/b.json", "");
    write("assets/characters/c.json", "");
    scanAssets();
    // a.json lies inside mymod, which is not searched until that folder is active.
    EXPECT_FALSE(Paths::fileExists("characters/a.json", Type::TEXT)) << "no active folder";
    Paths::currentModDirectory = "mymod";
    for (const char* key : {"characters/a.json", "characters/b.json", "characters/c.json"})
        EXPECT_TRUE(Paths::fileExists(key, Type::TEXT)) << key;
    EXPECT_FALSE(Paths::fileExists("characters/d.json", Type::TEXT));
}

TEST_F(PathsTest, SoundRandomStaysInItsRange) {
    std::set<std::string> seen;
    // 300 draws of 3 values: missing one by chance is below 1e-50.
    for (int i = 0; i < 300; ++i) seen.insert(Paths::soundRandom("missnote", 1, 3));
    // Comparing the whole set shows both that nothing outside 1 to 3 is drawn and that both ends
    // are included.
    EXPECT_EQ(seen, (std::set<std::string>{"assets/sounds/missnote1.ogg", "assets/sounds/missnote2.ogg",
                                           "assets/sounds/missnote3.ogg"}));
}

TEST_F(PathsTest, UnsafeKeysGiveNoPath) {
    // From assets/images, "../../secret" leads to this very file, so an empty result is a refusal
    // and not just a missing file.
    write("secret.png", "");
    // Each leaves the content trees even under a folder such as "images/".
    for (const char* key : {"../../secret", "../../../etc/passwd", "C:/Windows/x", "a/../../../b",
                            "a\\..\\..\\..\\b", "lib:x"}) {
        // Cleared for each key, so that the "refused" line found below belongs to this key.
        clearLog();
        EXPECT_EQ(Paths::image(key), "") << key;
        EXPECT_EQ(Paths::modFolders(key), "") << key;
        EXPECT_FALSE(Paths::fileExists(key, Type::TEXT)) << key;
        EXPECT_EQ(Paths::getTextFromFile(key), std::nullopt) << key;
        EXPECT_TRUE(logged("refused")) << key;
    }
    // Built in pieces because a literal "a\0b" would end at the NUL when converted. C file
    // functions would likewise stop there and open "a".
    std::string withNul = std::string("a") + '\0' + "b";
    EXPECT_EQ(Paths::modFolders(withNul), "");
    // A mod folder name set by a script is checked too.
    Paths::currentModDirectory = "..";
    write("mods/x/images/y.png", "");
    // The folder name ".." is not used, and the lookup falls back to the top of mods.
    EXPECT_EQ(Paths::modsImages("y"), "mods/images/y.png");
    // Names that only look odd, or stay inside their tree, are allowed.
    EXPECT_EQ(Paths::image("../secret"), "assets/images/../secret.png");
    EXPECT_EQ(Paths::modFolders("weeks/.json"), "mods/weeks/.json");
    EXPECT_EQ(Paths::getPath("data//tutorial.json", Type::TEXT), "assets/data//tutorial.json");
    // Dots inside a longer name are not a step up.
    EXPECT_EQ(Paths::modFolders("a..b/c"), "mods/a..b/c");
}

TEST(PathsReserved, ElevenContentFolders) {
    // Emptied first so that the list comes from getModFolders alone.
    Paths::ignoreModFolders.clear();
    Paths::getModFolders();
    std::vector<std::string> names;
    for (const auto& [name, reserved] : Paths::ignoreModFolders)
        if (reserved) names.push_back(name);
    // The comparison includes order, so the container has to iterate by name.
    EXPECT_EQ(names,
              (std::vector<std::string>{"characters", "custom_events", "custom_notetypes", "data", "images",
                                        "music", "songs", "sounds", "stages", "videos", "weeks"}));
}
