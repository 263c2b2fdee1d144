/*
 * Carries preferences and key bindings between static fields and two save slots, the main one and
 * a separate one for controls. startControls installs the default keys, loadPrefs lays stored
 * values over the current ones, reloadControls hands the result to the player's controls, and
 * saveSettings writes it all back. A missing value leaves its field alone, while a malformed one
 * is logged and, for the preferences, replaced by a default. The main slot has to be bound before
 * loadPrefs reads it; the controls slot is bound locally for each load and save.
 */
#include "app/ClientPrefs.hpp"

#include <algorithm>
#include <limits>
#include <tuple>

#include "controls/Controls.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/FlxG.hpp"
#include "core/Json.hpp"
#include "core/Log.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "input/FlxKey.hpp"
#include "play/Achievements.hpp"
#include "save/FlxSave.hpp"

namespace {

// The default bindings, in the order startControls installs them.
const std::vector<std::pair<std::string, std::vector<int>>>& defaultBindings() {
    // "reset" has one real key; NONE fills the second place so that its list, once saved, still
    // passes the two-entry check in loadPrefs.
    static const std::vector<std::pair<std::string, std::vector<int>>> table = {
        {"note_left", {FlxKey::A, FlxKey::LEFT}},   {"note_down", {FlxKey::S, FlxKey::DOWN}},
        {"note_up", {FlxKey::W, FlxKey::UP}},       {"note_right", {FlxKey::D, FlxKey::RIGHT}},
        {"ui_left", {FlxKey::A, FlxKey::LEFT}},     {"ui_down", {FlxKey::S, FlxKey::DOWN}},
        {"ui_up", {FlxKey::W, FlxKey::UP}},         {"ui_right", {FlxKey::D, FlxKey::RIGHT}},
        {"accept", {FlxKey::SPACE, FlxKey::ENTER}}, {"back", {FlxKey::BACKSPACE, FlxKey::ESCAPE}},
        {"pause", {FlxKey::ENTER, FlxKey::ESCAPE}}, {"reset", {FlxKey::R, FlxKey::NONE}},
    };
    return table;
}

// Each binding holds the first and the second key of its action.
constexpr std::size_t KEYS_PER_ACTION = 2;

std::string shown(const FlxSave& save) {
    // The path's UTF-8 text may come as char8_t or char depending on the language standard;
    // copying by iterators accepts both.
    auto u = save.filePath().generic_u8string();
    return std::string(u.begin(), u.end());
}

void logBadValue(const FlxSave& save, std::string_view key, std::string_view expected) {
    Log::trace(shown(save) + ": \"" + std::string(key) + "\" is not " + std::string(expected) +
               "; using default");
}

// A stored Bool preference: absent leaves it, wrong type gives the default.
bool readBool(const FlxSave& save, std::string_view key, bool& pref, bool fallback) {
    const Json::Value* stored = save.get(key);
    // False means nothing was stored. A malformed value still returns true, because the preference
    // was then set to its fallback and the caller has to apply it.
    if (!stored || stored->is_null()) return false;
    if (auto b = Json::asBool(stored)) {
        pref = *b;
    } else {
        logBadValue(save, key, "a flag");
        pref = fallback;
    }
    return true;
}

// A stored integer preference (a fraction is truncated towards zero) within [min, max].
bool readInt(const FlxSave& save, std::string_view key, int& pref, int fallback, int min, int max) {
    const Json::Value* stored = save.get(key);
    if (!stored || stored->is_null()) return false;
    auto n = Json::asInt(stored);
    // Out-of-range numbers are not clamped to the nearer bound: a stored framerate above
    // MAX_FRAMERATE becomes the fallback, MIN_FRAMERATE.
    if (n && *n >= min && *n <= max) {
        pref = *n;
    } else {
        logBadValue(save, key, "a number from " + std::to_string(min) + " to " + std::to_string(max));
        pref = fallback;
    }
    return true;
}

// A list of exactly `count` numbers, each truncated to an integer.
std::optional<std::vector<int>> intList(const Json::Value& value, std::size_t count) {
    // All or nothing: a wrong length or a single element that is not a number rejects the list, so
    // callers never see a partial one.
    if (!value.is_array() || value.size() != count) return std::nullopt;
    std::vector<int> out;
    for (const auto& element : value) {
        auto n = Json::asInt(&element);
        if (!n) return std::nullopt;
        out.push_back(*n);
    }
    return out;
}

std::optional<std::vector<std::vector<int>>> hsvRows(const Json::Value& value) {
    // The row count is checked here and each row's length by intList, so accepted data has exactly
    // LANES rows of HSV_PARTS numbers.
    if (!value.is_array() || value.size() != static_cast<std::size_t>(ClientPrefs::LANES))
        return std::nullopt;
    std::vector<std::vector<int>> rows;
    for (const auto& row : value) {
        auto parts = intList(row, ClientPrefs::HSV_PARTS);
        if (!parts) return std::nullopt;
        rows.push_back(std::move(*parts));
    }
    return rows;
}

Json::Value toJson(const std::vector<std::vector<int>>& rows) {
    Json::Value out = Json::Value::array();
    for (const auto& row : rows) out.push_back(row);
    return out;
}

Json::Value toJson(const ClientPrefs::KeyBinds& binds) {
    Json::Value out = Json::Value::object();
    for (const auto& [action, keys] : binds) out[action] = keys;
    return out;
}

bool flushLogged(FlxSave& save, std::string_view what) {
    if (save.flush()) return true;
    Log::trace(shown(save) + ": " + std::string(what) + " could not be saved");
    return false;
}

}  // namespace

