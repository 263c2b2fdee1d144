// Dialogue and video cut-scenes from scripts, debug lines, and closing a script.
#include "LuaGameFixture.hpp"
#include "characters/DialogueBoxNimbus.hpp"

namespace {

// Starts dialogues and videos, prints debug lines and closes scripts from Lua, then checks whether
// the song's flow goes on or stays held. SetUp's script counts onStartCountdown and onEndSong and
// returns Function_Stop from both, so the counters show what the game asked for while the song
// itself does not move on. Tests write the files they need, make the call through eval, and read
// the counters, the debug lines and the screen's members. Debug mode is on from onCreate, so a
// test that wants silence turns it off.
class FlowTest : public LuaGameFixture {
protected:
    void SetUp() override {
        LuaGameFixture::SetUp();
        host = run(R"(
            countdowns, ends = 0, 0
            function onCreate() luaDebugMode = true end
            function onStartCountdown() countdowns = countdowns + 1 return Function_Stop end
            function onEndSong() ends = ends + 1 return Function_Stop end
        )");
    }
    // Finds the dialogue box by type among the screen's members. It returns the first match, or
    // null when no box is open.
    std::shared_ptr<DialogueBoxNimbus> box() const {
        for (const auto& m : game->members)
            if (auto b = std::dynamic_pointer_cast<DialogueBoxNimbus>(m)) return b;
        return nullptr;
    }
    // Searches all debug lines, because the "Trying to load" line is followed by the result and so
    // is not the last one.
    bool shown(const std::string& line) const {
        auto lines = debugLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::shared_ptr<StompinLua> host;
};

TEST_F(FlowTest, AMissingDialogueGoesOnWithTheHeldFlow) {
    // The song's folder: lower case, blanks become "-".
    const std::string path = "mods/data/lua-song/intro.json";
    for (const bool ending : {false, true}) {
        game->endingSong = ending;
        // Resets both counters in the same chunk as the call, so they hold this round alone: a
        // missing file asks for the countdown when endingSong is false, and for the song's end
        // when it is true.
        eval(*host, "countdowns, ends = 0, 0 startDialogue('intro')");
        EXPECT_TRUE(shown("Trying to load dialogue: " + path));
        EXPECT_EQ(lastLine(), "Dialogue file not found");
        EXPECT_EQ(global(*host, "ends"), Value(ending ? 1 : 0));
        EXPECT_EQ(global(*host, "countdowns"), Value(ending ? 0 : 1));
    }
    EXPECT_FALSE(box());
}

TEST_F(FlowTest, ADialogueOpensTheBoxAndAnEmptyOneHoldsTheSongAndSaysSo) {
    dir_.write("mods/data/lua-song/talk.json", R"({"dialogue": [{"portrait": "lefty", "text": "hi"}]})");
    // Two kinds of bad file: this one parses but has no lines to show, while the next is cut off
    // and does not parse.
    dir_.write("mods/data/lua-song/empty.json", R"({"dialogue": []})");
    dir_.write("mods/data/lua-song/broken.json", R"({"dialogue": [)");
    eval(*host, "startDialogue('empty')");
    EXPECT_EQ(lastLine(), "Your dialogue file is badly formatted!");
    const size_t lines = debugLines().size();
    eval(*host, "luaDebugMode = false startDialogue('broken')");
    EXPECT_EQ(debugLines().size(), lines) << "shown only in debug mode";
    EXPECT_EQ(global(*host, "countdowns"), Value(0)) << "the song stays held";
    EXPECT_FALSE(box());
    eval(*host, "luaDebugMode = true startDialogue('talk', 'breakfast')");
    EXPECT_EQ(lastLine(), "Successfully loaded dialogue");
    ASSERT_TRUE(box());
    EXPECT_TRUE(game->inCutscene);
}

TEST_F(FlowTest, ADialogueOnlyInTheAssetsOpensAndAModsCopyWins) {
    // A built-in song's own script shows the dialogue shipped beside its chart.
    dir_.write("assets/data/lua-song/story.json",
               R"({"dialogue": [{"portrait": "lefty", "text": "built in"}]})");
    eval(*host, "startDialogue('story')");
    EXPECT_TRUE(shown("Trying to load dialogue: assets/data/lua-song/story.json"));
    EXPECT_EQ(lastLine(), "Successfully loaded dialogue");
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->dialogueList->dialogue.at(0)->text.value_or(""), "built in");
    // box() returns the first match, so the old box must leave before the next one is looked up,
    // or "built in" would be found again.
    game->remove(box(), true);

    // Both copies now exist under the same name, so the text tells which one was loaded.
    dir_.write("mods/data/lua-song/story.json", R"({"dialogue": [{"portrait": "lefty", "text": "modded"}]})");
    eval(*host, "startDialogue('story')");
    EXPECT_TRUE(shown("Trying to load dialogue: mods/data/lua-song/story.json"));
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->dialogueList->dialogue.at(0)->text.value_or(""), "modded");
    EXPECT_EQ(global(*host, "countdowns"), Value(0));
}

