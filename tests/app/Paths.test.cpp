/*
 * Checks how asset keys become paths and loaded assets. A mod file wins over the game's own, and
 * within mods the active folder comes before the top level. Each test lays out small files in a
 * content tree, sets the static level or mod folder, and compares the path or object that Paths
 * returns. Images are told apart by their width, the number given to writePng(), so a loaded
 * graphic's width shows which file was read. Later tests cover caching and release, keys or links
 * that lead out of the trees, and the maps that scripts may replace.
 */
#include "app/Paths.hpp"

#include <gtest/gtest.h>

#include <set>

#include "audio/SoundData.hpp"
#include "core/FlxRandom.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxGraphic.hpp"
#include "reflect/Reflect.hpp"
#include "songdata/ContentTree.hpp"

namespace {
class PathsTest : public ContentTree {};
using Type = Paths::AssetType;
}  // namespace

TEST_F(PathsTest, GetPathLibrariesAndLevels) {
    writePng("assets/images/x.png", 1);
    writePng("assets/shared/images/x.png", 2);
    writePng("assets/week3/images/lvl.png", 3);
    writePng("assets/shared/images/lvl.png", 4);
    scanAssets();
    struct Case {
        std::optional<std::string> level;
        std::optional<std::string> library;
        const char* file;
        const char* expected;
    };
    // A named library decides alone: "preload" and "default" give a plain path under assets/,
    // another name gives "name:assets/name/...", even for a file that does not exist. Without a
    // library the level's folder is tried first, then shared, and what neither has falls back to
    // the plain path. With week3 set, lvl.png therefore comes from week3 although shared has one
    // too, x.png from shared, and none.png from assets/images.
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
    // The setter lower-cases the name, so "Week3" matches the library week3. The loop above wrote
    // the field directly, without that step.
    Paths::setCurrentLevel("Week3");
    EXPECT_EQ(Paths::currentLevel, "week3");
    auto graphic = Paths::image("lvl");
    ASSERT_TRUE(graphic);
    // The cache key is the full id with its library. Width 3 proves that the week3 file was read,
    // as the shared one is 4 wide.
    EXPECT_EQ(graphic->key, "week3:assets/week3/images/lvl.png");
    EXPECT_EQ(graphic->width, 3);
}

TEST_F(PathsTest, ModFoldersOverride) {
    writePng("mods/mymod/images/inmod.png", 1);
    writePng("mods/images/top.png", 2);
    writePng("assets/images/game.png", 3);
    struct Case {
        const char* modDirectory;
        const char* key;
        const char* expected;
    };
    // The first existing file wins: the active mod folder, then the top of mods. When neither has
    // it, the path at the top of mods is returned all the same, so a returned path does not mean
    // that the file exists. With no active folder, "inmod" is not found in mymod and gets that
    // same fallback.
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
    // Mod images are cached under their key, the game's under their id.
    Paths::currentModDirectory = "mymod";
    struct Image {
        const char* key;
        const char* cacheKey;
        int width;
    };
    for (const auto& image :
         {Image{"inmod", "inmod", 1}, Image{"top", "top", 2}, Image{"game", "assets/images/game.png", 3}}) {
        auto graphic = Paths::image(image.key);
        ASSERT_TRUE(graphic) << image.key;
        EXPECT_EQ(graphic->key, image.cacheKey);
        EXPECT_EQ(graphic->width, image.width) << image.key;
        // The very same object must come back from the shared bitmap cache, which pins down the
        // key it was stored under.
        EXPECT_EQ(FlxG::bitmap.get(image.cacheKey), graphic) << image.key;
    }
    // Only images taken from mods are recorded here; game.png was loaded as well and is not in the
    // map.
    EXPECT_EQ(Paths::customImagesLoaded, (std::map<std::string, bool>{{"inmod", true}, {"top", true}}));
    EXPECT_EQ(Paths::image("nowhere"), nullptr);
    EXPECT_TRUE(logged("assets/images/nowhere.png: no such image"));
}

