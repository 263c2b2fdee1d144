// The character file as the editor writes it, and the reader's refusals that the editor relies on.
#include <gtest/gtest.h>

#include "CharacterFixtures.hpp"
#include "characters/Character.hpp"

// Compares the complete saved text, so key order, tabs and number format all count. "mod_note"
// stands first in the input but is written last, after the known keys.
TEST(CharacterFile, TheEditorWritesTheTenKeysInItsOrderThenTheFilesOwnRootKeys) {
    auto root = Json::parse(R"({"mod_note": "keep me", "image": "characters/x", "healthicon": "x",
        "position": [5, -10], "camera_position": [20, 30], "flip_x": true, "scale": 1.5,
        "animations": [{"name": "X idle", "anim": "idle", "fps": 24, "tag": 1, "offsets": [3, -2]}]})");
    ASSERT_TRUE(root);
    CharacterFile file = CharacterFile::fromJson(*root);
    // Changes an entry that came from a file: the new numbers replace the old ones, and its keys
    // stay in the order they were read.
    file.animations[0].setOffsets(13, -3);
    // This entry has no source text to follow, so it is written in the fixed order of a new one.
    // "loop" is never set here and is saved as false.
    CharacterAnimation made;
    made.anim = "singUP";
    made.name = "X up";
    made.fps = 24;
    made.indices = {0, 2};
    made.offsets = {0, 0};
    file.animations.push_back(made);
    // The input has no colours, so these come from the field and show that edits reach the output.
    file.healthbar_colors = {10, 20, 30};

    // The entry as read keeps its own keys (and no "loop" or "indices" it never had); the new
    // one has the editor's six. A file without "sing_duration" saves 0.
    const std::string expected =
        "{\n"
        "\t\"animations\": [\n"
        "\t\t{\n"
        "\t\t\t\"name\": \"X idle\",\n"
        "\t\t\t\"anim\": \"idle\",\n"
        "\t\t\t\"fps\": 24,\n"
        "\t\t\t\"tag\": 1,\n"
        "\t\t\t\"offsets\": [\n\t\t\t\t13,\n\t\t\t\t-3\n\t\t\t]\n"
        "\t\t},\n"
        "\t\t{\n"
        "\t\t\t\"offsets\": [\n\t\t\t\t0,\n\t\t\t\t0\n\t\t\t],\n"
        "\t\t\t\"indices\": [\n\t\t\t\t0,\n\t\t\t\t2\n\t\t\t],\n"
        "\t\t\t\"fps\": 24,\n"
        "\t\t\t\"anim\": \"singUP\",\n"
        "\t\t\t\"loop\": false,\n"
        "\t\t\t\"name\": \"X up\"\n"
        "\t\t}\n"
        "\t],\n"
        "\t\"no_antialiasing\": false,\n"
        "\t\"image\": \"characters/x\",\n"
        "\t\"position\": [\n\t\t5,\n\t\t-10\n\t],\n"
        "\t\"healthicon\": \"x\",\n"
        "\t\"flip_x\": true,\n"
        "\t\"healthbar_colors\": [\n\t\t10,\n\t\t20,\n\t\t30\n\t],\n"
        "\t\"camera_position\": [\n\t\t20,\n\t\t30\n\t],\n"
        "\t\"sing_duration\": 0,\n"
        "\t\"scale\": 1.5,\n"
        "\t\"mod_note\": \"keep me\"\n"
        "}";
    EXPECT_EQ(file.print(), expected);

    // Empty lists print as [].
    CharacterFile empty = CharacterFile::fromJson(Json::Value::parse(R"({"animations": []})"));
    EXPECT_NE(empty.print().find("\"animations\": [],"), std::string::npos) << empty.print();
}

using CharacterFileReading = ContentTree;

// Unlike the character's constructor, this reader does not replace a damaged file with the
// default: it returns no file, together with the path and the reason. Only a name that is not
// found leads to "bf".
TEST_F(CharacterFileReading, BadFilesAreRefusedWithTheReasonAndPackerAtlasesAreFoundInMods) {
    write("assets/characters/bf.json", R"({"image": "b"})");
    write("assets/characters/broken.json", "{ not json");
    write("mods/characters/listed.json", "[1, 2]");
    struct Case {
        std::string name;
        bool read;
        std::string path;
        std::string error;
    };
    // "nobody" succeeds with the default's path, so a caller can tell from the path that another
    // file was read. A refused file keeps its own path.
    const Case cases[] = {
        {"bf", true, "assets/characters/bf.json", ""},
        {"nobody", true, "assets/characters/bf.json", ""},
        {"broken", false, "assets/characters/broken.json", "not valid JSON"},
        {"listed", false, "mods/characters/listed.json", "not a character record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh result for each name; `file` is empty when the read was refused, so it has to be
        // checked before use.
        CharacterFileRead read = Character::readCharacterFile(c.name);
        EXPECT_EQ(read.file.has_value(), c.read);
        EXPECT_EQ(read.path, c.path);
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }

    // With the default gone, a name that is not found has nothing to fall back to, and the read
    // fails.
    std::filesystem::remove(dir_.path() / "assets/characters/bf.json");
    CharacterFileRead none = Character::readCharacterFile("nobody");
    EXPECT_FALSE(none.file);
    EXPECT_NE(none.error.find("no such file"), std::string::npos) << none.error;

    // The game and the editor both see a mod's packer text.
    write("mods/images/packed.txt", "a = 0 0 4 4\n");
    write("assets/images/sparrow.xml", "<TextureAtlas/>");
    // The text file under mods/images decides it, with no packer file in assets. An image that has
    // only an XML file is not a packer atlas.
    EXPECT_TRUE(Character::usesPackerAtlas("packed"));
    EXPECT_FALSE(Character::usesPackerAtlas("sparrow"));
    EXPECT_FALSE(Character::usesPackerAtlas(""));
}
