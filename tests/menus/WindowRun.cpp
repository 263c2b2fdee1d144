// options_window: the game in a real window with the options screen one key away, for trying the
// options by hand or from xdotool without the way through the title and the main menu.
//   On the stand-in menu: O opens the options, N the options with the note colours open (no options
//   entry leads there), P plays "tutorial" (free play, normal).
//   Every way back to a menu (Escape on the options, the credits list, the end of the song or the
//   pause menu's exit) lands on the stand-in menu again.
// The save folder is the engine's usual one (XDG_DATA_HOME picks a fresh one).
#include <memory>
#include <stdexcept>

#include "app/Alphabet.hpp"
#include "app/ClientPrefs.hpp"
#include "app/DiscordClient.hpp"
#include "app/Highscore.hpp"
#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/FlxG.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FpsCounter.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "menus/OptionsState.hpp"
#include "menus/TitleState.hpp"
#include "play/PlayState.hpp"
#include "save/FlxSave.hpp"
#include "screens/LoadingState.hpp"
#include "screens/MusicBeatState.hpp"
#include "songdata/Song.hpp"
#include "songdata/WeekData.hpp"
#include "startup/ApplicationMain.hpp"
#include "startup/ManifestResources.hpp"

namespace {

constexpr const char* SONG = "tutorial";

// The options screen that opens the note colours once its fade-in is over.
class NotesOptions : public OptionsState {
public:
    void update(double elapsed) override {
        if (!opened_) {
            opened_ = true;
            for (const auto& text : grpOptions->members) text->alpha = 0;
            openSelected("Notes");
            return;
        }
        OptionsState::update(elapsed);
    }

private:
    bool opened_ = false;
};

class StandInMenu : public MusicBeatState {
public:
    void create() override {
        MusicBeatState::create();
        // What the title screen does once per run: controls, the stored preferences and scores.
        PlayerSettings::init();
        FlxSave& save = ClientPrefs::mainSave();
        if (!save.isBound() || save.name() != ClientPrefs::SAVE_NAME)
            save.bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY);
        ClientPrefs::loadPrefs();
        Highscore::load();
        double y = 170;
        for (const char* line : {"O  Options", "N  Note colours", "P  Play"}) {
            auto text = std::make_shared<Alphabet>(0, y, line, true);
            text->screenCenter(FlxObject::Axes::X);
            add(text);
            y += 100;
        }
        if (!FlxG::sound.music || !FlxG::sound.music->playing())
            FlxG::sound.playMusic(Paths::music(TitleState::MUSIC));
    }

    void update(double elapsed) override {
        MusicBeatState::update(elapsed);
        if (leaving_) return;
        if (FlxG::keys.justPressed(FlxKey::O)) {
            leaving_ = true;
            MusicBeatState::switchState(std::make_shared<OptionsState>());
        } else if (FlxG::keys.justPressed(FlxKey::N)) {
            leaving_ = true;
            MusicBeatState::switchState(std::make_shared<NotesOptions>());
        } else if (FlxG::keys.justPressed(FlxKey::P)) {
            leaving_ = true;
            WeekData::reloadWeekFiles(false);
            using S = PlayStateStatics;
            S::SONG = Song::loadFromJson(SONG, SONG);
            S::isStoryMode = false;
            S::storyDifficulty = 1;
            S::storyWeek = 0;
            LoadingState::loadAndSwitchState(std::make_shared<PlayState>(), false);
            if (FlxG::sound.music) FlxG::sound.music->setVolume(0);
        }
    }

private:
    bool leaving_ = false;
};

int run() {
    ManifestResources::init();
    ManifestResources::loadLibraries();
    ApplicationMain::registerClasses();
    FlxGame::registerState<StandInMenu>();
    MenuRoutes::factory = [](MenuRoutes::Menu) { return std::make_shared<StandInMenu>(); };

    const WindowAttributes attributes = ApplicationMain::windowAttributes({});
    Paths::getModFolders();
    ClientPrefs::startControls();
    FlxGame game(attributes.width, attributes.height, [] { return std::make_shared<StandInMenu>(); });
    // The frame-rate counter as the game's root wires it.
    FpsCounter& counter = game.fpsCounter();
    counter.x = 10;
    counter.y = 3;
    counter.color = 0xFFFFFF;
    counter.visible = ClientPrefs::showFPS;
    ClientPrefs::onShowFPSChanged = [&counter](bool visible) { counter.visible = visible; };

    FlxGame::BootOptions options;
    options.attributes = attributes;
    if (!game.boot(options)) throw std::runtime_error("The window could not be opened.");
    Window& window = game.window();
    game.notifyResize(window.drawableWidth(), window.drawableHeight());
    const int code = game.run();
    ClientPrefs::onShowFPSChanged = nullptr;
    return code;
}

}  // namespace

int main() {
    const int code = ApplicationMain::guard(run);
    DiscordClient::shutdown();
    return code;
}
