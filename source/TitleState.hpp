#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MusicBeatState.hpp"
#include "input/FlxKey.hpp"

class Alphabet;

// The title screen, for now its least: the player set-up, the stored preferences and scores, and
// the game's name over the title music. The menus replace it.
class TitleState : public MusicBeatState {
public:
    TitleState();

    // The newer edition version the outdated notice shows; nothing assigns it.
    static inline std::string updateVersion;

    // The sound front end's mute, volume-down and volume-up keys wherever no text field is typed in.
    static inline std::vector<int> muteKeys{FlxKey::ZERO};
    static inline std::vector<int> volumeDownKeys{FlxKey::NUMPADMINUS, FlxKey::MINUS};
    static inline std::vector<int> volumeUpKeys{FlxKey::NUMPADPLUS, FlxKey::PLUS};

    void create() override;

    // Music key of the title screen.
    static inline const std::string MUSIC = "quelmorMenu";

private:
    std::vector<std::shared_ptr<Alphabet>> titleLines_;
};
