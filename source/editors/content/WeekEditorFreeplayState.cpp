// The free-play view of the week editor (its class shares WeekEditorState.hpp).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/Alphabet.hpp"
#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/HealthIcon.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "core/FlxTypedGroup.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "editors/EditorFileDialog.hpp"
#include "editors/EditorScreens.hpp"
#include "editors/EditorTyping.hpp"
#include "editors/EditorUnsavedPrompt.hpp"
#include "editors/content/WeekEditorState.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "platform/Platform.hpp"
#include "screens/FlxTransitionableState.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUINumericStepper.hpp"
#include "ui/FlxUITabMenu.hpp"
#include "ui/FlxUIText.hpp"

namespace {
constexpr int BOX_WIDTH = 250, BOX_HEIGHT = 200;
// The three buttons share one row: each is centred on the screen, then Load moves left and Save
// moves right by BUTTON_SHIFT.
constexpr double BUTTONS_Y = 685, BUTTON_SHIFT = 120;
constexpr double UNSELECTED_ALPHA = 0.6;

// Halves go towards positive infinity: 2.5 gives 3, while -2.5 gives -2.
int roundHalfUp(double v) {
    return Std::toInt(std::floor(v + 0.5));
}

// A piece of "Paste Color": leading blanks, then a sign and decimal digits or "0x" and hex
// digits; what follows is ignored; no number reads as 0.
long long pieceNumber(const std::string& piece) {
    // An index equal to the length is still a valid position for compare, so an empty or blank
    // piece passes through here and ends as 0.
    size_t i = 0;
    while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
    if (piece.compare(i, 2, "0x") == 0 || piece.compare(i, 2, "0X") == 0) {
        long long n = 0;
        // The bound on n ends the loop long before a long run of digits could overflow a long
        // long. The exact size no longer matters by then, since parsePastedColor cuts anything
        // above 255.
        for (i += 2;
             i < piece.size() && std::isxdigit(static_cast<unsigned char>(piece[i])) && n < (1LL << 40); ++i)
            n = n * 16 + std::stoi(std::string(1, piece[i]), nullptr, 16);
        return n;
    }
    bool negative = false;
    // The sign is read after the hex test, so hex works only unsigned: "-0x10" takes the minus,
    // reads the 0, stops at the x and gives 0.
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    long long n = 0;
    for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])) && n < (1LL << 40); ++i)
        n = n * 10 + (piece[i] - '0');
    return negative ? -n : n;
}

std::shared_ptr<FlxUIText> label(double x, double y, const std::string& text) {
    return std::make_shared<FlxUIText>(x, y, 0, text, 8);
}
}  // namespace

WeekEditorFreeplayState::WeekEditorFreeplayState(std::shared_ptr<WeekFile> week) : MusicBeatState() {
    // The week is shared, not copied, when the story view passes its own: edits made here are in
    // the same record when the user goes back. Without one, the view starts on a newly created
    // week.
    weekFile = week ? std::move(week) : std::make_shared<WeekFile>(WeekData::createWeekFile());
    // The prompt gets the address of the static flag, so both week views report and ask about the
    // same unsaved state.
    prompt = std::make_unique<EditorUnsavedPrompt>(&WeekEditorState::unsavedEdits);
}

WeekEditorFreeplayState::~WeekEditorFreeplayState() = default;

// The shared dialog outlives this view, so its pointer to the status line is dropped here. The
// comparison leaves it alone if another view has already installed its own line.
void WeekEditorFreeplayState::destroy() {
    if (WeekEditorState::fileDialog().statusText == statusText_)
        WeekEditorState::fileDialog().statusText = nullptr;
    MusicBeatState::destroy();
}

// Returns a pointer into the week's own list, so writing through it edits the week. It is null
// when there is no list, the list is empty or curSelected is out of range; callers must test it,
// and fetch it anew after the list changes.
Json::Value* WeekEditorFreeplayState::selectedSong() {
    Json::Value* songs = Json::find(*weekFile, "songs") ? &(*weekFile)["songs"] : nullptr;
    if (!songs || !songs->is_array() || curSelected < 0 || curSelected >= static_cast<int>(songs->size()))
        return nullptr;
    return &(*songs)[static_cast<size_t>(curSelected)];
}

