/*
 * Builds a new menu or editor screen on each call and hands it back as a plain FlxState, so
 * callers need not include the concrete screen classes.
 */
#include "app/MenuRoutes.hpp"

#include "editors/chart/ChartingState.hpp"
#include "editors/content/CharacterEditorState.hpp"
#include "editors/content/MasterEditorMenu.hpp"
#include "menus/FreeplayState.hpp"
#include "menus/MainMenuState.hpp"
#include "menus/StoryMenuState.hpp"

std::shared_ptr<FlxState> MenuRoutes::make(Menu menu) {
    // The factory, when set, is asked first; a null from it falls through to the built-in screen
    // below.
    if (factory)
        if (auto state = factory(menu)) return state;
    switch (menu) {
        case Menu::StoryMenu:
            return std::make_shared<StoryMenuState>();
        case Menu::Freeplay:
            return std::make_shared<FreeplayState>();
        case Menu::MainMenu:
            return std::make_shared<MainMenuState>();
        case Menu::EditorMenu:
            return std::make_shared<MasterEditorMenu>();
        // No built-in screen here: the result is null unless the factory already supplied one.
        case Menu::Options:
            return nullptr;
    }
    return nullptr;
}

std::shared_ptr<FlxState> MenuRoutes::chartEditor() { return std::make_shared<ChartingState>(); }

std::shared_ptr<FlxState> MenuRoutes::characterEditor(const std::string& character, bool goToPlayState) {
    return std::make_shared<CharacterEditorState>(character, goToPlayState);
}
