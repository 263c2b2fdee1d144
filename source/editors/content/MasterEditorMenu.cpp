/*
 * Lists the content editors as Alphabet lines and opens the chosen one. changeSelection() only
 * moves curSelected and plays a sound; update() shows the result in the same frame by setting each
 * line's targetY and alpha after reading the controls. editorFor() finds the screen by comparing
 * the entry's text, so the strings in OPTIONS must match its comparisons exactly. Once leaving_ is
 * set no more input is taken, while the lines go on moving.
 */
#include "editors/content/MasterEditorMenu.hpp"

#include "app/Alphabet.hpp"
#include "app/DiscordClient.hpp"
#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/Character.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "editors/content/CharacterEditorState.hpp"
#include "editors/content/DialogueCharacterEditorState.hpp"
#include "editors/content/DialogueEditorState.hpp"
#include "editors/content/MenuCharacterEditorState.hpp"
#include "editors/content/WeekEditorState.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSprite.hpp"
#include "menus/FreeplayState.hpp"
#include "screens/LoadingState.hpp"

namespace {
const std::vector<std::string> OPTIONS = {"Week Editor", "Menu Character Editor", "Dialogue Editor",
                                          "Dialogue Portrait Editor", "Character Editor"};
// Lines are 70 px apart, the first 30 px from the top, before they glide to their slots.
constexpr double LINE_TOP = 30, LINE_STEP = 70;
constexpr double DIMMED_ALPHA = 0.6;
}  // namespace

MasterEditorMenu::Factory MasterEditorMenu::weekEditorFactory = [] {
    return std::make_shared<WeekEditorState>();
};
MasterEditorMenu::Factory MasterEditorMenu::menuCharacterEditorFactory = [] {
    return std::make_shared<MenuCharacterEditorState>();
};
MasterEditorMenu::Factory MasterEditorMenu::dialogueEditorFactory = [] {
    return std::make_shared<DialogueEditorState>();
};
MasterEditorMenu::Factory MasterEditorMenu::dialogueCharacterEditorFactory = [] {
    return std::make_shared<DialogueCharacterEditorState>();
};

MasterEditorMenu::MasterEditorMenu() : options(OPTIONS) {}

void MasterEditorMenu::create() {
    FlxG::camera->bgColor = 0xFF000000;
    DiscordClient::changePresence("Editors Main Menu", std::nullopt);

    auto bg = std::make_shared<FlxSprite>();
    bg->loadGraphic(Paths::image("menuDesat"));
    bg->scrollFactor.set(0, 0);
    bg->color = BACKGROUND_TINT;
    add(bg);

    grpTexts = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpTexts);
    for (size_t i = 0; i < options.size(); ++i) {
        const double y = LINE_TOP + LINE_STEP * static_cast<double>(i);
        auto line = std::make_shared<Alphabet>(0, y, options[i], true, false);
        line->isMenuItem = true;
        line->targetY = static_cast<double>(i);
        grpTexts->add(line);
    }
    changeSelection();
    MusicBeatState::create();
}

void MasterEditorMenu::changeSelection(int change) {
    FlxG::sound.play(Paths::sound("scrollMenu"), SCROLL_VOLUME);
    const int count = static_cast<int>(options.size());
    curSelected += change;
    if (curSelected < 0) curSelected = count - 1;
    if (curSelected >= count) curSelected = 0;
}

// throughLoading is reset first, so the caller gets a defined value on every path, also for an
// unknown entry. The character editor is built directly and the other four come from their
// factories.
std::shared_ptr<FlxState> MasterEditorMenu::editorFor(const std::string& entry, bool& throughLoading) const {
    throughLoading = false;
    // Calling an empty std::function throws, so an unset factory is turned into a null screen
    // here.
    auto made = [](const Factory& factory) { return factory ? factory() : nullptr; };
    if (entry == "Character Editor") {
        throughLoading = true;
        return std::make_shared<CharacterEditorState>(Character::DEFAULT_CHARACTER, false);
    }
    if (entry == "Dialogue Editor") {
        throughLoading = true;
        return made(dialogueEditorFactory);
    }
    if (entry == "Dialogue Portrait Editor") {
        throughLoading = true;
        return made(dialogueCharacterEditorFactory);
    }
    if (entry == "Menu Character Editor") return made(menuCharacterEditorFactory);
    if (entry == "Week Editor") return made(weekEditorFactory);
    return nullptr;
}

void MasterEditorMenu::update(double elapsed) {
    auto c = controls();
    if (c && !leaving_) {
        if (c->UI_UP_P()) changeSelection(-1);
        if (c->UI_DOWN_P()) changeSelection(1);
        // One switch per visit: back and accept in one frame, or accept again during the fade,
        // would otherwise each start one.
        if (c->BACK()) {
            leaving_ = true;
            MusicBeatState::switchState(MenuRoutes::mainMenu());
        }
        // The range test also covers an empty options list, where curSelected is 0 but there is no
        // entry to read.
        if (!leaving_ && c->ACCEPT() && curSelected >= 0 && curSelected < static_cast<int>(options.size())) {
            bool throughLoading = false;
            // leaving_ is set only once there is a screen to switch to; a null result leaves the
            // menu open and usable.
            if (auto editor = editorFor(options[curSelected], throughLoading)) {
                leaving_ = true;
                MusicBeatState::switchState(throughLoading ? LoadingState::getNextState(editor, false)
                                                           : editor);
                // The music is muted, not stopped; returnFromEditor() starts it afresh at full
                // volume.
                if (FlxG::sound.music) FlxG::sound.music->setVolume(0);
                FreeplayState::destroyFreeplayVocals();
            }
        }
    }

    // k counts only the lines that exist, so an empty slot in the group leaves no gap. With five
    // entries and curSelected 2 the targets are -2, -1, 0, 1 and 2, and the line at 0 is the one
    // drawn at full alpha.
    int k = 0;
    for (auto& line : grpTexts->members) {
        if (!line) continue;
        line->targetY = k - curSelected;
        ++k;
        line->alpha = DIMMED_ALPHA;
        if (line->targetY == 0) line->alpha = 1;
    }
    MusicBeatState::update(elapsed);
}

void MasterEditorMenu::returnFromEditor() {
    MusicBeatState::switchState(std::make_shared<MasterEditorMenu>());
    FlxG::sound.playMusic(Paths::music("freakyMenu"), 1, true);
}
