#include "MenuRoutes.hpp"

#include "TitleState.hpp"
#include "editors/MasterEditorMenu.hpp"

std::shared_ptr<FlxState> MenuRoutes::make(Menu menu) {
    if (factory)
        if (auto state = factory(menu)) return state;
    if (menu == Menu::EditorMenu) return std::make_shared<MasterEditorMenu>();
    return std::make_shared<TitleState>();
}
