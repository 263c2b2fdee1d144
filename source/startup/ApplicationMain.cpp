#include "startup/ApplicationMain.hpp"

#include <malloc.h>

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "app/Alphabet.hpp"
#include "app/ClientPrefs.hpp"
#include "app/ClientPrefsMembers.hpp"
#include "app/DiscordClient.hpp"
#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/BGSprite.hpp"
#include "characters/BackgroundDancer.hpp"
#include "characters/BackgroundGirls.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "characters/ColorSwap.hpp"
#include "characters/DialogueBox.hpp"
#include "characters/DialogueBoxNimbus.hpp"
#include "characters/HealthIcon.hpp"
#include "characters/WiggleEffect.hpp"
#include "controls/ControlsMembers.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/MainThreadQueue.hpp"
#include "editors/chart/ChartingState.hpp"
#include "editors/chart/EditorPlayState.hpp"
#include "game/FlxGame.hpp"
#include "input/FlxActionSetMembers.hpp"
#include "lua/StompinLua.hpp"
#include "menus/AchievementsMenuState.hpp"
#include "menus/FlashingState.hpp"
#include "menus/FreeplayState.hpp"
#include "menus/MainMenuState.hpp"
#include "menus/OutdatedState.hpp"
#include "menus/StoryMenuState.hpp"
#include "menus/TitleState.hpp"
#include "platform/Platform.hpp"
#include "play/AchievementObject.hpp"
#include "play/Achievements.hpp"
#include "play/GameOverSubstate.hpp"
#include "play/JesterPause.hpp"
#include "play/Note.hpp"
#include "play/PlayState.hpp"
#include "play/stages/BuiltInStages.hpp"
#include "screens/CustomFadeTransition.hpp"
#include "screens/MusicBeatState.hpp"
#include "screens/MusicBeatSubstate.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "songdata/StageData.hpp"
#include "songdata/WeekData.hpp"
#include "startup/Main.hpp"
#include "startup/ManifestResources.hpp"
#include "startup/ScreenRoutes.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"
#include "video/FlxVideo.hpp"

int ApplicationMain::main(int argc, char** argv) {
    // Into a file or a pipe, stdout is fully buffered by default: a modder tailing the log would
    // see script lines seconds late, and the last block would be lost if the game died.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    setHeapPolicy();
    const auto args = WindowAttributes::argumentsFrom(argc, argv);
    const int code = guard([&] { return create(args); });
    // The title screen started presence; the application's exit ends it, however it exits.
    DiscordClient::shutdown();
    return code;
}

void ApplicationMain::setHeapPolicy() {
    // Big pixel buffers come and go with every screen. glibc raises its mmap threshold to the
    // largest block freed so far, after which such buffers stay in the heap once freed; a fixed
    // threshold gives each one back to the system when it goes.
    mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD_BYTES);
    // A fixed mmap threshold also pins the trim threshold at glibc's 128 KiB: the heap's top would
    // then go back to the system whenever that much is free, and the software rasteriser frees
    // megabytes of its 64 KiB blocks every frame, each page faulted in again the next frame.
    // The screen switch trims the heap anyway, so within a screen the top is kept.
    FlxGame::setRunningTrimThreshold(TRIM_THRESHOLD_BYTES);
}

int ApplicationMain::guard(const std::function<int()>& body) {
    std::string message;
    try {
        return body();
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "null";
    }
    Log::trace(message);
    if (showError)
        showError("Error", message);
    else
        Platform::showMessageBox("Error", message);
    return FATAL_EXIT_CODE;
}

WindowAttributes ApplicationMain::windowAttributes(const std::vector<std::string>& args) {
    // The defaults of WindowAttributes are the game's record: 1280 x 720, resizable, titled,
    // hardware context with depth and stencil, no antialiasing, no vertical sync.
    WindowAttributes attributes;
    attributes.applyArguments(args);
    return attributes;
}

int ApplicationMain::create(const std::vector<std::string>& args) {
    const std::unique_ptr<Main> root = start(args, {});
    return root->game()->run();
}

std::unique_ptr<Main> ApplicationMain::start(const std::vector<std::string>& args,
                                             FlxGame::BootOptions boot) {
    ManifestResources::init();
    ManifestResources::loadLibraries();

    meta = {{"build", "8"},
            {"company", "Tamsinvale"},
            {"file", "VsQuelmor"},
            {"name", "Midweek Groove Stompin' Vs Quelmor"},
            {"packageName", "com.tamsinvale.vsquelmor"},
            {"version", "0.2.7"}};

    const WindowAttributes attributes = windowAttributes(args);
    registerClasses();
    // The outdated notice leads to the hub.
    OutdatedState::mainMenuFactory = [] { return MenuRoutes::mainMenu(); };

    auto root = std::make_unique<Main>();
    root->setupGame(attributes.width, attributes.height);
    boot.attributes = attributes;
    if (!root->game()->boot(boot)) throw std::runtime_error("The window could not be opened.");
    // Everything on the stage learns the size the window really got (full screen included).
    Window& window = root->game()->window();
    if (window.mode() != Window::Mode::HEADLESS)
        root->game()->notifyResize(window.drawableWidth(), window.drawableHeight());
    return root;
}

void ApplicationMain::registerClasses() {
    static const bool registered = [] {
        // The routes and hooks through which lower layers reach the screens above them.
        ScreenRoutes::install();
        MusicBeatState::hooks = {.focusGained = FlxVideo::onFocus, .focusLost = FlxVideo::onFocusLost};
        FlxGame::registerState<TitleState>();
        FlxGame::registerState<FlashingState>();
        FlxGame::registerState<OutdatedState>();
        FlxGame::registerState<PlayState>();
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
        BuiltInStages::install();
        registerClientPrefsMembers();
        registerFlxActionSetMembers();  // the engine class Controls derives from
        registerControlsMembers();
        StompinLua::install();
        return true;
    }();
    (void)registered;
}
