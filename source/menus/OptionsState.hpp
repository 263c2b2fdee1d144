#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "screens/MusicBeatState.hpp"

class Alphabet;
class FlxSprite;
class FlxText;

// The options screen: three entries over the options picture. Two of them open overlays drawn
// over this screen (key bindings, preferences); every time one closes the settings are saved.
// The third leaves for the credits list. Back returns to the main menu. Main thread only.
class OptionsState : public MusicBeatState {
public:
    // The entry names are also the keys of the dispatch on accept.
    std::vector<std::string> options = {"Controls", "Preferences", "Nimbus Credits"};
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;

    // Static so that the preferences overlay can switch its smoothing while it is open; cleared
    // when the screen is destroyed.
    static inline std::shared_ptr<FlxSprite> menuBG;
    // Kept from one visit to the next.
    static inline int curSelected = 0;

    // Shown at the bottom when the last save failed, so the player knows the settings are not on
    // disk; hidden again by the next save that works.
    std::shared_ptr<FlxText> saveErrorText;
    static inline const std::string SAVE_ERROR = "Your settings could not be saved!";

    void create() override;
    void update(double elapsed) override;
    void closeSubState() override;
    void destroy() override;

    void changeSelection(int change = 0);
    // Opens or enters what the named entry stands for (see the table in the .cpp).
    void openSelected(const std::string& label);
};
