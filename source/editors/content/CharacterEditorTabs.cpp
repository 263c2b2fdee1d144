// The character editor's Settings and Character tabs, the widget events and the reloads that
// copy the character into the controls.
#include <algorithm>
#include <cmath>
#include <set>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/FileSystem.hpp"
#include "characters/Character.hpp"
#include "characters/HealthIcon.hpp"
#include "core/Std.hpp"
#include "editors/FlxUIDropDownMenuCustom.hpp"
#include "editors/content/CharacterEditorState.hpp"
#include "gfx/FlxSprite.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUINumericStepper.hpp"
#include "ui/FlxUITabMenu.hpp"
#include "ui/FlxUIText.hpp"

namespace {
// Labels sit 18 px above their control.
constexpr double LABEL_ABOVE = 18;

// Takes the control's own y, so callers pass the coordinate the control was placed with: a field
// at y 30 gets its label at y 12.
std::shared_ptr<FlxUIText> labelAbove(double x, double controlY, const std::string& text) {
    return std::make_shared<FlxUIText>(x, controlY - LABEL_ABOVE, 0, text, 8);
}

// An entry past the end reads as 0, so a position or camera list with fewer than two numbers still
// fills both of its steppers.
double at(const std::vector<double>& list, size_t i) {
    return i < list.size() ? list[i] : 0.0;
}

// Same rule for colours: a missing channel counts as 0 instead of reading outside the list.
int colourAt(const std::vector<int>& list, size_t i) {
    return i < list.size() ? list[i] : 0;
}

// Each channel is clamped before it is shifted, so an out-of-range value cannot spill into its
// neighbour's bits. For example (300, 16, -5) becomes 0xFFFF1000.
uint32_t opaque(int r, int g, int b) {
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return 0xFF000000u | (c(r) << 16) | (c(g) << 8) | c(b);
}
}  // namespace

void CharacterEditorState::addSettingsUI() {
    auto tab = std::make_shared<FlxUI>(UI_box.get());
    tab->name = "Settings";

    check_player = std::make_shared<FlxUICheckBox>(10, 60, "", "", "Playable Character", 100);
    // Names starting with "bf" begin as playable, so "bf-pixel" is ticked and "spooky" is not.
    // chooseCharacter applies the same rule when another character is loaded.
    check_player->setChecked(daAnim.starts_with("bf"));
    check_player->callback = [this] { togglePlayable(); };

    // The blank entry only holds the place until reloadCharacterDropDown fills the list below. The
    // id handed to the callback is read as an index into characterList, and an id that is not a
    // number is ignored.
    charDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        10, 30, FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true), [this](const std::string& id) {
            if (auto index = Std::parseInt(id)) chooseCharacter(*index);
        });
    charDropDown->setSelectedLabel(daAnim);
    reloadCharacterDropDown();

    auto reloadCharacter = std::make_shared<FlxUIButton>(140, 30, "Reload Char", [this] {
        // Loading again replaces the edits, so it runs only through the unsaved-edits question.
        // loadChar takes the opposite of the checkbox, since its flag means the opponent's side.
        unsaved.ask("reload the character", [this] {
            loadChar(!check_player->checked());
            reloadCharacterDropDown();
        });
    });

    tab->add(std::make_shared<FlxUIText>(charDropDown->x, charDropDown->y - LABEL_ABOVE, 0, "Character:", 8));
    tab->add(check_player);
    tab->add(reloadCharacter);
    // Added last because a group draws its members in order: the opened list has to lie over the
    // checkbox below it.
    tab->add(charDropDown);
    UI_box->addGroup(tab);
}

