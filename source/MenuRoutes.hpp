#pragma once

#include <functional>
#include <memory>

class FlxState;

// Where the play screen and its overlays go when they leave for a menu. Until the menus exist
// every route but the editor menu's leads to the title screen.
class MenuRoutes {
public:
    enum class Menu { StoryMenu, Freeplay, MainMenu, EditorMenu };

    static std::shared_ptr<FlxState> storyMenu() { return make(Menu::StoryMenu); }
    static std::shared_ptr<FlxState> freeplay() { return make(Menu::Freeplay); }
    static std::shared_ptr<FlxState> mainMenu() { return make(Menu::MainMenu); }
    static std::shared_ptr<FlxState> editorMenu() { return make(Menu::EditorMenu); }
    static std::shared_ptr<FlxState> make(Menu menu);

    // Replaces the routing when set (tests tell the menus apart through it).
    static inline std::function<std::shared_ptr<FlxState>(Menu)> factory;
};
