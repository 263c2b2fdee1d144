#include "core/FlxTypedGroup.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
struct Probe : FlxBasic {
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void()> onUpdate;
    Probe(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void update(double) override {
        log->push_back(name);
        if (onUpdate) onUpdate();
    }
};
}  // namespace

TEST(FlxTypedGroup, MutationDuringUpdateSkipsNothingAndRepeatsNothing) {
    std::vector<std::string> log;
    FlxTypedGroup<Probe> group;
    auto a = group.add(std::make_shared<Probe>(&log, "a"));
    auto b = group.add(std::make_shared<Probe>(&log, "b"));
    auto c = group.add(std::make_shared<Probe>(&log, "c"));
    auto d = group.add(std::make_shared<Probe>(&log, "d"));

    // a removes itself with splice (c must not be skipped), b removes d (d must not run),
    // c adds e (e runs from the next pass on).
    auto e = std::make_shared<Probe>(&log, "e");
    a->onUpdate = [&] { group.remove(a, true); };
    b->onUpdate = [&] {
        group.remove(d, true);
        d->destroy();
    };
    c->onUpdate = [&] { group.add(e); };

    group.update(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));

    log.clear();
    b->onUpdate = nullptr;
    c->onUpdate = nullptr;
    group.update(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "e"}));
}

TEST(FlxTypedGroup, RemoveWithoutSpliceLeavesSlotAndAddRefillsIt) {
    FlxTypedGroup<FlxBasic> group;
    auto a = group.add(std::make_shared<FlxBasic>());
    auto b = group.add(std::make_shared<FlxBasic>());
    group.remove(a);
    ASSERT_EQ(group.length(), 2);
    EXPECT_EQ(group.members[0], nullptr);
    auto c = group.add(std::make_shared<FlxBasic>());
    EXPECT_EQ(group.indexOf(c), 0);
    group.remove(b, true);
    EXPECT_EQ(group.length(), 1);
    EXPECT_EQ(group.add(c), c);
    EXPECT_EQ(group.length(), 1) << "adding a member twice does nothing";
}

TEST(FlxTypedGroup, RecycleRevivesDeadMemberBeforeCreating) {
    FlxTypedGroup<FlxBasic> group;
    auto a = group.add(std::make_shared<FlxBasic>());
    a->kill();
    int created = 0;
    auto factory = [&] {
        ++created;
        return std::make_shared<FlxBasic>();
    };
    EXPECT_EQ(group.recycle(factory), a);
    EXPECT_TRUE(a->exists);
    auto fresh = group.recycle(factory);
    EXPECT_NE(fresh, a);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(group.length(), 2);
}
