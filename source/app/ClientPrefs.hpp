#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class FlxSave;

// The player's preferences and key bindings for the whole program. Static only; the option
// overlays and scripts change the fields directly, saveSettings stores them.
//
// Storage: the main slot "stompin" (mainSave(), bound by the preload and title screens, never
// here) holds the preferences; the slot "controls_v2" holds only the key bindings and is bound
// afresh on every read or write. Both live in the company folder "quillhound". Main thread only.
class ClientPrefs {
public:
    // Action name -> two key codes (FlxKey); -1 is no key.
    using KeyBinds = std::map<std::string, std::vector<int>>;

    static constexpr std::string_view SAVE_NAME = "stompin";
    static constexpr std::string_view SAVE_COMPANY = "quillhound";
    static constexpr std::string_view CONTROLS_SAVE_NAME = "controls_v2";
    static constexpr std::string_view CONTROLS_KEY = "customControls";
    // The range the options offer, frames per second; a stored rate outside it is refused.
    static constexpr int MIN_FRAMERATE = 60;
    static constexpr int MAX_FRAMERATE = 240;
    static constexpr int LANES = 4;
    static constexpr int HSV_PARTS = 3;

    static inline bool downScroll = false;
    static inline bool middleScroll = false;
    static inline bool showFPS = true;
    static inline bool flashing = true;
    static inline bool globalAntialiasing = true;
    static inline bool noteSplashes = true;
    static inline bool lowQuality = false;
    static inline int framerate = 60;  // updates and draws per second
    // Not saved: true again at every start.
    static inline bool cursing = true;
    static inline bool violence = true;
    static inline bool camZooms = true;
    static inline bool hideHud = false;
    static inline int noteOffset = 0;  // ms the notes lag the music
    // Hue, saturation and brightness shift of the notes, one row per lane 0-3.
    static inline std::vector<std::vector<int>> arrowHSV = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    // Read by the asset paths when releasing mod images.
    static inline bool imagesPersist = false;
    static inline bool ghostTapping = true;
    static inline bool hideTime = false;

    // Filled by startControls.
    static inline KeyBinds keyBinds;
    // The default bindings as startControls made them (a copy of its own, for the controls
    // screen's reset); nothing until startControls ran.
    static inline std::optional<KeyBinds> defaultKeys;

    // Shows or hides the frame-rate counter; wired by the application (Main.fpsVar).
    static inline std::function<void(bool visible)> onShowFPSChanged;

    // Stands for the engine's global save object (the slot "stompin" once bound).
    static FlxSave& mainSave();

    // Installs the default key bindings and their copy in defaultKeys.
    static void startControls();
    // Reads every saved preference present in the main slot, with its side effects, then the
    // saved key bindings, which re-bind player 1's keyboard. A value of the wrong type is logged
    // and the preference takes its default; the stored value stays until the next save.
    static void loadPrefs();
    // Writes the preferences and the achievement values to the main slot and flushes it, then the
    // key bindings to "controls_v2". A failed flush is logged; false when either slot failed, so
    // a screen can tell the player.
    static bool saveSettings();
    // Rebuilds player 1's keyboard bindings from keyBinds (scheme Solo, old keys removed). Enter
    // also accepts and Escape also goes back whatever keyBinds says, so no choice of keys can
    // lock the player in a menu.
    static void reloadControls();

    // Sets the engine's update and draw rates, raising or lowering them in the order that keeps
    // the update rate at or above the draw rate in between.
    static void applyFramerate(int rate);
};
