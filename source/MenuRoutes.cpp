/*
 * Builds a new state object for the requested menu, giving the replaceable factory the first say
 * and the built-in switch the second.
 */
#include "MenuRoutes.hpp"

#include "FreeplayState.hpp"
#include "MainMenuState.hpp"
#include "StoryMenuState.hpp"
#include "editors/MasterEditorMenu.hpp"

std::shared_ptr<FlxState> MenuRoutes::make(Menu menu) {
    // A factory that returns null for a menu falls through to the switch, so it may override just
    // some.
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
        case Menu::Options:
            return nullptr;
    }
    return nullptr;
}
