/*
 * Shows the key bindings as rows with two key texts each and edits them in controlMap. update()
 * runs one of two modes per frame: browse() moves the selection and starts a rebind, waitForKey()
 * takes the next key or times out. A changed binding rebuilds the key texts through reloadKeys(),
 * and leaving with Back copies controlMap into ClientPrefs. Key texts find their row through
 * sprTracker, or by counting the binding rows above it, so they must be built in row order.
 */
#include "menus/ControlsSubstate.hpp"

#include "app/Alphabet.hpp"
#include "app/AttachedText.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/Controls.hpp"
#include "controls/InputFormatter.hpp"
#include "core/FlxG.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "menus/MenuRows.hpp"

namespace {
constexpr double ROW_SPACING = 60;        // yMult of the rows
constexpr double ROW_BUILD_SPACING = 10;  // where a row starts before it glides to its place
constexpr double CENTRED_Y_ADD = -55;
constexpr double LABEL_X = 200;
constexpr double FIRST_KEY_X = 400;
constexpr double SECOND_KEY_X = 650;
constexpr double KEY_Y = -55;
// A key name wider than the gap between the columns ("BckSpc") is drawn smaller to fit it.
constexpr double KEY_ROOM = SECOND_KEY_X - FIRST_KEY_X - 15;
constexpr double UNSELECTED_ALPHA = 0.6;

void playSound(const char* name) {
    FlxG::sound.play(Paths::sound(name));
}

// Each pair a list of its own, so that editing one map never reaches the other.
ClientPrefs::KeyBinds copyBinds(const ClientPrefs::KeyBinds& from) {
    ClientPrefs::KeyBinds out;
    for (const auto& [action, keys] : from) out[action] = std::vector<int>(keys);
    return out;
}

// Compares identity, not wording: "Left" appears both as a note row and as a UI row.
bool tracks(const AttachedText& text, const std::shared_ptr<Alphabet>& row) {
    return text.sprTracker.lock() == row;
}
}  // namespace

ControlsSubstate::ControlsSubstate() {
    optionShit = {{"NOTES"},
                  {"Left", "note_left"},
                  {"Down", "note_down"},
                  {"Up", "note_up"},
                  {"Right", "note_right"},
                  {""},
                  {"UI"},
                  {"Left", "ui_left"},
                  {"Down", "ui_down"},
                  {"Up", "ui_up"},
                  {"Right", "ui_right"},
                  {""},
                  {"Reset", "reset"},
                  {"Accept", "accept"},
                  {"Back", "back"},
                  {"Pause", "pause"}};

    grpOptions = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpOptions);
    controlMap = copyBinds(ClientPrefs::keyBinds);
    // These two must stay last: a spacer, then the reset row, which is row 17 of 0 to 17.
    optionShit.push_back({""});
    optionShit.push_back({defaultKey});

    for (int i = 0; i < static_cast<int>(optionShit.size()); ++i) {
        // Passing true makes the reset row count as centred here, although it can be selected.
        const bool centred = unselectableCheck(i, true);
        const bool bold = !centred || optionShit[i][0] == defaultKey;
        auto text = std::make_shared<Alphabet>(0, ROW_BUILD_SPACING * i, optionShit[i][0], bold, false);
        text->isMenuItem = true;
        text->yMult = ROW_SPACING;
        text->targetY = i;
        if (centred) {
            text->screenCenter(FlxObject::Axes::X);
            // Taken after centring, so the row keeps the centred x while it glides vertically.
            text->forceX = text->x;
            text->yAdd = CENTRED_Y_ADD;
        } else {
            text->forceX = LABEL_X;
        }
        grpOptions->add(text);
        if (!centred) {
            addBindTexts(text, i);
            // Only the first opening gets here with -1 and picks row 1, the first one under the
            // "NOTES" header.
            if (curSelected < 0) curSelected = i;
        }
    }
    changeSelection();
}

bool ControlsSubstate::unselectableCheck(int num, bool checkDefaultKey) const {
    const auto& row = optionShit[static_cast<std::size_t>(num)];
    // The reset row has a single element like a header, so it needs its own answer before the size
    // test.
    if (row[0] == defaultKey) return checkDefaultKey;
    return row.size() < 2;
}

