/*
 * Edits one MenuCharacterFile in memory and previews it in one of three slots, with default
 * characters loaded into the others. A click on a type sets curTypeSelected and runs
 * updateCharTypeBox(), updateCharacters() and reloadSelectedCharacter() in turn. The text fields
 * only write to characterFile; the picture follows on "Reload Char", a scale step, a change of
 * type or a load. Preview, offset text and saved text are all made from characterFile, so it has
 * to be up to date before any of them is refreshed.
 */
#include "editors/content/MenuCharacterEditorState.hpp"

#include <cmath>

#include "app/DiscordClient.hpp"
#include "app/Paths.hpp"
#include "core/FlxG.hpp"
#include "core/FlxTypedGroup.hpp"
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
#include "ui/FlxUI.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUINumericStepper.hpp"
#include "ui/FlxUITabMenu.hpp"
#include "ui/FlxUIText.hpp"

namespace {
constexpr uint32_t BAND_COLOR = 0xFFF9CF51;
constexpr double FPS = 24;
constexpr double FAINT = 0.2;
// Both a value of curTypeSelected and an index into grpWeekCharacters; only this type gets the
// "confirm" animation from the edited file.
constexpr int BOYFRIEND = 1;

std::shared_ptr<FlxUIText> label(double x, double y, const std::string& text) {
    return std::make_shared<FlxUIText>(x, y, 0, text, 8);
}
}  // namespace

MenuCharacterEditorState::MenuCharacterEditorState() : MusicBeatState() {
    fileDialog = std::make_unique<EditorFileDialog>();
    prompt = std::make_unique<EditorUnsavedPrompt>();
    fileDialog->onSaved = [this] { prompt->saved(); };
}

MenuCharacterEditorState::~MenuCharacterEditorState() = default;

void MenuCharacterEditorState::destroy() {
    fileDialog->detach();
    MusicBeatState::destroy();
}

void MenuCharacterEditorState::create() {
    // Set before addEditorBox(), because the input fields take their starting text from it.
    characterFile = MenuCharacterFile::createDefault();
    DiscordClient::changePresence("Menu Character Editor", "Editting: " + characterFile.image.value_or(""));

    grpWeekCharacters = std::make_shared<FlxTypedGroup<MenuCharacter>>();
    for (int i = 0; i < 3; ++i) {
        // Slots sit at the quarter points of the screen, moved 150 px left: a width of 1280 gives
        // x = 170, 490 and 810.
        auto slot = std::make_shared<MenuCharacter>(FlxG::width * 0.25 * (1 + i) - 150,
                                                    defaultCharacters[static_cast<size_t>(i)]);
        slot->y = 70;
        slot->alpha = FAINT;
        grpWeekCharacters->add(slot);
    }
    auto band = std::make_shared<FlxSprite>(0, 56);
    band->makeGraphic(FlxG::width, 386, BAND_COLOR);
    // Added before the characters so that it is drawn behind them.
    add(band);
    add(grpWeekCharacters);

    txtOffsets = std::make_shared<FlxText>(20, 10, 0, "[0, 0]", 32);
    txtOffsets->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, FlxTextAlign::CENTER);
    txtOffsets->alpha = 0.7;
    add(txtOffsets);

    auto tipText =
        std::make_shared<FlxText>(0, 540, FlxG::width,
                                  "Arrow Keys - Change Offset (Hold shift for 10x speed)\n\t\t\t\nSpace - "
                                  "Play \"Start Press\" animation (Boyfriend Character Type)",
                                  16);
    tipText->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, FlxTextAlign::CENTER);
    tipText->scrollFactor.set(0, 0);
    add(tipText);

    addEditorBox();
    add(fileDialog->statusText);
    add(prompt->view);
    FlxG::mouse.visible = true;
    // Loads the first preview. It touches the checkboxes, the slots, the confirm field and the
    // offset text, so all of them must exist by now.
    updateCharTypeBox();
    MusicBeatState::create();
}

