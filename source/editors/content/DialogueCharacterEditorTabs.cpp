// The tab boxes of the dialogue portrait editor, their controls, loading and saving.
#include <algorithm>

#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "editors/EditorFileDialog.hpp"
#include "editors/EditorUnsavedPrompt.hpp"
#include "editors/FlxUIDropDownMenuCustom.hpp"
#include "editors/content/DialogueCharacterEditorState.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSpriteGroup.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUINumericStepper.hpp"
#include "ui/FlxUITabMenu.hpp"
#include "ui/FlxUIText.hpp"

namespace {
// The early return covers empty and all-blank text, so the second search is sure to find a
// character. For " ab " the first hit is 1 and the last is 2, which gives a length of 2 and "ab".
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

// A field width of 0 lets the text size itself to its content.
std::shared_ptr<FlxUIText> label(double x, double y, const std::string& text) {
    return std::make_shared<FlxUIText>(x, y, 0, text, 8);
}

// Reads a number that may be absent without growing the list, so filling the steppers does not
// alter the record. A position of [30] reads as 30 and 0.
double element(const std::vector<double>& values, size_t index) {
    return index < values.size() ? values[index] : 0.0;
}
}  // namespace

void DialogueCharacterEditorState::addEditorBox() {
    const std::vector<std::shared_ptr<FlxCamera>> onGame{camGame};
    UI_typebox = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::TabDef>{{"Character Type", "Character Type"}});
    UI_typebox->resize(120, 180);
    UI_typebox->x = 900;
    // The box height is repeated from resize() and 50 pixels are left below it: on a screen 720
    // high, y is 490. Change both numbers together; the same goes for the 250 of the main box, and
    // for the 120 that places it right beside this one.
    UI_typebox->y = FlxG::height - 180 - 50;
    UI_typebox->scrollFactor.set(0, 0);
    UI_typebox->cameras = onGame;
    // Needs UI_typebox to exist already, since the tab is built with a pointer to it.
    addTypeUI();
    add(UI_typebox);

    UI_mainbox = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::TabDef>{{"Animations", "Animations"}, {"Character", "Character"}});
    UI_mainbox->resize(200, 250);
    UI_mainbox->x = UI_typebox->x + 120;
    UI_mainbox->y = FlxG::height - 250 - 50;
    UI_mainbox->scrollFactor.set(0, 0);
    UI_mainbox->cameras = onGame;
    addAnimationsUI();
    addCharacterUI();
    add(UI_mainbox);
    // The tab is chosen after both groups are in place. lastTab then takes the same id, so the
    // first update() does not mistake the opening tab for a switch.
    UI_mainbox->setSelectedTabId("Character");
    lastTab = UI_mainbox->selectedTabId();
}

void DialogueCharacterEditorState::addTypeUI() {
    auto tab = std::make_shared<FlxUI>(UI_typebox.get());
    tab->name = "Character Type";
    // Makes the callback for one side. It captures a bare character pointer, which works because
    // each caller passes a string literal; a temporary string's buffer would dangle by the time of
    // the click.
    auto side = [this](const char* pos) {
        return [this, pos] {
            record().dialogue_pos = pos;
            prompt->changed();
            // Sets all three boxes from the record again, which makes them act like radio buttons:
            // clicking "Left" clears the others, and clicking it a second time leaves it ticked.
            updateCharTypeBox();
        };
    };
    leftCheckbox = std::make_shared<FlxUICheckBox>(10, 20, "", "", "Left", 100);
    leftCheckbox->callback = side("left");
    centerCheckbox = std::make_shared<FlxUICheckBox>(10, 60, "", "", "Center", 100);
    centerCheckbox->callback = side("center");
    rightCheckbox = std::make_shared<FlxUICheckBox>(10, 100, "", "", "Right", 100);
    rightCheckbox->callback = side("right");
    tab->add(leftCheckbox);
    tab->add(centerCheckbox);
    tab->add(rightCheckbox);
    UI_typebox->addGroup(tab);
}

