#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "input/FlxKey.hpp"
#include "screens/MusicBeatState.hpp"

class FlxSprite;
class MP4Handler;
class FlxTimer;

// The first screen of a run: binds the save slot and loads the preferences, scores and completed
// weeks, then plays the menu music with the title video over a beat-timed intro of letter-sprite
// lines. After step 130 of the music, or on accept, the title picture shows; accept there leads
// to the main menu. Later visits in a run skip the intro at once. Main thread only.
class TitleState : public MusicBeatState {
public:
    TitleState();

    // The newer edition version the outdated notice shows; nothing assigns it.
    static inline std::string updateVersion;

    // The intro has been started once in this run (never cleared).
    static inline bool initialized = false;
    // The title screen was left for the main menu; silences the intro script (never cleared).
    static inline bool closedState = false;
    // The sound front end's mute, volume-down and volume-up keys wherever no text field is typed in.
    static inline std::vector<int> muteKeys{FlxKey::ZERO};
    static inline std::vector<int> volumeDownKeys{FlxKey::NUMPADMINUS, FlxKey::MINUS};
    static inline std::vector<int> volumeUpKeys{FlxKey::NUMPADPLUS, FlxKey::PLUS};

    // Music key of the title screen.
    static inline const std::string MUSIC = "quelmorMenu";
    static constexpr double MUSIC_BPM = 102;
    static constexpr double MUSIC_VOLUME = 0.7;
    // The step of the menu music at which the intro ends by itself.
    static constexpr int INTRO_END_STEP = 130;

    // Plays the looping title video over the intro of the first visit.
    std::shared_ptr<MP4Handler> video;
    std::vector<std::string> curWacky;
    int sickBeats = 0;
    bool skippedIntro = false;
    bool transitioning = false;
    std::shared_ptr<FlxGroup> credGroup;
    std::shared_ptr<FlxGroup> textGroup;
    std::shared_ptr<FlxSprite> blackScreen;
    std::shared_ptr<FlxSprite> logoSpr;
    std::shared_ptr<FlxSprite> logoBl;

    void create() override;
    void update(double elapsed) override;
    void beatHit() override;
    void stepHit() override;
    void destroy() override;

    void startIntro();
    void skipIntro();
    // Every line of data/introText.txt split on "--"; empty when the file is missing.
    static std::vector<std::vector<std::string>> getIntroTextShit();
    void createCoolText(const std::vector<std::string>& lines, double offset = 0);
    void addMoreText(const std::string& text, double offset = 0);
    void deleteCoolText();

private:
    std::shared_ptr<FlxTimer> introTimer_;
    std::shared_ptr<FlxTimer> leaveTimer_;
};
