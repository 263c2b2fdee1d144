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

    // The preferences in one record with their defaults, so a test resets them with `values = {}`;
    // the names below are the ones the game and its scripts use.
    struct Values {
        bool downScroll = false;
        bool middleScroll = false;
        bool showFPS = true;
        bool flashing = true;
        bool globalAntialiasing = true;
        bool noteSplashes = true;
        bool lowQuality = false;
        int framerate = 60;  // updates and draws per second
        // Not saved: true again at every start.
        bool cursing = true;
        bool violence = true;
        bool camZooms = true;
        bool hideHud = false;
        int noteOffset = 0;  // ms the notes lag the music
        // Hue, saturation and brightness shift of the notes, one row per lane 0-3.
        std::vector<std::vector<int>> arrowHSV = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        // Read by the asset paths when releasing mod images.
        bool imagesPersist = false;
        bool ghostTapping = true;
        bool hideTime = false;
    };
    static Values values;  // defined after the class: its defaults are not usable inside it
    static inline bool& downScroll = values.downScroll;
    static inline bool& middleScroll = values.middleScroll;
    static inline bool& showFPS = values.showFPS;
    static inline bool& flashing = values.flashing;
    static inline bool& globalAntialiasing = values.globalAntialiasing;
    static inline bool& noteSplashes = values.noteSplashes;
    static inline bool& lowQuality = values.lowQuality;
    static inline int& framerate = values.framerate;
    static inline bool& cursing = values.cursing;
    static inline bool& violence = values.violence;
    static inline bool& camZooms = values.camZooms;
    static inline bool& hideHud = values.hideHud;
    static inline int& noteOffset = values.noteOffset;
    static inline std::vector<std::vector<int>>& arrowHSV = values.arrowHSV;
    static inline bool& imagesPersist = values.imagesPersist;
    static inline bool& ghostTapping = values.ghostTapping;
    static inline bool& hideTime = values.hideTime;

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

inline ClientPrefs::Values ClientPrefs::values;
