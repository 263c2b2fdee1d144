/*
 * Edits one DialogueFile in memory, one line at a time, beside a live preview of portrait, bubble
 * and typed text. changeText() is the hub: it copies the line at curSelected into the input
 * fields, rebuilds the preview from those fields and picks the stored expression. Edits travel the
 * other way through getEvent(), the checkbox callback and stepExpression(), which write to
 * currentLine() and tell the unsaved-changes prompt. Most preview helpers read the fields and not
 * the line, so the fields have to be filled first. Loading swaps the whole file in takeDialogue()
 * and ends in changeText() as well.
 */
#include "editors/content/DialogueEditorState.hpp"

#include <algorithm>
#include <cmath>

#include "app/Alphabet.hpp"
#include "app/ClientPrefs.hpp"
#include "app/DiscordClient.hpp"
#include "app/Paths.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "editors/EditorFileDialog.hpp"
#include "editors/EditorScreens.hpp"
#include "editors/EditorTyping.hpp"
#include "editors/EditorUnsavedPrompt.hpp"
#include "editors/PortraitPreview.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "input/FlxMouse.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUINumericStepper.hpp"
#include "ui/FlxUITabMenu.hpp"
#include "ui/FlxUIText.hpp"

namespace {
constexpr double ANIM_FPS = 24;
constexpr double TEXT_SIZE = 0.7;
constexpr double BOX_SIZE = 0.9;
// Below this a typing speed counts as 0: the whole text at once.
constexpr double MIN_SPEED = 0.001;
const char* const NO_ANIMATIONS = "ERROR! NO ANIMATIONS FOUND";

std::shared_ptr<FlxUIText> label(double x, double y, const std::string& text) {
    return std::make_shared<FlxUIText>(x, y, 0, text, 8);
}

std::shared_ptr<FlxText> screenText(double y, int size, const std::string& text) {
    auto t = std::make_shared<FlxText>(10, y, FlxG::width - 20, text, size);
    t->setFormat(Paths::font("vcr.ttf"), size, 0xFFFFFFFF, FlxTextAlign::LEFT);
    t->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000, 1);
    t->scrollFactor.set(0, 0);
    return t;
}

// NaN needs its own test because every comparison with it is false, so it would otherwise pass
// through. For example 0.0005 becomes 0, while 0.05 stays as it is.
double storedSpeed(double value) {
    return std::isnan(value) || value < MIN_SPEED ? 0 : value;
}
}  // namespace

DialogueEditorState::DialogueEditorState() : MusicBeatState() {
    fileDialog = std::make_unique<EditorFileDialog>();
    prompt = std::make_unique<EditorUnsavedPrompt>();
    // This callback is how the prompt learns of a save to disk; saveDialogue() does not tell it.
    fileDialog->onSaved = [this] { prompt->saved(); };
}

// Defined here and not in the header, where the types held by the two unique_ptr members are only
// forward declared and could not be deleted.
DialogueEditorState::~DialogueEditorState() = default;

void DialogueEditorState::destroy() {
    // Detached before the base class tears the state down, since the dialog holds callbacks that
    // capture this.
    fileDialog->detach();
    MusicBeatState::destroy();
}

// Builds a fresh line from defaultLine, with a constant standing in for each field that is unset.
// It supplies the first line, every inserted line and the one that refills an emptied list.
DialogueLine DialogueEditorState::copyDefaultLine() const {
    return DialogueLine::create(
        defaultLine.portrait.value_or(DialogueCharacter::DEFAULT_CHARACTER),
        defaultLine.expression.value_or("talk"), defaultLine.text.value_or(DEFAULT_TEXT),
        defaultLine.boxState.value_or(DEFAULT_BUBBLETYPE), defaultLine.speed.value_or(DEFAULT_SPEED));
}

// Needs curSelected inside the list and a non-null entry there. changeText() wraps the index and
// takeDialogue() drops null entries to keep both true. Don't hold the reference across an insert
// or erase, which can move the entries.
DialogueLine& DialogueEditorState::currentLine() {
    return *dialogueFile.dialogue[static_cast<size_t>(curSelected)];
}

