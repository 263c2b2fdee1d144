#pragma once

#include <functional>
#include <memory>
#include <string>

class FlxState;

// Where the play screen, its overlays and the menus go when they leave for a menu. The screens
// lie above this layer, so start-up installs their builders at boot (startup/ScreenRoutes.cpp);
// before that every route is nullptr.
class MenuRoutes {
public:
    enum class Menu { StoryMenu, Freeplay, MainMenu, Options, EditorMenu };

    struct Builders {
        std::function<std::shared_ptr<FlxState>(Menu)> menu;
        // The editors the play screen opens by key (7 and 8); not replaced by the factory.
        std::function<std::shared_ptr<FlxState>()> chartEditor;
        std::function<std::shared_ptr<FlxState>(const std::string& character, bool goToPlayState)>
            characterEditor;
    };
    static inline Builders installed;

    // Replaces the menu routing when set and answering (tests tell the menus apart through it).
    static inline std::function<std::shared_ptr<FlxState>(Menu)> factory;

    static std::shared_ptr<FlxState> storyMenu() { return make(Menu::StoryMenu); }
    static std::shared_ptr<FlxState> freeplay() { return make(Menu::Freeplay); }
    static std::shared_ptr<FlxState> mainMenu() { return make(Menu::MainMenu); }
    static std::shared_ptr<FlxState> options() { return make(Menu::Options); }
    static std::shared_ptr<FlxState> editorMenu() { return make(Menu::EditorMenu); }
    static std::shared_ptr<FlxState> make(Menu menu) {
        if (factory)
            if (auto state = factory(menu)) return state;
        return installed.menu ? installed.menu(menu) : nullptr;
    }

    static std::shared_ptr<FlxState> chartEditor() {
        return installed.chartEditor ? installed.chartEditor() : nullptr;
    }
    static std::shared_ptr<FlxState> characterEditor(const std::string& character, bool goToPlayState) {
        return installed.characterEditor ? installed.characterEditor(character, goToPlayState) : nullptr;
    }
};
