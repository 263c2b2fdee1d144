/*
 * Tests the asset libraries over a temporary game folder: how ids such as
 * "shared:assets/shared/..." resolve, what unknown ids and broken manifests lead to, and how
 * images and sounds are loaded. GameFolder fills the folder and makes it current; a test then
 * writes the manifests, may damage them, and calls Assets::init() before it asks for anything.
 * Failed requests give an empty result and a log line, so the tests also count the captured lines.
 */
#include "assets/Assets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/FileSystem.hpp"
#include "assets/SafePath.hpp"
#include "audio/SoundData.hpp"
#include "core/Log.hpp"
#include "gfx/FlxGraphic.hpp"
#include "support/TempDir.hpp"

namespace {

// A game folder with an assets tree, a mods tree and (optionally) manifests, made current.
struct GameFolder {
    TempDir dir;
    // Member initialisers run before the constructor body, so this still reads the former base
    // folder.
    std::filesystem::path previous = FileSystem::baseDir();
    std::vector<std::string> logged;

    GameFolder() {
        FileSystem::setBaseDir(dir.path());
        Assets::reset();
        Log::setSink([this](const std::string& line) { logged.push_back(line); });
        // The contents are short texts, not real images or sounds, which is enough for tests that
        // look up ids or compare bytes.
        dir.write("assets/images/alphabet.png", "png");
        dir.write("assets/images/alphabet.xml", "<TextureAtlas/>");
        dir.write("assets/data/introText.txt", "hi--there");
        dir.write("assets/fonts/vcr.ttf", "font");
        dir.write("assets/.keep", "");
        dir.write("assets/shared/images/characters/bf.png", "bf");
        dir.write("assets/shared/sounds/confirmMenu.ogg", "ogg");
        dir.write("assets/shared/music/freakyMenu.ogg", "ogg");
        dir.write("assets/songs/tutorial/Inst.ogg", "inst");
        dir.write("assets/week2/images/stage.png", "w2");
        dir.write("assets/videos/Credits.mp4", "mp4");
        dir.write("mods/myMod/images/alphabet.png", "mod");
    }
    // As a destructor this also runs when a failed ASSERT leaves the test early. The sink captures
    // this object, so it is removed first, and the former folder is current again before the
    // member dir is destroyed.
    ~GameFolder() {
        Log::setSink(nullptr);
        Assets::reset();
        FileSystem::setBaseDir(previous);
    }
    // What the content step does: run the manifest tool's listing over the tree.
    void writeManifests() const {
        // A manifest is a snapshot of its library's folder at this moment. A file written later is
        // not listed, so a test has to create the files it needs before this call.
        for (auto name : Assets::LIBRARY_NAMES)
            ASSERT_TRUE(
                FileSystem::writeFile("manifest/" + std::string(name) + ".json",
                                      Json::stringify(Assets::scanLibrary(name)->toManifest(), "\t")));
    }
};

}  // namespace

