/*
 * Shows a warning text and waits for one answer, then moves on to the title screen. create resets
 * the static latch and builds the text; update reads the keys until the latch is set, and after
 * that only runs the base update while the flicker or fade plays out. The screen change happens in
 * the callbacks of those effects.
 */
#include "menus/FlashingState.hpp"

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxText.hpp"
#include "menus/TitleState.hpp"
#include "menus/WarningText.hpp"
#include "screens/FlxTransitionableState.hpp"
#include "tween/FlxFlicker.hpp"
#include "tween/FlxTimer.hpp"

void FlashingState::create() {
    MusicBeatState::create();
    leftState = false;
    warnText = WarningText::build(*this, TEXT);
}

void FlashingState::update(double elapsed) {
    if (!leftState) {
        auto controls = this->controls();
        const bool back = controls && controls->BACK();
        const bool accept = controls && controls->ACCEPT();
        if (back || accept) {
            // Set before any effect starts, so a second key press cannot start another flicker or
            // fade and switch screens twice.
            leftState = true;
            FlxTransitionableState::skipNextTransIn = true;
            FlxTransitionableState::skipNextTransOut = true;
            // BACK wins when both keys arrive in the same frame, so the preference then stays as
            // it was.
            if (!back) {
                ClientPrefs::flashing = false;
                ClientPrefs::saveSettings();
                FlxG::sound.play(Paths::sound("confirmMenu"));
                // The title screen follows 1.5 seconds after ACCEPT: 1.0 of flicker, then the 0.5
                // second timer started from its callback.
                FlxFlicker::flicker(warnText, FLICKER_SECONDS, FLICKER_INTERVAL, false, true,
                                    [](FlxFlicker&) {
                                        auto timer = std::make_shared<FlxTimer>();
                                        timer->start(AFTER_FLICKER_SECONDS, [](FlxTimer&) {
                                            MusicBeatState::switchState(std::make_shared<TitleState>());
                                        });
                                    });
            } else {
                FlxG::sound.play(Paths::sound("cancelMenu"));
                WarningText::fadeOut(warnText, FADE_SECONDS,
                                     [] { MusicBeatState::switchState(std::make_shared<TitleState>()); });
            }
        }
    }
    MusicBeatState::update(elapsed);
}
