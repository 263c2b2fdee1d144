/*
 * Fills the table of factories through which the menu routes make their screens. install() only
 * stores menuScreen and two lambdas in MenuRoutes::installed; a screen is constructed when a
 * factory is called, and each call makes a new one.
 */
#include "startup/ScreenRoutes.hpp"

#include "app/MenuRoutes.hpp"
#include "editors/chart/ChartingState.hpp"
#include "editors/content/CharacterEditorState.hpp"
#include "editors/content/MasterEditorMenu.hpp"
#include "menus/FreeplayState.hpp"
#include "menus/MainMenuState.hpp"
#include "menus/OptionsState.hpp"
#include "menus/StoryMenuState.hpp"

namespace {

std::shared_ptr<FlxState> menuScreen(MenuRoutes::Menu menu) {
    using Menu = MenuRoutes::Menu;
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
            return std::make_shared<OptionsState>();
    }
    // A value that matches no case gives a null state, so a new menu needs its own case above.
    return nullptr;
}

}  // namespace

void ScreenRoutes::install() {
    // Replaces the whole table: a member left out here takes its default, not its earlier value.
    MenuRoutes::installed = {
        .menu = menuScreen,
        .chartEditor = [] { return std::make_shared<ChartingState>(); },
        .characterEditor = [](const std::string& character, bool goToPlayState) -> std::shared_ptr<FlxState> {
            return std::make_shared<CharacterEditorState>(character, goToPlayState);
        },
    };
}
