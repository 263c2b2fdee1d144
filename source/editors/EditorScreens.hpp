#pragma once

#include <functional>
#include <memory>

class FlxState;

// Where the content editors go back to. The editor menu lives elsewhere; it installs itself in
// `editorMenuFactory` so that the editors need not know it. Main thread only.
class EditorScreens {
public:
    // Makes a new editor menu; unset, the editors return to the main menu's route.
    static inline std::function<std::shared_ptr<FlxState>()> editorMenuFactory;

    static std::shared_ptr<FlxState> editorMenu();

    // What every content editor's Escape does: hides the mouse cursor, switches (with the fade)
    // to a new editor menu and starts the menu music at full volume, looping.
    static void backToEditorMenu();
};