void WeekEditorFreeplayState::create() {
    bg = std::make_shared<FlxSprite>(0, 0);
    if (auto graphic = Paths::image("menuDesat")) bg->loadGraphic(graphic);
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    bg->color = 0xFFFFFFFF;
    add(bg);

    grpSongs = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpSongs);
    // Row i, icon i and song i belong together: one text and one icon are made per song, in list
    // order, and curSelected indexes all three. A name that can't be read still gets an empty row,
    // which keeps the indices aligned.
    if (const Json::Value* songs = Json::getArray(*weekFile, "songs")) {
        for (size_t i = 0; i < songs->size(); ++i) {
            const Json::Value& entry = (*songs)[i];
            auto text =
                std::make_shared<Alphabet>(0, 30 + 70.0 * static_cast<double>(i),
                                           Json::asString(Json::at(entry, 0)).value_or(""), true, false);
            text->isMenuItem = true;
            text->targetY = static_cast<double>(i);
            grpSongs->add(text);
            auto icon = std::make_shared<HealthIcon>(Json::asString(Json::at(entry, 1)).value_or("bf"));
            icon->sprTracker = text;
            iconArray.push_back(icon);
            add(icon);
        }
    }

    addEditorBox();

    auto& dialog = WeekEditorState::fileDialog();
    statusText_ = EditorFileDialog::newStatusText(10, 640);
    dialog.statusText = statusText_;
    add(statusText_);
    add(prompt->view);

    // Needs the rows, the icons and the widgets of addEditorBox, because it dims the former and
    // fills the latter from the selected song.
    changeSelection();
    MusicBeatState::create();
}

void WeekEditorFreeplayState::addEditorBox() {
    UI_box = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::TabDef>{{"Freeplay", "Freeplay"}}, true);
    UI_box->resize(BOX_WIDTH, BOX_HEIGHT);
    UI_box->x = FlxG::width - BOX_WIDTH - 100;
    UI_box->y = FlxG::height - BOX_HEIGHT - 60;
    UI_box->scrollFactor.set(0, 0);
    addFreeplayUI();
    add(UI_box);

    auto blackBlack = std::make_shared<FlxSprite>(0, 670);
    blackBlack->makeGraphic(FlxG::width, 50, 0xFF000000);
    blackBlack->alpha = 0.6;
    add(blackBlack);

    // The picked file doesn't come back through this call: loadWeek leaves the record in
    // loadedWeek, and update rebuilds the view from it.
    auto loadButton = std::make_shared<FlxUIButton>(0, BUTTONS_Y, "Load Week", [this] {
        prompt->ask("load a file", [] { WeekEditorState::loadWeek(); });
    });
    loadButton->screenCenter(FlxObject::Axes::X);
    loadButton->x -= BUTTON_SHIFT;
    add(loadButton);
    // No prompt is needed here, as the story view receives the same record and the unsaved flag
    // stays as it is.
    auto storyButton = std::make_shared<FlxUIButton>(0, BUTTONS_Y, "Story Mode", [this] {
        MusicBeatState::switchState(std::make_shared<WeekEditorState>(weekFile));
    });
    storyButton->screenCenter(FlxObject::Axes::X);
    add(storyButton);
    auto saveButton = std::make_shared<FlxUIButton>(0, BUTTONS_Y, "Save Week",
                                                    [this] { WeekEditorState::saveWeek(*weekFile); });
    saveButton->screenCenter(FlxObject::Axes::X);
    saveButton->x += BUTTON_SHIFT;
    add(saveButton);
}