void DialogueEditorState::create() {
    persistentUpdate = true;
    persistentDraw = true;
    FlxG::camera->bgColor = 0xFF808080;

    defaultLine = DialogueLine::create(DialogueCharacter::DEFAULT_CHARACTER, "talk", DEFAULT_TEXT,
                                       DEFAULT_BUBBLETYPE, DEFAULT_SPEED);
    dialogueFile = DialogueFile{};
    dialogueFile.dialogue.push_back(copyDefaultLine());

    character = std::make_shared<DialogueCharacter>();
    character->scrollFactor.set(0, 0);
    add(character);

    box = std::make_shared<FlxSprite>(70, 370);
    if (auto atlas = Paths::getSparrowAtlas("speech_bubble"); atlas && atlas->numFrames() > 0)
        box->setFrames(atlas);
    box->scrollFactor.set(0, 0);
    box->antialiasing = ClientPrefs::globalAntialiasing;
    box->animation.addByPrefix("normal", "speech bubble normal", ANIM_FPS);
    box->animation.addByPrefix("angry", "AHH speech bubble", ANIM_FPS);
    box->animation.addByPrefix("center", "speech bubble middle", ANIM_FPS);
    box->animation.addByPrefix("center-angry", "AHH Speech Bubble middle", ANIM_FPS);
    box->animation.play("normal", true);
    // Scales the bubble to 90% of its width, cut down to a whole number; updateHitbox() then makes
    // the width, height and offset follow the new scale.
    box->setGraphicSize(std::floor(box->width * BOX_SIZE));
    box->updateHitbox();
    add(box);

    addEditorBox();
    FlxG::mouse.visible = true;

    add(screenText(
        10, 16,
        "Press O to remove the current dialogue line, Press P to add another line after the current one."));
    selectedText = screenText(32, 24, "");
    add(selectedText);
    animText = screenText(62, 24, "");
    add(animText);
    add(fileDialog->statusText);
    add(prompt->view);

    // Comes after the widgets and both status texts exist, because it writes to all of them. It
    // also creates the first daText, which update() and getEvent() read.
    changeText();
    MusicBeatState::create();
}

void DialogueEditorState::addEditorBox() {
    UI_box = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::TabDef>{{"Dialogue Line", "Dialogue Line"}});
    UI_box->resize(250, 190);
    UI_box->x = FlxG::width - 250 - 10;
    UI_box->y = 10;
    UI_box->scrollFactor.set(0, 0);
    UI_box->alpha = 0.8;
    addDialogueLineUI();
    add(UI_box);
}

// Each row is placed from the one above it: name field at 20, stepper at 60, text field at 105,
// buttons at 135. Moving one row therefore shifts the rows below, and the labels follow 18 px
// above their fields.
void DialogueEditorState::addDialogueLineUI() {
    auto tab = std::make_shared<FlxUI>(UI_box.get());
    // Must equal the tab name given in addEditorBox(), since the tab menu pairs a group with its
    // tab by name.
    tab->name = "Dialogue Line";
    characterInputText =
        std::make_shared<FlxUIInputText>(10, 20, 80, DialogueCharacter::DEFAULT_CHARACTER, 8);
    // Moves in steps of 0.005 between 0 and 0.5 and starts at 0.05; three decimals are needed to
    // show a single step.
    speedStepper =
        std::make_shared<FlxUINumericStepper>(10, characterInputText->y + 40, 0.005, 0.05, 0, 0.5, 3);
    angryCheckbox =
        std::make_shared<FlxUICheckBox>(speedStepper->x + 120, speedStepper->y, "", "", "Angry Textbox", 200);
    // A click stores one of two states. A line whose state is neither of them shows as unchecked
    // and keeps its own value until the box is clicked.
    angryCheckbox->callback = [this] {
        updateTextBox();
        currentLine().boxState = angryCheckbox->checked() ? "angry" : "normal";
        prompt->changed();
    };
    lineInputText = std::make_shared<FlxUIInputText>(10, speedStepper->y + 45, 200, DEFAULT_TEXT, 8);
    blockPressWhileTypingOn.push_back(characterInputText);
    blockPressWhileTypingOn.push_back(lineInputText);
    auto loadButton = std::make_shared<FlxUIButton>(20, lineInputText->y + 30, "Load Dialogue", [this] {
        // Loading replaces the file in memory, so the request goes through the prompt and the file
        // dialog opens from its callback.
        prompt->ask("load a file", [this] { loadDialogue(); });
    });
    auto saveButton = std::make_shared<FlxUIButton>(loadButton->x + 120, loadButton->y, "Save Dialogue",
                                                    [this] { saveDialogue(); });

    tab->add(label(10, speedStepper->y - 18, "Interval/Speed (ms):"));
    tab->add(label(10, characterInputText->y - 18, "Character:"));
    tab->add(label(10, lineInputText->y - 18, "Text:"));
    tab->add(characterInputText);
    tab->add(angryCheckbox);
    tab->add(speedStepper);
    tab->add(lineInputText);
    tab->add(loadButton);
    tab->add(saveButton);
    UI_box->addGroup(tab);
}