// Needs character, leHealthIcon and UI_characterbox to exist already, as their values are read
// while the controls are built. Most controls are placed relative to earlier ones, so moving one
// shifts those after it: the left column runs from y 30 to 65, 110 and 150, and the save button
// lands at 190.
void CharacterEditorState::addCharacterUI() {
    auto tab = std::make_shared<FlxUI>(UI_characterbox.get());
    tab->name = "Character";

    // The text here is a placeholder; reloadCharacterOptions puts in the character's real image
    // name.
    imageInputText = std::make_shared<FlxUIInputText>(15, 30, 200, "characters/BOYFRIEND", 8);
    auto reloadImage =
        std::make_shared<FlxUIButton>(imageInputText->x + 210, imageInputText->y - 3, "Reload Image", [this] {
            character->imageFile = imageInputText->text();
            reloadCharacterImage();
            if (character->animation.curAnim()) character->playAnim(character->animation.name(), true);
        });
    healthIconInputText =
        std::make_shared<FlxUIInputText>(15, imageInputText->y + 35, 75, leHealthIcon->getCharacter(), 8);
    singDurationStepper =
        std::make_shared<FlxUINumericStepper>(15, healthIconInputText->y + 45, 0.1, 4, 0, 999, 1);
    scaleStepper =
        std::make_shared<FlxUINumericStepper>(15, singDurationStepper->y + 40, 0.1, 1, 0.05, 10, 1);

    flipXCheckBox = std::make_shared<FlxUICheckBox>(singDurationStepper->x + 80, singDurationStepper->y, "",
                                                    "", "Flip X", 50);
    flipXCheckBox->setChecked(character->flipX);
    // The box shows the flip stored for the file, not the one on screen. A playable character is
    // drawn with the flip inverted, so it is inverted back here: a stored true gives flipX false
    // and a ticked box.
    if (character->isPlayer) flipXCheckBox->setChecked(!flipXCheckBox->checked());
    flipXCheckBox->callback = [this] { toggleFlipX(); };

    noAntialiasingCheckBox = std::make_shared<FlxUICheckBox>(flipXCheckBox->x, flipXCheckBox->y + 40, "", "",
                                                             "No Antialiasing", 80);
    noAntialiasingCheckBox->setChecked(character->noAntialiasing);
    // Smoothing is on only if the box is clear and the player's global setting allows it. The
    // value kept in noAntialiasing comes from the box alone, so a global setting of off does not
    // leak into the character's data.
    noAntialiasingCheckBox->callback = [this] {
        character->antialiasing = false;
        if (!noAntialiasingCheckBox->checked() && ClientPrefs::globalAntialiasing)
            character->antialiasing = true;
        character->noAntialiasing = noAntialiasingCheckBox->checked();
        ghostChar->antialiasing = character->antialiasing;
        markChanged();
    };

    positionXStepper = std::make_shared<FlxUINumericStepper>(flipXCheckBox->x + 110, flipXCheckBox->y, 10,
                                                             at(character->positionArray, 0), -9000, 9000, 0);
    positionYStepper = std::make_shared<FlxUINumericStepper>(
        positionXStepper->x + 60, positionXStepper->y, 10, at(character->positionArray, 1), -9000, 9000, 0);
    positionCameraXStepper = std::make_shared<FlxUINumericStepper>(
        positionXStepper->x, positionXStepper->y + 40, 10, at(character->cameraPosition, 0), -9000, 9000, 0);
    positionCameraYStepper = std::make_shared<FlxUINumericStepper>(
        positionYStepper->x, positionYStepper->y + 40, 10, at(character->cameraPosition, 1), -9000, 9000, 0);

    auto saveButton = std::make_shared<FlxUIButton>(reloadImage->x, noAntialiasingCheckBox->y + 40,
                                                    "Save Character", [this] { saveCharacter(); });

    healthColorStepperR = std::make_shared<FlxUINumericStepper>(
        singDurationStepper->x, saveButton->y, 20, colourAt(character->healthColorArray, 0), 0, 255, 0);
    healthColorStepperG = std::make_shared<FlxUINumericStepper>(
        singDurationStepper->x + 65, saveButton->y, 20, colourAt(character->healthColorArray, 1), 0, 255, 0);
    healthColorStepperB = std::make_shared<FlxUINumericStepper>(
        singDurationStepper->x + 130, saveButton->y, 20, colourAt(character->healthColorArray, 2), 0, 255, 0);

    tab->add(labelAbove(15, imageInputText->y, "Image file name:"));
    tab->add(labelAbove(15, healthIconInputText->y, "Health icon name:"));
    tab->add(labelAbove(15, singDurationStepper->y, "Sing Animation length:"));
    tab->add(labelAbove(15, scaleStepper->y, "Scale:"));
    tab->add(labelAbove(positionXStepper->x, positionXStepper->y, "Character X/Y:"));
    tab->add(labelAbove(positionCameraXStepper->x, positionCameraXStepper->y, "Camera X/Y:"));
    tab->add(labelAbove(healthColorStepperR->x, healthColorStepperR->y, "Health bar R/G/B:"));
    tab->add(imageInputText);
    tab->add(reloadImage);
    tab->add(healthIconInputText);
    tab->add(singDurationStepper);
    tab->add(scaleStepper);
    tab->add(flipXCheckBox);
    tab->add(noAntialiasingCheckBox);
    tab->add(positionXStepper);
    tab->add(positionYStepper);
    tab->add(positionCameraXStepper);
    tab->add(positionCameraYStepper);
    tab->add(healthColorStepperR);
    tab->add(healthColorStepperG);
    tab->add(healthColorStepperB);
    tab->add(saveButton);
    UI_characterbox->addGroup(tab);
}