TEST_F(PathsTest, SongAudio) {
    // Each space gives a dash of its own, letters become lower case, and other characters such as
    // "!" stay.
    EXPECT_EQ(Paths::formatToSongPath("Big  Song"), "big--song");
    EXPECT_EQ(Paths::formatToSongPath("Harbor Nice!"), "harbor-nice!");
    writeOgg("assets/songs/big-song/Inst.ogg");
    writeOgg("assets/songs/big-song/Voices.ogg");
    writeOgg("mods/mymod/songs/big-song/Inst.ogg");
    // Exists but is no Ogg Vorbis: the game's copy plays instead of silence.
    write("mods/songs/big-song/Voices.ogg", "not a sound");
    scanAssets();

    // The data's path has the temp folder in front, so only its end is compared. The null check
    // comes first, so that a failed load gives false instead of a crash, and the size check keeps
    // the subtraction from wrapping around.
    auto endsWith = [](const std::shared_ptr<SoundData>& data, const std::string& tail) {
        return data && data->path().size() >= tail.size() &&
               data->path().compare(data->path().size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(endsWith(Paths::inst("Big Song"), "/assets/songs/big-song/Inst.ogg"));
    Paths::currentModDirectory = "mymod";
    EXPECT_TRUE(endsWith(Paths::inst("Big Song"), "/mods/mymod/songs/big-song/Inst.ogg"));
    // Both spellings turn into the folder big-song, and equal pointers mean that the second call
    // reused the loaded data.
    EXPECT_EQ(Paths::inst("Big Song"), Paths::inst("big song")) << "one load per mod file";
    EXPECT_TRUE(Paths::customSoundsLoaded.count("mods/mymod/songs/big-song/Inst.ogg"));
    EXPECT_TRUE(endsWith(Paths::voices("Big Song"), "/assets/songs/big-song/Voices.ogg"));
    EXPECT_TRUE(logged("mods/songs/big-song/Voices.ogg: cannot be decoded"));
    // A file that failed to decode is not recorded as loaded.
    EXPECT_FALSE(Paths::customSoundsLoaded.count("mods/songs/big-song/Voices.ogg"));
    EXPECT_EQ(Paths::inst("Missing Song"), nullptr);
    EXPECT_TRUE(logged("songs:assets/songs/missing-song/Inst.ogg: no such sound"));
}

TEST_F(PathsTest, SoundsMusicAndPlainPaths) {
    writeOgg("assets/sounds/confirmMenu.ogg");
    writeOgg("assets/shared/music/menu.ogg");
    scanAssets();
    ASSERT_TRUE(Paths::sound("confirmMenu"));
    EXPECT_NE(Paths::sound("confirmMenu")->path().find("assets/sounds/confirmMenu.ogg"), std::string::npos);
    ASSERT_TRUE(Paths::music("menu", "shared"));
    // With no library and no level, the shared folder is not searched, although the call above has
    // just loaded this sound from there.
    EXPECT_EQ(Paths::music("menu"), nullptr) << "no level set: the default library only";
    // The game's menu music has already been loaded at this point. The next request must still
    // return the new mod file, so the mods are looked at before a sound loaded earlier is reused,
    // even when a library is named.
    writeOgg("mods/music/menu.ogg");
    EXPECT_NE(Paths::music("menu", "shared")->path().find("mods/music/menu.ogg"), std::string::npos);

    EXPECT_EQ(Paths::video("intro"), "assets/videos/intro.mp4");
    // An empty file is enough to switch the result: its existence counts, not its content.
    write("mods/videos/intro.mp4", "");
    EXPECT_EQ(Paths::video("intro"), "mods/videos/intro.mp4");
    EXPECT_EQ(Paths::font("vcr.ttf"), "assets/fonts/vcr.ttf");
    EXPECT_EQ(Paths::lua("stages/cave"), "assets/stages/cave.lua");
    EXPECT_EQ(Paths::json("tutorial/tutorial"), "assets/data/tutorial/tutorial.json");
    EXPECT_EQ(Paths::txt("introText", "shared"), "shared:assets/shared/data/introText.txt");
}

TEST_F(PathsTest, AtlasImageAndDescriptionOverrideIndependently) {
    // The descriptions differ in their number of frames and the images in their width, so the two
    // numbers tell where each half of an atlas came from. "onlyXml" must give width 4 with 2
    // frames, "onlyPng" width 8 with 1 frame.
    const std::string oneFrame = R"(<TextureAtlas><SubTexture name="a0000" x="0" y="0" width="1" height="1"/>
        </TextureAtlas>)";
    const std::string twoFrames = R"(<TextureAtlas><SubTexture name="a0000" x="0" y="0" width="1" height="1"/>
        <SubTexture name="a0001" x="0" y="0" width="1" height="1"/></TextureAtlas>)";
    for (const char* key : {"onlyXml", "onlyPng"}) {
        writePng(std::string("assets/images/") + key + ".png", 4);
        write(std::string("assets/images/") + key + ".xml", oneFrame);
    }
    write("mods/images/onlyXml.xml", twoFrames);
    writePng("mods/images/onlyPng.png", 8);
    // Each line is a frame name, then x, y, width and height: three one-pixel frames side by side,
    // which fill the 3-pixel image.
    write("assets/images/packed.txt", "a0000 = 0 0 1 1\na0001 = 1 0 1 1\na0002 = 2 0 1 1\n");
    writePng("assets/images/packed.png", 3);

    auto xmlOnly = Paths::getSparrowAtlas("onlyXml");
    ASSERT_TRUE(xmlOnly && xmlOnly->parent);
    EXPECT_EQ(xmlOnly->parent->width, 4) << "the game's image";
    EXPECT_EQ(xmlOnly->numFrames(), 2) << "cut by the mod's description";
    auto pngOnly = Paths::getSparrowAtlas("onlyPng");
    ASSERT_TRUE(pngOnly && pngOnly->parent);
    EXPECT_EQ(pngOnly->parent->width, 8) << "the mod's image";
    EXPECT_EQ(pngOnly->numFrames(), 1) << "cut by the game's description";
    auto packed = Paths::getPackerAtlas("packed");
    ASSERT_TRUE(packed);
    EXPECT_EQ(packed->numFrames(), 3);
    auto missing = Paths::getSparrowAtlas("none");
    // A missing atlas is an object without frames, not null.
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->numFrames(), 0);
}