// An entry without "anim" stays in the list as an empty name, so positions here match positions in
// the portrait file. With no portrait file loaded the list is empty, and callers test for that
// before indexing.
std::vector<std::string> DialogueEditorState::animationNames() const {
    std::vector<std::string> names;
    if (character->jsonFile)
        for (const auto& a : character->jsonFile->animations) names.push_back(a.anim.value_or(""));
    return names;
}

// curAnim counts from 0 and the label from 1: index 1 of four animations reads "(2 / 4)". An empty
// list or an index outside it shows the error text instead.
void DialogueEditorState::showAnimText() {
    const auto names = animationNames();
    if (names.empty() || curAnim < 0 || curAnim >= static_cast<int>(names.size())) {
        animText->setText(NO_ANIMATIONS);
        return;
    }
    animText->setText("Animation: " + names[static_cast<size_t>(curAnim)] + " (" +
                      std::to_string(curAnim + 1) + " / " + std::to_string(names.size()) +
                      ") - Press W or S to scroll");
}

// Wrapping is meant for single steps: with five lines, 4 + 1 gives 5 and goes to 0, and 0 - 1 goes
// to 4. A bigger jump past either end lands on the first or last line, not on the remainder.
// Calling it with 0 refreshes the view and pulls back an index left past the end.
void DialogueEditorState::changeText(int add) {
    const int count = static_cast<int>(dialogueFile.dialogue.size());
    curSelected += add;
    if (curSelected < 0) curSelected = count - 1;
    if (curSelected >= count) curSelected = 0;

    DialogueLine& line = currentLine();
    characterInputText->setText(line.portrait.value_or(""));
    lineInputText->setText(line.text.value_or(""));
    angryCheckbox->setChecked(line.boxState.value_or("") == "angry");
    speedStepper->setValue(line.speed.value_or(0));

    // The old index belongs to the previous line's portrait. Starting at 0 also gives the
    // fallback: if the stored expression is not among the new portrait's animations, the first one
    // is previewed and the line keeps its stored value.
    curAnim = 0;
    character->reloadCharacterJson(characterInputText->text());
    reloadCharacter();
    updateTextBox();
    // Has to run before playAnim() below, which reads finishedText from the Alphabet created here.
    reloadText(line.speed.value_or(DEFAULT_SPEED));

    const auto names = animationNames();
    if (!names.empty()) {
        const auto found = std::find(names.begin(), names.end(), line.expression.value_or(""));
        if (found != names.end()) curAnim = static_cast<int>(found - names.begin());
        character->playAnim(names[static_cast<size_t>(curAnim)], daText->finishedText);
    }
    showAnimText();
    characterAnimSpeed();
    selectedText->setText("Line: (" + std::to_string(curSelected + 1) + " / " + std::to_string(count) +
                          ") - Press A or D to scroll");
}

// Both callers run reloadCharacterJson() first, so the rebuild and placement work from the newly
// named portrait. If no animation is current afterwards, the label shows the error text.
void DialogueEditorState::reloadCharacter() {
    PortraitPreview::reload(*character);
    PortraitPreview::place(*character);
    character->playAnim();
    characterAnimSpeed();
    if (character->animation.curAnim())
        showAnimText();
    else
        animText->setText(NO_ANIMATIONS);
}

