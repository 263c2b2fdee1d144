/*
 * Makes the library the target screen needs current and passes the target on to the fading switch;
 * it also works out where the current song's audio is. loadAndSwitchState prepares through
 * getNextState, and both path getters share audioPath, giving an empty string while no song is
 * loaded.
 */
#include "screens/LoadingState.hpp"

#include "app/Paths.hpp"
#include "app/PlayStateStatics.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "screens/MusicBeatState.hpp"
#include "songdata/Song.hpp"
#include "songdata/StageData.hpp"

namespace {

const std::string DEFAULT_LIBRARY = "shared";

std::string audioPath(std::string_view song, const std::string& part) {
    const std::string name = Paths::formatToSongPath(song);
    // The check comes after formatting, so what is tested is exactly what goes into the path. A
    // refused name gives an empty string.
    if (!Paths::isSafeKey(name)) return "";
    const std::string modFile = Paths::modsSongs(name + "/" + part);
    // returnSongFile reports a file that does not decode and gives nothing for it.
    if (Paths::returnSongFile(modFile)) return modFile;
    return "songs:assets/songs/" + name + "/" + part + "." + std::string(Paths::SOUND_EXT);
}

}  // namespace

void LoadingState::loadAndSwitchState(std::shared_ptr<FlxState> target, bool stopMusic) {
    // getNextState runs to its end before the fade begins, so the level is set and the music
    // stopped while the old screen still shows.
    MusicBeatState::switchState(getNextState(std::move(target), stopMusic));
}

std::shared_ptr<FlxState> LoadingState::getNextState(std::shared_ptr<FlxState> target, bool stopMusic) {
    std::string directory = DEFAULT_LIBRARY;
    const std::optional<std::string> forced = StageData::forceNextDirectory;
    // Cleared once copied, so the choice serves one switch.
    StageData::forceNextDirectory.reset();
    if (forced && !forced->empty()) directory = *forced;

    Paths::setCurrentLevel(directory);
    Log::trace("Setting asset folder to " + directory);

    if (stopMusic && FlxG::sound.music) FlxG::sound.music->stop();
    return target;
}

std::string LoadingState::getSongPath() {
    return PlayStateStatics::SONG ? audioPath(PlayStateStatics::SONG->song(), "Inst") : "";
}

std::string LoadingState::getVocalPath() {
    return PlayStateStatics::SONG ? audioPath(PlayStateStatics::SONG->song(), "Voices") : "";
}