void MenuCharacterEditorState::addEditorBox() {
    UI_typebox = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::TabDef>{{"Character Type", "Character Type"}});
    UI_typebox->resize(120, 180);
    UI_typebox->x = 100;
    UI_typebox->y = FlxG::height - 180 - 50;
    UI_typebox->scrollFactor.set(0, 0);
    addTypeUI();
    add(UI_typebox);

    UI_mainbox = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::TabDef>{{"Character", "Character"}});
    UI_mainbox->resize(240, 180);
    UI_mainbox->x = FlxG::width - 240 - 100;
    UI_mainbox->y = FlxG::height - 180 - 50;
    UI_mainbox->scrollFactor.set(0, 0);
    addCharacterUI();
    add(UI_mainbox);

    auto loadButton = std::make_shared<FlxUIButton>(
        0, 480, "Load Character", [this] { prompt->ask("load a file", [this] { loadCharacter(); }); });
    loadButton->screenCenter(FlxObject::Axes::X);
    // Both buttons are centred first and then moved 60 px apart from the middle, which keeps the
    // pair symmetric.
    loadButton->x -= 60;
    add(loadButton);
    auto saveButton = std::make_shared<FlxUIButton>(0, 480, "Save Character", [this] { saveCharacter(); });
    saveButton->screenCenter(FlxObject::Axes::X);
    saveButton->x += 60;
    add(saveButton);
}

void MenuCharacterEditorState::addTypeUI() {
    auto tab = std::make_shared<FlxUI>(UI_typebox.get());
    tab->name = "Character Type";
    // Returns a callback with its own copy of the type number, so one lambda serves all three
    // boxes. The numbers 0, 1 and 2 are also the slot indexes.
    auto choose = [this](int type) {
        return [this, type] {
            curTypeSelected = type;
            updateCharTypeBox();
        };
    };
    opponentCheckbox = std::make_shared<FlxUICheckBox>(10, 20, "", "", "Opponent", 100);
    opponentCheckbox->callback = choose(0);
    boyfriendCheckbox =
        std::make_shared<FlxUICheckBox>(10, opponentCheckbox->y + 40, "", "", "Boyfriend", 100);
    boyfriendCheckbox->callback = choose(1);
    girlfriendCheckbox =
        std::make_shared<FlxUICheckBox>(10, boyfriendCheckbox->y + 40, "", "", "Girlfriend", 100);
    girlfriendCheckbox->callback = choose(2);
    tab->add(opponentCheckbox);
    tab->add(boyfriendCheckbox);
    tab->add(girlfriendCheckbox);
    UI_typebox->addGroup(tab);
}

void MenuCharacterEditorState::addCharacterUI() {
    auto tab = std::make_shared<FlxUI>(UI_mainbox.get());
    tab->name = "Character";
    imageInputText = std::make_shared<FlxUIInputText>(10, 20, 80, characterFile.image.value_or(""), 8);
    idleInputText = std::make_shared<FlxUIInputText>(10, imageInputText->y + 35, 100,
                                                     characterFile.idle_anim.value_or(""), 8);
    confirmInputText = std::make_shared<FlxUIInputText>(10, idleInputText->y + 35, 100,
                                                        characterFile.confirm_anim.value_or(""), 8);
    auto reloadButton = std::make_shared<FlxUIButton>(10, confirmInputText->y + 30, "Reload Char",
                                                      [this] { reloadSelectedCharacter(); });
    // Steps of 0.05 between 0.1 and 30, starting at 1 and shown with two decimals.
    scaleStepper = std::make_shared<FlxUINumericStepper>(140, imageInputText->y, 0.05, 1, 0.1, 30, 2);
    // Kept as a member, unlike the other labels, because reloadSelectedCharacter() hides it
    // together with its field.
    confirmDescText = label(10, confirmInputText->y - 18, "Start Press animation on the .XML:");
    blockPressWhileTypingOn.push_back(imageInputText);
    blockPressWhileTypingOn.push_back(idleInputText);
    blockPressWhileTypingOn.push_back(confirmInputText);

    tab->add(label(10, imageInputText->y - 18, "Image file name:"));
    tab->add(label(10, idleInputText->y - 18, "Idle animation on the .XML:"));
    tab->add(label(scaleStepper->x, scaleStepper->y - 18, "Scale:"));
    tab->add(reloadButton);
    tab->add(confirmDescText);
    tab->add(imageInputText);
    tab->add(idleInputText);
    tab->add(confirmInputText);
    tab->add(scaleStepper);
    UI_mainbox->addGroup(tab);
}