// Replaces the preview text, which restarts the typing. Speed 0 shows the whole text at once and
// leaves the portrait's animation alone; a positive speed also restarts the selected expression,
// as if the line were being spoken.
void DialogueEditorState::reloadText(double speed) {
    if (daText) {
        // The typing timer is stopped first so that it cannot fire on a destroyed text. Passing
        // true to remove() takes the slot out of the group too, so repeated reloads don't leave
        // empty slots behind.
        daText->killTheTimer();
        daText->kill();
        remove(daText, true);
        daText->destroy();
    }
    speed = storedSpeed(speed);
    std::string text = lineInputText->text();
    // Only the preview gets the space; the field, and the line stored from it, stay empty.
    if (text.empty()) text = " ";
    daText = std::make_shared<Alphabet>(DialogueBoxNimbus::DEFAULT_TEXT_X, DialogueBoxNimbus::DEFAULT_TEXT_Y,
                                        text, false, true, speed, TEXT_SIZE);
    add(daText);

    const auto names = animationNames();
    if (speed > 0 && curAnim >= 0 && curAnim < static_cast<int>(names.size()) &&
        character->dialogueAnimations.count(names[static_cast<size_t>(curAnim)])) {
        character->playAnim(names[static_cast<size_t>(curAnim)]);
        characterAnimSpeed();
    }
    std::string state = lineInputText->text();
    if (state.empty()) state = "(Empty)";
    // Discord wants at least two characters in this text, so short ones are padded: "a" goes out
    // as three characters and "ab" as four.
    if (state.size() < 3) state += "  ";
    DiscordClient::changePresence("Dialogue Editor", state);
}

// Changes only the animation that is playing now, so it is called after playAnim() has chosen one.
// Without a current animation it does nothing.
void DialogueEditorState::characterAnimSpeed() {
    if (const auto& anim = character->animation.curAnim())
        anim->frameRate = PortraitPreview::talkFrameRate(speedStepper->value());
}

// The shape depends on the portrait as well as on the checkbox, which is why it is refreshed after
// each portrait reload.
void DialogueEditorState::updateTextBox() {
    PortraitPreview::shapeBubble(*box, *character, angryCheckbox->checked());
}

void DialogueEditorState::getEvent(const std::string& name, FlxBasic* sender, const std::any&,
                                   const std::vector<std::any>&) {
    if (name == FlxUIInputText::CHANGE_EVENT && sender == characterInputText.get()) {
        character->reloadCharacterJson(characterInputText->text());
        reloadCharacter();
        updateTextBox();
        const auto names = animationNames();
        if (!names.empty()) {
            curAnim = 0;
            // A name listed in the portrait file may still be absent from dialogueAnimations, so
            // it is looked up there before it is played.
            if (character->dialogueAnimations.count(names[0])) {
                character->playAnim(names[0], daText->finishedText);
                showAnimText();
            } else {
                animText->setText(NO_ANIMATIONS);
            }
            characterAnimSpeed();
        }
        // The name is stored as typed, whether or not a portrait was found under it.
        currentLine().portrait = characterInputText->text();
        prompt->changed();
    } else if (name == FlxUIInputText::CHANGE_EVENT && sender == lineInputText.get()) {
        // Speed 0 shows the full text after each edit instead of typing it out again; SPACE or a
        // change of the stepper plays it at the set speed.
        reloadText(0);
        currentLine().text = lineInputText->text();
        prompt->changed();
    } else if (name == FlxUINumericStepper::CHANGE_EVENT && sender == speedStepper.get()) {
        reloadText(speedStepper->value());
        currentLine().speed = storedSpeed(speedStepper->value());
        prompt->changed();
    }
}

// The index and the label move even when the animation is missing from dialogueAnimations. In that
// case the portrait and the stored expression stay as they were, and nothing is marked as changed.
void DialogueEditorState::stepExpression(int step) {
    const auto names = animationNames();
    if (names.empty()) return;
    curAnim += step;
    const int count = static_cast<int>(names.size());
    if (curAnim < 0) curAnim = count - 1;
    if (curAnim >= count) curAnim = 0;
    const std::string& anim = names[static_cast<size_t>(curAnim)];
    if (character->dialogueAnimations.count(anim)) {
        character->playAnim(anim, daText->finishedText);
        currentLine().expression = anim;
        prompt->changed();
    }
    showAnimText();
}

void DialogueEditorState::removeLine() {
    dialogueFile.dialogue.erase(dialogueFile.dialogue.begin() + curSelected);
    if (dialogueFile.dialogue.empty()) dialogueFile.dialogue.push_back(copyDefaultLine());
    prompt->changed();
    changeText();
}

// curSelected is at most size - 1, so the insert position is at most end(). Stepping by 1 then
// lands on the new line.
void DialogueEditorState::insertLine() {
    dialogueFile.dialogue.insert(dialogueFile.dialogue.begin() + curSelected + 1, copyDefaultLine());
    prompt->changed();
    changeText(1);
}

