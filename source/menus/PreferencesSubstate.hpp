#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "screens/MusicBeatSubstate.hpp"

class Alphabet;
class AttachedText;
class Character;
class CheckboxThingie;
class FlxText;

// The preferences overlay of the options screen: on/off rows with check boxes, toggled with
// Accept, and two number rows changed with Left and Right (held, they repeat). Each change goes
// into ClientPrefs at once; frame rate, smoothing, image persistence and the frame-rate counter
// also change the running game at once, the rest is read by the next play screen. The options
// screen saves when the overlay closes. Main thread only.
class PreferencesSubstate : public MusicBeatSubstate {
public:
    PreferencesSubstate();

    static inline const std::vector<std::string> options = {
        "GRAPHICS",         "Low Quality",     "Anti-Aliasing", "Persistent Cached Data",
        "Framerate",        "GAMEPLAY",        "Downscroll",    "Middlescroll",
        "Ghost Tapping",    "Note Delay",      "Note Splashes", "Hide HUD",
        "Hide Song Length", "Flashing Lights", "Camera Zooms",  "FPS Counter"};
    static inline const std::vector<std::string> unselectableOptions = {"GRAPHICS", "GAMEPLAY"};
    static inline const std::vector<std::string> noCheckbox = {"Framerate", "Note Delay"};
    // Set to the first selectable row every time the overlay is built.
    static inline int curSelected = 0;

    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;
    std::vector<std::shared_ptr<CheckboxThingie>> checkboxArray;
    std::vector<int> checkboxNumber;
    std::shared_ptr<FlxTypedGroup<AttachedText>> grpTexts;
    std::vector<int> textNumber;
    std::shared_ptr<Character> showCharacter;
    std::shared_ptr<FlxText> descText;
    // Frames left in which Accept is ignored, so the press that opened the overlay does not count.
    int nextAccept = 5;
    double holdTime = 0;  // seconds Left or Right has been held on a number row

    // Limits and steps of the number rows.
    static constexpr int NOTE_OFFSET_MAX = 500;  // ms
    // Held this long, a number row repeats every frame; Note Delay then doubles its step.
    static constexpr double REPEAT_AFTER = 0.5;
    static constexpr double FAST_AFTER = 1.5;

    void update(double elapsed) override;

    bool unselectableCheck(int num) const;
    void changeSelection(int change = 0);
    void reloadValues();

    // The description shown for a row ("" for a header).
    static std::string description(const std::string& option);

private:
    void changeNumber(const std::string& option, int direction);
    void toggle(const std::string& option);
};
