/*
 * Shows a version notice and waits for one answer. The first ACCEPT or BACK sets leftState, opens
 * the releases page and starts a fade, whose callback makes the next state and switches to it.
 */
#include "menus/OutdatedState.hpp"

#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxText.hpp"
#include "menus/MainMenuState.hpp"
#include "menus/TitleState.hpp"
#include "menus/WarningText.hpp"

std::string OutdatedState::noticeText() {
    return "Sup bro, looks like you're running an   \n\n\t\t\toutdated version of Nimbus Engine (" +
           MainMenuState::nimbusEngineVersion + "),\n\n\t\t\tplease update to " + TitleState::updateVersion +
           "!\n\n\t\t\t\n\n\t\t\tThank you for using the Engine!";
}

void OutdatedState::create() {
    MusicBeatState::create();
    leftState = false;
    warnText = WarningText::build(*this, noticeText());
}

void OutdatedState::update(double elapsed) {
    if (!leftState) {
        auto controls = this->controls();
        const bool answered = controls && (controls->ACCEPT() || controls->BACK());
        if (answered) {
            // Set before anything else happens, so a second press during the fade cannot open the
            // page again.
            leftState = true;
            CoolUtil::browserLoad(RELEASES_PAGE);
            FlxG::sound.play(Paths::sound("cancelMenu"));
            WarningText::fadeOut(warnText, FADE_SECONDS, [] {
                auto next = mainMenuFactory ? mainMenuFactory() : nullptr;
                // An unset factory and one that returns null both end here.
                if (!next) next = std::make_shared<TitleState>();
                MusicBeatState::switchState(next);
            });
        }
    }
    MusicBeatState::update(elapsed);
}