void DialogueEditorState::update(double elapsed) {
    // Set once leaving has been confirmed; from then on keys, prompt and file dialog are no longer
    // handled here.
    if (transitioning) {
        MusicBeatState::update(elapsed);
        return;
    }
    if (const auto& anim = character->animation.curAnim()) {
        // While the text is being typed, a finished animation restarts so the portrait keeps
        // talking. Once the text is done, only looping animations are played again, this time with
        // the flag for finished text set.
        if (daText && !daText->finishedText) {
            if (anim->finished) anim->restart();
        } else if (character->animationIsLoop() && anim->finished) {
            character->playAnim(anim->name(), true);
        }
    }
    fileDialog->update(elapsed);

    // When this returns true, the frame's keys belong to the prompt, and neither the field
    // handling nor the shortcuts below run.
    bool typing = prompt->update();
    // Handled after the field has taken this frame's letters, so the row break lands after them.
    const bool enterInLine = !typing && lineInputText->hasFocus() && FlxG::keys.justPressed(FlxKey::ENTER);
    if (!typing) typing = EditorTyping::update(blockPressWhileTypingOn, true, true, lineInputText.get());
    if (!typing) {
        auto& keys = FlxG::keys;
        if (keys.justPressed(FlxKey::SPACE)) reloadText(speedStepper->value());
        if (keys.justPressed(FlxKey::ESCAPE)) {
            prompt->ask("leave", [this] {
                EditorScreens::backToEditorMenu();
                transitioning = true;
            });
        }
        // Asked again because ESCAPE may have opened the prompt just above, and the other
        // shortcuts must not act in that same frame.
        if (!prompt->open()) {
            // The three arrays are read in parallel: index 0 steps forward with W or D, index 1
            // steps back with S or A.
            int negaMult[] = {1, -1};
            int controlAnim[] = {FlxKey::W, FlxKey::S};
            int controlText[] = {FlxKey::D, FlxKey::A};
            for (int i = 0; i < 2; ++i) {
                if (keys.justPressed(controlAnim[i])) stepExpression(negaMult[i]);
                if (keys.justPressed(controlText[i])) changeText(negaMult[i]);
            }
            if (keys.justPressed(FlxKey::O))
                removeLine();
            else if (keys.justPressed(FlxKey::P))
                insertLine();
        }
    }
    MusicBeatState::update(elapsed);
    if (enterInLine && lineInputText->hasFocus()) {
        // A row break at the end of the line; the line and the preview take it with the field's
        // next change.
        const int caret = lineInputText->caretIndex();
        // Appends two characters, a backslash and an n, not a real newline. That is why the caret
        // moves by 2: at the end of "coolswag" it goes from 8 to 10.
        lineInputText->setText(lineInputText->text() + "\\n");
        lineInputText->setCaretIndex(caret + 2);
    }
}

// All checks work on a separate copy, so a refused record leaves the open file and its unsaved
// state untouched.
bool DialogueEditorState::takeDialogue(const Json::Value& record, std::string* reason) {
    auto refuse = [&](const std::string& why) {
        if (reason) *reason = why;
        return false;
    };
    const Json::Value* lines = Json::getArray(record, "dialogue");
    if (!record.is_object() || !lines) return refuse("it has no \"dialogue\" list");
    auto file = DialogueFile::fromJson(record, "dialogue");
    if (!file) return refuse("it holds no JSON object");
    // Null lines are skipped: the box would skip them too.
    auto& list = file->dialogue;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& line) { return !line; }), list.end());
    if (list.empty()) return refuse("it has no dialogue lines");
    dialogueFile = std::move(*file);
    // A file just loaded has nothing unsaved. changeText() then keeps the current index if the new
    // file is long enough: index 3 stays in a file of ten lines, but goes to 0 in a file of two.
    prompt->saved();
    changeText();
    return true;
}

void DialogueEditorState::loadDialogue() {
    fileDialog->loadRecord(
        [this](const Json::Value& record, std::string* why) { return takeDialogue(record, why); },
        "dialogue file");
}

void DialogueEditorState::saveDialogue() {
    const std::string text = dialogueFile.toText();
    // An empty text opens no save dialog.
    if (!text.empty()) fileDialog->save(text, "dialogue.json", "dialogue.json");
}
