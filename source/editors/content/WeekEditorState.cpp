/*
 * Edits one week record while showing it much as the story menu would, and supplies the loading,
 * checking and saving that the free-play view uses too. Data runs in two directions: a widget's
 * event writes to weekFile and redraws the part it affects, while reloadAllShit fills the widgets
 * and the picture from weekFile. The file name, the dialog, the unsaved flag and the last loaded
 * week are static, so both views work on the same ones, and the record itself passes between them
 * as a shared pointer. A load ends with the record parked in loadedWeek, which the running view
 * takes and clears in its next update.
 */
#include "editors/content/WeekEditorState.hpp"

#include <algorithm>
#include <cctype>

#include "app/ClientPrefs.hpp"
#include "app/DiscordClient.hpp"
#include "app/Paths.hpp"
#include "core/FlxG.hpp"
#include "core/FlxTypedGroup.hpp"
#include "core/NumberCast.hpp"
#include "editors/EditorFileDialog.hpp"
#include "editors/EditorScreens.hpp"
#include "editors/EditorTyping.hpp"
#include "editors/EditorUnsavedPrompt.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "input/FlxMouse.hpp"
#include "menus/MenuCharacter.hpp"
#include "menus/MenuItem.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUITabMenu.hpp"
#include "ui/FlxUIText.hpp"