TEST_F(FlowTest, ARefusedDialogueNameGoesOnAsAMissingFile) {
    // A valid dialogue in the root folder, three levels above mods/data/lua-song. If
    // "../../../secret" were followed it would open a box, so the missing-file message shows that
    // the name was refused.
    dir_.write("secret.json", R"({"dialogue": [{"portrait": "lefty", "text": "hi"}]})");
    // Each group of four backslashes is two in the Lua source, and Lua reads those as one.
    for (const char* name : {"../../../secret", "..\\\\..\\\\..\\\\secret", "/secret"}) {
        eval(*host, std::string("countdowns = 0 startDialogue('") + name + "')");
        EXPECT_EQ(lastLine(), "Dialogue file not found") << name;
        EXPECT_EQ(global(*host, "countdowns"), Value(1)) << name;
    }
    EXPECT_FALSE(box());
}

TEST_F(FlowTest, VideosMustComeFromTheMods) {
    dir_.write("assets/videos/only-assets.mp4", "x");
    // The content is no real video; only the file's presence matters to these checks.
    dir_.write("mods/videos/ours.mp4", "x");
    eval(*host, "startVideo('only-assets')");
    EXPECT_EQ(lastLine(), "Video file not found: only-assets");
    EXPECT_EQ(global(*host, "countdowns"), Value(0)) << "a missing video leaves the song held";
    const size_t lines = debugLines().size();
    eval(*host, "luaDebugMode = false startVideo('only-assets') luaDebugMode = true");
    EXPECT_EQ(debugLines().size(), lines) << "shown only in debug mode";
    eval(*host, "startVideo('ours')");
    EXPECT_TRUE(game->inCutscene) << "the mod's video is started";
    // Cleared by hand, so the last check can tell whether a later call set it again.
    game->inCutscene = false;
    // This path leads back to the video that was just started, so it is the form of the name that
    // is refused, not an absent file.
    eval(*host, "startVideo('../videos/ours')");
    EXPECT_EQ(lastLine(), "Video file not found: ../videos/ours") << "a refused name is a missing file";
    EXPECT_EQ(global(*host, "countdowns"), Value(0));
    eval(*host, "startVideo(nil)");
    EXPECT_FALSE(game->inCutscene);
}

TEST_F(FlowTest, DebugPrintJoinsFiveValuesAndAlwaysShows) {
    eval(*host, "luaDebugMode = false");
    // A nil adds nothing to the line, so 1, nil, 'a' prints "1a"; an empty table prints as "{}".
    const std::vector<std::pair<std::string, std::string>> table = {
        {"debugPrint(1, nil, 'a')", "1a"},
        {"debugPrint('x', true, 2.5, nil, 'e')", "xtrue2.5e"},
        {"debugPrint()", ""},
        {"debugPrint({}, 'after')", "{}after"},
    };
    for (const auto& [call, line] : table) {
        eval(*host, call);
        EXPECT_EQ(lastLine(), line) << call;
    }
    EXPECT_FALSE(eval(*host, "pcall(debugPrint, 1, 2, 3, 4, 5, 6)").toBool()) << "more than five arguments";
}

TEST_F(FlowTest, CloseStopsTheScriptOnceAfterATenthOfASecond) {
    eval(*host, "close(true)");
    // The second call comes while the close is pending and must not log again, hence the count of
    // 1 below.
    eval(*host, "close(true)");
    const std::string message = "Stopping lua script in 100ms: mods/test.lua";
    auto lines = debugLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), message), 1);
    EXPECT_TRUE(host->gonnaClose);
    frames(2);
    EXPECT_TRUE(host->lua) << "still runs for a moment";
    // Eight frames in all go past the 100 ms delay, while the first two stay within it. The test's
    // own pointer keeps the host object alive, so its lua member can still be read.
    frames(6);
    EXPECT_FALSE(host->lua);
    EXPECT_TRUE(std::find(game->luaArray.begin(), game->luaArray.end(), host) == game->luaArray.end());
}

TEST_F(FlowTest, ThePendingCloseGoesWithTheScreen) {
    // Closes from onCreate, so the delay is already running when run returns.
    auto other = run("function onCreate() close(false) end", "other");
    // A weak pointer does not keep the host alive. Once the test and the screen have let go, it
    // expires only if nothing else, such as the pending timer, still owns the host.
    std::weak_ptr<StompinLua> weak = other;
    EXPECT_TRUE(other->gonnaClose);
    other.reset();
    host.reset();
    game->destroy();
    game->luaArray.clear();
    EXPECT_TRUE(weak.expired());
    frames(10);  // the timer must not reach the freed host
}

}  // namespace
