/*
 * Checks that a sprite group passes its position, alpha, colour, visibility and scroll factor on
 * to its members, and that members can be removed while it updates. The tests write plain fields
 * on the group and then call update, draw or syncMembers, after which the members must have caught
 * up. Members hold absolute positions while in the group and get relative ones back on removal.
 */
#include "gfx/FlxSpriteGroup.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/FlxG.hpp"

namespace {
// Logs its name on each update and then runs an optional hook. Logging comes first, so a probe
// that removes itself is still recorded.
struct Probe : FlxSprite {
    Probe(double x, double y, std::vector<std::string>* log, std::string name)
        : FlxSprite(x, y), log(log), name(std::move(name)) {}
    // Not owned; the vector has to outlive the probe's updates.
    std::vector<std::string>* log;
    std::string name;
    std::function<void()> onUpdate;
    void update(double elapsed) override {
        FlxSprite::update(elapsed);
        log->push_back(name);
        if (onUpdate) onUpdate();
    }
};
}  // namespace

TEST(FlxSpriteGroup, MembersFollowTheGroup) {
    auto group = std::make_shared<FlxSpriteGroup>(100, 50);
    auto a = group->add(std::make_shared<FlxSprite>(10, 20));
    EXPECT_EQ(a->x, 110) << "added relative to the group";
    EXPECT_EQ(a->y, 70);

    group->x = 130;
    group->y = 40;
    group->alpha = 0.5;
    group->visible = false;
    group->color = 0xFF00FF00;
    group->scrollFactor.set(0, 0);
    group->update(1.0 / 60);
    // Members move by the group's change, +30 and -10: 110 becomes 140 and 70 becomes 60.
    EXPECT_EQ(a->x, 140);
    EXPECT_EQ(a->y, 60);
    EXPECT_DOUBLE_EQ(a->alpha, 0.5);
    EXPECT_FALSE(a->visible);
    EXPECT_EQ(uint32_t(a->color), 0xFF00FF00u);
    EXPECT_EQ(a->scrollFactor, FlxPoint(0, 0));

    // A member added later takes the group's state at once, and its own changes are kept.
    auto b = group->add(std::make_shared<FlxSprite>(0, 0));
    EXPECT_EQ(b->x, 130);
    EXPECT_DOUBLE_EQ(b->alpha, 0.5);
    EXPECT_EQ(b->scrollFactor, FlxPoint(0, 0));
    b->alpha = 0.8;
    group->alpha = 0.25;  // halves every member's alpha
    group->draw();
    EXPECT_DOUBLE_EQ(a->alpha, 0.25);
    EXPECT_DOUBLE_EQ(b->alpha, 0.4);
    group->alpha = 0;
    // Passes the zero on before the next change. A ratio cannot bring a member back from 0, which
    // is why the value is then taken over directly.
    group->syncMembers();
    group->alpha = 1;  // from 0 every member takes the group's value
    group->syncMembers();
    EXPECT_DOUBLE_EQ(a->alpha, 1.0);
    EXPECT_DOUBLE_EQ(b->alpha, 1.0);

    group->remove(a, true);
    EXPECT_EQ(a->x, 10) << "removed members become absolute again";
    EXPECT_EQ(group->length(), 1);
    group->x += 5;
    group->update(1.0 / 60);
    EXPECT_EQ(a->x, 10);
    EXPECT_EQ(b->x, 135);
}

TEST(FlxSpriteGroup, ScreenCenterMovesTheMembers) {
    FlxG::width = 1280;
    FlxG::height = 720;
    FlxSpriteGroup group(0, 0);
    auto a = group.add(std::make_shared<FlxSprite>(0, 0));
    auto b = group.add(std::make_shared<FlxSprite>(0, 0));
    a->makeGraphic(100, 20);
    b->makeGraphic(60, 40);
    b->x = 100;
    group.screenCenter();
    // The members span 0 to 100 + 60 across and the taller one is 40 high, so the box being
    // centred is 160 x 40 and a lands at 560, 340.
    EXPECT_EQ(group.width, 160);
    EXPECT_EQ(a->x, (1280 - 160) / 2.0);
    EXPECT_EQ(b->x, (1280 - 160) / 2.0 + 100);
    EXPECT_EQ(a->y, (720 - 40) / 2.0);
}

TEST(FlxSpriteGroup, MembersMayLeaveDuringTheGroupsUpdate) {
    std::vector<std::string> log;
    auto group = std::make_shared<FlxSpriteGroup>();
    auto a = std::make_shared<Probe>(0, 0, &log, "a");
    auto b = std::make_shared<Probe>(0, 0, &log, "b");
    auto c = std::make_shared<Probe>(0, 0, &log, "c");
    for (auto& p : {a, b, c}) group->add(p);
    // The local pointer still holds a, so its hook does not destroy the object it runs on.
    a->onUpdate = [&] { group->remove(a, true); };  // spliced out: b must not be skipped
    b->onUpdate = [&] {
        group->remove(c, true);
        c->destroy();
    };
    group->update(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    log.clear();
    // b's hook runs again here, so removing and destroying the already departed c a second time
    // must do no harm.
    group->update(1.0 / 60);
    EXPECT_EQ(log, std::vector<std::string>{"b"});
    EXPECT_EQ(group->members.size(), 1u);

    int visited = 0;
    group->forEach([&](const std::shared_ptr<FlxSprite>&) { ++visited; });
    EXPECT_EQ(visited, 1);
}