void DialogueCharacterEditorState::addAnimationsUI() {
    auto tab = std::make_shared<FlxUI>(UI_mainbox.get());
    tab->name = "Animations";
    // Starts with a single blank row; reloadAnimationsDropDown() at the end of this method puts in
    // the real names.
    animationDropDown = std::make_shared<FlxUIDropDownMenuCustom>(
        10, 30, FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true),
        [this](const std::string& id) { selectAnimation(id); });
    animationInputText = std::make_shared<FlxUIInputText>(15, 85, 80, "", 8);
    // Each control is placed relative to the one above it, so the fields sit at 85, 120 and 160
    // and the buttons at 190. Moving the first field moves all of them.
    loopInputText =
        std::make_shared<FlxUIInputText>(animationInputText->x, animationInputText->y + 35, 150, "", 8);
    idleInputText = std::make_shared<FlxUIInputText>(loopInputText->x, loopInputText->y + 40, 150, "", 8);
    // update() ignores the shortcut keys while a field in this list is being typed in. A new text
    // field has to be added here too, or typing an "r" in it would also reset the camera.
    blockPressWhileTypingOn.push_back(animationInputText);
    blockPressWhileTypingOn.push_back(loopInputText);
    blockPressWhileTypingOn.push_back(idleInputText);
    auto addUpdateButton = std::make_shared<FlxUIButton>(10, idleInputText->y + 30, "Add/Update",
                                                         [this] { addOrUpdateAnimation(); });
    auto removeButton =
        std::make_shared<FlxUIButton>(100, addUpdateButton->y, "Remove", [this] { removeAnimation(); });

    tab->add(label(animationDropDown->x, animationDropDown->y - 18, "Animations:"));
    tab->add(label(animationInputText->x, animationInputText->y - 18, "Animation name:"));
    tab->add(label(loopInputText->x, loopInputText->y - 18, "Loop name on .XML file:"));
    tab->add(label(idleInputText->x, idleInputText->y - 18, "Idle/Finished name on .XML file:"));
    tab->add(animationInputText);
    tab->add(loopInputText);
    tab->add(idleInputText);
    tab->add(addUpdateButton);
    tab->add(removeButton);
    // Added after the other controls so that its opened list draws over the fields and buttons
    // below it.
    tab->add(animationDropDown);
    UI_mainbox->addGroup(tab);
    reloadAnimationsDropDown();
}

void DialogueCharacterEditorState::addCharacterUI() {
    auto tab = std::make_shared<FlxUI>(UI_mainbox.get());
    tab->name = "Character";
    imageInputText = std::make_shared<FlxUIInputText>(10, 30, 80, record().image.value_or(""), 8);
    blockPressWhileTypingOn.push_back(imageInputText);
    xStepper = std::make_shared<FlxUINumericStepper>(imageInputText->x, imageInputText->y + 50, 10,
                                                     element(record().position, 0), -2000, 2000, 0);
    yStepper = std::make_shared<FlxUINumericStepper>(imageInputText->x + 80, xStepper->y, 10,
                                                     element(record().position, 1), -2000, 2000, 0);
    scaleStepper = std::make_shared<FlxUINumericStepper>(xStepper->x, xStepper->y + 50, 0.05,
                                                         record().scale.value_or(0), 0.1, 10, 2);
    // Typing in the image field stores the name but does not reload the portrait, so this button
    // loads the picture on demand.
    auto reloadImageButton = std::make_shared<FlxUIButton>(10, scaleStepper->y + 60, "Reload Image",
                                                           [this] { reloadCharacter(); });
    // Loading replaces the whole record, so the prompt is asked first and the file dialog opens
    // from its callback.
    auto loadButton =
        std::make_shared<FlxUIButton>(reloadImageButton->x + 100, reloadImageButton->y, "Load Character",
                                      [this] { prompt->ask("load a file", [this] { loadCharacter(); }); });
    auto saveButton = std::make_shared<FlxUIButton>(loadButton->x, loadButton->y - 30, "Save Character",
                                                    [this] { saveCharacter(); });

    tab->add(label(10, imageInputText->y - 18, "Image file name:"));
    tab->add(label(10, xStepper->y - 18, "Position Offset:"));
    tab->add(label(10, scaleStepper->y - 18, "Scale:"));
    tab->add(imageInputText);
    tab->add(xStepper);
    tab->add(yStepper);
    tab->add(scaleStepper);
    tab->add(reloadImageButton);
    tab->add(loadButton);
    tab->add(saveButton);
    UI_mainbox->addGroup(tab);
}