int ControlsSubstate::getInputTextNum() const {
    int num = 0;
    // For the UI "Left" in row 7 the four note rows count, which gives 4. On the reset row the
    // result is 12, one past the last key text, so callers must be on a binding row.
    for (int i = 0; i < curSelected; ++i)
        if (optionShit[static_cast<std::size_t>(i)].size() > 1) ++num;
    return num;
}

void ControlsSubstate::addBindTexts(const std::shared_ptr<Alphabet>& optionText, int num) {
    // An action without an entry gets an empty list here, and both columns then show the name of
    // FlxKey::NONE.
    const std::vector<int>& keys = controlMap[optionShit[static_cast<std::size_t>(num)][1]];
    auto keyText = [&](int code, double offsetX) {
        auto text = std::make_shared<AttachedText>(InputFormatter::getKeyName(code), offsetX, KEY_Y);
        if (text->width > KEY_ROOM) {
            // The room is 650 - 400 - 15 = 235, so a name 300 wide is drawn at about 0.78. Setting
            // the same text again rebuilds it in the new size.
            text->textSize = KEY_ROOM / text->width;
            text->changeText(text->text);
        }
        text->setPosition(optionText->x + offsetX, optionText->y + KEY_Y);
        text->sprTracker = optionText;
        add(text);
        return text;
    };
    grpInputs.push_back(keyText(keys.size() > 0 ? keys[0] : FlxKey::NONE, FIRST_KEY_X));
    grpInputsAlt.push_back(keyText(keys.size() > 1 ? keys[1] : FlxKey::NONE, SECOND_KEY_X));
}

void ControlsSubstate::highlightSelectedKey() {
    for (const auto& text : grpInputs) text->alpha = UNSELECTED_ALPHA;
    for (const auto& text : grpInputsAlt) text->alpha = UNSELECTED_ALPHA;
    const auto& selected = grpOptions->members[static_cast<std::size_t>(curSelected)];
    const auto& column = curAlt ? grpInputsAlt : grpInputs;
    for (const auto& text : column)
        if (tracks(*text, selected)) text->alpha = 1;
}

void ControlsSubstate::changeSelection(int change) {
    const int rows = static_cast<int>(optionShit.size());
    // The check is used without its flag, so the step passes over headers and spacers but can land
    // on the reset row.
    curSelected =
        MenuRows::step(curSelected, change, rows, [this](int row) { return unselectableCheck(row); });

    for (const auto& text : grpInputs) text->alpha = UNSELECTED_ALPHA;
    for (const auto& text : grpInputsAlt) text->alpha = UNSELECTED_ALPHA;
    for (int i = 0; i < rows; ++i) {
        const auto& row = grpOptions->members[static_cast<std::size_t>(i)];
        row->targetY = i - curSelected;
        // Headers and spacers move with the list but keep their alpha.
        if (unselectableCheck(i)) continue;
        row->alpha = UNSELECTED_ALPHA;
        if (row->targetY == 0) {
            row->alpha = 1;
            const auto& column = curAlt ? grpInputsAlt : grpInputs;
            // No key text tracks the reset row, so none lights up while it is selected.
            for (const auto& text : column)
                if (tracks(*text, row)) {
                    text->alpha = 1;
                    break;
                }
        }
    }
    playSound("scrollMenu");
}

void ControlsSubstate::changeAlt() {
    // The column is static and changes on the reset row as well, where no text shows it until a
    // binding row is selected.
    curAlt = !curAlt;
    const auto& selected = grpOptions->members[static_cast<std::size_t>(curSelected)];
    for (const auto& text : grpInputs)
        if (tracks(*text, selected)) {
            text->alpha = curAlt ? UNSELECTED_ALPHA : 1.0;
            break;
        }
    for (const auto& text : grpInputsAlt)
        if (tracks(*text, selected)) {
            text->alpha = curAlt ? 1.0 : UNSELECTED_ALPHA;
            break;
        }
    playSound("scrollMenu");
}

