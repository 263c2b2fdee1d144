#include "editors/EditorFileDialog.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.hpp"
#include "core/MainThreadQueue.hpp"
#include "gfx/FlxText.hpp"
#include "harness/WidgetHarness.hpp"
#include "platform/FileChooser.hpp"
#include "platform/FileReference.hpp"
#include "support/TempDir.hpp"

namespace {

// A chooser the test answers by hand; the answer arrives on the main thread like a real one's.
class ScriptedChooser : public FileChooser {
public:
    std::vector<std::string> asked;
    std::vector<std::vector<FileFilter>> filters;

    void saveFile(const std::string& suggestedName, Done done) override {
        asked.push_back("save " + suggestedName);
        pending_ = std::move(done);
    }
    void openFile(const std::vector<FileFilter>& f, Done done) override {
        asked.push_back("open");
        filters.push_back(f);
        pending_ = std::move(done);
    }
    std::string name() const override { return "scripted"; }

    bool waiting() const { return static_cast<bool>(pending_); }
    void answer(FileChooserResult::Kind kind, const std::string& pathOrError = "") {
        FileChooserResult result;
        result.kind = kind;
        if (kind == FileChooserResult::Kind::Failed)
            result.error = pathOrError;
        else
            result.path = pathOrError;
        auto done = std::move(pending_);
        pending_ = nullptr;
        MainThreadQueue::post([done, result] { done(result); });
    }

private:
    Done pending_;
};

using Kind = FileChooserResult::Kind;

}  // namespace

TEST(EditorFileDialogNames, SuggestedNamesStayInTheChosenFolder) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {{"mom.json", "mom.json"},
                          {"test-song.json", "test-song.json"},
                          {"../../.bashrc.json", "bashrc.json"},
                          {"Test Song/..json", "Test Song.json"},
                          {"a/b\\c.json", "abc.json"},
                          {"/etc/passwd", "etcpasswd"},
                          {".json", "fallback.json"},
                          {"  .json", "fallback.json"},
                          {"..", "fallback.json"},
                          {"", "fallback.json"}};
    for (const Case& c : cases)
        EXPECT_EQ(EditorFileDialog::sanitizeFileName(c.name, "fallback.json"), c.expected) << c.name;

    EXPECT_EQ(EditorFileDialog::stripJsonExtension("week7.json"), "week7");
    EXPECT_EQ(EditorFileDialog::stripJsonExtension("WEEK7.JSON"), "WEEK7");
    EXPECT_EQ(EditorFileDialog::stripJsonExtension("notes.txt"), "notes.txt");  // keeps what is not ".json"
    EXPECT_EQ(EditorFileDialog::stripJsonExtension("json"), "json");
}

TEST(EditorFileDialogNames, DesktopChoosersGetTheNameAsOneArgument) {
    const auto zenity = FileChooser::saveCommand("zenity", "a b'; rm -rf x.json");
    EXPECT_EQ(zenity.back(), "--filename=a b'; rm -rf x.json");
    EXPECT_NE(std::find(zenity.begin(), zenity.end(), "--confirm-overwrite"), zenity.end());
    const auto open = FileChooser::openCommand("zenity", {{"JSON", "json"}});
    EXPECT_EQ(open.back(), "--file-filter=JSON | *.json");
    const auto kdialog = FileChooser::saveCommand("kdialog", "x.json");
    EXPECT_EQ(kdialog, (std::vector<std::string>{"kdialog", "--getsavefilename", "x.json"}));
}