void WeekEditorFreeplayState::addFreeplayUI() {
    auto tab = std::make_shared<FlxUI>(UI_box.get());
    tab->name = "Freeplay";
    // The steppers move by 20 between 0 and 255, start at 255 and show no decimals.
    bgColorStepperR = std::make_shared<FlxUINumericStepper>(10, 40, 20, 255, 0, 255, 0);
    bgColorStepperG = std::make_shared<FlxUINumericStepper>(80, 40, 20, 255, 0, 255, 0);
    bgColorStepperB = std::make_shared<FlxUINumericStepper>(150, 40, 20, 255, 0, 255, 0);
    auto copyColor = std::make_shared<FlxUIButton>(10, bgColorStepperR->y + 25, "Copy Color",
                                                   [this] { this->copyColor(); });
    auto pasteColor = std::make_shared<FlxUIButton>(
        140, copyColor->y, "Paste Color", [this] { this->pasteColor(Platform::getClipboardText()); });
    iconInputText = std::make_shared<FlxUIInputText>(10, bgColorStepperR->y + 70, 100, "", 8);
    hideFreeplayCheckbox =
        std::make_shared<FlxUICheckBox>(10, iconInputText->y + 30, "", "", "Hide Week from Freeplay?", 100);
    hideFreeplayCheckbox->setChecked(Json::getBool(*weekFile, "hideFreeplay"));
    // Attached after the box has been set from the week, so that filling it in cannot count as an
    // edit.
    hideFreeplayCheckbox->callback = [this] {
        (*weekFile)["hideFreeplay"] = hideFreeplayCheckbox->checked();
        prompt->changed();
    };

    tab->add(label(10, bgColorStepperR->y - 18, "Selected background Color R/G/B:"));
    tab->add(label(10, iconInputText->y - 18, "Selected icon:"));
    tab->add(bgColorStepperR);
    tab->add(bgColorStepperG);
    tab->add(bgColorStepperB);
    tab->add(copyColor);
    tab->add(pasteColor);
    tab->add(iconInputText);
    tab->add(hideFreeplayCheckbox);
    UI_box->addGroup(tab);
}

// Writes the form that parsePastedColor reads back, such as "255,128,0".
void WeekEditorFreeplayState::copyColor() {
    Platform::setClipboardText(std::to_string(roundHalfUp(bgColorStepperR->value())) + "," +
                               std::to_string(roundHalfUp(bgColorStepperG->value())) + "," +
                               std::to_string(roundHalfUp(bgColorStepperB->value())));
}