TEST(Assets, IdsResolveThroughTheLibrariesOfTheManifests) {
    GameFolder game;
    game.writeManifests();
    // The manifests alone answer, not the disk: a file added later is not an asset.
    game.dir.write("assets/shared/images/late.png", "x");
    ASSERT_TRUE(Assets::init());
    // The message is evaluated only when the check fails, that is when there is a line, so front()
    // is not called on an empty vector.
    EXPECT_TRUE(game.logged.empty()) << game.logged.front();

    struct Case {
        const char* id;
        std::optional<AssetType> type;
        bool exists;
    };
    // The type is matched loosely: the image is also found with no type or as BINARY, and a sound
    // is found as MUSIC and the other way round, but an image is not TEXT. The prefix before the
    // colon names the library, and an id without one belongs to the default library.
    const Case cases[] = {
        {"assets/images/alphabet.png", AssetType::IMAGE, true},
        {"assets/images/alphabet.png", std::nullopt, true},
        {"assets/images/alphabet.png", AssetType::BINARY, true},
        {"assets/images/alphabet.png", AssetType::TEXT, false},
        {"assets/images/alphabet.xml", AssetType::TEXT, true},
        {"assets/fonts/vcr.ttf", AssetType::FONT, true},
        {"shared:assets/shared/images/characters/bf.png", AssetType::IMAGE, true},
        {"shared:assets/shared/sounds/confirmMenu.ogg", AssetType::SOUND, true},
        {"shared:assets/shared/sounds/confirmMenu.ogg", AssetType::MUSIC, true},
        {"shared:assets/shared/music/freakyMenu.ogg", AssetType::SOUND, true},
        {"songs:assets/songs/tutorial/Inst.ogg", AssetType::MUSIC, true},
        {"week2:assets/week2/images/stage.png", AssetType::IMAGE, true},
        {"videos:assets/videos/Credits.mp4", std::nullopt, true},
        // Sub-library files are not in the default library, and libraries do not share files.
        {"assets/shared/images/characters/bf.png", std::nullopt, false},
        {"week3:assets/week2/images/stage.png", std::nullopt, false},
        {"shared:assets/shared/images/late.png", std::nullopt, false},
        {"assets/.keep", std::nullopt, false},
        {"mods/myMod/images/alphabet.png", std::nullopt, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Assets::exists(c.id, c.type), c.exists) << c.id;

    EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "hi--there");
    EXPECT_EQ(Assets::getPath("shared:assets/shared/images/characters/bf.png"),
              "assets/shared/images/characters/bf.png");
    auto bytes = Assets::getBytes("week2:assets/week2/images/stage.png");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "w2");

    auto images = Assets::list(AssetType::IMAGE);
    // Ids outside the default library carry their prefix. late.png is missing because it was
    // written after the manifests, and the mod's image because mods belong to no library.
    EXPECT_EQ(images, (std::vector<std::string>{"assets/images/alphabet.png",
                                                "shared:assets/shared/images/characters/bf.png",
                                                "week2:assets/week2/images/stage.png"}));

    // Mod files are read from disk by path, after the content path check.
    auto modPath = SafePath::check("mods/myMod/images/../images/alphabet.png");
    ASSERT_TRUE(modPath);
    EXPECT_EQ(FileSystem::getContent(*modPath), "mod");
    // Two steps up from mods/myMod reach the game folder itself, so this path would end at
    // manifest/default.json and is refused. The ".." of the path above stays inside the mod.
    EXPECT_FALSE(SafePath::check("mods/myMod/../../manifest/default.json"));
}

TEST(Assets, UnknownLibrariesAndIdsAnswerNothing) {
    GameFolder game;
    game.writeManifests();
    ASSERT_TRUE(Assets::init());
    game.logged.clear();

    EXPECT_FALSE(Assets::getText("nowhere:assets/nowhere/x.txt"));
    EXPECT_FALSE(Assets::getPath("assets/images/none.png"));
    EXPECT_FALSE(Assets::getBytes(":assets//x"));
    // One line for each failed read: an unknown library, an unknown id in the default library, and
    // an empty name before the colon.
    EXPECT_EQ(game.logged.size(), 3u);

    // exists() is asked every frame; an unknown library is reported once.
    game.logged.clear();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Assets::exists(":assets//images/x.png", AssetType::IMAGE));
    EXPECT_EQ(game.logged.size(), 1u);
    // For exists() a missing id in a known library is an ordinary answer and logs nothing, whereas
    // getPath() logged this same id above.
    EXPECT_FALSE(Assets::exists("assets/images/none.png"));
    EXPECT_EQ(game.logged.size(), 1u);

    // A file listed in a manifest but gone from the disk is reported, not a crash.
    std::filesystem::remove(game.dir.path() / "assets/data/introText.txt");
    // Removing the file does not change the libraries, since they were filled by init(). The id
    // still resolves, and it is the read that fails.
    game.logged.clear();
    EXPECT_FALSE(Assets::getText("assets/data/introText.txt"));
    EXPECT_EQ(game.logged.size(), 1u);
}