FlxSave& ClientPrefs::mainSave() {
    // Created on the first call and shared by all callers, so a bind or an unsaved change made
    // through one reference is seen through the others.
    static FlxSave save;
    return save;
}

void ClientPrefs::startControls() {
    // Overwrites the current keys of these actions, so it belongs before loadPrefs; run
    // afterwards, it would replace the player's stored bindings with the defaults.
    for (const auto& [action, keys] : defaultBindings()) keyBinds[action] = keys;
    // std::map copies its lists: later edits of keyBinds never reach the defaults.
    defaultKeys = keyBinds;
}

void ClientPrefs::applyFramerate(int rate) {
    // Starting from equal rates, this order keeps the draw rate from exceeding the update rate
    // between the two assignments. Going from 60 to 120 raises the update rate first; going from
    // 120 to 60 lowers the draw rate first.
    if (rate > FlxG::drawFramerate) {
        FlxG::updateFramerate = rate;
        FlxG::drawFramerate = rate;
    } else {
        FlxG::drawFramerate = rate;
        FlxG::updateFramerate = rate;
    }
}

void ClientPrefs::loadPrefs() {
    const FlxSave& save = mainSave();
    readBool(save, "downScroll", downScroll, false);
    readBool(save, "middleScroll", middleScroll, false);
    // readBool stands first in the condition so the preference is loaded even when no callback is
    // set.
    if (readBool(save, "showFPS", showFPS, true) && onShowFPSChanged) onShowFPSChanged(showFPS);
    readBool(save, "flashing", flashing, true);
    readBool(save, "globalAntialiasing", globalAntialiasing, true);
    readBool(save, "noteSplashes", noteSplashes, true);
    readBool(save, "lowQuality", lowQuality, false);
    // The engine's rates are touched only if a framerate was stored; otherwise they stay as they
    // are.
    if (readInt(save, "framerate", framerate, MIN_FRAMERATE, MIN_FRAMERATE, MAX_FRAMERATE))
        applyFramerate(framerate);
    readBool(save, "camZooms", camZooms, true);
    readBool(save, "hideHud", hideHud, false);
    // With the full int range the bounds reject nothing, so the offset falls back to 0 only when
    // the value cannot be read as an integer.
    readInt(save, "noteOffset", noteOffset, 0, std::numeric_limits<int>::min(),
            std::numeric_limits<int>::max());
    if (const Json::Value* stored = save.get("arrowHSV"); stored && !stored->is_null()) {
        // The rows are replaced together: one malformed row resets all lanes to zeros instead of
        // mixing stored and default rows.
        if (auto rows = hsvRows(*stored)) {
            arrowHSV = std::move(*rows);
        } else {
            logBadValue(save, "arrowHSV", "4 rows of 3 numbers");
            arrowHSV.assign(LANES, std::vector<int>(HSV_PARTS, 0));
        }
    }
    if (readBool(save, "imagesPersist", imagesPersist, false)) FlxG::bitmap.defaultPersist = imagesPersist;
    readBool(save, "ghostTapping", ghostTapping, true);
    readBool(save, "hideTime", hideTime, false);

    FlxSave controlsSave;
    // This return and the two below skip reloadControls, leaving both keyBinds and the active
    // controls unchanged.
    if (!controlsSave.bind(CONTROLS_SAVE_NAME, SAVE_COMPANY)) return;
    const Json::Value* stored = controlsSave.get(CONTROLS_KEY);
    if (!stored || stored->is_null()) return;
    if (!stored->is_object()) {
        logBadValue(controlsSave, CONTROLS_KEY, "a record of key bindings");
        return;
    }
    // Entries replace or add one action each; actions the save lacks keep their keys.
    for (const auto& [action, keys] : stored->items()) {
        // A malformed entry costs only itself: it is logged, its action keeps its present keys,
        // and the loop goes on.
        if (auto codes = intList(keys, KEYS_PER_ACTION))
            keyBinds[action] = std::move(*codes);
        else
            logBadValue(controlsSave, std::string(CONTROLS_KEY) + "." + action, "a list of two key codes");
    }
    reloadControls();
}

