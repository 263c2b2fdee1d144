// The game as it starts, but once the title screen has set up the save, the preferences and the
// controls, it switches to the editor named on the command line:
//   EditorLaunch week | freeplay | dialogue | portrait | menucharacter
// or plays a dialogue file in the game's dialogue box on a blank screen, as a song script would:
//   EditorLaunch dialoguebox mods/data/<song>/dialogue.json
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "characters/DialogueBoxNimbus.hpp"
#include "core/FlxG.hpp"
#include "core/FlxState.hpp"
#include "editors/EditorScreens.hpp"
#include "editors/content/DialogueCharacterEditorState.hpp"
#include "editors/content/DialogueEditorState.hpp"
#include "editors/content/MenuCharacterEditorState.hpp"
#include "editors/content/WeekEditorState.hpp"
#include "game/FlxGame.hpp"
#include "menus/TitleState.hpp"
#include "platform/WindowAttributes.hpp"
#include "startup/ApplicationMain.hpp"
#include "startup/Main.hpp"
#include "startup/ManifestResources.hpp"

namespace {
class DialogueBoxScreen : public FlxState {
public:
    explicit DialogueBoxScreen(std::string path) : path_(std::move(path)) {}
    void create() override {
        FlxState::create();
        auto box = std::make_shared<DialogueBoxNimbus>(DialogueBoxNimbus::parseDialogue(path_));
        box->finishThing = [] { std::fprintf(stderr, "dialogue finished\n"); };
        add(box);
    }

private:
    std::string path_;
};

std::function<std::shared_ptr<FlxState>()> editorNamed(const std::string& name, const std::string& arg) {
    if (name == "dialoguebox") return [arg] { return std::make_shared<DialogueBoxScreen>(arg); };
    if (name == "week") return [] { return std::make_shared<WeekEditorState>(); };
    if (name == "freeplay") return [] { return std::make_shared<WeekEditorFreeplayState>(); };
    if (name == "dialogue") return [] { return std::make_shared<DialogueEditorState>(); };
    if (name == "portrait") return [] { return std::make_shared<DialogueCharacterEditorState>(); };
    if (name == "menucharacter") return [] { return std::make_shared<MenuCharacterEditorState>(); };
    return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
    const auto make = editorNamed(argc > 1 ? argv[1] : "", argc > 2 ? argv[2] : "");
    if (!make) {
        std::fprintf(
            stderr,
            "usage: EditorLaunch week|freeplay|dialogue|portrait|menucharacter | dialoguebox <file>\n");
        return 2;
    }
    // Escape comes back to the same editor, afresh.
    EditorScreens::editorMenuFactory = make;
    return ApplicationMain::guard([&] {
        ManifestResources::init();
        ManifestResources::loadLibraries();
        ApplicationMain::registerClasses();
        Main root;
        root.setupGame(Main::GAME_WIDTH, Main::GAME_HEIGHT);
        bool switched = false;
        FlxG::signals().postStateSwitch.push_back([&] {
            if (switched || !dynamic_cast<TitleState*>(FlxG::state())) return;
            switched = true;
            FlxG::switchState(make());
        });
        FlxGame::BootOptions options;
        options.attributes = ApplicationMain::windowAttributes({});
        if (!root.game()->boot(options)) return 1;
        return root.game()->run();
    });
}
