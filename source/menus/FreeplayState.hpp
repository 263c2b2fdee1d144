#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "screens/MusicBeatState.hpp"

class Alphabet;
class ColorTween;
class FlxSound;
class FlxSprite;
class FlxText;
class HealthIcon;

// One row of the free-play list.
class SongMetadata {
public:
    // `folder` is taken from the mod folder current when the row is made.
    SongMetadata(const std::string& song, int week, const std::string& songCharacter, uint32_t color);

    std::string songName;
    // Index into WeekData::weeksList when the list was built; 0 for the legacy list.
    int week = 0;
    std::string songCharacter;
    uint32_t color = 0xFF9271FD;
    std::string folder;
};

// Songs played one at a time outside story mode: every song of the weeks visible in free play,
// then the legacy song list, one letter-sprite row each with its icon over a background tinted
// with the row's colour. Previews, difficulty, best score and its reset. An empty list shows the
// empty screen; accept, preview and reset then do nothing. Main thread only.
class FreeplayState : public MusicBeatState {
public:
    FreeplayState();

    std::vector<SongMetadata> songs;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpSongs;
    std::vector<std::shared_ptr<HealthIcon>> iconArray;
    std::shared_ptr<FlxSprite> bg;
    std::shared_ptr<FlxText> scoreText;
    std::shared_ptr<FlxSprite> scoreBG;
    std::shared_ptr<FlxText> diffText;
    int lerpScore = 0;
    int intendedScore = 0;
    double lerpRating = 0;
    double intendedRating = 0;
    uint32_t intendedColor = 0;
    std::shared_ptr<ColorTween> colorTween;
    int instPlaying = -1;

    static inline int curSelected = 0;
    static inline int curDifficulty = 1;
    // The preview's vocals; kept playing when the screen is left with back.
    static inline std::shared_ptr<FlxSound> vocals;

    static constexpr uint32_t DEFAULT_COLOR = 0xFF9271FD;
    static constexpr double PREVIEW_VOLUME = 0.7;

    void create() override;
    void update(double elapsed) override;
    void closeSubState() override;
    void destroy() override;

    void addSong(const std::string& songName, int weekNum, const std::string& songCharacter, uint32_t color);
    void changeSelection(int change = 0);
    void changeDiff(int change = 0);
    void positionHighscore();
    static void destroyFreeplayVocals();

    // A legacy list line "song:icon[:colour]"; the colour is hexadecimal after "0x", else
    // decimal, else 0.
    static uint32_t parseLegacyColor(const std::string& text);

private:
    // Back or a start was taken; later frames of the fade-out take no input.
    bool leaving_ = false;
    void startPreview();
    void startSong();
};
