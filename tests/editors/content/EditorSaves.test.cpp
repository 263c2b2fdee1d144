// Every content editor's save, killed before each of its disk steps in turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "EditorFixture.hpp"
#include "core/DurableFile.hpp"
#include "editors/content/CharacterEditorState.hpp"
#include "editors/content/DialogueCharacterEditorState.hpp"
#include "editors/content/DialogueEditorState.hpp"
#include "editors/content/MenuCharacterEditorState.hpp"
#include "editors/content/WeekEditorState.hpp"
#include "support/CrashAtEachStep.hpp"

namespace fs = std::filesystem;

namespace {
// Bare file names in a set, because a directory is listed in no particular order.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}
}  // namespace

class EditorSavesTest : public EditorFixture {};

// The chosen file holds the previous save or the new one whatever step the crash hit, and the next
// start removes the temporary file left beside it.
TEST_F(EditorSavesTest, ACrashAtAnyStepOfAnEditorsSaveLeavesTheOldOrTheNewFile) {
    struct Editor {
        const char* name;
        // Opens the editor; answers the save it asks for.
        std::function<std::function<void()>()> open;
    };
    const Editor editors[] = {
        {"character",
         [&] {
             // The returned save holds its own shared pointer to the screen, so the editor
             // outlives this lambda.
             auto s = open(std::make_shared<CharacterEditorState>("bf", false));
             return std::function<void()>([s] { s->saveCharacter(); });
         }},
        {"dialogue portrait",
         [&] {
             auto s = open(std::make_shared<DialogueCharacterEditorState>());
             return std::function<void()>([s] { s->saveCharacter(); });
         }},
        {"dialogue",
         [&] {
             auto s = open(std::make_shared<DialogueEditorState>());
             return std::function<void()>([s] { s->saveDialogue(); });
         }},
        {"story-menu character",
         [&] {
             auto s = open(std::make_shared<MenuCharacterEditorState>());
             return std::function<void()>([s] { s->saveCharacter(); });
         }},
        {"week",
         [&] {
             auto s = open(std::make_shared<WeekEditorState>());
             return std::function<void()>([s] { WeekEditorState::saveWeek(*s->weekFile); });
         }},
    };
    // The list of unfinished writes goes in a folder beside "out", so that it never shows up in
    // the listing of "out" checked below.
    DurableFile::setUnfinishedList(dir.path() / "save" / "unfinished-writes.txt");
    const fs::path target = dir.path() / "out" / "saved.json";
    const std::string before = "{\"previous\": true}";
    for (const Editor& editor : editors) {
        SCOPED_TRACE(editor.name);
        auto save = editor.open();
        // One whole save, from the request to the disk. The queue is drained until it reports
        // nothing more, since a callback may post another. No frames are stepped, so the same call
        // can be repeated for each crash.
        auto write = [&] {
            save();
            if (chooser->waiting()) chooser->choose(target.string());
            while (MainThreadQueue::drain() > 0) {
            }
        };
        dir.write("out/saved.json", before);
        const auto steps = CrashAtEachStep::stepsOf(write);
        // With too few steps recorded the loop below would check little and still pass.
        ASSERT_GE(steps.size(), 8u);
        std::set<std::string> seen;
        for (size_t n = 1; n <= steps.size(); ++n) {
            SCOPED_TRACE("killed before step " + std::to_string(n) + " (" + steps[n - 1] + ")");
            dir.write("out/saved.json", before);
            ASSERT_TRUE(CrashAtEachStep::diesBeforeStep(static_cast<int>(n), write));
            // Read before the leftovers are removed, so this is what the crash itself left in the
            // target.
            seen.insert(readFile(target));
            // Steps are counted from 1. Death before the first one means nothing has touched the
            // disk, so the old text must be there.
            if (n == 1) {
                EXPECT_EQ(readFile(target), before);
            }
            DurableFile::removeLeftovers();
            EXPECT_EQ(namesIn(target.parent_path()), std::set<std::string>{"saved.json"});
        }
        dir.write("out/saved.json", before);
        write();
        const std::string after = readFile(target);
        EXPECT_NE(after, before);
        // Equality checks both ways: a half-written file would add a third text, and crashes that
        // all left the same text would give just one.
        EXPECT_EQ(seen, (std::set<std::string>{before, after}));
    }
    // The list's path is set by a static call and would otherwise carry over to later tests.
    DurableFile::setUnfinishedList({});
}
