/*
 * Chooses the screen that content editors return to, trying the factory, the menu route and the
 * main menu in turn, and switches to it.
 */
#include "editors/EditorScreens.hpp"

#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "input/FlxMouse.hpp"
#include "screens/MusicBeatState.hpp"

std::shared_ptr<FlxState> EditorScreens::editorMenu() {
    // A factory that returns null falls through to the menu route.
    if (editorMenuFactory)
        if (auto menu = editorMenuFactory()) return menu;
    if (auto menu = MenuRoutes::editorMenu()) return menu;
    return MenuRoutes::mainMenu();
}

void EditorScreens::backToEditorMenu() {
    FlxG::mouse.visible = false;
    MusicBeatState::switchState(editorMenu());
    FlxG::sound.playMusic(Paths::music("freakyMenu"), 1, true);
}
