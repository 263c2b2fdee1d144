#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/Control.hpp"
#include "controls/Device.hpp"
#include "controls/KeyboardScheme.hpp"
#include "input/FlxActionDigital.hpp"
#include "input/FlxActionSet.hpp"
#include "input/FlxInputState.hpp"

// The named game actions of one player: for each of the eight directions (four menu directions,
// four note lanes) a held, a just-pressed and a just-released action, and a just-pressed action
// each for accept, back, pause and reset. Screens ask the Bool queries (UI_UP_P, NOTE_LEFT...);
// scripts reach the same queries by name (registerControlsMembers).
//
// Keyboard keys and gamepad buttons reach the actions only by binding. Every action owns its
// inputs; copying bindings to another set clones them, so removing inputs from one set never
// touches the other's. Main thread only.
class Controls : public FlxActionSet {
public:
    using Action = std::shared_ptr<FlxActionDigital>;
    // A gamepad layout: the buttons (FlxGamepadInputID) of each control.
    using ButtonLayout = std::map<Control, std::vector<int>>;
    using BoundCallback = std::function<void(FlxActionDigital& action, FlxInputState trigger)>;

    // The 28 actions, created here and never replaced, in the order they join the set.
    const Action _ui_up, _ui_left, _ui_right, _ui_down;
    const Action _ui_upP, _ui_leftP, _ui_rightP, _ui_downP;
    const Action _ui_upR, _ui_leftR, _ui_rightR, _ui_downR;
    const Action _note_up, _note_left, _note_right, _note_down;
    const Action _note_upP, _note_leftP, _note_rightP, _note_downP;
    const Action _note_upR, _note_leftR, _note_rightR, _note_downR;
    const Action _accept, _back, _pause, _reset;

    // The 28 actions by action name ("ui_up", "ui_up-press", "ui_up-release", ..., "accept").
    std::map<std::string, Action, std::less<>> byName;
    // Ids of the gamepads bound by addDefaultGamepad / addGamepadLiteral, in call order, repeats
    // kept.
    std::vector<int> gamepadsAdded;
    // The scheme last applied; records the layout, nothing reads it to decide a binding.
    KeyboardScheme keyboardScheme = KeyboardScheme::None();

    // Binds the scheme's keys (without a removal pass: a new set holds no input).
    explicit Controls(std::string name, KeyboardScheme scheme = KeyboardScheme::None());

    // Queries: check() of the action of the same row, worked out once per frame.
    bool UI_UP() { return _ui_up->check(); }
    bool UI_LEFT() { return _ui_left->check(); }
    bool UI_RIGHT() { return _ui_right->check(); }
    bool UI_DOWN() { return _ui_down->check(); }
    bool UI_UP_P() { return _ui_upP->check(); }
    bool UI_LEFT_P() { return _ui_leftP->check(); }
    bool UI_RIGHT_P() { return _ui_rightP->check(); }
    bool UI_DOWN_P() { return _ui_downP->check(); }
    bool UI_UP_R() { return _ui_upR->check(); }
    bool UI_LEFT_R() { return _ui_leftR->check(); }
    bool UI_RIGHT_R() { return _ui_rightR->check(); }
    bool UI_DOWN_R() { return _ui_downR->check(); }
    bool NOTE_UP() { return _note_up->check(); }
    bool NOTE_LEFT() { return _note_left->check(); }
    bool NOTE_RIGHT() { return _note_right->check(); }
    bool NOTE_DOWN() { return _note_down->check(); }
    bool NOTE_UP_P() { return _note_upP->check(); }
    bool NOTE_LEFT_P() { return _note_leftP->check(); }
    bool NOTE_RIGHT_P() { return _note_rightP->check(); }
    bool NOTE_DOWN_P() { return _note_downP->check(); }
    bool NOTE_UP_R() { return _note_upR->check(); }
    bool NOTE_LEFT_R() { return _note_leftR->check(); }
    bool NOTE_RIGHT_R() { return _note_rightR->check(); }
    bool NOTE_DOWN_R() { return _note_downR->check(); }
    bool ACCEPT() { return _accept->check(); }
    bool BACK() { return _back->check(); }
    bool PAUSE() { return _pause->check(); }
    bool RESET() { return _reset->check(); }

