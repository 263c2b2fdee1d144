/*
 * Builds menu character sprites from small JSON files and atlases written by the fixture, then
 * checks loading, fallback and switching. The JSON supplies the image, scale, offset and animation
 * names, and a character that cannot be loaded takes on the look of "bf".
 */
#include "menus/MenuCharacter.hpp"

#include "MenusFixture.hpp"

using namespace menutest;

namespace {

class MenuCharacterTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        character("bf", "bf idle", 1);
        character("half", "half idle", 0.5);
        // Atlas and JSON have to agree: character() names the image "menu_" plus the name, and its
        // animation names must match the frame prefixes given here.
        writeAtlas("menucharacters/menu_bf", {"bf idle", "bf confirm"});
        writeAtlas("menucharacters/menu_half", {"half idle", "half confirm"});
        Assets::init("manifest");
    }
    void character(const std::string& name, const std::string& idle, double scale) {
        dir.write("assets/images/menucharacters/" + name + ".json",
                  R"({"image": "menu_)" + name + R"(", "scale": )" + std::to_string(scale) +
                      R"(, "position": [3, 4], "idle_anim": ")" + idle + R"(", "confirm_anim": ")" + name +
                      R"( confirm"})");
    }
};

TEST_F(MenuCharacterTest, LoadsItsFileAndFallsBackToTheDefault) {
    dir.write("assets/images/menucharacters/broken.json", "{ not json");
    struct Case {
        std::string name;
        std::string shown;  // whose atlas frames it shows
        double scale;
    };
    // The last three names have no usable file, so they show bf at scale 1, yet character keeps
    // the name asked for. The name with a path in it does not reach "half".
    for (const auto& c : {Case{"bf", "bf", 1}, Case{"half", "half", 0.5}, Case{"missing", "bf", 1},
                          Case{"broken", "bf", 1}, Case{"../../half", "bf", 1}}) {
        MenuCharacter sprite(10, c.name);
        EXPECT_EQ(sprite.character, c.name);
        EXPECT_TRUE(sprite.visible) << c.name;
        ASSERT_NE(sprite.animation.getByName("idle"), nullptr) << c.name;
        EXPECT_NE(sprite.animation.getByName("confirm"), nullptr) << c.name;
        EXPECT_EQ(sprite.frame()->name.rfind(c.shown + " idle", 0), 0u) << c.name;
        EXPECT_DOUBLE_EQ(sprite.scale.x, c.scale) << c.name;
        // Width follows the scale (8 * 0.5 = 4 for half), while the offset stays at the file's 3
        // and 4.
        EXPECT_DOUBLE_EQ(sprite.width, 8 * c.scale) << c.name;
        EXPECT_DOUBLE_EQ(sprite.offset.x, 3);
        EXPECT_DOUBLE_EQ(sprite.offset.y, 4);
        EXPECT_DOUBLE_EQ(sprite.x, 10);
    }
}

TEST_F(MenuCharacterTest, SameNameKeepsTheAnimationAndTheEmptyNameHides) {
    MenuCharacter sprite(0);
    EXPECT_EQ(sprite.character, "bf");
    // "confirm" serves as a marker: a reload would put the sprite back to "idle", as the switch to
    // "half" does below.
    sprite.animation.play("confirm");
    sprite.changeCharacter("bf");
    EXPECT_EQ(sprite.animation.name(), "confirm") << "no reload";
    sprite.changeCharacter("");
    EXPECT_FALSE(sprite.visible);
    sprite.changeCharacter("half");
    EXPECT_TRUE(sprite.visible);
    EXPECT_EQ(sprite.animation.name(), "idle");
}

}  // namespace