TEST_F(PathsTest, ModImagesStayCachedByKeyUntilReleased) {
    writePng("mods/first/images/icon.png", 1);
    writePng("mods/second/images/icon.png", 2);
    Paths::currentModDirectory = "first";
    auto first = Paths::image("icon");
    ASSERT_TRUE(first);
    Paths::currentModDirectory = "second";
    EXPECT_EQ(Paths::image("icon"), first) << "cached by key, not by folder";
    FlxG::bitmap.clearCache();
    EXPECT_EQ(FlxG::bitmap.get("icon"), first) << "the engine's own cache clearing keeps it";

    struct Case {
        bool persist;
        bool ignoreCheck;
        bool released;
    };
    // The cases run in order on the same key. Persisting keeps the image, ignoreCheck releases it
    // despite that setting, and without persisting it is released anyway. The second case empties
    // the cache, so the third one loads the image again before releasing it.
    for (const Case c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}}) {
        // Held for the whole case, so that isDestroyed() can still be asked once the cache has let
        // the graphic go.
        auto graphic = Paths::image("icon");
        ClientPrefs::imagesPersist = c.persist;
        Paths::destroyLoadedImages(c.ignoreCheck);
        EXPECT_EQ(Paths::customImagesLoaded.empty(), c.released) << c.persist << c.ignoreCheck;
        EXPECT_EQ(FlxG::bitmap.get("icon") == nullptr, c.released) << c.persist << c.ignoreCheck;
        EXPECT_EQ(graphic->isDestroyed(), c.released) << c.persist << c.ignoreCheck;
    }
    auto second = Paths::image("icon");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->width, 2) << "after the release the current folder's image loads";
}

TEST_F(PathsTest, TextFromFileReadsTheTopOfModsOnly) {
    write("mods/mymod/data/intro.txt", "active folder");
    write("assets/data/intro.txt", "assets");
    write("assets/shared/data/levelOnly.txt", "shared library");
    scanAssets();
    Paths::currentModDirectory = "mymod";
    // mymod is active and has its own intro.txt, yet the assets copy is read, because the active
    // folder is passed over for texts.
    EXPECT_EQ(Paths::getTextFromFile("data/intro.txt"), "assets");
    write("mods/data/intro.txt", "top of mods");
    EXPECT_EQ(Paths::getTextFromFile("data/intro.txt"), "top of mods");
    // The second argument leaves mods out, so the assets copy answers although mods has one by
    // now.
    EXPECT_EQ(Paths::getTextFromFile("data/intro.txt", true), "assets");
    EXPECT_EQ(Paths::getTextFromFile("data/levelOnly.txt"), std::nullopt);
    // Setting a level is what brings the shared library into the search. week2 has no such file,
    // so shared answers.
    Paths::currentLevel = "week2";
    EXPECT_EQ(Paths::getTextFromFile("data/levelOnly.txt"), "shared library");
}