namespace {
constexpr uint32_t BAND_COLOR = 0xFFF9CF51;
constexpr uint32_t TRACKS_COLOR = 0xFFE55777;
constexpr int BOX_WIDTH = 250, BOX_HEIGHT = 375;
constexpr double BUTTONS_Y = 650, BUTTON_SHIFT = 120;

// Blanks and the control characters 9 to 13 at both ends go.
std::string trimmed(const std::string& s) {
    auto blank = [](unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); };
    // The kept text is the half-open range from a to b. Text made of blanks alone ends with a
    // equal to b and gives an empty string.
    size_t a = 0, b = s.size();
    while (a < b && blank(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && blank(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

std::string upper(std::string s) {
    // The cast to unsigned char is required: toupper is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The same colour the free-play view shows when no song is selected.
Json::Value defaultColour() {
    const auto& c = WeekData::DEFAULT_SONG_COLOR;
    return Json::Value::array({c[0], c[1], c[2]});
}

// The integer a value reads as: a text's leading sign and digits (0 without them), a number
// truncated; anything else 0.
long long integerReading(const Json::Value& v) {
    if (v.is_number()) return Std::toInt64(v.get<double>());
    if (!v.is_string()) return 0;
    const std::string s = v.get<std::string>();
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long n = 0;
    // The bound stops the loop before n can overflow. The caller tests for zero or not, so the
    // digits dropped after that make no difference.
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < 1000000000LL; ++i)
        n = n * 10 + (s[i] - '0');
    return negative ? -n : n;
}

std::string textAt(const Json::Value& list, size_t index) {
    // An entry that yields no text reads as empty, so short or odd lists need no check by the
    // callers.
    return Json::asString(Json::at(list, index)).value_or("");
}

std::shared_ptr<FlxUIText> label(double x, double y, const std::string& text) {
    return std::make_shared<FlxUIText>(x, y, 0, text, 8);
}
}  // namespace

// ---- statics shared with the free-play view ----

EditorFileDialog& WeekEditorState::fileDialog() {
    // One dialog serves both views and lives from the first call to the end of the program. A load
    // started in one view can therefore be finished by the update of whichever view is running.
    static EditorFileDialog dialog;
    // A static initialiser runs once, so the handler is in place before the first caller gets the
    // dialog and isn't set again. It touches static state alone and so depends on no view being
    // alive.
    static const bool wired = [] {
        dialog.onSaved = [] { unsavedEdits = false; };
        return true;
    }();
    (void)wired;
    return dialog;
}

// Checks the least that the editor relies on: an object with a "weekCharacters" list and a
// "weekName" that isn't null. "songs" may be missing or null, but if present it must be a list of
// lists, since songs are read by position. On refusal the reason is written if the caller passed a
// place for it.
bool WeekEditorState::acceptsWeek(const Json::Value& record, std::string* reason) {
    auto refuse = [&](const std::string& why) {
        if (reason) *reason = why;
        return false;
    };
    if (!record.is_object()) return refuse("it holds no JSON object");
    const Json::Value* characters = Json::find(record, "weekCharacters");
    if (!characters || characters->is_null()) return refuse("it has no \"weekCharacters\"");
    if (!characters->is_array()) return refuse("\"weekCharacters\" is not a list");
    const Json::Value* name = Json::find(record, "weekName");
    if (!name || name->is_null()) return refuse("it has no \"weekName\"");
    if (const Json::Value* songs = Json::find(record, "songs"); songs && !songs->is_null()) {
        if (!songs->is_array()) return refuse("\"songs\" is not a list");
        for (const auto& entry : *songs)
            if (!entry.is_array()) return refuse("a song of \"songs\" is not a list");
    }
    return true;
}

// Starts the load and returns; the callback does the rest once the dialog has a record. It is
// static and uses static state alone, so it doesn't matter if the view that asked has since been
// replaced by the other.
void WeekEditorState::loadWeek() {
    fileDialog().load(
        [](const Json::Value& record, const std::string& fileName) {
            std::string why;
            if (!acceptsWeek(record, &why)) {
                // The reason goes to the dialog, and false tells it that the record was refused.
                // The file name and the unsaved flag stay as they were, because the week being
                // edited is still the old one.
                fileDialog().rejectReason = why;
                loadedWeek = nullptr;
                loadError = true;
                return false;
            }
            auto week = std::make_shared<WeekFile>(record);
            // A week without songs is edited as one with none.
            if (!Json::getArray(*week, "songs")) (*week)["songs"] = Json::Value::array();
            // The name changes only after the record has been accepted, so a later save offers the
            // name of the week actually being edited.
            weekFileName = fileName;
            loadError = false;
            // Handing over through this slot lets the running view choose how to take the week:
            // the story view refills its widgets, the free-play view rebuilds itself.
            loadedWeek = week;
            unsavedEdits = false;
            return true;
        },
        "week file");
}

// The unsaved flag isn't cleared here; that is left to the dialog's onSaved handler, so merely
// asking to save doesn't count as saved. Nothing is offered when the week gives no text.
void WeekEditorState::saveWeek(const WeekFile& week) {
    const std::string text = WeekData::toText(week);
    if (!text.empty()) fileDialog().save(text, weekFileName + ".json", "week.json");
}

// Makes the song list match comma-separated names by position: surplus entries are cut from the
// end, new ones are added, and the rest are renamed in place. With "a, b" over one existing song,
// that song becomes "a" and keeps its other data, and "b" is added with the default icon and
// colour.
void WeekEditorState::applySongList(WeekFile& week, const std::string& text) {
    std::vector<std::string> pieces;
    const std::string all = trimmed(text);
    size_t start = 0;
    while (true) {
        const size_t comma = all.find(',', start);
        pieces.push_back(
            trimmed(all.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        // Tested after the push, so there is at least one piece: empty text gives one song with an
        // empty name.
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    Json::Value& songs = week["songs"];
    if (!songs.is_array()) songs = Json::Value::array();
    while (songs.size() > pieces.size()) songs.erase(songs.size() - 1);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i >= songs.size()) {
            songs.push_back(Json::Value::array({pieces[i], "dad", defaultColour()}));
            continue;
        }
        Json::Value& entry = songs[i];
        if (!entry.is_array()) entry = Json::Value::array();
        // Gives an empty entry a first element, so that the name has a place to go.
        if (entry.empty()) entry.push_back(nullptr);
        entry[0] = pieces[i];
        // An icon that is a name keeps its icon and colour; a missing or numeric one is reset.
        const Json::Value* icon = Json::at(entry, 1);
        // The reading serves to tell names from numbers: "bf" has no leading digits, reads as 0
        // and is kept, while "12" reads as 12 and is replaced by "dad" and the default colour.
        if (!icon || icon->is_null() || integerReading(*icon) != 0) {
            entry[1] = "dad";
            entry[2] = defaultColour();
        }
    }
}

// ---- the story view ----

WeekEditorState::WeekEditorState(std::shared_ptr<WeekFile> week) : MusicBeatState() {
    // A week handed over by the free-play view keeps the current file name and unsaved flag, so
    // switching views loses neither.
    if (week) {
        weekFile = std::move(week);
    } else {
        // Opened afresh (from the editor menu): a new week, nothing unsaved yet.
        weekFile = std::make_shared<WeekFile>(WeekData::createWeekFile());
        weekFileName = "week1";
        unsavedEdits = false;
    }
    // Points at the static flag, which outlives this view and is the one the free-play view's
    // prompt watches.
    prompt = std::make_unique<EditorUnsavedPrompt>(&unsavedEdits);
}

WeekEditorState::~WeekEditorState() = default;

// Adding order is drawing order: the week title, lock and message go in before the band and so lie
// beneath it, while the characters come after the band and the background. The sprites must exist
// before addEditorBox, which already draws the title through reloadWeekThing.
void WeekEditorState::create() {
    const double W = FlxG::width;
    txtWeekTitle = std::make_shared<FlxText>(W * 0.7, 10, 0, "", 32);
    txtWeekTitle->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, FlxTextAlign::RIGHT);
    txtWeekTitle->alpha = 0.7;

    auto uiTex = Paths::getSparrowAtlas("campaign_menu_UI_assets");
    auto band = std::make_shared<FlxSprite>(0, 56);
    band->makeGraphic(Std::toInt(W), 386, BAND_COLOR);
    bgSprite = std::make_shared<FlxSprite>(0, 56);
    bgSprite->antialiasing = ClientPrefs::globalAntialiasing;

    weekThing = std::make_shared<MenuItem>(0, bgSprite->y + 396, weekFileName);
    // Moved down by its own height, which is known only once the item has been made.
    weekThing->y += weekThing->height + 20;
    weekThing->antialiasing = ClientPrefs::globalAntialiasing;
    add(weekThing);

    auto blackBar = std::make_shared<FlxSprite>(0, 0);
    blackBar->makeGraphic(Std::toInt(W), 56, 0xFF000000);
    add(blackBar);

    grpWeekCharacters = std::make_shared<FlxTypedGroup<MenuCharacter>>();

    lock = std::make_shared<FlxSprite>();
    if (uiTex) lock->setFrames(uiTex);
    lock->animation.addByPrefix("lock", "lock");
    lock->animation.play("lock");
    lock->antialiasing = ClientPrefs::globalAntialiasing;
    add(lock);

    // The field is as wide as the screen, so centred text stays in the middle however long the
    // file name is.
    missingFileText = std::make_shared<FlxText>(0, 0, W, "");
    missingFileText->setFormat(Paths::font("vcr.ttf"), 24, 0xFFFFFFFF, FlxTextAlign::CENTER);
    missingFileText->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000, 2);
    missingFileText->visible = false;
    add(missingFileText);

    const Json::Value* characters = Json::getArray(*weekFile, "weekCharacters");
    // Three slots are made even if the week lists fewer characters, so updateText has a slot for
    // each of the three name fields. On a screen 1280 wide they start at 170, 490 and 810.
    for (int i = 0; i < 3; ++i) {
        const std::string name = characters ? textAt(*characters, static_cast<size_t>(i)) : "";
        auto character = std::make_shared<MenuCharacter>(W * 0.25 * (1 + i) - 150, name);
        character->y += 70;
        grpWeekCharacters->add(character);
    }

    add(band);
    add(bgSprite);
    add(grpWeekCharacters);

    auto tracksSprite = std::make_shared<FlxSprite>(W * 0.07, bgSprite->y + 435);
    if (auto graphic = Paths::image("Menu_Tracks")) tracksSprite->loadGraphic(graphic);
    tracksSprite->antialiasing = ClientPrefs::globalAntialiasing;
    add(tracksSprite);

    txtTracklist = std::make_shared<FlxText>(W * 0.05, tracksSprite->y + 60, 0, "", 32);
    txtTracklist->setFormat(Paths::font("vcr.ttf"), 32, TRACKS_COLOR, FlxTextAlign::CENTER);
    add(txtTracklist);
    add(txtWeekTitle);

    // Builds the widgets empty; reloadAllShit then fills them from the week, so it has to come
    // second.
    addEditorBox();
    reloadAllShit();

    // This view's own line for the dialogs' messages.
    auto& dialog = fileDialog();
    statusText_ = EditorFileDialog::newStatusText(10, 620);
    dialog.statusText = statusText_;
    add(statusText_);
    add(prompt->view);

    FlxG::mouse.visible = true;
    MusicBeatState::create();
}

// Runs when either the free-play view or another screen takes over. The record survives if the
// next view holds it too.
void WeekEditorState::destroy() {
    // With neither week view up, the shared dialog's messages show on the screen that is.
    if (fileDialog().statusText == statusText_) fileDialog().statusText = nullptr;
    MusicBeatState::destroy();
}

void WeekEditorState::addEditorBox() {
    UI_box = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::TabDef>{{"Week", "Week"}, {"Lock", "Lock"}}, true);
    UI_box->resize(BOX_WIDTH, BOX_HEIGHT);
    // Puts the box in the bottom right corner: on a 1280 by 720 screen it starts at 1030, 345.
    UI_box->x = FlxG::width - BOX_WIDTH;
    UI_box->y = FlxG::height - BOX_HEIGHT;
    UI_box->scrollFactor.set(0, 0);
    addWeekUI();
    addLockUI();
    UI_box->setSelectedTabId("Week");
    add(UI_box);

    auto loadButton = std::make_shared<FlxUIButton>(
        0, BUTTONS_Y, "Load Week", [this] { prompt->ask("load a file", [] { loadWeek(); }); });
    loadButton->screenCenter(FlxObject::Axes::X);
    loadButton->x -= BUTTON_SHIFT;
    add(loadButton);
    // Passes the record itself, so nothing is lost by switching and no question is asked first.
    auto freeplayButton = std::make_shared<FlxUIButton>(0, BUTTONS_Y, "Freeplay", [this] {
        MusicBeatState::switchState(std::make_shared<WeekEditorFreeplayState>(weekFile));
    });
    freeplayButton->screenCenter(FlxObject::Axes::X);
    add(freeplayButton);
    auto saveButton =
        std::make_shared<FlxUIButton>(0, BUTTONS_Y, "Save Week", [this] { saveWeek(*weekFile); });
    saveButton->screenCenter(FlxObject::Axes::X);
    saveButton->x += BUTTON_SHIFT;
    add(saveButton);
}

void WeekEditorState::addWeekUI() {
    auto tab = std::make_shared<FlxUI>(UI_box.get());
    // The name must equal the tab's id given to UI_box, which is how the group is matched to its
    // tab.
    tab->name = "Week";

    songsInputText = std::make_shared<FlxUIInputText>(10, 30, 200, "", 8);
    // Each field is placed from the one before it, so moving one shifts those below. The rows fall
    // at 30, 70, 110, 170, 230 and 270, with the checkbox at 310, inside the box's height of 375.
    opponentInputText = std::make_shared<FlxUIInputText>(10, songsInputText->y + 40, 70, "", 8);
    boyfriendInputText =
        std::make_shared<FlxUIInputText>(opponentInputText->x + 75, opponentInputText->y, 70, "", 8);
    girlfriendInputText =
        std::make_shared<FlxUIInputText>(boyfriendInputText->x + 75, opponentInputText->y, 70, "", 8);
    backgroundInputText = std::make_shared<FlxUIInputText>(10, opponentInputText->y + 40, 120, "", 8);
    displayNameInputText = std::make_shared<FlxUIInputText>(10, backgroundInputText->y + 60, 200, "", 8);
    weekNameInputText = std::make_shared<FlxUIInputText>(10, displayNameInputText->y + 60, 150, "", 8);
    weekFileInputText = std::make_shared<FlxUIInputText>(10, weekNameInputText->y + 40, 100, "", 8);
    // Reads weekFileInputText, so it can't run before that field exists. The field is still empty
    // here, and the missing-file message this brings up is settled again by reloadAllShit within
    // the same create.
    reloadWeekThing();
    hideCheckbox = std::make_shared<FlxUICheckBox>(10, weekFileInputText->y + 40, "", "",
                                                   "Hide Week from Story Mode?", 100);
    hideCheckbox->callback = [this] {
        (*weekFile)["hideStoryMode"] = hideCheckbox->checked();
        prompt->changed();
    };
    // update passes this list to EditorTyping. A new text field has to be added here as well, or
    // Escape pressed while typing in it would be taken as a request to leave.
    for (const auto& field :
         {songsInputText, opponentInputText, boyfriendInputText, girlfriendInputText, backgroundInputText,
          displayNameInputText, weekNameInputText, weekFileInputText})
        blockPressWhileTypingOn.push_back(field);

    tab->add(label(songsInputText->x, songsInputText->y - 18, "Songs:"));
    tab->add(label(opponentInputText->x, opponentInputText->y - 18, "Characters:"));
    tab->add(label(backgroundInputText->x, backgroundInputText->y - 18, "Background Asset:"));
    tab->add(label(displayNameInputText->x, displayNameInputText->y - 18, "Display Name:"));
    tab->add(label(weekNameInputText->x, weekNameInputText->y - 18, "Week Name (for Reset Score Menu):"));
    tab->add(label(weekFileInputText->x, weekFileInputText->y - 18, "Week File:"));
    tab->add(songsInputText);
    tab->add(opponentInputText);
    tab->add(boyfriendInputText);
    tab->add(girlfriendInputText);
    tab->add(backgroundInputText);
    tab->add(displayNameInputText);
    tab->add(weekNameInputText);
    tab->add(weekFileInputText);
    tab->add(hideCheckbox);
    UI_box->addGroup(tab);
}

void WeekEditorState::addLockUI() {
    auto tab = std::make_shared<FlxUI>(UI_box.get());
    tab->name = "Lock";
    lockedCheckbox = std::make_shared<FlxUICheckBox>(10, 30, "", "", "Week starts Locked", 100);
    // The record stores the opposite of what the box says: ticking "Week starts Locked" writes
    // false to "startUnlocked". The lock picture follows the box at once.
    lockedCheckbox->callback = [this] {
        (*weekFile)["startUnlocked"] = !lockedCheckbox->checked();
        lock->visible = lockedCheckbox->checked();
        prompt->changed();
    };
    weekBeforeInputText = std::make_shared<FlxUIInputText>(10, lockedCheckbox->y + 55, 100, "", 8);
    blockPressWhileTypingOn.push_back(weekBeforeInputText);
    tab->add(label(weekBeforeInputText->x, weekBeforeInputText->y - 28,
                   "Week File name of the Week you have\nto finish for Unlocking:"));
    tab->add(weekBeforeInputText);
    tab->add(lockedCheckbox);
    UI_box->addGroup(tab);
}

// Finds the edited field by address, writes its value into the week and redraws what depends on
// it. An edit that changed the record reaches the prompt at the end; the other paths return early.
void WeekEditorState::getEvent(const std::string& name, FlxBasic* sender, const std::any&,
                               const std::vector<std::any>&) {
    if (name != FlxUIInputText::CHANGE_EVENT) return;
    // The cast gives null for a null sender or another kind of widget, so the comparisons below
    // deal with text fields alone.
    auto* input = dynamic_cast<FlxUIInputText*>(sender);
    if (!input) return;
    // The week gets the trimmed text while the field keeps what was typed, so a blank at the end
    // doesn't vanish under the user's cursor.
    const std::string text = trimmed(input->text());
    WeekFile& week = *weekFile;
    if (input == weekFileInputText.get()) {
        weekFileName = text;
        reloadWeekThing();
        return;  // a name, not the week's content
    }
    if (input == opponentInputText.get() || input == boyfriendInputText.get() ||
        input == girlfriendInputText.get()) {
        // The three names are written together, whichever was edited, so the list gets its three
        // places filled even if it was short or wasn't a list before.
        Json::Value& characters = week["weekCharacters"];
        if (!characters.is_array()) characters = Json::Value::array();
        characters[0] = trimmed(opponentInputText->text());
        characters[1] = trimmed(boyfriendInputText->text());
        characters[2] = trimmed(girlfriendInputText->text());
        updateText();
    } else if (input == backgroundInputText.get()) {
        week["weekBackground"] = text;
        reloadBG();
    } else if (input == displayNameInputText.get()) {
        week["storyName"] = text;
        updateText();
    } else if (input == weekNameInputText.get()) {
        week["weekName"] = text;
    } else if (input == songsInputText.get()) {
        // Runs on each edit of the text, so a half-typed name is already in the list and a newly
        // typed comma adds a song at once.
        applySongList(week, text);
        updateText();
    } else if (input == weekBeforeInputText.get()) {
        week["weekBefore"] = text;
    } else {
        // A text field that belongs to none of the cases changes nothing and must not mark the
        // week as unsaved.
        return;
    }
    prompt->changed();
}

// Brings widgets and picture in line with weekFile, after create and after each load. It doesn't
// call the prompt, since showing a week is no edit.
void WeekEditorState::reloadAllShit() {
    const WeekFile& week = *weekFile;
    std::string names;
    if (const Json::Value* songs = Json::getArray(week, "songs"))
        for (size_t i = 0; i < songs->size(); ++i) {
            if (i > 0) names += ", ";
            // A song without a readable name still takes a place in the text. Leaving it out would
            // shift the names after it, and applySongList goes by position.
            names += Json::asString(Json::at((*songs)[i], 0)).value_or("null");
        }
    songsInputText->setText(names);
    backgroundInputText->setText(Json::getStringOr(week, "weekBackground"));
    displayNameInputText->setText(Json::getStringOr(week, "storyName"));
    weekNameInputText->setText(Json::getStringOr(week, "weekName"));
    weekFileInputText->setText(weekFileName);
    const Json::Value* characters = Json::getArray(week, "weekCharacters");
    opponentInputText->setText(characters ? textAt(*characters, 0) : "");
    boyfriendInputText->setText(characters ? textAt(*characters, 1) : "");
    girlfriendInputText->setText(characters ? textAt(*characters, 2) : "");
    weekBeforeInputText->setText(Json::getStringOr(week, "weekBefore"));

    hideCheckbox->setChecked(Json::getBool(week, "hideStoryMode"));
    // Either true or a number other than 0 counts as unlocked. A missing or differently typed
    // value means locked, so the box is ticked and the lock is shown.
    const Json::Value* unlocked = Json::find(week, "startUnlocked");
    const bool startUnlocked = unlocked && ((unlocked->is_boolean() && unlocked->get<bool>()) ||
                                            (unlocked->is_number() && unlocked->get<double>() != 0));
    lockedCheckbox->setChecked(!startUnlocked);
    lock->visible = lockedCheckbox->checked();

    reloadBG();
    // Takes the file name from the input field, so it has to follow the setText calls above.
    reloadWeekThing();
    updateText();
}

// Shows the week's background, or hides the sprite when the name is empty or the picture can't be
// had; the plain band added beneath it is then what remains visible.
void WeekEditorState::reloadBG() {
    bgSprite->visible = true;
    const std::string name = Json::getStringOr(*weekFile, "weekBackground");
    if (name.empty() ||
        !Paths::fileExists("images/menubackgrounds/menu_" + name + ".png", AssetType::IMAGE)) {
        bgSprite->visible = false;
        return;
    }
    if (auto graphic = Paths::image("menubackgrounds/menu_" + name))
        bgSprite->loadGraphic(graphic);
    else
        bgSprite->visible = false;
}

// Works from the text in the field and not from weekFileName, so a caller must fill the field
// first. Exactly one of the title picture and the missing-file message is left visible.
void WeekEditorState::reloadWeekThing() {
    weekThing->visible = true;
    missingFileText->visible = false;
    const std::string name = trimmed(weekFileInputText->text());
    std::shared_ptr<FlxGraphic> graphic;
    if (!name.empty() && Paths::fileExists("images/storymenu/" + name + ".png", AssetType::IMAGE))
        graphic = Paths::image("storymenu/" + name);
    if (graphic) {
        weekThing->loadGraphic(graphic);
    } else {
        // The hidden sprite keeps its last size and position, and the lock and the message are
        // still placed by them.
        weekThing->visible = false;
        missingFileText->visible = true;
        missingFileText->setText("MISSING FILE: images/storymenu/" + name + ".png");
    }
    // A new picture can have another width, so the centring and the lock's place are worked out
    // again.
    recalculateStuffPosition();
    DiscordClient::changePresence("Week Editor", "Editting: " + weekFileName);
}

void WeekEditorState::updateText() {
    const WeekFile& week = *weekFile;
    const Json::Value* characters = Json::getArray(week, "weekCharacters");
    // Slot i takes name i of the list, and a name that is missing is passed on as empty.
    for (size_t i = 0; i < grpWeekCharacters->members.size(); ++i)
        if (auto& character = grpWeekCharacters->members[i])
            character->changeCharacter(characters ? textAt(*characters, i) : "");

    std::string list;
    if (const Json::Value* songs = Json::getArray(week, "songs"))
        for (const auto& entry : *songs) list += Json::asString(Json::at(entry, 0)).value_or("") + "\n";
    txtTracklist->setText(upper(list));
    // The new text changes the width, so it is centred afresh and then moved left by 35% of the
    // screen. Its middle ends up at 15%: on a width of 1280, 640 - 448 = 192.
    txtTracklist->screenCenter(FlxObject::Axes::X);
    txtTracklist->x -= FlxG::width * 0.35;

    txtWeekTitle->setText(upper(Json::getStringOr(week, "storyName")));
    // Set after the text because it needs the new width: the title ends 10 pixels from the right
    // edge, so one 300 wide starts at 970 on a screen of 1280.
    txtWeekTitle->x = FlxG::width - (txtWeekTitle->width + 10);
}

void WeekEditorState::recalculateStuffPosition() {
    // The title must be centred before the lock is placed from it. A title 400 wide on a screen of
    // 1280 starts at 440, which puts the lock at 850.
    weekThing->screenCenter(FlxObject::Axes::X);
    lock->x = weekThing->width + 10 + weekThing->x;
}

void WeekEditorState::update(double elapsed) {
    // The slot is emptied as the week is taken, so the widgets are refilled once per load and not
    // on each frame, which would overwrite the user's typing.
    if (loadedWeek) {
        weekFile = loadedWeek;
        loadedWeek = nullptr;
        reloadAllShit();
    }
    // Runs before the keys are looked at and regardless of the prompt, so a load or save in
    // progress keeps moving.
    fileDialog().update(elapsed);
    // When the prompt reports true, the text fields aren't consulted and Escape isn't read here,
    // so the key that answers a question can't ask it again.
    if (!prompt->update() && !EditorTyping::update(blockPressWhileTypingOn, false)) {
        if (FlxG::keys.justPressed(FlxKey::ESCAPE))
            prompt->ask("leave", [] { EditorScreens::backToEditorMenu(); });
    }
    MusicBeatState::update(elapsed);
    // Done after the base update, so the lock and the message use the title's height on screen for
    // this frame and don't trail it by one.
    lock->y = weekThing->y;
    missingFileText->y = weekThing->y + 36;
}
