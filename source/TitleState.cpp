#include "TitleState.hpp"

#include "ClientPrefs.hpp"
#include "Highscore.hpp"
#include "Paths.hpp"
#include "PlayerSettings.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxText.hpp"
#include "save/FlxSave.hpp"

namespace {
// Size of the game's name, pixels.
constexpr int TITLE_SIZE = 48;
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

    titleText_ =
        std::make_shared<FlxText>(0, 0, FlxG::width, "Midweek Groove Stompin' Vs Quelmor", TITLE_SIZE);
    titleText_->setFormat("VCR OSD Mono", TITLE_SIZE, FlxColor::WHITE, FlxTextAlign::CENTER,
                          FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
    titleText_->screenCenter();
    add(titleText_);

    if (!FlxG::sound.music || !FlxG::sound.music->playing()) FlxG::sound.playMusic(Paths::music(MUSIC));
}