    // check() of the action named so; false for a name that is none of the 28.
    bool checkByName(std::string_view name);
    // Keys: drops every keyboard input (scheme None); Gamepad: removeGamepad of its id.
    void removeDevice(Device device);

    // Keyboard side.
    void bindKeys(Control control, const std::vector<int>& keys);
    void unbindKeys(Control control, const std::vector<int>& keys);
    // With clear, every keyboard input goes first; gamepad inputs always stay.
    void setKeyboardScheme(KeyboardScheme scheme, bool clear = true);
    // Records a merged scheme: None changes nothing; from None it is taken, anything else gives
    // Custom. Binds nothing.
    void mergeKeyboardScheme(KeyboardScheme scheme);
    // Swaps one key (Keys) or button (Gamepad) of a control; removal comes first. Equal codes,
    // both absent included, change nothing.
    void replaceBinding(Control control, Device device, std::optional<int> toAdd = std::nullopt,
                        std::optional<int> toRemove = std::nullopt);
    // Adds clones of the other set's inputs (all, or one device's) and merges its pad ids and
    // scheme.
    void copyFrom(const Controls& other, std::optional<Device> device = std::nullopt);
    void copyTo(Controls& other, std::optional<Device> device = std::nullopt) const;
    // Calls back once per action of the control with that action's trigger state (held,
    // just pressed, just released for a direction). An empty callback does nothing.
    void forEachBound(Control control, const BoundCallback& callback);
    // The held action of a direction, the single action of the other four.
    Action getActionFromControl(Control control) const;
    // Appends the key codes (Keys) or the buttons of that pad (Gamepad) bound to the control's
    // first action to `list`, in input order, duplicates kept, and returns it.
    std::vector<int> getInputsFor(Control control, Device device, std::vector<int> list = {}) const;
    // "[SPACE]" for a key, "(A)" for a pad button, "null" inside the brackets for a code without a
    // name; "" for an action without inputs.
    static std::string getDialogueName(const FlxActionDigital& action);
    // getDialogueName of the first action of the control named by the token in upper case
    // ("accept"); "" (logged) for a token that names no control.
    std::string getDialogueNameFromToken(std::string_view token) const;
    void removeKeyboard();
    // Inputs of that pad (-1: of every pad), then the first such id of gamepadsAdded.
    void removeGamepad(int id = -1);

    // Gamepad side.
    void addDefaultGamepad(int id);
    void addGamepadLiteral(int id, const ButtonLayout& layout);
    void addGamepad(int id, const ButtonLayout& layout) { addGamepadLiteral(id, layout); }
    void bindButtons(Control control, int id, const std::vector<int>& buttons);
    void unbindButtons(Control control, int id, const std::vector<int>& buttons);

    // The default pad layout: A accept, B back, START pause, Y reset, and the d-pad and the left
    // stick for both the menu directions and the lanes.
    static const ButtonLayout& defaultGamepadLayout();

    // Key -1 (no key) is skipped.
    static void addKeys(FlxActionDigital& action, const std::vector<int>& keys, FlxInputState trigger);
    // Removes and destroys every keyboard input of those keys, whatever its trigger state.
    static void removeKeys(FlxActionDigital& action, const std::vector<int>& keys);
    // Button -1 (none) is skipped.
    static void addButtons(FlxActionDigital& action, const std::vector<int>& buttons, FlxInputState trigger,
                           int id);
    // Removes and destroys every gamepad input of those buttons on pad id (-1: any pad).
    static void removeButtons(FlxActionDigital& action, int id, const std::vector<int>& buttons);
    static bool isDevice(const FlxActionInput& input, Device device);
    static bool isGamepad(const FlxActionInput& input, int id);

private:
    // The actions of a control with their trigger states: held, just pressed, just released for
    // a direction, one just-pressed action otherwise.
    std::vector<std::pair<FlxActionDigital*, FlxInputState>> actionsOf(Control control) const;
    // Walks the action's inputs last to first so removal never skips one.
    static void removeMatching(FlxActionDigital& action,
                               const std::function<bool(const FlxActionInput&)>& match);
};