// isPlayer and flipX change together while originalFlipX stays as it is. This keeps flipX equal to
// originalFlipX, inverted for a playable character, so the Flip X box needs no update.
void CharacterEditorState::togglePlayable() {
    character->isPlayer = !character->isPlayer;
    character->flipX = !character->flipX;
    updatePointerPos();
    reloadBGs();
    ghostChar->flipX = character->flipX;
}

// Flips the stored flag first and derives the drawn one from it. For a playable character,
// originalFlipX going from false to true leaves flipX false. The ghost copies the result so both
// face the same way.
void CharacterEditorState::toggleFlipX() {
    character->originalFlipX = !character->originalFlipX;
    character->flipX = character->originalFlipX;
    if (character->isPlayer) character->flipX = !character->flipX;
    ghostChar->flipX = character->flipX;
    markChanged();
}

void CharacterEditorState::chooseCharacter(int index) {
    // Any index is rejected while characterList is empty, which covers a click on a placeholder
    // entry.
    if (index < 0 || index >= static_cast<int>(characterList.size())) return;
    // Copied, not referenced: the question may be answered in a later frame, and the callback
    // itself ends by replacing characterList.
    const std::string name = characterList[index];
    // The list shows the character that stays until the question is answered.
    charDropDown->setSelectedLabel(daAnim);
    unsaved.ask("load " + name, [this, name] {
        // Checked before anything is changed, so a file that cannot be read leaves daAnim, the
        // checkbox and the shown character as they were.
        if (!canLoad(name)) return;
        daAnim = name;
        // The checkbox must be set before loadChar, because the side to load is read back from it.
        check_player->setChecked(daAnim.starts_with("bf"));
        loadChar(!check_player->checked());
        updatePresence();
        reloadCharacterDropDown();
    });
}

// Names come out in folder order and, within a folder, in the order readDirectory gives; nothing
// is sorted. A missing folder is skipped.
std::vector<std::string> CharacterEditorState::listCharacters() {
    std::vector<std::string> out;
    std::set<std::string> taken;
    const std::vector<std::string> folders = {
        "mods/characters/", "mods/" + Paths::currentModDirectory + "/characters/", "assets/characters/"};
    for (const auto& folder : folders) {
        if (!FileSystem::isDirectory(folder)) continue;
        for (const auto& entry : FileSystem::readDirectory(folder)) {
            if (FileSystem::isDirectory(folder + entry) || !entry.ends_with(".json")) continue;
            // Cuts the five characters of ".json", so "bf.json" is listed as "bf".
            std::string name = entry.substr(0, entry.size() - 5);
            // insert reports false for a name seen in an earlier folder, so a character present in
            // both mods and assets keeps its first place.
            if (taken.insert(name).second) out.push_back(name);
        }
    }
    return out;
}

// Reads the folders again, so newly added files appear. characterList and the drop-down's data
// must be replaced together, because chooseCharacter uses the entry's id as an index into
// characterList. The label is selected after setData so that it is looked up in the new list.
void CharacterEditorState::reloadCharacterDropDown() {
    characterList = listCharacters();
    charDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(characterList, true));
    charDropDown->setSelectedLabel(daAnim);
}