TEST_F(PathsTest, FileExistsAnywhere) {
    write("mods/mymod/characters/a.json", "");
    write("mods/characters/b.json", "");
    write("assets/characters/c.json", "");
    scanAssets();
    EXPECT_FALSE(Paths::fileExists("characters/a.json", Type::TEXT)) << "no active folder";
    Paths::currentModDirectory = "mymod";
    // One key for each place searched: the active mod folder, the top of mods, and the game's
    // assets.
    for (const char* key : {"characters/a.json", "characters/b.json", "characters/c.json"})
        EXPECT_TRUE(Paths::fileExists(key, Type::TEXT)) << key;
    EXPECT_FALSE(Paths::fileExists("characters/d.json", Type::TEXT));
    // The type only chooses where to look: an asset of another type counts.
    writePng("assets/images/pic.png", 1);
    scanAssets();
    EXPECT_TRUE(Paths::fileExists("images/pic.png", Type::TEXT));
}

TEST_F(PathsTest, SoundRandomStaysInItsRange) {
    // Files 0 to 4 exist but only 1 to 3 are asked for, so a draw outside the range would load a
    // real sound and show up in the set below.
    for (int n = 0; n <= 4; ++n) writeOgg("assets/sounds/missnote" + std::to_string(n) + ".ogg");
    scanAssets();
    // The fixed seed repeats the same draws in each run.
    FlxG::random.setInitialSeed(7);
    std::set<std::string> seen;
    // 300 draws of 3 values: missing one is below 1e-50 for any seed.
    for (int i = 0; i < 300; ++i) {
        auto data = Paths::soundRandom("missnote", 1, 3);
        ASSERT_TRUE(data);
        // "missnote1.ogg" has 13 characters, so this drops the folders in front of the name.
        seen.insert(data->path().substr(data->path().size() - 13));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"missnote1.ogg", "missnote2.ogg", "missnote3.ogg"}));
}

TEST_F(PathsTest, UnsafeKeysGiveNoPath) {
    // This file lies beside assets and mods. Under "assets/images/", the key "../../secret" would
    // lead exactly to it, so a null image below comes from the refusal and not from a missing
    // file.
    write("secret.png", "");
    // Each leaves the content trees even under a folder such as "images/".
    for (const char* key : {"../../secret", "../../../etc/passwd", "C:/Windows/x", "a/../../../b",
                            "a\\b/../../../../secret", "lib:x"}) {
        // Emptied for each key, so an earlier refusal cannot satisfy the check at the end of the
        // loop.
        clearLog();
        EXPECT_EQ(Paths::image(key), nullptr) << key;
        EXPECT_EQ(Paths::modFolders(key), "") << key;
        EXPECT_FALSE(Paths::fileExists(key, Type::TEXT)) << key;
        EXPECT_EQ(Paths::getTextFromFile(key), std::nullopt) << key;
        EXPECT_TRUE(logged("refused")) << key;
    }
    // The NUL is appended as a char, because a std::string built from a literal with a NUL inside
    // would end there. System calls also end a path at a NUL, so the path opened would not be the
    // one checked.
    std::string withNul = std::string("a") + '\0' + "b";
    EXPECT_EQ(Paths::modFolders(withNul), "");
    // A mod folder name set by a script is checked too.
    Paths::currentModDirectory = "..";
    write("mods/x/images/y.png", "");
    // The folder ".." is not used, and the lookup falls back to the path at the top of mods.
    EXPECT_EQ(Paths::modsImages("y"), "mods/images/y.png");
    // Names that only look odd, or stay inside their tree, are allowed, in the form that was
    // checked. Only '/' separates here: a backslash is part of a name.
    EXPECT_EQ(Paths::getPath("images/../secret.png", Type::IMAGE), "assets/secret.png");
    EXPECT_EQ(Paths::modFolders("weeks/.json"), "mods/weeks/.json");
    EXPECT_EQ(Paths::getPath("data//tutorial.json", Type::TEXT), "assets/data/tutorial.json");
    EXPECT_EQ(Paths::modFolders("a..b/c"), "mods/a..b/c");
    EXPECT_EQ(Paths::modFolders("a\\..\\..\\..\\b"), "mods/a\\..\\..\\..\\b");
}

