// Dialogue files and the portrait files they name, as a mod ships them, read by the box's reader
// and run in the box to their end by accept presses: whatever a value holds, the box finishes once.
#include "DialogueFixture.hpp"
#include "characters/DialogueBoxNimbus.hpp"
#include "support/JsonKinds.hpp"

using namespace dialoguetest;

namespace {

const char* const DIALOGUE = R"({"dialogue": [
    {"portrait": "lefty", "expression": "talk", "text": "Hello there", "boxState": "normal", "speed": 0.05},
    {"portrait": "kindport", "expression": "still", "text": "Loud!", "boxState": "angry", "speed": 0.02}]})";

const char* const PORTRAIT = R"({"image": "port", "dialogue_pos": "right", "position": [-5, 10],
    "scale": 1, "no_antialiasing": false, "animations": [
        {"anim": "talk", "loop_name": "talk", "loop_offsets": [3, 4], "idle_name": "idle", "idle_offsets": [5, 6]},
        {"anim": "still", "loop_name": "idle", "loop_offsets": [1, 1], "idle_name": "idle", "idle_offsets": [2, 2]}]})";

class DialogueFilesTest : public DialogueTest {
protected:
    // Reads the dialogue file as the play screen does and presses accept until the box closes:
    // a bounded number of frames, then the box must have finished exactly once.
    void runToEnd(const std::string& context) {
        auto file = DialogueBoxNimbus::parseDialogue("mods/data/kinds/dialogue.json");
        ASSERT_NE(file, nullptr) << context;
        int finished = 0;
        auto box = std::make_shared<DialogueBoxNimbus>(file);
        box->finishThing = [&finished] { ++finished; };
        state->add(box);
        std::vector<int> accepts;
        for (int f = 20; f < 600; f += 20) accepts.push_back(f);
        run(700, accepts);
        EXPECT_EQ(finished, 1) << context;
        state->remove(box, true);
        box->destroy();
    }
};

}  // namespace

TEST_F(DialogueFilesTest, AnyValueOfADialogueFileOfAnyKindRunsToItsEnd) {
    dir.write("mods/images/dialogue/kindport.json", PORTRAIT);
    for (const auto& v : JsonKinds::everywhere(*Json::parse(DIALOGUE))) {
        dir.write("mods/data/kinds/dialogue.json", Json::stringify(v.record));
        runToEnd(v.path + " = " + v.kind);
    }
}

TEST_F(DialogueFilesTest, AnyValueOfAPortraitFileOfAnyKindRunsToItsEnd) {
    dir.write("mods/data/kinds/dialogue.json", DIALOGUE);
    for (const auto& v : JsonKinds::everywhere(*Json::parse(PORTRAIT))) {
        dir.write("mods/images/dialogue/kindport.json", Json::stringify(v.record));
        Paths::destroyLoadedImages(true);
        runToEnd(v.path + " = " + v.kind);
    }
}
