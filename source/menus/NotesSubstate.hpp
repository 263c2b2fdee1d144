#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "screens/MusicBeatSubstate.hpp"

class Alphabet;
class ColorSwap;
class FlxSprite;

// The note-colour overlay: one note per lane with its hue, saturation and brightness shift beside
// it. Browsing picks a lane (up, down) and a column (left, right); Accept edits the value with
// left and right (held, it runs), Reset clears. Every change lands in ClientPrefs::arrowHSV at once
// and recolours the lane's note through its own colour-swap shader; the opener saves when the
// overlay closes. Draws no background of its own. Main thread only.
class NotesSubstate : public MusicBeatSubstate {
public:
    NotesSubstate();

    // Kept from one opening to the next: the lane and the column (0 hue, 1 saturation,
    // 2 brightness).
    static inline int curSelected = 0;
    static inline int typeSelected = 0;

    // Three texts per lane: lane i, column j is member i * 3 + j.
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpNumbers;
    std::shared_ptr<FlxTypedGroup<FlxSprite>> grpNotes;
    std::vector<std::shared_ptr<ColorSwap>> shaderArray;
    double curValue = 0;  // the value under edit; holds fractions while a key is held
    double holdTime = 0;  // seconds left or right has been held while editing
    std::shared_ptr<Alphabet> hsvText;
    // Frames left in which Accept is ignored, so the press that opened the overlay does not count.
    int nextAccept = 5;
    int posX = 250;
    bool changingNote = false;
    // The header's offset from the selected note: added to x, taken from y.
    std::array<double, 2> hsvTextOffsets = {240, 90};

    // Limits of the columns: hue in degrees, the other two in percent.
    static constexpr int HUE_MAX = 180;
    static constexpr int PERCENT_MAX = 100;
    // How fast a held key runs the value, per second, once it repeats.
    static constexpr double HUE_RATE = 90;
    static constexpr double PERCENT_RATE = 50;
    static constexpr double REPEAT_AFTER = 0.5;  // seconds of holding before the value runs

    void update(double elapsed) override;

    void changeSelection(int change = 0);
    void changeType(int change = 0);
    void resetValue(int selected, int type);
    void updateValue(double change = 0);

private:
    // Value `type` of lane `lane`, 0 where the stored row is shorter.
    static int storedValue(int lane, int type);
    void setShader(int lane, int type, int value);
    void showNumberAlphas();
    void edit(double elapsed);
    void browse();
};