// Makes the checkboxes follow the record and then redraws the portrait and the bubble for that
// side. With a missing or unknown side, none of the boxes is ticked.
void DialogueCharacterEditorState::updateCharTypeBox() {
    leftCheckbox->setChecked(false);
    centerCheckbox->setChecked(false);
    rightCheckbox->setChecked(false);
    const std::string pos = record().dialogue_pos.value_or("");
    if (pos == "left") leftCheckbox->setChecked(true);
    if (pos == "center") centerCheckbox->setChecked(true);
    if (pos == "right") rightCheckbox->setChecked(true);
    reloadCharacter();
    updateTextBox();
}

// Keeps animationArray in the same order as the record's entries, because the drop-down's ids are
// indexes into it. Call this after entries are added, removed or replaced. Nameless entries show
// as blank rows.
void DialogueCharacterEditorState::reloadAnimationsDropDown() {
    animationArray.clear();
    for (const auto& a : record().animations) animationArray.push_back(a.anim.value_or(""));
    // The menu gets one blank row even when the record has no animations.
    if (animationArray.empty()) animationArray.push_back("");
    animationDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(animationArray, true));
}

void DialogueCharacterEditorState::selectAnimation(const std::string& id) {
    int index = -1;
    try {
        // The id is an index in text form, so "2" means the third name. stoi throws on text that
        // is not a number or does not fit an int, and such an id is ignored.
        index = std::stoi(id);
    } catch (...) {
        return;
    }
    if (index < 0 || index >= static_cast<int>(animationArray.size())) return;
    const std::string name = animationArray[static_cast<size_t>(index)];
    // Uses find() because operator[] would insert an empty animation for an unknown name.
    const auto found = character->dialogueAnimations.find(name);
    if (found == character->dialogueAnimations.end()) return;
    ghostLoop->playAnim(name);
    ghostIdle->playAnim(name, true);
    curSelectedAnim = name;
    const DialogueAnimation& a = found->second;
    showOffsets(a);
    // Fills the fields from the chosen entry, so that "Add/Update" and "Remove", which go by the
    // name field, act on it.
    animationInputText->setText(a.anim.value_or(""));
    loopInputText->setText(a.loop_name.value_or(""));
    idleInputText->setText(a.idle_name.value_or(""));
}

// Lighter than reloadCharacter(): the placement, the selection and the offset texts are left
// alone. It has to run after entries are added, removed or renamed in the record, because the
// portraits play from their own dialogueAnimations and not from the record's list.
void DialogueCharacterEditorState::rebuildAnimations() {
    for (auto* portrait : {&character, &ghostLoop, &ghostIdle}) {
        if (portrait != &character) (*portrait)->jsonFile = character->jsonFile;
        (*portrait)->reloadAnimations();
    }
}

void DialogueCharacterEditorState::addOrUpdateAnimation() {
    const std::string name = trimmed(animationInputText->text());
    auto& animations = record().animations;
    // The portrait's own table decides between update and add, so it must be in step with the
    // record. The typed name is trimmed first, so " talk " updates "talk" and does not add a
    // second entry.
    if (character->dialogueAnimations.count(name)) {
        for (auto& a : animations) {
            if (trimmed(a.anim.value_or("")) != name) continue;
            // Only the two .XML names are replaced; the entry keeps its offsets.
            a.loop_name = loopInputText->text();
            a.idle_name = idleInputText->text();
            break;
        }
        rebuildAnimations();
        // The ghosts restart only if they are showing the edited animation, so that they pick up
        // its new frames.
        if (curSelectedAnim == name) {
            ghostLoop->playAnim(name);
            ghostIdle->playAnim(name, true);
        }
    } else {
        animations.push_back(DialogueAnimation::create(name, loopInputText->text(), idleInputText->text()));
        // Refilling the drop-down replaces its rows, so the chosen label is kept and put back
        // afterwards. Adding an entry therefore does not change what is picked.
        const std::string remembered = animationDropDown->selectedLabel();
        rebuildAnimations();
        reloadAnimationsDropDown();
        animationDropDown->setSelectedLabel(remembered);
    }
    prompt->changed();
}

