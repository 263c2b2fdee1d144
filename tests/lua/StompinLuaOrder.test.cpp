// Display order and group removal from scripts.
#include "LuaFixture.hpp"

namespace {

// Checks how scripts read and change an object's place in the screen's display list, and how they
// take entries out of groups and arrays. A small Lua script wraps the three functions as order,
// move and take; the tests call these with C++ values and compare the outcome with the game's own
// containers. The last test makes the same kind of change from onUpdate, while the screen is busy
// updating its members.
class OrderTest : public LuaFixture {
protected:
    void SetUp() override {
        LuaFixture::SetUp();
        host = script(R"(
            function onCreate() luaDebugMode = true end
            function order(name) return getObjectOrder(name) end
            function move(name, position) setObjectOrder(name, position) end
            function take(obj, i, keep) removeFromGroup(obj, i, keep) end
        )");
    }

    int order(const std::string& name) {
        return static_cast<int>(host->call("order", {Value(name)}).toInt());
    }
    int indexOf(const std::shared_ptr<FlxBasic>& object) const { return game->indexOf(object); }

    std::shared_ptr<StompinLua> host;
};

TEST_F(OrderTest, OrderIsThePositionInTheDisplayList) {
    const int player = indexOf(game->boyfriendGroup);
    ASSERT_GT(player, 0);
    EXPECT_EQ(order("boyfriendGroup"), player);

    auto front = sprite("front", 0, true);
    EXPECT_EQ(order("front"), indexOf(front));
    host->call("move", {Value("front"), Value(player)});
    EXPECT_EQ(indexOf(front), player) << "a sprite from in front goes directly below the player";
    EXPECT_EQ(indexOf(game->boyfriendGroup), player + 1);

    auto behind = sprite("behind");
    game->insert(0, behind);
    behind->wasAdded = true;
    // Read again, because the insert at 0 has pushed the player's group up by one.
    const int playerNow = indexOf(game->boyfriendGroup);
    // The given position is where the sprite ends up. With the sprite at 0 and the player at 5,
    // taking the sprite out drops the player to 4, and putting it back at 5 leaves it just above.
    host->call("move", {Value("behind"), Value(playerNow)});
    EXPECT_EQ(indexOf(game->boyfriendGroup), playerNow - 1);
    EXPECT_EQ(indexOf(behind), playerNow) << "a sprite from below ends directly above the player";

    host->call("move", {Value("behind"), Value(100000)});
    EXPECT_EQ(indexOf(behind), static_cast<int>(game->members.size()) - 1) << "past the end appends";
    EXPECT_TRUE(debugLines().empty());
}

TEST_F(OrderTest, ASpriteNotAddedIsMissing) {
    sprite("loose");
    EXPECT_EQ(order("loose"), -1);
    // Position 0 is valid, so the failure comes from the object alone. Reading and moving each log
    // one line, hence the same text twice.
    host->call("move", {Value("loose"), Value(0)});
    EXPECT_EQ(debugLines(),
              (std::vector<std::string>{"Object loose doesn't exist!", "Object loose doesn't exist!"}));
    EXPECT_EQ(order("songScore"), -1) << "a member that is no engine object is missing too";
}

TEST_F(OrderTest, RemovingFromGroupsAndArrays) {
    auto first = std::make_shared<Note>(8000, 0);
    auto second = std::make_shared<Note>(8100, 1);
    game->notes->add(first);
    game->notes->add(second);

    host->call("take", {Value("notes"), Value(0), Value(true)});
    EXPECT_EQ(game->notes->indexOf(first), -1);
    EXPECT_TRUE(first->alive && !first->isDestroyed()) << "kept alive, only taken out";

    // Index 0 again: the first note has been taken out, so the second has moved up into its place.
    // Without the third argument the note is destroyed as well.
    host->call("take", {Value("notes"), Value(0)});
    EXPECT_EQ(game->notes->indexOf(second), -1);
    EXPECT_FALSE(second->alive);
    EXPECT_TRUE(second->isDestroyed());
    host->call("take", {Value("notes"), Value(5)});  // past the end: nothing

    // A copy of the list, which keeps the removed note alive for the checks below.
    const auto waiting = game->unspawnNotes;
    ASSERT_GE(waiting.size(), 2u);
    host->call("take", {Value("unspawnNotes"), Value(0)});
    ASSERT_EQ(game->unspawnNotes.size(), waiting.size() - 1);
    EXPECT_EQ(game->unspawnNotes[0], waiting[1]) << "the next waiting note is gone and never spawns";
    // Unlike an entry of the notes group, one taken from this array is dropped without being
    // destroyed.
    EXPECT_FALSE(waiting[0]->isDestroyed());
}

// A sprite that counts the frames it was updated in.
class CountingSprite : public ModchartSprite {
public:
    int updates = 0;
    void update(double elapsed) override {
        ++updates;
        ModchartSprite::update(elapsed);
    }
};

TEST_F(OrderTest, MovesFromAHookDuringTheScreensUpdateNeitherSkipNorRepeat) {
    std::vector<std::shared_ptr<CountingSprite>> counted;
    for (const char* tag : {"a", "b", "c"}) {
        auto s = std::make_shared<CountingSprite>();
        game->modchartSprites[tag] = s;
        // Added in the order a, b, c, so the script's moves have to carry "c" down and "a" up past
        // the others.
        game->add(s);
        s->wasAdded = true;
        counted.push_back(s);
    }
    script(
        "function onUpdate() setObjectOrder('c', 0) setObjectOrder('a', 100000) removeFromGroup('notes', 0) "
        "end",
        "mover");
    // A plain walk by index could miss a sprite moved behind it or meet one again that was moved
    // ahead, so the count must be exactly 1 after one frame.
    harness_->step(1);
    for (const auto& s : counted) EXPECT_EQ(s->updates, 1);
    // The second frame starts from the changed order, and the same moves must again leave one
    // update for each sprite.
    harness_->step(1);
    for (const auto& s : counted) EXPECT_EQ(s->updates, 2);
}

}  // namespace
