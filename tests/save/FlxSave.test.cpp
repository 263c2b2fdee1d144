/*
 * Runs FlxSave against real files in a temporary folder, from ordinary round trips to failed
 * writes, torn files, corrupt files and files that cannot be read. A slot is bound first, which
 * loads it; values are then set in memory and reach the disk on flush, with the earlier file kept
 * as a .bak. Most checks bind a second FlxSave to the same slot, so they judge what is on disk and
 * not what the first object remembers. The base folder, the log sink and the fault hooks are
 * process-wide, so the SaveFolder helper sets them up and clears them for each case.
 */
#include "save/FlxSave.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/Log.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

// Returns bare names, folders included, without descending into them. The set is sorted, so it can
// be compared whole whatever order the directory is listed in.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// Save slots under a temp folder, with log lines collected and the fault hook cleared afterwards.
struct SaveFolder {
    TempDir dir;
    std::vector<std::string> logged;
    // The sink captures this, so a SaveFolder has to stay where it was built and must remove the
    // sink before it goes away.
    SaveFolder() {
        FlxSave::setBaseDir(dir.path());
        Log::setSink([this](const std::string& line) { logged.push_back(line); });
    }
    // Runs even when a failed ASSERT leaves the test early, so hooks and base folder do not leak
    // into the next test. The body finishes before logged and dir are destroyed, so no log line
    // can reach a dead vector.
    ~SaveFolder() {
        FlxSave::setFaultHook(nullptr);
        FlxSave::setReadFaultHook(nullptr);
        FlxSave::setBaseDir(std::nullopt);
        Log::setSink(nullptr);
    }
    // The second argument of bind becomes a folder under the base, and the slot name gets a .json
    // ending; callers pass the full file name here.
    fs::path slot(const std::string& file) const { return dir.path() / "quillhound" / file; }
    bool logMentions(const std::string& what) const {
        for (auto& l : logged)
            if (l.find(what) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST(FlxSave, EveryValueTypeRoundTrips) {
    SaveFolder folder;
    {
        // The writer has its own scope and is closed at its end, so the reader below can get its
        // values from the file alone.
        FlxSave save;
        ASSERT_TRUE(save.bind("stompin", "quillhound"));
        EXPECT_TRUE(save.isBound());
        save.set("downScroll", true);
        save.set("framerate", 144);
        save.set("noteOffset", -25);
        save.set("songRating", 0.9675);
        // This is JSON text kept as a string, so its quotes must be escaped in the file and come
        // back as a string, not as a parsed object.
        save.set("autosave", "{\"song\":{}}");
        save.set("arrowHSV",
                 Json::Value::array({Json::Value::array({0, 0, 0}), Json::Value::array({-20, 5, 100})}));
        save.set("achievementsMap", Json::Value::object({{"friday_nightmare", true}, {"ur_bad", false}}));
        save.set("customControls", Json::Value::object({{"note_left", Json::Value::array({65, -1})}}));
        save.set("nothing", nullptr);
        ASSERT_TRUE(save.flush());
        EXPECT_TRUE(save.close());
        EXPECT_FALSE(save.isBound());
    }
    EXPECT_TRUE(fs::exists(folder.slot("stompin.json")));

    FlxSave save;
    ASSERT_TRUE(save.bind("stompin", "quillhound"));
    EXPECT_EQ(save.getBool("downScroll"), true);
    EXPECT_EQ(save.getInt("framerate"), 144);
    EXPECT_EQ(save.getInt("noteOffset"), -25);
    EXPECT_EQ(save.getFloat("songRating"), 0.9675);
    EXPECT_EQ(save.getString("autosave"), "{\"song\":{}}");
    ASSERT_NE(save.getArray("arrowHSV"), nullptr);
    EXPECT_EQ((*save.getArray("arrowHSV"))[1], Json::Value::array({-20, 5, 100}));
    ASSERT_NE(save.getObject("achievementsMap"), nullptr);
    EXPECT_EQ(Json::getBool(*save.getObject("achievementsMap"), "friday_nightmare"), true);
    EXPECT_EQ((*save.getObject("customControls"))["note_left"], Json::Value::array({65, -1}));
    // A stored null and a missing key differ: the first gives a pointer to a null value, the
    // second gives nullptr.
    ASSERT_NE(save.get("nothing"), nullptr);
    EXPECT_TRUE(save.get("nothing")->is_null());
    EXPECT_EQ(save.get("never"), nullptr);
    // Keys come back in the order they were stored.
    EXPECT_EQ(save.data.begin().key(), "downScroll");
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(folder.logged.empty()) << folder.logged.front();
}

TEST(FlxSave, ValuesOfAnUnexpectedTypeReadAsAbsent) {
    SaveFolder folder;
    FlxSave save;
    ASSERT_TRUE(save.bind("stompin", "quillhound"));
    // Replaces the whole data in memory, without touching the disk, so each getter meets values
    // that set calls of the game would not normally produce.
    save.data = *Json::parse(R"({"flag": 1, "count": "3", "half": 2.5, "whole": 3.0, "text": 7,
                                 "list": {}, "map": [], "nul": null, "huge": 1e300})");
    EXPECT_EQ(save.getBool("flag"), std::nullopt);
    EXPECT_EQ(save.getInt("count"), std::nullopt);
    EXPECT_EQ(save.getInt("half"), std::nullopt);
    // 3.0 has no fraction and counts as the int 3, while 2.5 above reads as absent instead of
    // being rounded.
    EXPECT_EQ(save.getInt("whole"), 3);
    EXPECT_EQ(save.getFloat("half"), 2.5);
    EXPECT_EQ(save.getFloat("flag"), 1.0);  // integers are numbers too
    EXPECT_EQ(save.getFloat("count"), std::nullopt);
    EXPECT_EQ(save.getString("text"), std::nullopt);
    // The empty containers are swapped on purpose: an object is no array and an array is no
    // object, even with nothing inside.
    EXPECT_EQ(save.getArray("list"), nullptr);
    EXPECT_EQ(save.getObject("map"), nullptr);
    EXPECT_EQ(save.getBool("nul"), std::nullopt);
    EXPECT_EQ(save.getString("nul"), std::nullopt);
    EXPECT_EQ(save.getInt("missing"), std::nullopt);
    // Out of the int range is no usable int either way; clamped like the JSON readers.
    EXPECT_TRUE(save.getInt("huge").has_value());
    // Getters never add keys.
    EXPECT_EQ(save.get("missing"), nullptr);
    EXPECT_FALSE(save.data.contains("missing"));
}

TEST(FlxSave, AFailedFlushLeavesThePreviousFileIntact) {
    using Step = FlxSave::FlushStep;
    // Each pass breaks one step of the flush in a new folder, so whatever step fails, the main
    // file must still hold the score of 100.
    for (Step failing : {Step::WriteTemp, Step::KeepBackup, Step::Rename}) {
        SaveFolder folder;
        FlxSave save;
        ASSERT_TRUE(save.bind("stompin", "quillhound"));
        save.set("score", 100);
        ASSERT_TRUE(save.flush());
        // The raw text is kept so that the later comparison covers each byte and not only the
        // parsed score.
        const std::string previous = readFile(folder.slot("stompin.json"));

        save.set("score", 200);
        // The hook is asked at each step and answers false to make that step fail; the other steps
        // go ahead as usual.
        FlxSave::setFaultHook([failing](Step step) { return step != failing; });
        EXPECT_FALSE(save.flush()) << static_cast<int>(failing);
        EXPECT_EQ(readFile(folder.slot("stompin.json")), previous) << static_cast<int>(failing);
        EXPECT_TRUE(folder.logMentions("the previous save is unchanged"));
        // No temporary files are left behind.
        for (auto& name : namesIn(folder.dir.path() / "quillhound"))
            EXPECT_TRUE(name == "stompin.json" || name == "stompin.json.bak") << name;

        // Once the disk works again, the new value lands and the old one is the backup.
        FlxSave::setFaultHook(nullptr);
        ASSERT_TRUE(save.flush());
        FlxSave reread;
        ASSERT_TRUE(reread.bind("stompin", "quillhound"));
        EXPECT_EQ(reread.getInt("score"), 200);
        // The backup must be the file with 100, even though a flush that failed came between the
        // two good ones.
        EXPECT_EQ(readFile(folder.slot("stompin.json.bak")), previous);
    }
}

TEST(FlxSave, ACrashBeforeTheRenameLosesNothing) {
    SaveFolder folder;
    FlxSave save;
    ASSERT_TRUE(save.bind("controls_v2", "quillhound"));
    save.set("customControls", "old");
    ASSERT_TRUE(save.flush());
    // The process died while writing the next temporary file: a torn temporary stays behind.
    folder.dir.write("quillhound/controls_v2.json.tmp", "{\"customControls\": \"ne");

    // Bind must read the main file and pay no attention to the torn temporary. That is a normal
    // start, so nothing is logged.
    FlxSave reopened;
    ASSERT_TRUE(reopened.bind("controls_v2", "quillhound"));
    EXPECT_EQ(reopened.getString("customControls"), "old");
    EXPECT_TRUE(folder.logged.empty());
    // The bind removed the torn temporary; the next flush leaves only the save and its backup.
    EXPECT_EQ(namesIn(folder.dir.path() / "quillhound"), (std::set<std::string>{"controls_v2.json"}));
    reopened.set("customControls", "new");
    ASSERT_TRUE(reopened.flush());
    // The first flush had no earlier file to keep, so the backup appears only now, after the
    // second.
    EXPECT_EQ(namesIn(folder.dir.path() / "quillhound"),
              (std::set<std::string>{"controls_v2.json", "controls_v2.json.bak"}));
    FlxSave last;
    ASSERT_TRUE(last.bind("controls_v2", "quillhound"));
    EXPECT_EQ(last.getString("customControls"), "new");
}

TEST(FlxSave, ACorruptFileIsKeptAsideAndTheSlotOpensFromTheBackup) {
    struct Case {
        const char* name;
        const char* mainText;
        const char* backupText;  // nullptr: no backup
        // No value means the slot opens empty because neither file could be used.
        std::optional<int> score;
    };
    const Case cases[] = {
        {"truncated, with backup", "{\"score\": 2", "{\"score\": 1}", 1},
        {"not a record, with backup", "[1, 2, 3]", "{\"score\": 1}", 1},
        {"garbage, no backup", "\x01\x02garbage", nullptr, std::nullopt},
        {"corrupt backup too", "{", "{\"score\"", std::nullopt},
        {"empty file", "", "{\"score\": 5}", 5},
    };
    // An array is valid JSON but not a record, so it is treated as corrupt, and so is an empty
    // file. Where the backup parses, its score is the one read: 1 in the first two rows and 5 in
    // the last.
    for (const auto& c : cases) {
        SaveFolder folder;
        folder.dir.write("quillhound/stompin.json", c.mainText);
        if (c.backupText) folder.dir.write("quillhound/stompin.json.bak", c.backupText);

        FlxSave save;
        ASSERT_TRUE(save.bind("stompin", "quillhound")) << c.name;
        EXPECT_EQ(save.getInt("score"), c.score) << c.name;
        EXPECT_TRUE(folder.logMentions("unreadable save kept as stompin.json.corrupt-")) << c.name;

        // The damaged text is kept byte for byte.
        std::string kept;
        // The end of the name varies, so the kept file is found by its prefix; rfind with position
        // 0 matches only at the start.
        for (auto& name : namesIn(folder.dir.path() / "quillhound"))
            if (name.rfind("stompin.json.corrupt-", 0) == 0) kept = readFile(folder.slot(name));
        EXPECT_EQ(kept, c.mainText) << c.name;
        // The damaged file is moved and not copied, so the main name is free until the next flush.
        EXPECT_FALSE(fs::exists(folder.slot("stompin.json"))) << c.name;

        // A second bind before any flush still finds the backup, and a corrupt file twice in a
        // second is not written over the first one kept.
        folder.dir.write("quillhound/stompin.json", c.mainText);
        // The first bind must leave the backup in place, since no flush has rebuilt the main file
        // from it.
        FlxSave again;
        ASSERT_TRUE(again.bind("stompin", "quillhound"));
        EXPECT_EQ(again.getInt("score"), c.score) << c.name;
        int keptCount = 0;
        for (auto& name : namesIn(folder.dir.path() / "quillhound"))
            keptCount += name.rfind("stompin.json.corrupt-", 0) == 0;
        // Two binds met a corrupt file, so there must be two kept files under different names,
        // even within the same second.
        EXPECT_EQ(keptCount, 2) << c.name;
    }
}

TEST(FlxSave, EraseAndUnboundSlots) {
    SaveFolder folder;
    FlxSave save;
    // A slot that is not bound has no file, so both calls report failure. An empty slot name is
    // refused as well.
    EXPECT_FALSE(save.flush());
    EXPECT_FALSE(save.erase());
    EXPECT_FALSE(save.bind(""));

    ASSERT_TRUE(save.bind("stompin", "quillhound"));
    save.set("a", 1);
    ASSERT_TRUE(save.flush());
    // A second flush is needed to get a backup; erase can then be shown to remove both files.
    save.set("a", 2);
    ASSERT_TRUE(save.flush());
    ASSERT_TRUE(fs::exists(folder.slot("stompin.json.bak")));
    // Data replaced by something that is no record is not written over the save.
    save.data = Json::Value::array({1});
    // An array at the top would be unreadable at the next bind, so the flush refuses it and the
    // file keeps a = 2, as peek confirms.
    EXPECT_FALSE(save.flush());
    save.data = Json::Value::object();
    FlxSave peek;
    ASSERT_TRUE(peek.bind("stompin", "quillhound"));
    EXPECT_EQ(peek.getInt("a"), 2);
    // Erase clears the data in memory as well as the files on disk, so a later flush cannot bring
    // the old values back.
    EXPECT_TRUE(save.erase());
    EXPECT_TRUE(save.data.empty());
    EXPECT_TRUE(namesIn(folder.dir.path() / "quillhound").empty());

    FlxSave reopened;
    ASSERT_TRUE(reopened.bind("stompin", "quillhound"));
    EXPECT_EQ(reopened.get("a"), nullptr);
}

TEST(FlxSave, SlotNamesStayInsideTheSaveFolder) {
    SaveFolder folder;
    FlxSave save;
    // Bind accepts these names, so they must be changed into something that cannot climb out of
    // the base folder.
    ASSERT_TRUE(save.bind("../../escape", "../up/../../x"));
    save.set("v", 1);
    ASSERT_TRUE(save.flush());
    // Both paths are resolved first, because leftover ".." parts or a linked temporary folder
    // would make a comparison of the text meaningless.
    auto where = fs::weakly_canonical(save.filePath());
    auto base = fs::weakly_canonical(folder.dir.path());
    // The slash added to the base matters: without it a sibling such as /tmp/ab would pass as
    // being inside /tmp/a.
    EXPECT_EQ(where.string().rfind(base.string() + "/", 0), 0u) << where;
    // The result must be exactly one folder and one file below the base, however many separators
    // the names contained.
    EXPECT_EQ(where.parent_path().parent_path(), base);
}

TEST(FlxSave, DefaultFolderFollowsTheUserDataFolder) {
    // Removes any override, since the environment is consulted only for the default folder.
    FlxSave::setBaseDir(std::nullopt);
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(FlxSave::baseDir(), fs::path("/data/xdg"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/player", 1);
    // A relative XDG_DATA_HOME is ignored and not joined to the working directory; the folder then
    // comes from HOME, just as when the variable is unset.
    EXPECT_EQ(FlxSave::baseDir(), fs::path("/home/player/.local/share"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(FlxSave::baseDir(), fs::path("/home/player/.local/share"));

    // Restores the variable only if it existed; otherwise the unsetenv above has already left it
    // as it was.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1);
}

TEST(FlxSave, AFileThatCannotBeReadIsNeverWrittenOverOrDeleted) {
    // 40 KiB of valid save, so a read can fail after the first piece.
    const std::string big = "{\"score\": 7, \"pad\": \"" + std::string(40 * 1024, 'x') + "\"}";
    // Two ways of being unreadable: a folder cannot be opened as a file, and FailsHalfWay is an
    // ordinary file whose read the hook breaks after the first piece.
    enum class Kind { File, Folder, FailsHalfWay };
    struct Case {
        const char* name;
        Kind main;
        const char* mainText;  // nullptr: no main file
        Kind backup;
        const char* backupText;  // nullptr: no backup
        std::optional<int> score;
    };
    // A readable backup supplies the score when the main file cannot be read. When neither can be
    // used the slot still binds, only empty, and an unreadable backup does no harm to a good main
    // file.
    const Case cases[] = {
        {"main is a folder, backup good", Kind::Folder, "", Kind::File, "{\"score\": 1}", 1},
        {"main is a folder, no backup", Kind::Folder, "", Kind::File, nullptr, std::nullopt},
        {"main and backup are folders", Kind::Folder, "", Kind::Folder, "", std::nullopt},
        {"main fails half-way, backup good", Kind::FailsHalfWay, "", Kind::File, "{\"score\": 1}", 1},
        {"main corrupt, backup is a folder", Kind::File, "{", Kind::Folder, "", std::nullopt},
        {"main corrupt, backup fails half-way", Kind::File, "{", Kind::FailsHalfWay, "", std::nullopt},
        {"no main, backup is a folder", Kind::File, nullptr, Kind::Folder, "", std::nullopt},
        {"main good, backup is a folder", Kind::File, "{\"score\": 3}", Kind::Folder, "", 3},
    };
    for (const auto& c : cases) {
        SaveFolder folder;
        const fs::path main = folder.slot("stompin.json");
        const fs::path backup = folder.slot("stompin.json.bak");
        // A folder in the slot's place holds something of the user's; a failing file holds the big save.
        auto place = [&](Kind kind, const char* text, const fs::path& file) {
            // A null text means that nothing is placed. The empty text in the folder and half-way
            // rows still places something, but its content is not used.
            if (!text) return;
            if (kind == Kind::Folder)
                folder.dir.write(fs::relative(file / "mine.txt", folder.dir.path()).string(), "mine");
            else
                folder.dir.write(fs::relative(file, folder.dir.path()).string(),
                                 kind == Kind::FailsHalfWay ? big : text);
        };
        place(c.main, c.mainText, main);
        place(c.backup, c.backupText, backup);
        // Falls back to the backup path even in rows where nothing fails half-way, so the hook
        // below must also check the kinds before it compares paths.
        const fs::path failing = c.main == Kind::FailsHalfWay ? main : backup;
        // The hook answers false to fail a read. Offset 0 succeeds, so bind has already received
        // part of the text when the error comes and must not take that part for a corrupt file.
        FlxSave::setReadFaultHook([&](const fs::path& file, std::size_t offset) {
            bool failsHere =
                (c.main == Kind::FailsHalfWay || c.backup == Kind::FailsHalfWay) && file == failing;
            return !(failsHere && offset > 0);
        });

        FlxSave save;
        ASSERT_TRUE(save.bind("stompin", "quillhound")) << c.name;
        EXPECT_TRUE(save.isBound()) << c.name;
        EXPECT_EQ(save.getInt("score"), c.score) << c.name;

        // Flushing twice (the second one would turn the first into the backup) and erasing leave
        // every unreadable thing as it was.
        const bool mainReadable = c.main == Kind::File;
        save.set("score", 9);
        // An unreadable main file blocks the flush, since renaming over it would destroy it. A
        // missing main file counts as readable here, so in that row the flush creates one. A bad
        // backup alone does not stop the flush.
        EXPECT_EQ(save.flush(), mainReadable) << c.name;
        EXPECT_EQ(save.flush(), mainReadable) << c.name;
        EXPECT_FALSE(folder.logged.empty()) << c.name;
        if (mainReadable) {
            // The read hook is still active, so this bind also shows that a good main file is
            // enough while the backup stays unreadable.
            FlxSave reread;
            ASSERT_TRUE(reread.bind("stompin", "quillhound")) << c.name;
            EXPECT_EQ(reread.getInt("score"), 9) << c.name;
        }
        // The result is not checked because it may differ between rows; what counts is that the
        // unreadable files survive the call.
        save.erase();
        // The hook refers to locals of this pass, so it is removed before they go out of scope.
        FlxSave::setReadFaultHook(nullptr);
        auto expectKept = [&](Kind kind, const char* text, const fs::path& file) {
            // Ordinary files are skipped because flush and erase may replace or delete them; only
            // folders and half-read files must be untouched.
            if (!text || kind == Kind::File) return;
            if (kind == Kind::Folder)
                EXPECT_EQ(readFile(file / "mine.txt"), "mine") << c.name;
            else
                EXPECT_EQ(readFile(file), big) << c.name;
        };
        expectKept(c.main, c.mainText, main);
        expectKept(c.backup, c.backupText, backup);
        // Only a file that was read and found corrupt is moved aside.
        for (auto& name : namesIn(folder.dir.path() / "quillhound")) {
            if (name.find(".corrupt-") != std::string::npos) {
                // "{" is the one corrupt main text in the table, so a file moved aside in any
                // other row fails here.
                EXPECT_STREQ(c.mainText, "{") << c.name;
            }
        }
    }
}

// What a flush writes a bind reads back, up to the cap; a record over it is refused at the write
// and the next start reads the previous one.
TEST(FlxSave, RecordsUpToTheCapReadBackAndLargerOnesAreRefusedAtTheWrite) {
    // {"blob":"<n bytes>"} is n + 11 bytes.
    constexpr std::size_t FRAME = 11;
    // fileBytes is the size of the whole file, and written says whether the flush must accept it.
    struct Case {
        const char* name;
        std::size_t fileBytes;
        bool written;
    };
    const Case cases[] = {{"just under the cap", FlxSave::MAX_FILE_BYTES - 1, true},
                          {"at the cap", FlxSave::MAX_FILE_BYTES, true},
                          {"just over the cap", FlxSave::MAX_FILE_BYTES + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveFolder folder;
        {
            FlxSave save;
            ASSERT_TRUE(save.bind("stompin", "quillhound"));
            save.set("blob", "previous");
            ASSERT_TRUE(save.flush());
            // Leaves room for the 11 bytes around the text, so that the file comes out at exactly
            // fileBytes: at the cap the blob is MAX_FILE_BYTES - 11 characters long.
            save.set("blob", std::string(c.fileBytes - FRAME, 'x'));
            EXPECT_EQ(save.flush(), c.written);
            // Tells a record that is too large apart from other causes of a failed flush.
            EXPECT_EQ(save.lastFlushTooLarge(), !c.written);
            if (!c.written) {
                EXPECT_NE(save.lastError().find(
                              "more than the 64.0 MB it may hold; the previous save is unchanged"),
                          std::string::npos)
                    << save.lastError();
                EXPECT_TRUE(folder.logMentions("the previous save is unchanged"));
            } else {
                EXPECT_EQ(fs::file_size(folder.slot("stompin.json")), c.fileBytes);
            }
        }
        FlxSave next;
        ASSERT_TRUE(next.bind("stompin", "quillhound"));
        auto blob = next.getString("blob");
        ASSERT_TRUE(blob);
        // After a refused write the earlier record is still there, so the blob is the 8 characters
        // of "previous".
        EXPECT_EQ(blob->size(), c.written ? c.fileBytes - FRAME : std::string("previous").size());
        // The cap is enforced before the file is replaced, so the next bind finds nothing wrong
        // and has nothing to tell the player.
        EXPECT_TRUE(FlxSave::takeBindNotes().empty());
    }
}

// A file larger than any save was not written by the game: it is set aside like a corrupt one,
// the backup opens, and the player is told once.
TEST(FlxSave, AFileLargerThanAnySaveIsSetAsideAndTheBackupOpens) {
    SaveFolder folder;
    {
        // Two flushes leave score 2 in the main file and score 1 in the backup, so the score read
        // later shows which file was used.
        FlxSave save;
        ASSERT_TRUE(save.bind("stompin", "quillhound"));
        save.set("score", 1);
        ASSERT_TRUE(save.flush());
        save.set("score", 2);
        ASSERT_TRUE(save.flush());
    }
    {
        std::ofstream out(folder.slot("stompin.json"), std::ios::binary | std::ios::trunc);
        // The text is valid JSON with a score of 3, so only its size can get it refused: the
        // padding alone is as long as the cap.
        out << "{\"score\":3,\"pad\":\"" << std::string(FlxSave::MAX_FILE_BYTES, ' ') << "\"}";
    }
    FlxSave next;
    ASSERT_TRUE(next.bind("stompin", "quillhound"));
    EXPECT_EQ(next.getInt("score"), 1);
    const auto notes = FlxSave::takeBindNotes();
    // An ASSERT, because notes[0] is read below and must exist.
    ASSERT_EQ(notes.size(), 1u);
    // The name ends in a part that varies, so the note is checked in two pieces around it.
    EXPECT_NE(notes[0].find("The save stompin.json could not be read; it was kept as stompin.json.corrupt-"),
              std::string::npos)
        << notes[0];
    EXPECT_NE(notes[0].find("; opened from its backup"), std::string::npos) << notes[0];
    // Taking the notes empties the list, so the same message is not shown twice.
    EXPECT_TRUE(FlxSave::takeBindNotes().empty());
}
