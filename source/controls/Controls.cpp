/*
 * Maps the logical controls to digital actions and manages the keys and gamepad buttons that
 * trigger them. The constructor creates the actions, indexes them by name and binds a keyboard
 * scheme. actionsOf is the one table from control to actions and triggers, and key binding,
 * unbinding and lookups go through it. Removal by key, button or device ends in removeMatching,
 * which filters an action's inputs. keyboardScheme is a label beside the bindings, so code that
 * swaps keys in bulk has to keep it in step.
 */
#include "controls/Controls.hpp"

#include <algorithm>
#include <cctype>

#include "app/ClientPrefs.hpp"
#include "core/Log.hpp"
#include "input/FlxGamepadInputID.hpp"
#include "input/FlxKey.hpp"

namespace {

Controls::Action makeAction(const char* name) {
    return std::make_shared<FlxActionDigital>(name);
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// One row of the keyboard schemes: the control, its entry of ClientPrefs::keyBinds (Solo) and
// its keys in the two halves of the Duo layout.
struct SchemeRow {
    Control control;
    const char* soloEntry;
    std::vector<int> duoLeft;
    std::vector<int> duoRight;
};

// In binding order.
const std::vector<SchemeRow>& schemeTable() {
    // No key stands in both Duo columns, so the two halves can be used at once on one keyboard.
    // Within a column the UI and NOTE directions share keys: W drives both UI_UP and NOTE_UP in
    // the left half.
    static const std::vector<SchemeRow> rows = {
        {Control::UI_UP, "ui_up", {FlxKey::W}, {FlxKey::UP}},
        {Control::UI_DOWN, "ui_down", {FlxKey::S}, {FlxKey::DOWN}},
        {Control::UI_LEFT, "ui_left", {FlxKey::A}, {FlxKey::LEFT}},
        {Control::UI_RIGHT, "ui_right", {FlxKey::D}, {FlxKey::RIGHT}},
        {Control::NOTE_UP, "note_up", {FlxKey::W}, {FlxKey::UP}},
        {Control::NOTE_DOWN, "note_down", {FlxKey::S}, {FlxKey::DOWN}},
        {Control::NOTE_LEFT, "note_left", {FlxKey::A}, {FlxKey::LEFT}},
        {Control::NOTE_RIGHT, "note_right", {FlxKey::D}, {FlxKey::RIGHT}},
        {Control::ACCEPT, "accept", {FlxKey::G, FlxKey::Z}, {FlxKey::O}},
        {Control::BACK, "back", {FlxKey::H, FlxKey::X}, {FlxKey::P}},
        {Control::PAUSE, "pause", {FlxKey::ONE}, {FlxKey::ENTER}},
        {Control::RESET, "reset", {FlxKey::R}, {FlxKey::BACKSPACE}},
    };
    return rows;
}

}  // namespace

Controls::Controls(std::string setName, KeyboardScheme scheme)
    : FlxActionSet(std::move(setName)),
      _ui_up(makeAction("ui_up")),
      _ui_left(makeAction("ui_left")),
      _ui_right(makeAction("ui_right")),
      _ui_down(makeAction("ui_down")),
      _ui_upP(makeAction("ui_up-press")),
      _ui_leftP(makeAction("ui_left-press")),
      _ui_rightP(makeAction("ui_right-press")),
      _ui_downP(makeAction("ui_down-press")),
      _ui_upR(makeAction("ui_up-release")),
      _ui_leftR(makeAction("ui_left-release")),
      _ui_rightR(makeAction("ui_right-release")),
      _ui_downR(makeAction("ui_down-release")),
      _note_up(makeAction("note_up")),
      _note_left(makeAction("note_left")),
      _note_right(makeAction("note_right")),
      _note_down(makeAction("note_down")),
      _note_upP(makeAction("note_up-press")),
      _note_leftP(makeAction("note_left-press")),
      _note_rightP(makeAction("note_right-press")),
      _note_downP(makeAction("note_down-press")),
      _note_upR(makeAction("note_up-release")),
      _note_leftR(makeAction("note_left-release")),
      _note_rightR(makeAction("note_right-release")),
      _note_downR(makeAction("note_down-release")),
      _accept(makeAction("accept")),
      _back(makeAction("back")),
      _pause(makeAction("pause")),
      _reset(makeAction("reset")) {
    // Registers 28 actions: three for each of the eight directions and one for each of the other
    // four controls. An action left out here would be missing from digitalActions, and so from
    // byName and the device-wide removals below.
    for (const Action* action :
         {&_ui_up,      &_ui_left,     &_ui_right,   &_ui_down,    &_ui_upP,      &_ui_leftP,   &_ui_rightP,
          &_ui_downP,   &_ui_upR,      &_ui_leftR,   &_ui_rightR,  &_ui_downR,    &_note_up,    &_note_left,
          &_note_right, &_note_down,   &_note_upP,   &_note_leftP, &_note_rightP, &_note_downP, &_note_upR,
          &_note_leftR, &_note_rightR, &_note_downR, &_accept,     &_back,        &_pause,      &_reset})
        add(*action);
    for (const Action& action : digitalActions) byName.emplace(action->name, action);
    // Nothing is bound yet, so there are no keyboard inputs to clear first.
    setKeyboardScheme(scheme, false);
}

bool Controls::checkByName(std::string_view actionName) {
    auto it = byName.find(actionName);
    // An unknown name reads as not triggered instead of failing.
    return it != byName.end() && it->second->check();
}

void Controls::removeDevice(Device device) {
    // The scheme becomes None as well, so a later mergeKeyboardScheme adopts the merged scheme
    // instead of turning to Custom.
    if (device.isKeys())
        setKeyboardScheme(KeyboardScheme::None());
    else
        removeGamepad(device.id());
}

// A direction lists its held action first, and getActionFromControl relies on that order. The
// pointers are borrowed from the members, so they must not outlive this object.
std::vector<std::pair<FlxActionDigital*, FlxInputState>> Controls::actionsOf(Control control) const {
    using S = FlxInputState;
    auto direction = [](const Action& held, const Action& press, const Action& release) {
        return std::vector<std::pair<FlxActionDigital*, FlxInputState>>{
            {held.get(), S::PRESSED}, {press.get(), S::JUST_PRESSED}, {release.get(), S::JUST_RELEASED}};
    };
    switch (control) {
        case Control::UI_UP:
            return direction(_ui_up, _ui_upP, _ui_upR);
        case Control::UI_LEFT:
            return direction(_ui_left, _ui_leftP, _ui_leftR);
        case Control::UI_RIGHT:
            return direction(_ui_right, _ui_rightP, _ui_rightR);
        case Control::UI_DOWN:
            return direction(_ui_down, _ui_downP, _ui_downR);
        case Control::NOTE_UP:
            return direction(_note_up, _note_upP, _note_upR);
        case Control::NOTE_LEFT:
            return direction(_note_left, _note_leftP, _note_leftR);
        case Control::NOTE_RIGHT:
            return direction(_note_right, _note_rightP, _note_rightR);
        case Control::NOTE_DOWN:
            return direction(_note_down, _note_downP, _note_downR);
        case Control::RESET:
            return {{_reset.get(), S::JUST_PRESSED}};
        case Control::ACCEPT:
            return {{_accept.get(), S::JUST_PRESSED}};
        case Control::BACK:
            return {{_back.get(), S::JUST_PRESSED}};
        case Control::PAUSE:
            return {{_pause.get(), S::JUST_PRESSED}};
    }
    // Reached only by a value outside the enumeration. getActionFromControl takes front() of the
    // result, so it must be given a real control.
    return {};
}

Controls::Action Controls::getActionFromControl(Control control) const {
    // The first action stands for the whole control: UI_UP gives ui_up, not ui_up-press. The loop
    // then finds the shared pointer that owns this raw one.
    FlxActionDigital* first = actionsOf(control).front().first;
    for (const Action& action : digitalActions)
        if (action.get() == first) return action;
    return nullptr;
}

void Controls::forEachBound(Control control, const BoundCallback& callback) {
    // Calling an empty std::function throws, so an empty callback is ignored.
    if (!callback) return;
    for (auto [action, trigger] : actionsOf(control)) callback(*action, trigger);
}

void Controls::bindKeys(Control control, const std::vector<int>& keys) {
    // One key on a direction becomes three inputs. W on UI_UP triggers ui_up while held,
    // ui_up-press when it goes down and ui_up-release when it comes up.
    for (auto [action, trigger] : actionsOf(control)) addKeys(*action, keys, trigger);
}

void Controls::unbindKeys(Control control, const std::vector<int>& keys) {
    // The trigger is not needed here, since removeKeys matches on device and key code alone.
    for (auto [action, trigger] : actionsOf(control)) removeKeys(*action, keys);
}

void Controls::setKeyboardScheme(KeyboardScheme scheme, bool clear) {
    // Clearing drops the keyboard inputs of every action, also those bound one by one, and leaves
    // gamepad inputs alone. Without it the scheme's keys are added to the ones already there.
    if (clear) removeKeyboard();
    keyboardScheme = scheme;
    switch (scheme.kind()) {
        case KeyboardScheme::Kind::Solo:
            // Read now: later edits of keyBinds take effect at the next call only.
            for (const SchemeRow& row : schemeTable()) {
                auto entry = ClientPrefs::keyBinds.find(row.soloEntry);
                if (entry == ClientPrefs::keyBinds.end()) {
                    Log::trace(std::string("key bindings: no entry \"") + row.soloEntry +
                               "\"; that control has no key");
                    // The other rows are still bound, so one missing entry does not cost the
                    // player the whole layout.
                    continue;
                }
                bindKeys(row.control, entry->second);
            }
            break;
        case KeyboardScheme::Kind::Duo:
            for (const SchemeRow& row : schemeTable())
                bindKeys(row.control, scheme.leftHalf() ? row.duoLeft : row.duoRight);
            break;
        // These kinds have no table of keys, so after a clear the keyboard stays unbound until
        // bindKeys or copyFrom adds something.
        case KeyboardScheme::Kind::None:
        case KeyboardScheme::Kind::Custom:
            break;
    }
}

// Changes the label only and binds no key; copyFrom calls it once the inputs are copied. None
// merged with Solo gives Solo, and Solo merged with a Duo half gives Custom. Any scheme merged
// onto one already set gives Custom, even an equal one.
void Controls::mergeKeyboardScheme(KeyboardScheme scheme) {
    if (scheme == KeyboardScheme::None()) return;
    keyboardScheme = keyboardScheme == KeyboardScheme::None() ? scheme : KeyboardScheme::Custom();
}

void Controls::replaceBinding(Control control, Device device, std::optional<int> toAdd,
                              std::optional<int> toRemove) {
    // Two absent values also compare equal, so a call with nothing to add or remove ends here.
    // With only one value present, the call is a plain bind or unbind.
    if (toAdd == toRemove) return;
    if (device.isKeys()) {
        if (toRemove) unbindKeys(control, {*toRemove});
        if (toAdd) bindKeys(control, {*toAdd});
    } else {
        if (toRemove) unbindButtons(control, device.id(), {*toRemove});
        if (toAdd) bindButtons(control, device.id(), {*toAdd});
    }
}

void Controls::copyFrom(const Controls& other, std::optional<Device> device) {
    // Actions are paired by name, and a name this set lacks is skipped. Existing inputs of the
    // target stay, so this merges and does not replace.
    for (const auto& [actionName, source] : other.byName) {
        auto target = byName.find(actionName);
        if (target == byName.end()) continue;
        // Clones first: copying a set into itself must not grow the list being walked.
        std::vector<std::unique_ptr<FlxActionInput>> copies;
        for (const auto& input : source->inputs())
            if (!device || isDevice(*input, *device)) copies.push_back(input->clone());
        // add() ignores a copy of an input the action already holds.
        for (auto& copy : copies) target->second->add(std::move(copy));
    }
    if (!device) {
        // Ids already listed are not added again. When a set is copied into itself every id is
        // found, so the list being walked does not grow.
        for (int id : other.gamepadsAdded)
            if (!contains(gamepadsAdded, id)) gamepadsAdded.push_back(id);
        mergeKeyboardScheme(other.keyboardScheme);
    } else if (device->isKeys()) {
        mergeKeyboardScheme(other.keyboardScheme);
    } else {
        gamepadsAdded.push_back(device->id());
    }
}

void Controls::copyTo(Controls& other, std::optional<Device> device) const {
    other.copyFrom(*this, device);
}

std::vector<int> Controls::getInputsFor(Control control, Device device, std::vector<int> list) const {
    Action action = getActionFromControl(control);
    // Only the control's first action is read, so a key bound to a direction is listed once and
    // not three times. Results are appended to the caller's list, which was passed by value.
    for (const auto& input : action->inputs()) {
        // The gamepad id is compared exactly here. Unlike in isGamepad, asking for ALL finds only
        // inputs that were themselves bound with ALL.
        bool wanted = device.isKeys()
                          ? input->device == FlxInputDevice::KEYBOARD
                          : input->device == FlxInputDevice::GAMEPAD && input->deviceID == device.id();
        if (wanted) list.push_back(input->inputID);
    }
    return list;
}

std::string Controls::getDialogueName(const FlxActionDigital& action) {
    if (action.inputs().empty()) return "";
    // Only the first input is shown, however many are bound. Keyboard keys are put in square
    // brackets and gamepad buttons in round ones; an id without a name reads "null".
    const FlxActionInput& input = *action.inputs().front();
    switch (input.device) {
        case FlxInputDevice::KEYBOARD:
            return "[" + std::string(FlxKey::toString(input.inputID).value_or("null")) + "]";
        case FlxInputDevice::GAMEPAD:
            return "(" + std::string(FlxGamepadInputID::toString(input.inputID).value_or("null")) + ")";
        default:
            Log::trace("unhandled device: " + std::string(toString(input.device)));
            return "";
    }
}

std::string Controls::getDialogueNameFromToken(std::string_view token) const {
    std::string upper(token);
    // controlFromName matches exact case, so "ui_up" has to become "UI_UP" first. std::toupper is
    // undefined for negative values other than EOF, hence the cast to unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto control = controlFromName(upper);
    if (!control) {
        Log::trace("getDialogueNameFromToken: \"" + std::string(token) + "\" names no control");
        return "";
    }
    return getDialogueName(*getActionFromControl(*control));
}

// Leaves keyboardScheme as it was; setKeyboardScheme stores the new one right after this call.
void Controls::removeKeyboard() {
    for (const Action& action : digitalActions)
        removeMatching(*action,
                       [](const FlxActionInput& input) { return input.device == FlxInputDevice::KEYBOARD; });
}

void Controls::removeGamepad(int id) {
    for (const Action& action : digitalActions)
        removeMatching(*action, [id](const FlxActionInput& input) { return isGamepad(input, id); });
    // The id may not be listed, and then only the inputs are removed.
    auto it = std::find(gamepadsAdded.begin(), gamepadsAdded.end(), id);
    if (it != gamepadsAdded.end()) gamepadsAdded.erase(it);
}

void Controls::addKeys(FlxActionDigital& action, const std::vector<int>& keys, FlxInputState trigger) {
    // FlxKey::NONE entries are skipped, so a list holding nothing else binds no input.
    for (int key : keys)
        if (key != FlxKey::NONE) action.addKey(key, trigger);
}

void Controls::removeKeys(FlxActionDigital& action, const std::vector<int>& keys) {
    removeMatching(action, [&keys](const FlxActionInput& input) {
        return input.device == FlxInputDevice::KEYBOARD && contains(keys, input.inputID);
    });
}

// The same button bound for another gamepad stays, unless `id` is ALL.
void Controls::removeButtons(FlxActionDigital& action, int id, const std::vector<int>& buttons) {
    removeMatching(action, [&](const FlxActionInput& input) {
        return isGamepad(input, id) && contains(buttons, input.inputID);
    });
}

bool Controls::isDevice(const FlxActionInput& input, Device device) {
    return device.isKeys() ? input.device == FlxInputDevice::KEYBOARD : isGamepad(input, device.id());
}

bool Controls::isGamepad(const FlxActionInput& input, int id) {
    // ALL is a wildcard only as the id asked for. An input whose own deviceID is ALL does not
    // match a request for one particular gamepad.
    return input.device == FlxInputDevice::GAMEPAD && (id == FlxInputDeviceID::ALL || input.deviceID == id);
}

void Controls::removeMatching(FlxActionDigital& action,
                              const std::function<bool(const FlxActionInput&)>& match) {
    const auto& inputs = action.inputs();
    // Walks backwards because remove() shortens the list: taking out index 2 leaves 1 and 0 where
    // they were, while a forward walk would skip the element after each removal. Testing before
    // the decrement also ends the unsigned loop correctly, with no pass at all for an empty list.
    for (std::size_t i = inputs.size(); i-- > 0;)
        if (match(*inputs[i])) action.remove(inputs[i].get(), true);
}