// Removes the first entry with the typed name and stops there, since erasing shifts the indexes
// the loop runs on. If no entry matches, the record, the fields and the prompt are left untouched.
void DialogueCharacterEditorState::removeAnimation() {
    const std::string name = trimmed(animationInputText->text());
    auto& animations = record().animations;
    for (size_t i = 0; i < animations.size(); ++i) {
        const std::string anim = trimmed(animations[i].anim.value_or(""));
        if (anim != name) continue;
        const std::string remembered = animationDropDown->selectedLabel();
        animations.erase(animations.begin() + static_cast<std::ptrdiff_t>(i));
        rebuildAnimations();
        reloadAnimationsDropDown();
        // If the removed entry was the one picked in the drop-down, the ghosts go over to the
        // first entry that is left.
        if (!animations.empty() && remembered == anim && animations.front().anim) {
            ghostLoop->playAnim(*animations.front().anim);
            ghostIdle->playAnim(*animations.front().anim, true);
        }
        animationDropDown->setSelectedLabel(remembered);
        animationInputText->setText("");
        loopInputText->setText("");
        idleInputText->setText("");
        prompt->changed();
        return;
    }
}

void DialogueCharacterEditorState::getEvent(const std::string& name, FlxBasic* sender, const std::any&,
                                            const std::vector<std::any>&) {
    // Controls are told apart by address. Only the image field is handled here, because the
    // animation fields take effect through their buttons.
    if (name == FlxUIInputText::CHANGE_EVENT && sender == imageInputText.get()) {
        record().image = imageInputText->text();
        prompt->changed();
    } else if (name == FlxUINumericStepper::CHANGE_EVENT) {
        DialogueCharacterFile& file = record();
        if (sender == scaleStepper.get()) {
            file.scale = scaleStepper->value();
        } else if (sender == xStepper.get() || sender == yStepper.get()) {
            // A record may come without a full position, so it is grown before indexing: an empty
            // one with y set to 40 becomes [0, 40].
            if (file.position.size() < 2) file.position.resize(2, 0.0);
            file.position[sender == xStepper.get() ? 0 : 1] =
                (sender == xStepper.get() ? xStepper : yStepper)->value();
        } else {
            // A stepper that is not one of these three must not mark the record as changed.
            return;
        }
        prompt->changed();
        reloadCharacter();
    }
}

// Every check comes before the assignment to jsonFile, so a refused file leaves the current
// portrait as it was. The parameter hides the method of the same name, which is why the code below
// writes this->record().
bool DialogueCharacterEditorState::takeCharacter(const Json::Value& record, std::string* reason) {
    const Json::Value* pos = Json::find(record, "dialogue_pos");
    if (!record.is_object() || !pos || pos->is_null()) {
        if (reason) *reason = "it has no \"dialogue_pos\"";
        return false;
    }
    auto file = DialogueCharacterFile::fromJson(record, "portrait");
    if (!file) return false;
    character->jsonFile = std::move(*file);
    // Everything from here on reads the new record, so it has to follow the assignment. The
    // portrait is rebuilt first, then the menu, the side, the bubble, the sample line and the
    // fields.
    reloadCharacter();
    reloadAnimationsDropDown();
    updateCharTypeBox();
    updateTextBox();
    reloadText();
    imageInputText->setText(this->record().image.value_or(""));
    scaleStepper->setValue(this->record().scale.value_or(0));
    xStepper->setValue(element(this->record().position, 0));
    yStepper->setValue(element(this->record().position, 1));
    // Comes last, so that a change reported while the fields were being filled does not leave a
    // freshly loaded file marked as unsaved.
    prompt->saved();
    return true;
}

// Does not ask about unsaved changes itself; the "Load Character" button does that before calling.
// The dialog gets takeCharacter()'s verdict and its reason for a refusal.
void DialogueCharacterEditorState::loadCharacter() {
    fileDialog->loadRecord(
        [this](const Json::Value& record, std::string* why) { return takeCharacter(record, why); },
        "dialogue portrait file");
}

// The suggested file name comes from the image field, and no dialog opens if the record gives no
// text. The prompt is not told here, since a save may still be cancelled or fail; the onSaved
// callback set in the constructor does it.
void DialogueCharacterEditorState::saveCharacter() {
    const std::string text = record().toText();
    if (!text.empty())
        fileDialog->save(text, DialogueCharacterFile::saveName(imageInputText->text()), "portrait.json");
}
