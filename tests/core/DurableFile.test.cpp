/*
 * Checks that DurableFile::replace leaves a whole file wherever the process dies, and that
 * removeLeftovers deletes no more than it should. The first test records the steps of a complete
 * write, then kills a new write before each step in turn and cleans up as the next start would.
 * Both tests point the shared list of unfinished writes into a temporary folder.
 */
#include "core/DurableFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/Log.hpp"
#include "support/CrashAtEachStep.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Silences the log for one test and puts the sink and the list path back in its destructor, which
// also runs when an ASSERT leaves the test early.
struct Quiet {
    Quiet() {
        Log::setSink([](const std::string&) {});
    }
    ~Quiet() {
        DurableFile::setUnfinishedList({});
        Log::setSink(nullptr);
    }
};
}  // namespace

// A replacement killed before each of its steps: the file is the old one or the new one, and the
// next start removes the temporary file it left, listed or not yet listed.
TEST(DurableFile, AReplaceKilledAtAnyStepLeavesTheOldOrTheNewFile) {
    Quiet quiet;
    TempDir dir;
    const fs::path target = dir.path() / "out" / "week1.json";
    const std::string before = "{\"old\": true}";
    // The two contents differ in length, 13 bytes against 1014, so a file cut off halfway matches
    // neither.
    const std::string after = "{\n\t\"new\": \"" + std::string(1000, 'n') + "\"\n}";
    DurableFile::setUnfinishedList(dir.path() / "save" / "unfinished-writes.txt");
    dir.write("out/week1.json", before);
    auto write = [&] {
        std::string error;
        // An error from replace ends the program here, so a failed write cannot pass for a
        // finished one.
        if (!DurableFile::replace(target, after, error)) std::abort();
    };
    const auto steps = CrashAtEachStep::stepsOf(write);
    // Listing, the temporary file's open, halves, sync and close, the rename, the folder, unlisting.
    ASSERT_GE(steps.size(), 8u);
    std::set<std::string> seen;
    for (size_t n = 1; n <= steps.size(); ++n) {
        SCOPED_TRACE("killed before step " + std::to_string(n) + " (" + steps[n - 1] + ")");
        // Puts the old content back, since an earlier round may have got as far as the new one.
        dir.write("out/week1.json", before);
        ASSERT_TRUE(CrashAtEachStep::diesBeforeStep(static_cast<int>(n), write));
        const std::string now = readFile(target);
        EXPECT_TRUE(now == before || now == after) << now.size() << " bytes";
        // Nothing has run before step 1, so the new content is not acceptable in this round.
        if (n == 1) {
            EXPECT_EQ(now, before);
        }
        seen.insert(now);
        DurableFile::removeLeftovers();
        EXPECT_EQ(namesIn(target.parent_path()), std::set<std::string>{"week1.json"});
    }
    // Both contents must turn up, which proves that the kills fell on either side of the switch.
    EXPECT_EQ(seen, (std::set<std::string>{before, after}));
    dir.write("out/week1.json", before);
    write();
    EXPECT_EQ(readFile(target), after);
    EXPECT_EQ(namesIn(target.parent_path()), std::set<std::string>{"week1.json"});
}

// A file must be listed and also be a temporary one to be removed: notes.txt is listed but stays,
// and other.json.part has the right ending but is not listed. The list ends up empty even though
// one of its entries was kept.
TEST(DurableFile, LeftoversAreOnlyTheListedTemporaryFiles) {
    Quiet quiet;
    TempDir dir;
    const fs::path list = dir.path() / "unfinished-writes.txt";
    DurableFile::setUnfinishedList(list);
    const fs::path mine = dir.write("a/chart.json.part", "half");
    const fs::path theirs = dir.write("a/notes.txt", "keep");
    const fs::path unlisted = dir.write("a/other.json.part", "keep");
    dir.write("unfinished-writes.txt", mine.generic_string() + "\n" + theirs.generic_string() + "\n");
    DurableFile::removeLeftovers();
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(theirs));
    EXPECT_TRUE(fs::exists(unlisted));
    EXPECT_EQ(readFile(list), "");
}
