#pragma once

#include <memory>
#include <string>
#include <string_view>

class FlxState;

// The step into the play screen, the chart editor's test play and the editors: makes the
// library of the chart's stage the current level, then switches with the fade. The loading
// screen itself is never shown (getNextState always hands back its target), so only the
// static step is built. Main thread only.
class LoadingState {
public:
    // switchState to getNextState(target, stopMusic).
    static void loadAndSwitchState(std::shared_ptr<FlxState> target, bool stopMusic = false);
    // Takes (and clears) StageData::forceNextDirectory, "shared" when it is absent or empty, makes
    // it the current level and stops the music when asked; returns the target.
    static std::shared_ptr<FlxState> getNextState(std::shared_ptr<FlxState> target, bool stopMusic = false);
    // Where the song's instrumental / vocals come from: the mod file when one exists and
    // decodes, else the songs library's id. A mod file that does not decode is reported and
    // counts as missing.
    static std::string getSongPath();
    static std::string getVocalPath();
};
