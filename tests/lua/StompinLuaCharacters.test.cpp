// Characters, camera aim and shake, and the mouse from scripts: a role table per function.
#include "LuaGameFixture.hpp"
#include "characters/Character.hpp"
#include "input/FlxMouse.hpp"

namespace {

// Calls the Lua functions for characters, cameras and mouse, and checks the C++ objects they read
// or change. SetUp gives the three character groups different coordinates, so a returned number
// tells which group a role string picked. The tests send role strings through eval on one empty
// script, then look at the game's groups, maps and cameras. Role strings are not read alike by
// each function: "opponent" is the dad's group for positions, but the player for animation,
// preloading and the camera.
class CharactersTest : public LuaGameFixture {
protected:
    void SetUp() override {
        LuaGameFixture::SetUp();
        host = run("");
        game->boyfriendGroup->x = 700;
        game->dadGroup->x = 100;
        game->gfGroup->x = 400;
        game->boyfriendGroup->y = 10;
        game->dadGroup->y = 20;
        game->gfGroup->y = 30;
        // Comes after the direct writes to x and y, and before a test takes a character's position
        // as its baseline.
        for (auto& group : {game->boyfriendGroup, game->dadGroup, game->gfGroup}) group->syncMembers();
    }
    std::shared_ptr<StompinLua> host;
};

TEST_F(CharactersTest, PositionRolesNameTheGroups) {
    const std::vector<std::tuple<std::string, double, double>> table = {
        {"gf", 400, 30}, {"GirlFriend", 400, 30}, {"dad", 100, 20}, {"Opponent", 100, 20},
        {"bf", 700, 10}, {"boyfriend", 700, 10},  {"", 700, 10},    {"nil", 700, 10},
    };
    for (const auto& [role, x, y] : table) {
        // The "nil" row stands for a bare Lua nil, while the other roles are quoted. So one row
        // runs getCharacterX(nil) and another getCharacterX(''), and both must fall back to the
        // player's 700 and 10.
        const std::string arg = role == "nil" ? "nil" : "'" + role + "'";
        EXPECT_EQ(eval(*host, "getCharacterX(" + arg + ")").toNumber(), x) << role;
        EXPECT_EQ(eval(*host, "getCharacterY(" + arg + ")").toNumber(), y) << role;
    }
    // Measured from a baseline, because the character may stand off from its group's origin: the
    // group goes from 700 to 750, so the character must move by 50.
    const double before = game->boyfriend->x;
    eval(*host, "setCharacterX('bf', 750)");
    eval(*host, "setCharacterY('opponent', 55)");
    EXPECT_EQ(game->boyfriendGroup->x, 750);
    EXPECT_DOUBLE_EQ(game->boyfriend->x, before + 50) << "the group moves its character";
    EXPECT_EQ(game->dadGroup->y, 55);
}

TEST_F(CharactersTest, AnimationRolesKnowOnlyDadAndTheGirlfriend) {
    for (Character* c : std::vector<Character*>{game->boyfriend.get(), game->dad.get(), game->gf.get()}) {
        c->dance();  // built now, so the frames below stay
        c->makeGraphic(4, 4);
        // Only "wave" gets an offset entry. "idle" needs none, as the test plays it directly on
        // the animation controller.
        c->animOffsets["wave"] = {0, 0};
        c->animation.add("wave", {0}, 24, false);
        c->animation.add("idle", {0}, 24, false);
    }
    const std::vector<std::pair<std::string, Character*>> table = {
        {"dad", game->dad.get()},
        {"DAD", game->dad.get()},
        {"gf", game->gf.get()},
        {"girlfriend", game->gf.get()},
        {"opponent", game->boyfriend.get()},
        {"bf", game->boyfriend.get()},
    };
    for (const auto& [role, character] : table) {
        // Puts all three back to "idle" before each row, or a "wave" left by an earlier row would
        // let this one pass.
        for (Character* c : std::vector<Character*>{game->boyfriend.get(), game->dad.get(), game->gf.get()})
            c->animation.play("idle", true);
        eval(*host, "characterPlayAnim('" + role + "', 'wave', true)");
        EXPECT_EQ(character->animation.name(), "wave") << role;
    }
    // Without an offset entry the animation is not played.
    game->gf->animation.play("idle", true);
    const std::string before = game->gf->animation.name();
    eval(*host, "characterPlayAnim('gf', 'singLEFT')");
    EXPECT_EQ(game->gf->animation.name(), before);

    // "opponent" makes the player dance.
    game->boyfriend->animation.play("wave", true);
    // Both start on "wave", so whichever returns to "idle" is the one that danced.
    game->dad->animation.play("wave", true);
    eval(*host, "characterDance('opponent')");
    EXPECT_EQ(game->boyfriend->animation.name(), "idle");
    EXPECT_EQ(game->dad->animation.name(), "wave");
}

TEST_F(CharactersTest, AddCharacterToListPreloadsIntoTheRolesSlot) {
    eval(*host, "addCharacterToList('dad-two', 'dad')");
    eval(*host, "addCharacterToList('gf-two', 'Girlfriend')");
    eval(*host, "addCharacterToList('bf-two', 'opponent')");
    eval(*host, "addCharacterToList('../../etc/passwd', 'dad')");
    eval(*host, "addCharacterToList(nil, 'dad')");
    EXPECT_TRUE(game->dadMap.count("dad-two"));
    EXPECT_TRUE(game->gfMap.count("gf-two"));
    EXPECT_TRUE(game->boyfriendMap.count("bf-two")) << "opponent is the player slot here";
    EXPECT_FALSE(game->dadMap.count("../../etc/passwd"));
    // Compared with a small bound instead of zero, so a tiny alpha that is not quite zero passes
    // too.
    EXPECT_LT(game->dadMap["dad-two"]->alpha, 0.001) << "present but unseen";
}

TEST_F(CharactersTest, CameraTargetIsTheOpponentOnlyForExactlyDad) {
    eval(*host, "cameraSetTarget('dad')");
    const double towardsDad = game->camFollow->x;
    eval(*host, "cameraSetTarget('bf')");
    const double towardsPlayer = game->camFollow->x;
    // If both targets gave the same x, the loop below could not tell them apart, so the test stops
    // here.
    ASSERT_NE(towardsDad, towardsPlayer);
    for (const std::string target : {"Dad", "opponent", "", "dad "}) {
        // Aims at the dad first, so each string has to move the camera; otherwise a call that did
        // nothing would still show the player's x.
        eval(*host, "cameraSetTarget('dad')");
        eval(*host, "cameraSetTarget('" + target + "')");
        EXPECT_EQ(game->camFollow->x, towardsPlayer) << target;
    }
}

TEST_F(CharactersTest, CameraShakeIsForcedOnTheNamedCamera) {
    eval(*host, "cameraShake('hud', 0.05, 0.5)");
    frames(2);
    const FlxPoint hud = game->camHUD->shakeOffset();
    const FlxPoint world = game->camGame->shakeOffset();
    // One axis is enough, since a shake offset may be zero on the other.
    EXPECT_TRUE(hud.x != 0 || hud.y != 0);
    EXPECT_TRUE(world.x == 0 && world.y == 0);
    frames(40);
    EXPECT_TRUE(game->camHUD->shakeOffset().x == 0 && game->camHUD->shakeOffset().y == 0)
        << "over after 0.5 s";
}

TEST_F(CharactersTest, MouseIsReadInTheNamedCamerasView) {
    // At zoom 1 the HUD's view matches the screen, so 100 and 50 come back unchanged. The world
    // camera at zoom 2 must give another x for the same mouse position.
    game->camGame->zoom = 2;
    game->camHUD->zoom = 1;
    FlxG::mouse.screenX = 100;
    FlxG::mouse.screenY = 50;
    const double hud = eval(*host, "getMouseX('hud')").toNumber();
    const double world = eval(*host, "getMouseX('')").toNumber();
    EXPECT_DOUBLE_EQ(hud, 100);
    EXPECT_NE(hud, world);
    EXPECT_DOUBLE_EQ(eval(*host, "getMouseY('camhud')").toNumber(), 50);
}

}  // namespace
