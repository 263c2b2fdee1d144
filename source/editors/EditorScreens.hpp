#pragma once

#include <functional>
#include <memory>

class FlxState;

// Where the content editors go back to: the editor menu's route, which tests may replace through
// `editorMenuFactory`. Main thread only.
class EditorScreens {
public:
    // Makes a new editor menu; unset, the menu route's editor menu (the main menu without one).
    static inline std::function<std::shared_ptr<FlxState>()> editorMenuFactory;

    static std::shared_ptr<FlxState> editorMenu();

    // What every content editor's Escape does: hides the mouse cursor, switches (with the fade)
    // to a new editor menu and starts the menu music at full volume, looping.
    static void backToEditorMenu();
};
