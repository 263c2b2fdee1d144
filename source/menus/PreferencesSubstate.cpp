/*
 * Builds a scrolling list of settings and edits ClientPrefs in place. The constructor makes one
 * Alphabet per option, plus a check box or a number text for each row that is not a header, and
 * records which row each belongs to. update reads the input, then hands a press to
 * changeSelection, toggle or changeNumber. The widgets hold no settings of their own: reloadValues
 * copies them from ClientPrefs after an edit. The option names are the keys throughout, so
 * renaming one means changing the flag table, the descriptions and the comparisons too.
 */
#include "menus/PreferencesSubstate.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/Alphabet.hpp"
#include "app/AttachedText.hpp"
#include "app/CheckboxThingie.hpp"
#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/Character.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxText.hpp"
#include "menus/MenuRows.hpp"
#include "menus/OptionsState.hpp"

namespace {
constexpr double ROW_SPACING = 90;  // yMult of the rows
constexpr double ROW_BUILD_SPACING = 70;
constexpr double LABEL_X = 300;
constexpr double CHECKBOX_X = -105;  // from the row text
constexpr double VALUE_X = 80;       // past the row text's right edge
constexpr double UNSELECTED_ALPHA = 0.6;
constexpr double CHARACTER_X = 840;
constexpr double CHARACTER_Y = 170;
constexpr double CHARACTER_SCALE = 0.8;
constexpr double DESC_X = 50;
constexpr double DESC_Y = 600;
constexpr double DESC_WIDTH = 1180;

// The preference each on/off row toggles.
bool* flagOf(const std::string& option) {
    // The table holds addresses of the live settings, so a write through the returned pointer
    // changes the setting itself. Names that are not on/off rows, such as headers and number rows,
    // give null.
    static const std::map<std::string, bool*> flags = {
        {"Low Quality", &ClientPrefs::lowQuality},
        {"Anti-Aliasing", &ClientPrefs::globalAntialiasing},
        {"Persistent Cached Data", &ClientPrefs::imagesPersist},
        {"Downscroll", &ClientPrefs::downScroll},
        {"Middlescroll", &ClientPrefs::middleScroll},
        {"Ghost Tapping", &ClientPrefs::ghostTapping},
        {"Note Splashes", &ClientPrefs::noteSplashes},
        {"Hide HUD", &ClientPrefs::hideHud},
        {"Hide Song Length", &ClientPrefs::hideTime},
        {"Flashing Lights", &ClientPrefs::flashing},
        {"Camera Zooms", &ClientPrefs::camZooms},
        {"FPS Counter", &ClientPrefs::showFPS},
    };
    auto it = flags.find(option);
    return it == flags.end() ? nullptr : it->second;
}

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

void smooth(FlxSprite& sprite, bool on) {
    // An Alphabet is made of letter sprites with their own smoothing flag, so setting it on the
    // whole text is not enough.
    sprite.antialiasing = on;
    if (auto* text = dynamic_cast<Alphabet*>(&sprite))
        for (const auto& letter : text->lettersArray) letter->antialiasing = on;
}
}  // namespace

std::string PreferencesSubstate::description(const std::string& option) {
    static const std::map<std::string, std::string> texts = {
        {"Low Quality",
         "If checked, disables some background details,\ndecreases loading times and improves performance."},
        {"Anti-Aliasing",
         "If unchecked, disables anti-aliasing, increases performance\nat the cost of the graphics not "
         "looking as smooth."},
        {"Persistent Cached Data",
         "If checked, images loaded will stay in memory\nuntil the game is closed, this increases memory "
         "usage,\nbut basically makes reloading times instant."},
        {"Framerate", "Pretty self explanatory, isn't it?\nDefault value is 60."},
        {"Downscroll", "If checked, notes go Down instead of Up, simple enough."},
        {"Middlescroll", "If checked, hides Opponent's notes and your notes get centered."},
        {"Ghost Tapping",
         "If checked, you won't get misses from pressing keys\nwhile there are no notes able to be hit."},
        {"Note Delay",
         "Changes how late a note is spawned.\nUseful for preventing audio lag from wireless earphones."},
        {"Note Splashes", "If unchecked, hitting \"Sick!\" notes won't show particles."},
        {"Hide HUD", "If checked, hides most HUD elements."},
        {"Hide Song Length", "If checked, the bar showing how much time is left\nwill be hidden."},
        {"Flashing Lights", "Uncheck this if you're sensitive to flashing lights!"},
        {"Camera Zooms", "If unchecked, the camera won't zoom in on a beat hit."},
        {"FPS Counter", "If unchecked, hides FPS Counter."},
    };
    auto it = texts.find(option);
    // A name without a text, such as a header, clears the description line.
    return it == texts.end() ? std::string() : it->second;
}

