#pragma once

#include <functional>
#include <memory>
#include <string>

class FlxState;

// Where the play screen, its overlays and the menus go when they leave for a menu. The options
// screen, built elsewhere, comes through here too: until it is part of the game its route gives
// nullptr, and the caller stays where it is or returns to the main menu.
class MenuRoutes {
public:
    enum class Menu { StoryMenu, Freeplay, MainMenu, Options, EditorMenu };

    static std::shared_ptr<FlxState> storyMenu() { return make(Menu::StoryMenu); }
    static std::shared_ptr<FlxState> freeplay() { return make(Menu::Freeplay); }
    static std::shared_ptr<FlxState> mainMenu() { return make(Menu::MainMenu); }
    static std::shared_ptr<FlxState> options() { return make(Menu::Options); }
    static std::shared_ptr<FlxState> editorMenu() { return make(Menu::EditorMenu); }
    static std::shared_ptr<FlxState> make(Menu menu);

    // The editors the play screen opens by key (7 and 8); not replaced by the factory.
    static std::shared_ptr<FlxState> chartEditor();
    static std::shared_ptr<FlxState> characterEditor(const std::string& character, bool goToPlayState);

    // Replaces the routing when set (tests tell the menus apart through it).
    static inline std::function<std::shared_ptr<FlxState>(Menu)> factory;
};