void ControlsSubstate::reloadKeys() {
    for (auto* column : {&grpInputs, &grpInputsAlt}) {
        for (const auto& text : *column) {
            text->kill();
            // Taken out of the overlay before destroy(), so that it no longer updates or draws a
            // dead text.
            remove(text, true);
            text->destroy();
        }
        column->clear();
    }
    // Rebuilt from top to bottom, which keeps the order getInputTextNum() counts on.
    for (int i = 0; i < static_cast<int>(optionShit.size()); ++i)
        if (!unselectableCheck(i, true)) addBindTexts(grpOptions->members[static_cast<std::size_t>(i)], i);
    highlightSelectedKey();
}

void ControlsSubstate::update(double elapsed) {
    // A rebind started in browse() begins to listen on the next frame, so the Accept press that
    // started it is not taken as the new key.
    if (rebindingKey)
        waitForKey(elapsed);
    else
        browse();
    // Lowered after browse() has looked at it: starting from 5, Accept is ignored for five frames
    // and works on the sixth.
    if (nextAccept > 0) --nextAccept;
    MusicBeatSubstate::update(elapsed);
}

void ControlsSubstate::browse() {
    auto c = controls();
    if (!c) return;
    if (c->UI_UP_P()) changeSelection(-1);
    if (c->UI_DOWN_P()) changeSelection(1);
    if (c->UI_LEFT_P() || c->UI_RIGHT_P()) changeAlt();

    if (c->BACK()) {
        // The one place where the edits leave the working copy; reloadControls() comes after it so
        // that it sees the new keys.
        ClientPrefs::keyBinds = copyBinds(controlMap);
        ClientPrefs::reloadControls();
        grpOptions->forEachAlive([](const std::shared_ptr<Alphabet>& row) { row->alpha = 0; });
        close();
        playSound("cancelMenu");
        // Without this, an Accept pressed in the same frame would still act on the closing
        // overlay.
        return;
    }

    if (c->ACCEPT() && nextAccept <= 0) {
        if (optionShit[static_cast<std::size_t>(curSelected)][0] == defaultKey) {
            // Replaces only the working copy, so the defaults take effect on Back like any other
            // edit. If there are none, the bindings stay as they are.
            if (ClientPrefs::defaultKeys) controlMap = copyBinds(*ClientPrefs::defaultKeys);
            reloadKeys();
            changeSelection();
            playSound("confirmMenu");
        } else {
            bindingTime = 0;
            rebindingKey = true;
            const auto& column = curAlt ? grpInputsAlt : grpInputs;
            // The old key name disappears while the overlay waits; the rebuild or the timeout
            // brings a text back.
            column[static_cast<std::size_t>(getInputTextNum())]->alpha = 0;
            playSound("scrollMenu");
        }
    }
}

void ControlsSubstate::waitForKey(double elapsed) {
    // Every key counts, Escape and Enter included: there is no cancel key, only the timeout.
    const int key = FlxG::keys.firstJustPressed();
    if (key >= 0) {
        std::vector<int>& pair = controlMap[optionShit[static_cast<std::size_t>(curSelected)][1]];
        // Makes sure both columns exist, since a stored list may be shorter than two.
        pair.resize(2, FlxKey::NONE);
        const std::size_t column = curAlt ? 1 : 0;
        const std::size_t other = 1 - column;
        pair[column] = key;
        // One action never holds the same key twice: with A and B bound, choosing B for the first
        // column gives B and no key. Other actions are not searched, so two of them may share a
        // key.
        if (pair[other] == key) pair[other] = FlxKey::NONE;
        reloadKeys();
        playSound("confirmMenu");
        rebindingKey = false;
    }

    bindingTime += elapsed;
    if (bindingTime > BINDING_TIMEOUT) {
        const auto& texts = curAlt ? grpInputsAlt : grpInputs;
        // controlMap is written only when a key arrives, so showing the old text again is enough
        // to restore the row.
        texts[static_cast<std::size_t>(getInputTextNum())]->alpha = 1;
        playSound("scrollMenu");
        rebindingKey = false;
        bindingTime = 0;
    }
}