// Splits the trimmed text at commas and brings each piece into 0 to 255. "300,-20,0x10" gives 255,
// 20 and 16. Blank text or fewer than three pieces gives nullopt; pieces past the third are kept
// in the result, and pasteColor ignores them.
std::optional<std::vector<int>> WeekEditorFreeplayState::parsePastedColor(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) return std::nullopt;
    const std::string all = text.substr(first, text.find_last_not_of(" \t\r\n\v\f") - first + 1);
    std::vector<int> numbers;
    size_t start = 0;
    while (true) {
        const size_t comma = all.find(',', start);
        long long n =
            pieceNumber(all.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (n > 255) n = 255;
        // A negative number counts by its size, so -20 becomes 20 and -300 becomes 255.
        if (n < 0) n = std::min(-n, 255LL);
        numbers.push_back(static_cast<int>(n));
        // Tested after the push, so the last piece is included even when it is empty: "1,2," has
        // three pieces and ends in 0.
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (numbers.size() < 3) return std::nullopt;
    return numbers;
}

// Text that doesn't parse leaves the steppers and the song untouched. Otherwise the three steppers
// are set first, because updateBG reads the colour from them.
void WeekEditorFreeplayState::pasteColor(const std::string& clipboard) {
    if (clipboard.empty()) return;
    const auto numbers = parsePastedColor(clipboard);
    if (!numbers) return;
    bgColorStepperR->setValue((*numbers)[0]);
    bgColorStepperG->setValue((*numbers)[1]);
    bgColorStepperB->setValue((*numbers)[2]);
    updateBG();
}

void WeekEditorFreeplayState::changeSelection(int change) {
    FlxG::sound.play(Paths::sound("scrollMenu"), 0.4);
    const int count = static_cast<int>(grpSongs->members.size());
    curSelected += change;
    // The selection wraps at both ends: with 3 songs, -1 becomes 2 and 3 becomes 0. With no songs,
    // count - 1 is itself -1, and the last of these tests brings the index back to 0.
    if (curSelected < 0) curSelected = count - 1;
    if (curSelected >= count) curSelected = 0;
    if (curSelected < 0) curSelected = 0;

    // Dims the whole set first, so the previously selected icon needs no tracking.
    for (auto& icon : iconArray) icon->alpha = UNSELECTED_ALPHA;
    if (curSelected < static_cast<int>(iconArray.size()))
        iconArray[static_cast<size_t>(curSelected)]->alpha = 1;
    for (int i = 0; i < count; ++i) {
        auto& item = grpSongs->members[static_cast<size_t>(i)];
        if (!item) continue;
        // The distance from the selected row: with song 1 of three selected the rows get -1, 0 and
        // 1, and the row at 0 is drawn at full opacity.
        item->targetY = i - curSelected;
        item->alpha = item->targetY == 0 ? 1 : UNSELECTED_ALPHA;
    }

    const Json::Value* song = selectedSong();
    if (song) Log::trace(song->dump());
    iconInputText->setText(song ? Json::asString(Json::at(*song, 1)).value_or("") : "");
    // Shown, not written: the song keeps its colour until the user changes it.
    const auto colour = song ? WeekData::songColor(*song) : WeekData::DEFAULT_SONG_COLOR;
    bgColorStepperR->setValue(colour[0]);
    bgColorStepperG->setValue(colour[1]);
    bgColorStepperB->setValue(colour[2]);
    // tintBackground and not updateBG, which would write the shown colour into the song and mark
    // the week as changed.
    tintBackground();
}

void WeekEditorFreeplayState::tintBackground() {
    // Clamping keeps each part within its own byte; a larger value would spill into the
    // neighbouring channel. 255, 128 and 0 give 0xFFFF8000.
    auto component = [](double v) { return static_cast<uint32_t>(std::clamp(roundHalfUp(v), 0, 255)); };
    bg->color = 0xFF000000u | component(bgColorStepperR->value()) << 16 |
                component(bgColorStepperG->value()) << 8 | component(bgColorStepperB->value());
}

// The writing counterpart of tintBackground: stores the stepper values as the song's third
// element, then tints. With no song selected just the tint changes and the week isn't marked.
void WeekEditorFreeplayState::updateBG() {
    if (Json::Value* song = selectedSong()) {
        (*song)[2] =
            Json::Value::array({roundHalfUp(bgColorStepperR->value()), roundHalfUp(bgColorStepperG->value()),
                                roundHalfUp(bgColorStepperB->value())});
        prompt->changed();
    }
    tintBackground();
}

void WeekEditorFreeplayState::getEvent(const std::string& name, FlxBasic* sender, const std::any&,
                                       const std::vector<std::any>&) {
    // Senders are compared by address, as the event names are shared by every widget of a kind. An
    // edit to the icon name goes to the song's second element and to the icon beside its row.
    if (name == FlxUIInputText::CHANGE_EVENT && sender == iconInputText.get()) {
        Json::Value* song = selectedSong();
        if (!song) return;
        (*song)[1] = iconInputText->text();
        if (curSelected < static_cast<int>(iconArray.size()))
            iconArray[static_cast<size_t>(curSelected)]->changeIcon(iconInputText->text());
        prompt->changed();
    } else if (name == FlxUINumericStepper::CHANGE_EVENT &&
               (sender == bgColorStepperR.get() || sender == bgColorStepperG.get() ||
                sender == bgColorStepperB.get())) {
        updateBG();
    }
}

void WeekEditorFreeplayState::update(double elapsed) {
    // A loaded week can have a different number of songs, so the view is replaced by a new one
    // instead of being refilled, with the transitions skipped.
    if (WeekEditorState::loadedWeek) {
        MusicBeatState::update(elapsed);
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
        MusicBeatState::switchState(std::make_shared<WeekEditorFreeplayState>(WeekEditorState::loadedWeek));
        // Cleared once the new state holds the record; left set, it would make that state replace
        // itself again on its first update.
        WeekEditorState::loadedWeek = nullptr;
        return;
    }
    WeekEditorState::fileDialog().update(elapsed);
    // The prompt comes first and then the icon field. While either reports true, Escape and the up
    // and down controls are ignored, so typing cannot leave the editor or move the selection.
    if (!prompt->update() && !EditorTyping::update({iconInputText}, false)) {
        if (FlxG::keys.justPressed(FlxKey::ESCAPE)) {
            prompt->ask("leave", [] { EditorScreens::backToEditorMenu(); });
        } else if (auto c = controls()) {
            if (c->UI_UP_P()) changeSelection(-1);
            if (c->UI_DOWN_P()) changeSelection(1);
        }
    }
    MusicBeatState::update(elapsed);
}
