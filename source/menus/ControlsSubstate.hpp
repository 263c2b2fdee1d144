#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ClientPrefs.hpp"
#include "core/FlxTypedGroup.hpp"
#include "screens/MusicBeatSubstate.hpp"

class Alphabet;
class AttachedText;

// The key-binding overlay of the options screen: the twelve keyboard actions in two key columns,
// grouped under headers, and a row that brings back the default keys. Accept on a binding waits
// up to 5 s for the next key, whichever it is. All changes go to a working copy that reaches
// ClientPrefs::keyBinds and the player's controls only when the overlay is left with Back; the
// options screen then saves it. Main thread only.
class ControlsSubstate : public MusicBeatSubstate {
public:
    ControlsSubstate();

    // Rows in display order: {label, action} binds a key pair; {label} alone is a header, or a
    // spacer when empty; the last row resets to the defaults.
    std::vector<std::vector<std::string>> optionShit;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;
    // Key texts of the first and second column, one per binding row, top to bottom.
    std::vector<std::shared_ptr<AttachedText>> grpInputs;
    std::vector<std::shared_ptr<AttachedText>> grpInputsAlt;
    // The working bindings; -1 is no key.
    ClientPrefs::KeyBinds controlMap;
    bool rebindingKey = false;
    double bindingTime = 0;  // seconds spent waiting for a key
    // Frames left in which Accept is ignored, so the press that opened the overlay does not count.
    int nextAccept = 5;

    // Kept from one opening to the next; -1 until the first opening picks the first binding row.
    static inline int curSelected = -1;
    static inline bool curAlt = false;
    static inline const std::string defaultKey = "Reset to Default Keys";

    // Seconds the overlay waits for a key before it gives up and keeps the old one.
    static constexpr double BINDING_TIMEOUT = 5.0;

    void update(double elapsed) override;

    // Headers and spacers; the default-keys row only when checkDefaultKey.
    bool unselectableCheck(int num, bool checkDefaultKey = false) const;
    void changeSelection(int change = 0);
    void changeAlt();
    // Index of the selected row's key texts in grpInputs and grpInputsAlt.
    int getInputTextNum() const;
    void addBindTexts(const std::shared_ptr<Alphabet>& optionText, int num);
    void reloadKeys();

private:
    void highlightSelectedKey();
    void browse();
    void waitForKey(double elapsed);
};