// Makes the three checkboxes act as one choice: all are cleared and the one for curTypeSelected is
// set again. Clicking the box that is already checked therefore leaves it checked.
void MenuCharacterEditorState::updateCharTypeBox() {
    opponentCheckbox->setChecked(false);
    boyfriendCheckbox->setChecked(false);
    girlfriendCheckbox->setChecked(false);
    (curTypeSelected == 0   ? opponentCheckbox
     : curTypeSelected == 1 ? boyfriendCheckbox
                            : girlfriendCheckbox)
        ->setChecked(true);
    updateCharacters();
}

// Every slot gets its default character back first, which clears the edited character out of the
// slot it was shown in before. Only then is the edited one loaded into the selected slot; in the
// other order it would be overwritten.
void MenuCharacterEditorState::updateCharacters() {
    for (size_t i = 0; i < grpWeekCharacters->members.size(); ++i)
        if (auto& slot = grpWeekCharacters->members[i]) slot->changeCharacter(defaultCharacters[i]);
    reloadSelectedCharacter();
}

// Rebuilds the selected slot from characterFile. The order matters: frames first, since
// addByPrefix() searches the frames the sprite has at that moment, then scale and hitbox, and the
// offset last.
void MenuCharacterEditorState::reloadSelectedCharacter() {
    auto& slot = grpWeekCharacters->members[static_cast<size_t>(curTypeSelected)];
    slot->alpha = 1;
    if (auto atlas = Paths::getSparrowAtlas("menucharacters/" + characterFile.image.value_or(""));
        atlas && atlas->numFrames() > 0)
        slot->setFrames(atlas);
    else
        slot->makeGraphic(1, 1, 0x00000000);
    slot->animation.addByPrefix("idle", characterFile.idle_anim.value_or(""), FPS);
    if (curTypeSelected == BOYFRIEND)
        slot->animation.addByPrefix("confirm", characterFile.confirm_anim.value_or(""), FPS, false);
    // As the story menu draws it: a file without "scale" keeps the atlas' size.
    const double scale = characterFile.scale.value_or(1);
    slot->scale.set(scale, scale);
    slot->updateHitbox();
    slot->animation.play("idle");

    confirmDescText->visible = curTypeSelected == BOYFRIEND;
    confirmInputText->visible = curTypeSelected == BOYFRIEND;
    // updateHitbox() sets an offset of its own, so the file's position has to be applied after it.
    updateOffset();
    DiscordClient::changePresence("Menu Character Editor", "Editting: " + characterFile.image.value_or(""));
}

// The slot takes the first two entries of the position, while the text lists as many as the file
// holds.
void MenuCharacterEditorState::updateOffset() {
    auto& slot = grpWeekCharacters->members[static_cast<size_t>(curTypeSelected)];
    slot->offset.set(characterFile.positionAt(0), characterFile.positionAt(1));
    std::string text = "[";
    for (size_t i = 0; i < characterFile.position.size(); ++i) {
        if (i > 0) text += ",";
        text += Json::stringify(Json::Value(characterFile.position[i]));
    }
    txtOffsets->setText(text + "]");
}

// Fractions are cut toward zero on both axes, even if only one moves: 12.7 moved by 1 becomes 13,
// and -3.5 moved by -10 becomes -13. A list with fewer than two entries is filled up with zeros
// first.
void MenuCharacterEditorState::moveOffset(int dx, int dy) {
    auto& position = characterFile.position;
    if (position.size() < 2) position.resize(2, 0.0);
    position[0] = std::trunc(position[0]) + dx;
    position[1] = std::trunc(position[1]) + dy;
    prompt->changed();
    updateOffset();
}