TEST(Assets, BrokenManifestsFallBackToTheFolderAndSkipUnsafeEntries) {
    GameFolder game;
    game.writeManifests();
    // The libraries fail in different ways: shared is JSON cut off in the middle, week2 is valid
    // JSON but an array, songs has no manifest at all, and week4 has a root outside the game
    // folder.
    game.dir.write("manifest/shared.json", "{\"name\": \"shared\", \"rootPath\": ");
    game.dir.write("manifest/week2.json", "[1, 2]");
    std::filesystem::remove(game.dir.path() / "manifest/songs.json");
    // Two entries have paths that leave the root and one has an unknown type. The last two share
    // an id, so skipping the bad one must not lose the good one after it.
    game.dir.write("manifest/week3.json", R"({"name": "week3", "rootPath": "assets/week3", "assets": [
        {"path": "../../manifest/default.json", "id": "escape", "type": "TEXT"},
        {"path": "/etc/passwd", "id": "absolute", "type": "TEXT"},
        {"path": "images/ok.png", "id": "assets/week3/images/ok.png", "type": "PICTURE"},
        {"path": "images/ok.png", "id": "assets/week3/images/ok.png", "type": "IMAGE"}]})");
    game.dir.write("manifest/week4.json", R"({"name": "w4", "rootPath": "/etc", "assets": []})");

    // False reports that manifests were unusable; the libraries are still filled and usable, as
    // the checks below show.
    EXPECT_FALSE(Assets::init());
    auto mentions = [&](const std::string& what) {
        for (auto& l : game.logged)
            if (l.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("manifest/shared.json: ")) << "parse error not logged";
    EXPECT_TRUE(mentions("manifest/week2.json: not an asset manifest"));
    EXPECT_TRUE(mentions("manifest/songs.json: missing"));
    EXPECT_TRUE(mentions("manifest/week4.json: rootPath"));

    // The folders were listed instead.
    EXPECT_TRUE(Assets::exists("shared:assets/shared/images/characters/bf.png", AssetType::IMAGE));
    EXPECT_TRUE(Assets::exists("songs:assets/songs/tutorial/Inst.ogg", AssetType::MUSIC));
    EXPECT_TRUE(Assets::exists("week2:assets/week2/images/stage.png"));
    // Only the well-formed entry of week3 survived.
    auto week3 = Assets::getLibrary("week3");
    ASSERT_TRUE(week3);
    // Bad entries are skipped one by one, without falling back to the folder. This game folder has
    // no assets/week3, so the id can only come from the manifest.
    EXPECT_EQ(week3->list(), std::vector<std::string>{"assets/week3/images/ok.png"});
    EXPECT_FALSE(Assets::getText("week3:escape"));
}

TEST(Assets, ImagesAndSoundsLoadThroughTheirLayers) {
    GameFolder game;
    // A 2 x 1 24-bit BMP: one red pixel, one blue pixel (rows padded to 4 bytes).
    const unsigned char bmp[] = {'B',  'M',  62,  0,   0, 0, 0, 0, 0, 0, 54,   0,    0, 0,  // file header
                                 40,   0,    0,   0,   2, 0, 0, 0, 1, 0, 0,    0,    1, 0,
                                 24,   0,    0,   0,   0, 0, 8, 0, 0, 0, 0x13, 0x0B, 0, 0,
                                 0x13, 0x0B, 0,   0,   0, 0, 0, 0, 0, 0, 0,    0,  // info header
                                 0,    0,    255, 255, 0, 0, 0, 0};                // BGR pixels
    // The size is passed because the bytes contain zeros, at which a plain C string would end. It
    // agrees with the size in the file header: 14 + 40 bytes of headers and one row of 2 x 3 bytes
    // padded to 8 make 62.
    game.dir.write("assets/shared/images/tiny.bmp",
                   std::string(reinterpret_cast<const char*>(bmp), sizeof bmp));
    game.dir.write("assets/shared/sounds/broken.ogg", "not an ogg file");
    // Written after the two files above, so that both are listed.
    game.writeManifests();
    ASSERT_TRUE(Assets::init());

    auto graphic = Assets::getBitmapData("shared:assets/shared/images/tiny.bmp");
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->width, 2);
    EXPECT_EQ(graphic->height, 1);

    game.logged.clear();
    EXPECT_EQ(Assets::getBitmapData("shared:assets/shared/sounds/broken.ogg"), nullptr);
    EXPECT_EQ(Assets::getSound("shared:assets/shared/images/tiny.bmp"), nullptr);
    EXPECT_EQ(Assets::getSound("shared:assets/shared/sounds/broken.ogg"), nullptr);
    EXPECT_EQ(Assets::getSound("nowhere:x.ogg"), nullptr);
    // Four failed loads, one line each: a sound asked for as an image, an image asked for as a
    // sound, a listed sound that cannot be decoded, and an unknown library.
    EXPECT_EQ(game.logged.size(), 4u);
}
