/*
 * Checks what FlxTypedGroup does when its member list changes, above all in the middle of an
 * update pass. Probes write their name to a shared log when updated and then run an optional hook,
 * through which a test edits the group from inside the pass. The log shows who was visited and in
 * what order, and a second pass shows what the edit left behind. The last two tests look at slots
 * outside a pass: how removing, adding and recycling empty or fill them.
 */
#include "core/FlxTypedGroup.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
struct Probe : FlxBasic {
    // Borrowed, not owned: the test's vector must outlive the updates, and update() pushes to it
    // without a null check.
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void()> onUpdate;
    Probe(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void update(double) override {
        // The name is logged before the hook runs, so a probe that removes itself still counts as
        // visited.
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
    // The hooks of b and c would otherwise remove d and add e a second time; a needs no reset
    // because it is out of the group.
    b->onUpdate = nullptr;
    c->onUpdate = nullptr;
    group.update(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "e"}));
}

// Code may edit `members` directly while the group iterates, dropping the only reference to a
// member. Members here are owned by the group alone; b edits the list during its update.
TEST(FlxTypedGroup, DirectEditsOfTheListDuringAPassVisitOnlyWhatIsStillThere) {
    using Members = std::vector<std::shared_ptr<Probe>>;
    struct Case {
        const char* what;
        std::function<void(Members&, std::vector<std::string>*)> edit;
        std::vector<std::string> visited;
        std::vector<std::string> nextPass;
    };
    const std::vector<Case> cases = {
        {"b erases d", [](Members& m, auto*) { m.erase(m.begin() + 3); }, {"a", "b", "c"}, {"a", "b", "c"}},
        {"b erases itself",
         [](Members& m, auto*) { m.erase(m.begin() + 1); },
         {"a", "b", "c", "d"},
         {"a", "c", "d"}},
        {"b erases a, already visited",
         [](Members& m, auto*) { m.erase(m.begin()); },
         {"a", "b", "c", "d"},
         {"b", "c", "d"}},
        {"b empties the list", [](Members& m, auto*) { m.clear(); }, {"a", "b"}, {}},
        {"b puts a new member first",
         [](Members& m, std::vector<std::string>* log) {
             m.insert(m.begin(), std::make_shared<Probe>(log, "n"));
         },
         {"a", "b", "c", "d"},
         {"n", "a", "b", "c", "d"}},
        {"b swaps d for a new member",
         [](Members& m, std::vector<std::string>* log) { m[3] = std::make_shared<Probe>(log, "n"); },
         {"a", "b", "c"},
         {"a", "b", "c", "n"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        FlxTypedGroup<Probe> group;
        for (const char* name : {"a", "b", "c", "d"}) group.add(std::make_shared<Probe>(&log, name));
        // A weak reference, so that the test itself does not keep b alive and hide whether the
        // group does.
        std::weak_ptr<Probe> b = group.members[1];
        bool heldDuringItsUpdate = false;
        group.members[1]->onUpdate = [&] {
            c.edit(group.members, &log);
            // Read after the edit, while b is still running: if the list held the only reference,
            // erasing b would have destroyed it here.
            heldDuringItsUpdate = !b.expired();
        };
        group.update(1.0 / 60);
        EXPECT_EQ(log, c.visited) << c.what;
        EXPECT_TRUE(heldDuringItsUpdate) << c.what;
        // The lock fails where the edit dropped b for good. Where b survives, its hook must go, or
        // the second pass would edit the list again.
        if (auto still = b.lock()) still->onUpdate = nullptr;
        log.clear();
        group.update(1.0 / 60);
        EXPECT_EQ(log, c.nextPass) << c.what;
    }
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
    // b was in slot 1; the splice closes that slot, so the length falls from 2 to 1 and c keeps
    // slot 0.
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
    // a is alive again, so there is no dead member to revive and the factory runs for the first
    // time.
    auto fresh = group.recycle(factory);
    EXPECT_NE(fresh, a);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(group.length(), 2);
}