PreferencesSubstate::PreferencesSubstate() {
    // Added before the rows, so the preview is drawn beneath them. changeSelection shows it only
    // while the Anti-Aliasing row is selected.
    showCharacter = std::make_shared<Character>(CHARACTER_X, CHARACTER_Y, "bf", true);
    showCharacter->setGraphicSize(std::trunc(showCharacter->width * CHARACTER_SCALE));
    showCharacter->updateHitbox();
    showCharacter->dance();
    add(showCharacter);
    showCharacter->visible = false;

    grpOptions = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpOptions);
    grpTexts = std::make_shared<FlxTypedGroup<AttachedText>>();
    add(grpTexts);

    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        const std::string& name = options[static_cast<std::size_t>(i)];
        const bool centred = unselectableCheck(i);
        auto text = std::make_shared<Alphabet>(0, ROW_BUILD_SPACING * i, name, false, false);
        text->isMenuItem = true;
        text->yMult = ROW_SPACING;
        text->targetY = i;
        if (centred) {
            text->screenCenter(FlxObject::Axes::X);
            text->forceX = text->x;
        } else {
            text->x += LABEL_X;
            text->forceX = LABEL_X;
        }
        // Headers are added as well, so that an index into grpOptions is the same as an index into
        // options. changeSelection relies on this.
        grpOptions->add(text);
        if (centred) continue;
        if (contains(noCheckbox, name)) {
            // The "0" is a placeholder; reloadValues puts in the real number at the end of the
            // constructor.
            auto value = std::make_shared<AttachedText>("0", text->width + VALUE_X);
            value->sprTracker = text;
            grpTexts->add(value);
            // Runs parallel to grpTexts: entry k is the option row of value text k. With the
            // present list it becomes {4, 9}, for Framerate and Note Delay.
            textNumber.push_back(i);
        } else {
            auto box = std::make_shared<CheckboxThingie>(text->x + CHECKBOX_X, text->y, false);
            box->sprTracker = text;
            checkboxArray.push_back(box);
            // Runs parallel to checkboxArray in the same way. Headers and number rows leave gaps,
            // so box 3 belongs to row 6, Downscroll.
            checkboxNumber.push_back(i);
            add(box);
        }
    }

    descText = MenuRows::description(DESC_X, DESC_Y, DESC_WIDTH);
    add(descText);

    // Row 0 is a header, so the search stops at row 1. This has to come before changeSelection,
    // which reads curSelected.
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (!unselectableCheck(i)) {
            curSelected = i;
            break;
        }
    // Needs descText and the filled groups, so it runs after they are built. It also plays the
    // scroll sound, which is therefore heard when the overlay opens.
    changeSelection();
    reloadValues();
}

bool PreferencesSubstate::unselectableCheck(int num) const {
    const std::string& name = options[static_cast<std::size_t>(num)];
    // An empty name counts as a header too, so it can serve as a blank spacer row.
    return name.empty() || contains(unselectableOptions, name);
}

void PreferencesSubstate::changeSelection(int change) {
    const int rows = static_cast<int>(options.size());
    // The header test is passed in for step to apply. The rest of the class indexes options with
    // curSelected unchecked, so it must stay a valid, selectable row.
    curSelected =
        MenuRows::step(curSelected, change, rows, [this](int row) { return unselectableCheck(row); });

    const std::string& selected = options[static_cast<std::size_t>(curSelected)];
    descText->setText(description(selected));

    for (int i = 0; i < rows; ++i) {
        const auto& row = grpOptions->members[static_cast<std::size_t>(i)];
        // The distance from the selected row: with row 4 selected, row 2 gets -2 and row 6 gets 2.
        // Headers get one too, so they scroll with the rest, but their alpha is left alone.
        row->targetY = i - curSelected;
        if (unselectableCheck(i)) continue;
        row->alpha = row->targetY == 0 ? 1.0 : UNSELECTED_ALPHA;
        // A box is matched to its row by the object it tracks, not by index. Number rows match no
        // box and simply end the loop.
        for (const auto& box : checkboxArray)
            if (box->sprTracker.lock() == row) {
                box->alpha = row->alpha;
                break;
            }
    }
    for (std::size_t i = 0; i < grpTexts->members.size(); ++i)
        grpTexts->members[i]->alpha = textNumber[i] == curSelected ? 1.0 : UNSELECTED_ALPHA;

    if (showCharacter) showCharacter->visible = selected == "Anti-Aliasing";
    FlxG::sound.play(Paths::sound("scrollMenu"));
}

void PreferencesSubstate::reloadValues() {
    // The boxes are set from the settings rather than flipped, so they cannot drift from what is
    // stored.
    for (std::size_t i = 0; i < checkboxArray.size(); ++i)
        if (bool* flag = flagOf(options[static_cast<std::size_t>(checkboxNumber[i])]))
            checkboxArray[i]->set_daValue(*flag);
    for (std::size_t i = 0; i < grpTexts->members.size(); ++i) {
        const auto& value = grpTexts->members[i];
        const std::string& name = options[static_cast<std::size_t>(textNumber[i])];
        std::string shown;
        if (name == "Framerate")
            shown = std::to_string(ClientPrefs::framerate);
        else if (name == "Note Delay")
            shown = std::to_string(ClientPrefs::noteOffset) + "ms";
        // Rebuilding the letters while tracked would place them against a half-built text.
        auto tracker = value->sprTracker;
        value->sprTracker.reset();
        value->changeText(shown);
        value->sprTracker = tracker;
    }
}