class EditorFileDialogTest : public WidgetHarness {
protected:
    void SetUp() override {
        WidgetHarness::SetUp();
        chooser = std::make_shared<ScriptedChooser>();
        FileChooser::setOverride(chooser);
        Log::setSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        FileChooser::setOverride(nullptr);
        Log::setSink(nullptr);
        WidgetHarness::TearDown();
    }
    bool loggedLine(const std::string& text) const {
        for (auto& l : logged)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // The record is a week when it has "weekName".
    EditorFileDialog::Accept acceptWeek() {
        return [this](const Json::Value& record, const std::string& name) {
            acceptedName = name;
            return Json::find(record, "weekName") != nullptr && !Json::find(record, "weekName")->is_null();
        };
    }

    std::shared_ptr<ScriptedChooser> chooser;
    EditorFileDialog dialog;
    TempDir dir;
    std::vector<std::string> logged;
    std::string acceptedName;
};

TEST_F(EditorFileDialogTest, SaveWritesTheChosenFileWhileTheGameGoesOn) {
    ASSERT_TRUE(dialog.save("{\n\t\"a\": 1\n}", "../song.json", "x.json"));
    EXPECT_EQ(chooser->asked, std::vector<std::string>{"save song.json"});
    ASSERT_TRUE(dialog.file());
    frame(30);  // the chooser is open: frames still run
    EXPECT_TRUE(dialog.file());
    const auto target = dir.path() / "chosen.json";
    chooser->answer(Kind::Chosen, target.string());
    EXPECT_TRUE(dialog.file());  // the outcome comes in the next frame, not from inside the chooser
    frame();
    EXPECT_EQ(dialog.file(), nullptr);
    EXPECT_EQ(readFile(target), "{\n\t\"a\": 1\n}");
    EXPECT_EQ(dialog.message(), "");

    EXPECT_TRUE(dialog.save("", "x.json", "x.json"));  // empty text: no dialog
    EXPECT_EQ(chooser->asked.size(), 1u);
}

TEST_F(EditorFileDialogTest, SaveOutcomesAndRefusals) {
    struct Case {
        Kind kind;
        std::string path;  // or the chooser's error
        bool message;
    };
    const Case cases[] = {{Kind::Cancelled, "", false},
                          {Kind::Failed, "the chooser crashed", true},
                          {Kind::Chosen, (dir.path() / "no-such-folder" / "x.json").string(), true}};
    for (const Case& c : cases) {
        dialog.showMessage("");
        ASSERT_TRUE(dialog.save("data", "x.json", "x.json"));
        EXPECT_FALSE(dialog.save("other", "y.json", "y.json"));  // one dialog at a time
        EXPECT_EQ(dialog.message(), "A file dialog is already open");
        EXPECT_TRUE(dialog.statusText->visible);
        dialog.showMessage("");
        chooser->answer(c.kind, c.path);
        frame();
        EXPECT_EQ(dialog.file(), nullptr) << c.path;
        EXPECT_EQ(!dialog.message().empty(), c.message) << c.path << ": " << dialog.message();
        if (c.kind == Kind::Failed) {
            EXPECT_NE(dialog.message().find("the chooser crashed"), std::string::npos);
        }
    }
    EXPECT_EQ(chooser->asked.size(), 3u);
    // Messages go after a while.
    dialog.showMessage("gone soon");
    dialog.update(EditorFileDialog::MESSAGE_SECONDS + 0.1);
    EXPECT_FALSE(dialog.statusText->visible);
}

TEST_F(EditorFileDialogTest, ASaveOutlivesTheScreenThatStartedIt) {
    // The screen that asked goes (its dialog with it) while the chooser is open; what the user
    // then chooses is written, and a failure shows on the screen that is up.
    auto noticeOnScreen = [&](const std::string& part) {
        for (const auto& member : state->members)
            if (auto* text = dynamic_cast<FlxText*>(member.get());
                text && text->alive && text->text().find(part) != std::string::npos)
                return true;
        return false;
    };
    const auto target = dir.path() / "late.json";
    auto owner = std::make_unique<EditorFileDialog>();
    ASSERT_TRUE(owner->save("{\"late\": 1}", "late.json", "x.json"));
    owner.reset();
    frame();
    chooser->answer(Kind::Chosen, target.string());
    frame();
    EXPECT_EQ(readFile(target), "{\"late\": 1}");
    EXPECT_FALSE(noticeOnScreen("Could not save"));

    owner = std::make_unique<EditorFileDialog>();
    ASSERT_TRUE(owner->save("data", "x.json", "x.json"));
    owner->detach();  // the screen is destroyed, the object not yet
    chooser->answer(Kind::Chosen, (dir.path() / "no-such-folder" / "x.json").string());
    frame();
    EXPECT_TRUE(noticeOnScreen("Could not save the file"));
    EXPECT_TRUE(loggedLine("Could not save the file"));
    frame(static_cast<int>(EditorFileDialog::MESSAGE_SECONDS * 60) + 2);
    EXPECT_FALSE(noticeOnScreen("Could not save")) << "the message goes after a while";

    // An open dialog whose screen went ends quietly: nothing is there to take the file.
    logged.clear();
    ASSERT_TRUE(owner->load(acceptWeek(), "week file"));
    owner.reset();
    acceptedName = "-";
    chooser->answer(Kind::Chosen, target.string());
    frame();
    EXPECT_EQ(acceptedName, "-");
}

TEST_F(EditorFileDialogTest, WithoutAChooserTheEditorSaysSo) {
    FileChooser::setOverride(nullptr);
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    setenv("PATH", dir.path().c_str(), 1);  // nothing to run here
    dialog.save("data", "x.json", "x.json");
    frame();
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(dialog.file(), nullptr);
    EXPECT_NE(dialog.message().find("No file chooser"), std::string::npos);
}

TEST_F(EditorFileDialogTest, LoadTakesOnlyTheEditorsKindOfFile) {
    struct Case {
        const char* file;
        const char* content;  // nullptr: no such file
        bool accepted;
        const char* name;
    };
    const Case cases[] = {{"week7.json", "{\"weekName\": \"Seven\", \"weekCharacters\": []}", true, "week7"},
                          {"week7.txt", "{\"weekName\": \"Seven\"}", true, "week7.txt"},
                          {"broken.json", "{\"weekName\": ", false, nullptr},
                          {"other.json", "{\"dialogue\": []}", false, "other"},
                          {"empty.json", "", false, nullptr},
                          {"gone.json", nullptr, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        logged.clear();
        acceptedName = "-";
        dialog.showMessage("");
        if (c.content) dir.write(c.file, c.content);
        ASSERT_TRUE(dialog.load(acceptWeek(), "week file"));
        EXPECT_EQ(chooser->filters.back().size(), 1u);
        EXPECT_EQ(chooser->filters.back()[0].description, "JSON");
        EXPECT_EQ(chooser->filters.back()[0].extension, "json");
        chooser->answer(Kind::Chosen, (dir.path() / c.file).string());
        frame();
        EXPECT_EQ(dialog.file(), nullptr);
        EXPECT_EQ(acceptedName, c.name ? c.name : "-");  // the editor never sees what is no JSON record
        EXPECT_EQ(loggedLine("Successfully loaded file: " + std::string(c.name ? c.name : "")), c.accepted);
        EXPECT_EQ(dialog.message().empty(), c.accepted) << dialog.message();
    }
}

TEST_F(EditorFileDialogTest, LoadCancelAndErrorAreTraced) {
    ASSERT_TRUE(dialog.load(acceptWeek(), "week file"));
    EXPECT_FALSE(dialog.load(acceptWeek(), "week file"));
    chooser->answer(Kind::Cancelled);
    frame();
    EXPECT_TRUE(loggedLine("Cancelled file loading."));
    EXPECT_EQ(dialog.file(), nullptr);

    dialog.showMessage("");
    ASSERT_TRUE(dialog.load(acceptWeek(), "week file"));
    chooser->answer(Kind::Failed, "no display");
    frame();
    EXPECT_TRUE(loggedLine("Problem loading file"));
    EXPECT_NE(dialog.message().find("no display"), std::string::npos);
    EXPECT_EQ(acceptedName, "");
}

// The desktop's own chooser, driven like a user would: a real save, then a real open, through
// zenity under the test's X display.
class EditorFileDialogDesktop : public EditorFileDialogTest {
protected:
    void SetUp() override {
        EditorFileDialogTest::SetUp();
        FileChooser::setOverride(nullptr);
        // The chooser's settings stay in memory: no session bus to keep them on under the test's X.
        setenv("GSETTINGS_BACKEND", "memory", 0);
        auto desktop = FileChooser::desktop();
        if (!Harness::displayAvailable() || !desktop || desktop->name() != "zenity" ||
            std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "needs zenity, xdotool and an X display (scripts/install-deps.sh, xvfb-run)";
    }

    // Frames run until `done`, up to a minute: a real chooser takes its time to show.
    template <typename F>
    bool runUntil(F done) {
        for (int i = 0; i < 1200; ++i) {
            frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Types the path into the chooser once it shows, as a user would (the pauses let the chooser
    // catch up: it ignores keys that come before its entry is ready). false when the dialog ended
    // without showing a window (the chooser could not reach the display).
    bool answerChooser(const std::string& path, bool locationBar) {
        bool shown = false;
        runUntil([&] {
            shown = std::system("xdotool search --onlyvisible --class zenity >/dev/null 2>&1") == 0;
            return shown || dialog.file() == nullptr;
        });
        if (!shown) return false;
        const std::string focus =
            "xdotool windowfocus --sync $(xdotool search --onlyvisible --class zenity | head -1) && sleep "
            "0.5";
        std::string keys = focus +
                           (locationBar ? " && xdotool key ctrl+l && sleep 0.5" : " && xdotool key ctrl+a") +
                           " && xdotool type --delay 10 '" + path + "' && sleep 0.5 && xdotool key Return";
        return std::system(keys.c_str()) == 0;
    }
    // Opens the dialog and answers it; a chooser that could not show is started once more (the
    // test's X server is shared with the rest of the suite).
    template <typename Open>
    void throughChooser(Open open, const std::string& path, bool locationBar) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            dialog.showMessage("");
            ASSERT_TRUE(open());
            if (answerChooser(path, locationBar)) return;
            ASSERT_EQ(dialog.file(), nullptr) << "the chooser never showed";
        }
        FAIL() << "the chooser did not show";
    }
};

TEST_F(EditorFileDialogDesktop, RealSaveAndOpenThroughZenity) {
    const auto target = dir.path() / "desktop-week.json";
    throughChooser([&] { return dialog.save("{\"weekName\": \"Desk\"}", "desktop-week.json", "week.json"); },
                   target.string(), false);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(runUntil([&] { return dialog.file() == nullptr; }));
    EXPECT_EQ(readFile(target), "{\"weekName\": \"Desk\"}");
    EXPECT_EQ(dialog.message(), "");

    throughChooser([&] { return dialog.load(acceptWeek(), "week file"); }, target.string(), true);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(runUntil([&] { return dialog.file() == nullptr; }));
    EXPECT_EQ(acceptedName, "desktop-week");
    EXPECT_TRUE(loggedLine("Successfully loaded file: desktop-week"));
}
