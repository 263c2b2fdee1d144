// The game as it starts, but once the title screen has set up the save, the preferences and the
// controls, it switches to the editor named on the command line:
//   EditorLaunch week | freeplay | dialogue | portrait | menucharacter
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "ApplicationMain.hpp"
#include "Main.hpp"
#include "ManifestResources.hpp"
#include "TitleState.hpp"
#include "core/FlxG.hpp"
#include "editors/DialogueCharacterEditorState.hpp"
#include "editors/DialogueEditorState.hpp"
#include "editors/EditorScreens.hpp"
#include "editors/MenuCharacterEditorState.hpp"
#include "editors/WeekEditorState.hpp"
#include "game/FlxGame.hpp"
#include "platform/WindowAttributes.hpp"

namespace {
std::function<std::shared_ptr<FlxState>()> editorNamed(const std::string& name) {
    if (name == "week") return [] { return std::make_shared<WeekEditorState>(); };
    if (name == "freeplay") return [] { return std::make_shared<WeekEditorFreeplayState>(); };
    if (name == "dialogue") return [] { return std::make_shared<DialogueEditorState>(); };
    if (name == "portrait") return [] { return std::make_shared<DialogueCharacterEditorState>(); };
    if (name == "menucharacter") return [] { return std::make_shared<MenuCharacterEditorState>(); };
    return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
    const auto make = editorNamed(argc > 1 ? argv[1] : "");
    if (!make) {
        std::fprintf(stderr, "usage: EditorLaunch week|freeplay|dialogue|portrait|menucharacter\n");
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
