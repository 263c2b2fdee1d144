/*
 * Starts the game, runs it, and turns a startup or runtime exception into a logged error message
 * and a failure exit code. Control goes from main through guard into create, which loads
 * resources, fills the metadata, registers classes, wires the menu routes, boots the window and
 * then stays in the game's run loop. The order matters: the hooks and registered classes are in
 * place before boot and run can reach code that uses them. The value run returns travels back out
 * through guard to become the process exit code.
 */
#include "ApplicationMain.hpp"
#include "JesterPause.hpp"
#include "PlayState.hpp"

#include <exception>
#include <stdexcept>

#include "AchievementObject.hpp"
#include "Achievements.hpp"
#include "AchievementsMenuState.hpp"
#include "Alphabet.hpp"
#include "BGSprite.hpp"
#include "BackgroundDancer.hpp"
#include "BackgroundGirls.hpp"
#include "Boyfriend.hpp"
#include "Character.hpp"
#include "ClientPrefs.hpp"
#include "ClientPrefsMembers.hpp"
#include "ColorSwap.hpp"
#include "Conductor.hpp"
#include "ControlsMembers.hpp"
#include "CustomFadeTransition.hpp"
#include "DialogueBox.hpp"
#include "DialogueBoxNimbus.hpp"
#include "DiscordClient.hpp"
#include "FlashingState.hpp"
#include "FreeplayState.hpp"
#include "GameOverSubstate.hpp"
#include "HealthIcon.hpp"
#include "Main.hpp"
#include "MainMenuState.hpp"
#include "ManifestResources.hpp"
#include "MenuRoutes.hpp"
#include "MusicBeatState.hpp"
#include "MusicBeatSubstate.hpp"
#include "Note.hpp"
#include "OutdatedState.hpp"
#include "Paths.hpp"
#include "PlayState.hpp"
#include "Song.hpp"
#include "StageData.hpp"
#include "StompinLua.hpp"
#include "StoryMenuState.hpp"
#include "TitleState.hpp"
#include "WeekData.hpp"
#include "WiggleEffect.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/MainThreadQueue.hpp"
#include "editors/ChartingState.hpp"
#include "editors/EditorPlayState.hpp"
#include "game/FlxGame.hpp"
#include "input/FlxActionSetMembers.hpp"
#include "platform/Platform.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"

// Scans the pairs in order and returns a copy of the first match. An unknown key gives an empty
// string, as does every key before create has filled meta.
std::string ApplicationMain::metaValue(const std::string& key) {
    for (const auto& [k, v] : meta)
        if (k == key) return v;
    return "";
}

int ApplicationMain::main(int argc, char** argv) {
    const auto args = WindowAttributes::argumentsFrom(argc, argv);
    // args is captured by reference, which is fine because guard calls the body before it returns.
    const int code = guard([&] { return create(args); });
    // The title screen started presence; the application's exit ends it, however it exits.
    DiscordClient::shutdown();
    return code;
}

// Runs body and passes its result through unchanged. An exception stops here, so main still
// reaches its shutdown step after a failure.
int ApplicationMain::guard(const std::function<int()>& body) {
    std::string message;
    try {
        return body();
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        // A thrown value that is not a std::exception carries no what() text, so a fixed word
        // stands in for it.
        message = "null";
    }
    // Logged first, so the message is already recorded while an error box waits for the user.
    Log::trace(message);
    if (showError)
        showError("Error", message);
    else
        Platform::showMessageBox("Error", message);
    return FATAL_EXIT_CODE;
}

// Defaults come first and the arguments are applied over them; with no arguments the size stays
// 1280 x 720.
WindowAttributes ApplicationMain::windowAttributes(const std::vector<std::string>& args) {
    // The defaults of WindowAttributes are the game's record: 1280 x 720, resizable, titled,
    // hardware context with depth and stencil, no antialiasing, no vertical sync.
    WindowAttributes attributes;
    attributes.applyArguments(args);
    return attributes;
}

int ApplicationMain::create(const std::vector<std::string>& args) {
    ManifestResources::init();
    ManifestResources::loadLibraries();

    // Replaces the whole list, so calling create again would not pile up duplicate keys.
    meta = {{"build", "8"},
            {"company", "Tamsinvale"},
            {"file", "VsQuelmor"},
            {"name", "Midweek Groove Stompin' Vs Quelmor"},
            {"packageName", "com.tamsinvale.vsquelmor"},
            {"version", "0.2.7"}};

    const WindowAttributes attributes = windowAttributes(args);
    registerClasses();
    // A finished or left song returns to the menu it came from; the outdated notice to the hub.
    PlayState::exitState = [] {
        // The story flag is read when the song exits, not when this hook is set, so each exit
        // follows the mode in force at that moment.
        return PlayStateStatics::isStoryMode ? MenuRoutes::storyMenu() : MenuRoutes::freeplay();
    };
    OutdatedState::mainMenuFactory = [] { return MenuRoutes::mainMenu(); };

    // Lives on this stack frame for the whole run, and is destroyed on return or throw, before
    // main shuts presence down.
    Main root;
    root.setupGame(attributes.width, attributes.height);
    FlxGame::BootOptions options;
    options.attributes = attributes;
    // A failed boot becomes an exception, so it takes the same path as other errors: guard reports
    // it and returns FATAL_EXIT_CODE.
    if (!root.game()->boot(options)) throw std::runtime_error("The window could not be opened.");
    // Everything on the stage learns the size the window really got (full screen included).
    Window& window = root.game()->window();
    root.game()->notifyResize(window.drawableWidth(), window.drawableHeight());
    return root.game()->run();
}

// The work sits in the initializer of a static local, so later calls do nothing. If a registration
// throws, the static stays uninitialized and the next call starts the list again from the top.
void ApplicationMain::registerClasses() {
    static const bool registered = [] {
        FlxGame::registerState<TitleState>();
        FlxGame::registerState<FlashingState>();
        FlxGame::registerState<OutdatedState>();
        FlxGame::registerState<PlayState>();
        // Builds a new PlayState on each call, so no state object is shared between uses.
        JesterPause::playStateFactory = [] { return std::make_shared<PlayState>(); };
        FlxGame::registerState<ChartingState>();
        EditorPlayState::registerMembers();
        FlxGame::registerState<MainMenuState>();
        FlxGame::registerState<StoryMenuState>();
        FlxGame::registerState<FreeplayState>();
        FlxGame::registerState<AchievementsMenuState>();
        MusicBeatState::registerMembers();
        MusicBeatSubstate::registerMembers();
        CustomFadeTransition::registerMembers();
        Character::registerMembers();
        Boyfriend::registerMembers();
        HealthIcon::registerMembers();
        BGSprite::registerMembers();
        BackgroundDancer::registerMembers();
        BackgroundGirls::registerMembers();
        WiggleEffect::registerMembers();
        ColorSwap::registerMembers();
        Note::registerMembers();
        Alphabet::registerMembers();
        DialogueBox::registerMembers();
        DialogueCharacter::registerMembers();
        DialogueBoxNimbus::registerMembers();
        Conductor::registerMembers();
        Paths::registerMembers();
        Song::registerMembers();
        StageData::registerMembers();
        WeekData::registerMembers();
        GameOverSubstate::registerMembers();
        Achievements::registerMembers();
        AchievementObject::registerMembers();
        PlayState::registerMembers();
        registerClientPrefsMembers();
        registerFlxActionSetMembers();  // the engine class Controls derives from
        registerControlsMembers();
        StompinLua::install();
        return true;
    }();
    (void)registered;
}
