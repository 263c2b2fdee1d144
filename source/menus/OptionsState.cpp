/*
 * Builds a column of labels over a picture and turns menu presses into a moving highlight, an
 * overlay or a change of state. changeSelection moves a static index and repaints the label alphas
 * from it. On accept, update hides the labels and passes the chosen name to openSelected; when an
 * overlay ends, closeSubState saves the settings and calls changeSelection again to bring the
 * labels back. The background picture is static because the preferences overlay writes to it.
 */
#include "menus/OptionsState.hpp"

#include <cmath>

#include "app/Alphabet.hpp"
#include "app/ClientPrefs.hpp"
#include "app/DiscordClient.hpp"
#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "menus/ControlsSubstate.hpp"
#include "menus/CreditsState.hpp"
#include "menus/NotesSubstate.hpp"
#include "menus/PreferencesSubstate.hpp"
#include "screens/CustomFadeTransition.hpp"

namespace {
// The picture is drawn larger than the window; this share of its width fills it.
constexpr double BG_SCALE = 0.68;
// Pixels between the entries' rows, and the shift that centres the list on the screen.
constexpr double ROW_SPACING = 100;
constexpr double ROW_SHIFT = 50;
constexpr double UNSELECTED_ALPHA = 0.6;
constexpr int ERROR_SIZE = 32;
constexpr double ERROR_FROM_BOTTOM = 60;
}  // namespace

void OptionsState::create() {
    DiscordClient::changePresence("Options Menu", std::nullopt);

    auto bg = std::make_shared<FlxSprite>();
    if (auto picture = Paths::image("quelmor/optionsmenu/optionsBG", "shared")) bg->loadGraphic(picture);
    // updateHitbox has to follow the resize, since screenCenter works from the object's width and
    // height. A picture 1000 wide becomes 680.
    bg->setGraphicSize(std::trunc(bg->width * BG_SCALE));
    bg->updateHitbox();
    bg->screenCenter();
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    menuBG = bg;
    add(bg);

    grpOptions = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpOptions);
    const double n = static_cast<double>(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) {
        auto text = std::make_shared<Alphabet>(0, 0, options[i], true, false);
        text->screenCenter();
        // Offsets the row from the screen's centre. With three entries the shifts are (0 - 1.5) *
        // 100 + 50 = -100, then 0, then 100.
        text->y += (static_cast<double>(i) - 0.5 * n) * ROW_SPACING + ROW_SHIFT;
        grpOptions->add(text);
    }

    saveErrorText =
        std::make_shared<FlxText>(0, FlxG::height - ERROR_FROM_BOTTOM, FlxG::width, SAVE_ERROR, ERROR_SIZE);
    saveErrorText->setFormat(Paths::font("vcr.ttf"), ERROR_SIZE, FlxColor::RED, FlxTextAlign::CENTER,
                             FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
    saveErrorText->setBorderSize(2);
    // A zero scroll factor pins the message to the window even if the camera moves.
    saveErrorText->scrollFactor.set(0, 0);
    saveErrorText->visible = false;
    add(saveErrorText);

    // The index survives from the last visit, so a step of 0 paints the new labels for it.
    changeSelection();
    MusicBeatState::create();
}

void OptionsState::changeSelection(int change) {
    const int n = static_cast<int>(options.size());
    curSelected += change;
    // Stepping past an end lands on the opposite end: with three entries, 0 - 1 gives 2 and 2 + 1
    // gives 0.
    if (curSelected < 0) curSelected = n - 1;
    if (curSelected >= n) curSelected = 0;
    for (std::size_t i = 0; i < grpOptions->members.size(); ++i)
        grpOptions->members[i]->alpha = static_cast<int>(i) == curSelected ? 1.0 : UNSELECTED_ALPHA;
}

void OptionsState::update(double elapsed) {
    MusicBeatState::update(elapsed);
    auto c = controls();
    if (!c) return;
    if (c->UI_UP_P()) changeSelection(-1);
    if (c->UI_DOWN_P()) changeSelection(1);
    if (c->BACK()) {
        FlxG::sound.play(Paths::sound("cancelMenu"));
        MusicBeatState::switchState(MenuRoutes::mainMenu());
    }
    if (c->ACCEPT()) {
        // The overlays are drawn over this screen, so the labels would show through. closeSubState
        // restores them.
        for (const auto& text : grpOptions->members) text->alpha = 0;
        openSelected(options[static_cast<std::size_t>(curSelected)]);
    }
}

void OptionsState::openSelected(const std::string& label) {
    if (label == "Controls") {
        openSubState(std::make_shared<ControlsSubstate>());
    } else if (label == "Preferences") {
        openSubState(std::make_shared<PreferencesSubstate>());
    } else if (label == "Nimbus Credits") {
        // The credits list leaves for the main menu, not for this screen.
        MusicBeatState::switchState(std::make_shared<CreditsState>());
    } else if (label == "Notes") {
        openSubState(std::make_shared<NotesSubstate>());
    }
}

void OptionsState::closeSubState() {
    // The fade-in and fade-out are overlays too; they change nothing worth a write.
    const bool fade = dynamic_cast<CustomFadeTransition*>(subState.get()) != nullptr;
    // The overlay's type is read before this call, so the test does not depend on what closing
    // leaves in subState.
    MusicBeatState::closeSubState();
    if (fade) return;
    // The overlays change the settings in memory only; this is where they reach the disk.
    const bool saved = ClientPrefs::saveSettings();
    if (saveErrorText) saveErrorText->visible = !saved;
    // Accept set the label alphas to 0; a step of 0 makes them visible again without moving the
    // highlight.
    changeSelection();
}

void OptionsState::destroy() {
    // Cleared only if this screen still holds the picture, because a newer options screen may
    // already have stored its own. The check precedes the base call, as destroying a Flixel group
    // empties its members.
    if (menuBG && indexOf(menuBG) >= 0) menuBG = nullptr;
    MusicBeatState::destroy();
}