void PreferencesSubstate::changeNumber(const std::string& option, int direction) {
    if (option == "Framerate") {
        // The limit is applied at each step, and the result goes to the running game at once.
        ClientPrefs::framerate = std::clamp(ClientPrefs::framerate + direction, ClientPrefs::MIN_FRAMERATE,
                                            ClientPrefs::MAX_FRAMERATE);
        ClientPrefs::applyFramerate(ClientPrefs::framerate);
    } else if (option == "Note Delay") {
        // A press moves the delay by 1 ms. Past 1.5 seconds of holding, it moves by 2 each frame,
        // so the speed follows the frame rate. The clamp catches an overshoot: 499 + 2 becomes
        // 500.
        const int step = holdTime > FAST_AFTER ? 2 : 1;
        ClientPrefs::noteOffset = std::clamp(ClientPrefs::noteOffset + direction * step, 0, NOTE_OFFSET_MAX);
    }
}

void PreferencesSubstate::toggle(const std::string& option) {
    bool* flag = flagOf(option);
    // Leaves before the sound and the reload, so a name with no flag has no effect at all.
    if (!flag) return;
    *flag = !*flag;
    if (option == "Anti-Aliasing") {
        // Sprites carry their own smoothing flag, so changing the setting does not reach those
        // already built. They are updated here one by one, including the options picture behind
        // the overlay.
        const bool on = ClientPrefs::globalAntialiasing;
        if (showCharacter) showCharacter->antialiasing = on;
        for (const auto& row : grpOptions->members) smooth(*row, on);
        for (const auto& box : checkboxArray) box->antialiasing = on;
        if (OptionsState::menuBG) OptionsState::menuBG->antialiasing = on;
    } else if (option == "Persistent Cached Data") {
        // The bitmap cache keeps its own copy of this setting, which has to be changed along with
        // it.
        FlxG::bitmap.defaultPersist = ClientPrefs::imagesPersist;
    } else if (option == "FPS Counter") {
        // The hook is optional; without one only the setting changes.
        if (ClientPrefs::onShowFPSChanged) ClientPrefs::onShowFPSChanged(ClientPrefs::showFPS);
    }
    FlxG::sound.play(Paths::sound("scrollMenu"));
    reloadValues();
}

void PreferencesSubstate::update(double elapsed) {
    auto c = controls();
    if (c) {
        if (c->UI_UP_P()) changeSelection(-1);
        if (c->UI_DOWN_P()) changeSelection(1);

        if (c->BACK()) {
            grpOptions->forEachAlive([](const std::shared_ptr<Alphabet>& row) { row->alpha = 0; });
            grpTexts->forEachAlive([](const std::shared_ptr<AttachedText>& value) { value->alpha = 0; });
            for (const auto& box : checkboxArray) box->alpha = 0;
            if (showCharacter) showCharacter->alpha = 0;
            descText->alpha = 0;
            close();
            FlxG::sound.play(Paths::sound("cancelMenu"));
        }

        const std::string& selected = options[static_cast<std::size_t>(curSelected)];
        if (contains(noCheckbox, selected)) {
            if (c->UI_LEFT() || c->UI_RIGHT()) {
                // Left wins when both directions are held.
                const int direction = c->UI_LEFT() ? -1 : 1;
                // A fresh press acts at once while holdTime is still 0. The held key then does
                // nothing until 0.5 seconds have passed, after which it acts every frame.
                if (holdTime > REPEAT_AFTER || c->UI_LEFT_P() || c->UI_RIGHT_P())
                    changeNumber(selected, direction);
                reloadValues();
                // holdTime is 0 only in the first frame of a hold, so the repeats are silent. The
                // time is added after this test for that reason.
                if (holdTime <= 0) FlxG::sound.play(Paths::sound("scrollMenu"));
                holdTime += elapsed;
            } else {
                // Releasing both keys starts the delay afresh for the next press.
                holdTime = 0;
            }
        } else if (c->ACCEPT() && nextAccept <= 0) {
            // Reached only once nextAccept has run down. Starting from 5, the first five updates
            // ignore Accept and the sixth can toggle.
            toggle(selected);
        }
    }

    // Restarts the preview's idle each time it ends, so it keeps moving while the overlay is open.
    if (showCharacter && showCharacter->animation.finished()) showCharacter->dance();
    if (nextAccept > 0) --nextAccept;
    MusicBeatSubstate::update(elapsed);
}