// Sorts events by name first and then by the sender's address, so each control must stay the same
// object for as long as it is to be recognised. Text fields return early; steppers fall through to
// the shared markChanged at the end.
void CharacterEditorState::getEvent(const std::string& name, FlxBasic* sender, const std::any& data,
                                    const std::vector<std::any>& params) {
    (void)data;
    (void)params;
    if (!character) return;
    if (name == FlxUIInputText::CHANGE_EVENT) {
        if (sender == healthIconInputText.get()) {
            leHealthIcon->changeIcon(healthIconInputText->text());
            character->healthIcon = healthIconInputText->text();
            updatePresence();
            markChanged();
        } else if (sender == imageInputText.get()) {
            character->imageFile = imageInputText->text();
            markChanged();
        }
        return;
    }
    if (name != FlxUINumericStepper::CHANGE_EVENT) return;

    // Pads a short list with zeros up to the wanted index: setting Y to 50 on an empty list gives
    // [0, 50].
    auto setAt = [](std::vector<double>& list, size_t i, double value) {
        while (list.size() <= i) list.push_back(0);
        list[i] = value;
    };
    // Pads in the same way, stores a whole number and repaints the bar at once, so the tint
    // follows each step.
    auto colour = [this](size_t i, double value) {
        auto& list = character->healthColorArray;
        while (list.size() <= i) list.push_back(0);
        list[i] = Std::toInt(std::trunc(value));
        tintHealthBar();
    };

    if (sender == scaleStepper.get()) {
        reloadCharacterImage();
        character->jsonScale = scaleStepper->value();
        // The target width is cut to whole pixels: 150 at scale 1.5 gives 225. A result below 1
        // skips the resize.
        const double width = std::trunc(character->width * character->jsonScale);
        if (width >= 1) character->setGraphicSize(width);
        // Has to follow setGraphicSize, since the hitbox is computed from the new scale. It also
        // alters the sprite's offset, which is why the animation is played again at the end of
        // this branch.
        character->updateHitbox();
        reloadGhost();
        updatePointerPos();
        if (character->animation.curAnim()) character->playAnim(character->animation.name(), true);
    } else if (sender == positionXStepper.get()) {
        setAt(character->positionArray, 0, positionXStepper->value());
        // The stage position is shifted by 400 from the stored one, so a stepper value of 20 puts
        // the character at x 420. The y value is used unshifted.
        character->x = positionXStepper->value() + OFFSET_X + 100;
        updatePointerPos();
    } else if (sender == positionYStepper.get()) {
        setAt(character->positionArray, 1, positionYStepper->value());
        character->y = positionYStepper->value();
        updatePointerPos();
    } else if (sender == positionCameraXStepper.get()) {
        setAt(character->cameraPosition, 0, positionCameraXStepper->value());
        updatePointerPos();
    } else if (sender == positionCameraYStepper.get()) {
        setAt(character->cameraPosition, 1, positionCameraYStepper->value());
        updatePointerPos();
    } else if (sender == healthColorStepperR.get()) {
        colour(0, healthColorStepperR->value());
    } else if (sender == healthColorStepperG.get()) {
        colour(1, healthColorStepperG->value());
    } else if (sender == healthColorStepperB.get()) {
        colour(2, healthColorStepperB->value());
    } else if (sender == singDurationStepper.get()) {
        // Saved as shown: the stepper is the only way to change the hold.
        character->singDuration = singDurationStepper->value();
    } else {
        // Steppers not handled here, such as the animation frame rate, leave without marking the
        // character as changed.
        return;
    }
    markChanged();
}

void CharacterEditorState::reloadCharacterImage() {
    // The name is taken before the atlas is replaced, because new frames discard the current
    // animation. Without it the character could not return to what it was playing and would fall
    // back to dance.
    const std::string playing = character->animation.curAnim() ? character->animation.name() : std::string();
    character->loadAtlas();
    if (character->imageFile.empty()) character->setFrames(nullptr);
    character->rebuildAnimations();
    if (!playing.empty())
        character->playAnim(playing, true);
    else
        character->dance();
    // The drop-down is null until the Animations tab has been built, and this method can run
    // without it. Its label is cleared because the ghost is rebuilt right after.
    if (ghostDropDown) ghostDropDown->setSelectedLabel("");
    reloadGhost();
}

// Copies the character into the controls, the reverse of getEvent. It does nothing while the
// Character box does not exist, so it can be called before the tabs are built.
void CharacterEditorState::reloadCharacterOptions() {
    if (!UI_characterbox) return;
    imageInputText->setText(character->imageFile);
    healthIconInputText->setText(character->healthIcon);
    singDurationStepper->setValue(character->singDuration);
    scaleStepper->setValue(character->jsonScale);
    // Uses the stored flip directly, which needs no correction for a playable character.
    flipXCheckBox->setChecked(character->originalFlipX);
    noAntialiasingCheckBox->setChecked(character->noAntialiasing);
    resetHealthBarColor();
    // Reads the field set a few lines above, so the two calls must keep this order.
    leHealthIcon->changeIcon(healthIconInputText->text());
    positionXStepper->setValue(at(character->positionArray, 0));
    positionYStepper->setValue(at(character->positionArray, 1));
    positionCameraXStepper->setValue(at(character->cameraPosition, 0));
    positionCameraYStepper->setValue(at(character->cameraPosition, 1));
    reloadAnimationDropDown();
    updatePresence();
}

void CharacterEditorState::resetHealthBarColor() {
    const auto& list = character->healthColorArray;
    healthColorStepperR->setValue(colourAt(list, 0));
    healthColorStepperG->setValue(colourAt(list, 1));
    healthColorStepperB->setValue(colourAt(list, 2));
    tintHealthBar();
}

// Works from the character's list and not the steppers, so it is right after a reload as well as
// after an edit. The background must exist; the fill may be null.
void CharacterEditorState::tintHealthBar() {
    const auto& list = character->healthColorArray;
    healthBarBG->color = opaque(colourAt(list, 0), colourAt(list, 1), colourAt(list, 2));
    if (healthBarFill) healthBarFill->color = healthBarBG->color;
}
