/*
 * Tests a barrier that hands out callbacks and runs one final callback when none is outstanding.
 * Each add() raises the outstanding count and the first run of its callback lowers it, with ids
 * built from a running index and a name. Progress is observed through the log sink and the fired
 * and unfired lists.
 */
#include "screens/MultiCallback.hpp"

#include <gtest/gtest.h>

#include "core/Log.hpp"

namespace {
// The sink holds `this`, so the object must stay where it was built, and its destructor detaches
// the sink. Cutting at the first ": " keeps later ones: "a.cpp:12: L: fired 0:x" becomes "L: fired
// 0:x".
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        Log::setSink([this](const std::string& line) {
            // Drop the "file:line: " prefix.
            auto pos = line.find(": ");
            lines.push_back(pos == std::string::npos ? line : line.substr(pos + 2));
        });
    }
    ~LogCapture() { Log::setSink(nullptr); }
};
}  // namespace

TEST(MultiCallback, FiresOnceWhenEveryHandedOutCallbackRanAndLogsEachStep) {
    LogCapture log;
    int finals = 0;
    auto barrier = MultiCallback::make([&] { ++finals; }, "L");
    auto intro = barrier->add("introComplete");
    // Names may repeat; the index keeps the ids apart as 1:x and 2:x.
    auto second = barrier->add("x");
    auto third = barrier->add("x");

    intro();
    // Were this repeat counted, the three calls up to second() would use up the count and fire the
    // final callback too early.
    intro();
    second();
    EXPECT_EQ(finals, 0);
    third();
    EXPECT_EQ(finals, 1);

    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "L: fired 0:introComplete, 2 remaining",
                             "L: already fired 0:introComplete",
                             "L: fired 1:x, 1 remaining",
                             "L: fired 2:x, 0 remaining",
                             "L: all callbacks fired",
                         }));
    EXPECT_EQ(barrier->getFired(), (std::vector<std::string>{"0:introComplete", "1:x", "2:x"}));
    EXPECT_TRUE(barrier->getUnfired().empty());
}

TEST(MultiCallback, UntitledIdsCopiesAndReopeningAfterFiring) {
    LogCapture log;
    int finals = 0;
    // Declared outside the block so that it outlives the local barrier handle.
    std::function<void()> only;
    {
        auto barrier = MultiCallback::make([&] { ++finals; });
        only = barrier->add();
        EXPECT_EQ(barrier->getUnfired(), (std::vector<std::string>{"0:untitled"}));
        auto copy = barrier->getUnfired();
        copy.clear();
        EXPECT_EQ(barrier->getUnfired().size(), 1u) << "getUnfired returns a copy";
    }
    only();  // the callback keeps its barrier alive
    only();
    EXPECT_EQ(finals, 1);
    EXPECT_TRUE(log.lines.empty()) << "no logId, no log";
}

TEST(MultiCallback, AddAfterFiringRunsTheFinalCallbackAgain) {
    int finals = 0;
    auto barrier = MultiCallback::make([&] { ++finals; });
    // Takes the count from 1 to 0, so the final callback runs for the first time here. The next
    // add() raises it to 1 again, while length keeps counting callbacks that already ran and
    // reaches 2.
    barrier->add("a")();
    auto later = barrier->add("b");
    EXPECT_EQ(barrier->numRemaining, 1);
    EXPECT_EQ(barrier->length, 2);
    later();
    EXPECT_EQ(finals, 2);
}