void MenuCharacterEditorState::getEvent(const std::string& name, FlxBasic* sender, const std::any&,
                                        const std::vector<std::any>&) {
    // Text edits are stored without a reload, so a half-typed image name loads nothing. The final
    // else returns early to keep events from other fields from marking the file as changed.
    if (name == FlxUIInputText::CHANGE_EVENT) {
        if (sender == imageInputText.get())
            characterFile.image = imageInputText->text();
        else if (sender == idleInputText.get())
            characterFile.idle_anim = idleInputText->text();
        else if (sender == confirmInputText.get())
            characterFile.confirm_anim = confirmInputText->text();
        else
            return;
        prompt->changed();
    } else if (name == FlxUINumericStepper::CHANGE_EVENT && sender == scaleStepper.get()) {
        characterFile.scale = scaleStepper->value();
        prompt->changed();
        // Unlike the text fields, a new scale is complete as soon as it arrives, so the preview
        // follows at once.
        reloadSelectedCharacter();
    }
}

void MenuCharacterEditorState::update(double elapsed) {
    fileDialog->update(elapsed);
    // The fields are handled only when the prompt has not claimed the frame, and the shortcuts
    // only when no field has either. Otherwise arrows and SPACE pressed in a text field would also
    // move or animate the character.
    if (!prompt->update() && !EditorTyping::update(blockPressWhileTypingOn, false)) {
        auto& keys = FlxG::keys;
        if (keys.justPressed(FlxKey::ESCAPE)) prompt->ask("leave", [] { EditorScreens::backToEditorMenu(); });
        // ESCAPE may have opened the prompt on the line above; the remaining keys then wait.
        if (!prompt->open()) {
            const int step = keys.pressed(FlxKey::SHIFT) ? 10 : 1;
            // The sprite's offset is subtracted from its position when drawn, so moving the
            // picture left or up means adding to the offset.
            if (keys.justPressed(FlxKey::LEFT)) moveOffset(step, 0);
            if (keys.justPressed(FlxKey::RIGHT)) moveOffset(-step, 0);
            if (keys.justPressed(FlxKey::UP)) moveOffset(0, step);
            if (keys.justPressed(FlxKey::DOWN)) moveOffset(0, -step);
            if (keys.justPressed(FlxKey::SPACE) && curTypeSelected == BOYFRIEND)
                grpWeekCharacters->members[BOYFRIEND]->animation.play("confirm", true);
        }
    }
    // Stands outside the key handling, so a running "confirm" also returns to "idle" while a field
    // has focus or the prompt is open.
    auto& boyfriend = grpWeekCharacters->members[BOYFRIEND];
    if (const auto& anim = boyfriend->animation.curAnim();
        anim && anim->name() == "confirm" && anim->finished)
        boyfriend->animation.play("idle", true);
    MusicBeatState::update(elapsed);
}

// Both animation keys must be present and not null. The check comes before anything is assigned,
// so a refused record leaves the edited character as it was. An accepted one appears in the slot
// of the type selected now.
bool MenuCharacterEditorState::takeCharacter(const Json::Value& record, std::string* reason) {
    const Json::Value* idle = Json::find(record, "idle_anim");
    const Json::Value* confirm = Json::find(record, "confirm_anim");
    if (!record.is_object() || !idle || idle->is_null() || !confirm || confirm->is_null()) {
        if (reason) *reason = "it has no \"idle_anim\" and \"confirm_anim\"";
        return false;
    }
    characterFile = MenuCharacterFile::fromJson(record);
    // Works from characterFile and not from the fields, so it can run before they are filled in
    // below.
    reloadSelectedCharacter();
    imageInputText->setText(characterFile.image.value_or(""));
    idleInputText->setText(characterFile.idle_anim.value_or(""));
    confirmInputText->setText(characterFile.confirm_anim.value_or(""));
    scaleStepper->setValue(characterFile.scale.value_or(1));
    updateOffset();
    prompt->saved();
    return true;
}

void MenuCharacterEditorState::loadCharacter() {
    fileDialog->loadRecord(
        [this](const Json::Value& record, std::string* why) { return takeCharacter(record, why); },
        "menu character file");
}

// The suggested file name comes from the image field, while the content comes from characterFile.
// An empty text opens no dialog, and the prompt hears of the save through onSaved.
void MenuCharacterEditorState::saveCharacter() {
    const std::string text = characterFile.toText();
    if (!text.empty())
        fileDialog->save(text, MenuCharacterFile::saveName(imageInputText->text()), "character.json");
}