bool ClientPrefs::saveSettings() {
    FlxSave& save = mainSave();
    save.set("downScroll", downScroll);
    save.set("middleScroll", middleScroll);
    save.set("showFPS", showFPS);
    save.set("flashing", flashing);
    save.set("globalAntialiasing", globalAntialiasing);
    save.set("noteSplashes", noteSplashes);
    save.set("lowQuality", lowQuality);
    save.set("framerate", framerate);
    save.set("camZooms", camZooms);
    save.set("noteOffset", noteOffset);
    save.set("hideHud", hideHud);
    save.set("arrowHSV", toJson(arrowHSV));
    save.set("imagesPersist", imagesPersist);
    save.set("ghostTapping", ghostTapping);
    save.set("hideTime", hideTime);
    // Achievement progress shares the main slot, so it is written along with the preferences;
    // loadPrefs does not read these two entries back.
    save.set("achievementsMap", Json::Value(Achievements::achievementsMap));
    save.set("henchmenDeath", Achievements::henchmenDeath);
    // The result is kept rather than returned at once, so a failed write of the preferences does
    // not stop the key bindings from being saved.
    const bool prefsSaved = flushLogged(save, "preferences");

    FlxSave controlsSave;
    if (!controlsSave.bind(CONTROLS_SAVE_NAME, SAVE_COMPANY)) {
        Log::trace(std::string(CONTROLS_SAVE_NAME) + ": slot could not be opened; key bindings not saved");
        return false;
    }
    controlsSave.set(CONTROLS_KEY, toJson(keyBinds));
    // The flush must stay on the left of &&: with prefsSaved first, a false there would skip
    // writing the bindings. True means both slots were saved.
    return flushLogged(controlsSave, "key bindings") && prefsSaved;
}

void ClientPrefs::reloadControls() {
    // Without a first player there are no controls to update. The bindings stay in keyBinds and
    // take effect at a later call, which is why the player set-up should precede loadPrefs.
    if (!PlayerSettings::player1) return;
    Controls& controls = *PlayerSettings::player1->controls;
    controls.setKeyboardScheme(KeyboardScheme::Solo(), true);
    // Whatever keys the player chose, Enter still accepts and Escape still goes back, so a player
    // who lost track of the new keys can always leave a menu. keyBinds keeps the choice as made.
    for (const auto& [control, action, key] : {std::tuple{Control::ACCEPT, "accept", FlxKey::ENTER},
                                               std::tuple{Control::BACK, "back", FlxKey::ESCAPE}}) {
        // Binds the key only where the player's list lacks it: "accept" on SPACE and ENTER needs
        // nothing, while SPACE and R gets ENTER as well. An action missing from the map also gets
        // its key, and testing for end() first keeps the search from dereferencing it.
        auto entry = keyBinds.find(action);
        if (entry == keyBinds.end() ||
            std::find(entry->second.begin(), entry->second.end(), key) == entry->second.end())
            controls.bindKeys(control, {key});
    }
}