TEST(PathsReserved, ElevenContentFolders) {
    // The map is static, so it is emptied first; the names checked are then the ones that
    // getModFolders() fills in.
    Paths::ignoreModFolders.clear();
    Paths::getModFolders();
    std::vector<std::string> names;
    // A std::map is walked in key order, which is why the expected names are in alphabetical
    // order.
    for (const auto& [name, reserved] : Paths::ignoreModFolders)
        if (reserved) names.push_back(name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"characters", "custom_events", "custom_notetypes", "data", "images",
                                        "music", "songs", "sounds", "stages", "videos", "weeks"}));
}

TEST(PathsReserved, ScriptsReplaceTheFlagMapsWithRecordsOnly) {
    Paths::registerMembers();
    Paths::ignoreModFolders.clear();
    // Fills in the reserved folders so that the write below has something to replace: afterwards
    // only the two flags of the record are left.
    Paths::getModFolders();
    Value record = Value::record();
    record.getRecord()->set("characters", true);
    record.getRecord()->set("extras", false);
    ASSERT_TRUE(Reflect::setStatic("Paths", "ignoreModFolders", record).isOk());
    EXPECT_EQ(Paths::ignoreModFolders,
              (std::map<std::string, bool>{{"characters", true}, {"extras", false}}));
    EXPECT_FALSE(Reflect::setStatic("Paths", "ignoreModFolders", Value("weeks")).isOk());
    EXPECT_EQ(Paths::ignoreModFolders.size(), 2u) << "a refused write keeps the map";
    // An empty record is a valid value and empties the map.
    ASSERT_TRUE(Reflect::setStatic("Paths", "customImagesLoaded", Value::record()).isOk());
    EXPECT_TRUE(Paths::customImagesLoaded.empty());
    // The map outlives this test, so the reserved folders are put back.
    Paths::ignoreModFolders.clear();
    Paths::getModFolders();
}

TEST_F(PathsTest, AModFolderThatLinksOutOfTheTreesIsNotReadThrough) {
    TempDir outside;
    outside.write("data/secret.json", "secret");
    // This name exists nowhere but behind the link, so finding it would mean that the link was
    // followed.
    outside.write("data/onlyOutside.json", "secret");
    std::filesystem::create_directories(FileSystem::baseDir() / "mods");
    // The link itself lies inside mods while its target does not, so checking the text of the path
    // alone would not notice it.
    std::filesystem::create_directory_symlink(outside.path(), FileSystem::baseDir() / "mods/linkedMod");
    write("mods/data/secret.json", "top of mods");
    // A mod folder linked to somewhere inside the trees stays usable.
    write("assets/sharedMod/data/x.json", "inside");
    // A relative target is resolved from the folder that holds the link, so this leads from mods/
    // to assets/sharedMod.
    std::filesystem::create_directory_symlink("../assets/sharedMod", FileSystem::baseDir() / "mods/linkedIn");

    Paths::currentModDirectory = "linkedMod";
    clearLog();
    // The file behind the link exists, but that candidate is refused and the lookup goes on to the
    // top of mods.
    EXPECT_EQ(Paths::modsJson("secret"), "mods/data/secret.json");
    EXPECT_TRUE(logged("refused"));
    EXPECT_FALSE(Paths::fileExists("data/onlyOutside.json", Type::TEXT));
    // The plain file read refuses the linked path too, so the rule also holds for callers that do
    // not go through Paths.
    EXPECT_EQ(FileSystem::getContent("mods/linkedMod/data/secret.json"), std::nullopt);

    Paths::currentModDirectory = "linkedIn";
    // The path keeps the name of the link; it is not rewritten to the link's target.
    EXPECT_EQ(Paths::modsJson("x"), "mods/linkedIn/data/x.json");
    EXPECT_EQ(FileSystem::getContent(Paths::modsJson("x")), "inside");
}
