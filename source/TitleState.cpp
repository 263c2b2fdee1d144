#include "TitleState.hpp"

#include <iterator>

#include "Alphabet.hpp"
#include "ClientPrefs.hpp"
#include "DiscordClient.hpp"
#include "Highscore.hpp"
#include "Paths.hpp"
#include "PlayerSettings.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "save/FlxSave.hpp"

namespace {
// The game's name, one letter-sprite row per line; the whole name in one row is wider than
// the screen in bold letters.
const char* const TITLE_LINES[] = {"Midweek Groove", "Stompin'", "Vs Quelmor"};
// Pixels from one row's top to the next.
constexpr double LINE_SPACING = 80;
}  // namespace

TitleState::TitleState() = default;

void TitleState::create() {
    MusicBeatState::create();

    PlayerSettings::init();
    FlxSave& save = ClientPrefs::mainSave();
    // Bound once: binding again would drop what the preload screen put in the slot unsaved.
    if (!save.isBound() || save.name() != ClientPrefs::SAVE_NAME)
        save.bind(ClientPrefs::SAVE_NAME, ClientPrefs::SAVE_COMPANY);
    ClientPrefs::loadPrefs();
    Highscore::load();
    DiscordClient::initialize();  // once per process; later visits change nothing

    const double top = (FlxG::height - LINE_SPACING * std::size(TITLE_LINES)) / 2;
    for (const char* line : TITLE_LINES) {
        auto row = std::make_shared<Alphabet>(0, top + LINE_SPACING * titleLines_.size(), line, true);
        row->screenCenter(FlxObject::Axes::X);
        add(row);
        titleLines_.push_back(row);
    }

    if (!FlxG::sound.music || !FlxG::sound.music->playing()) FlxG::sound.playMusic(Paths::music(MUSIC));
}
