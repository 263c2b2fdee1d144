// The character editor's frame: the current-animation text, the text fields, and the keys.
#include "characters/Character.hpp"
#include "core/FlxG.hpp"
#include "core/NumberCast.hpp"
#include "editors/EditorTyping.hpp"
#include "editors/FlxUIDropDownMenuCustom.hpp"
#include "editors/content/CharacterEditorState.hpp"
#include "editors/content/MasterEditorMenu.hpp"
#include "gfx/FlxAnimation.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "input/FlxMouse.hpp"
#include "play/PlayState.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUINumericStepper.hpp"

namespace {
// View speed in pixels per second, four times that with Shift.
constexpr double VIEW_SPEED = 500, VIEW_SHIFT_FACTOR = 4;
// Added once per key press, not per second: the arrows are read with justPressed, so holding one
// does not repeat the nudge.
constexpr int OFFSET_STEP = 1, OFFSET_SHIFT_STEP = 10;
}  // namespace

std::vector<std::shared_ptr<FlxUIInputText>> CharacterEditorState::textFields() const {
    return {animationInputText, imageInputText, healthIconInputText, animationNameInputText,
            animationIndicesInputText};
}

// Steppers that have not been built yet are left out, so the result can be shorter than the list
// here.
std::vector<std::shared_ptr<FlxUIInputText>> CharacterEditorState::stepperFields() const {
    std::vector<std::shared_ptr<FlxUIInputText>> out;
    for (const auto* stepper :
         {singDurationStepper.get(), scaleStepper.get(), positionXStepper.get(), positionYStepper.get(),
          positionCameraXStepper.get(), positionCameraYStepper.get(), healthColorStepperR.get(),
          healthColorStepperG.get(), healthColorStepperB.get(), animationNameFramerate.get()})
        if (stepper) out.push_back(stepper->textField());
    return out;
}

// A list that has not been created counts as closed.
bool CharacterEditorState::anyListOpen() const {
    for (const auto* list : {charDropDown.get(), animationDropDown.get(), ghostDropDown.get()})
        if (list && list->isOpen()) return true;
    return false;
}

void CharacterEditorState::update(double elapsed) {
    const auto& list = character->animationsArray;
    // curAnim can point past the end after the list has shrunk; the text is then blank until
    // handleKeys wraps the index.
    if (curAnim >= 0 && curAnim < static_cast<int>(list.size())) {
        std::string text = list[curAnim].anim;
        auto anim = character->animation.getByName(text);
        // Flags an entry whose animation is missing or matched no frames, shown for example as
        // "idle (ERROR!)".
        if (!anim || anim->numFrames() < 1) text += " (ERROR!)";
        textAnim->setText(text);
    } else {
        textAnim->setText("");
    }
    // Runs before the early return below, so the file dialog keeps being served while a question
    // or a text field holds the keys.
    fileDialog.update(elapsed);

    // The question about unsaved edits takes the keys while it shows.
    // The steppers' number fields get no paste: their text goes through the stepper.
    if (unsaved.update() || EditorTyping::update(textFields(), true) ||
        EditorTyping::update(stepperFields(), false, false)) {
        // The widgets still need their update here, or the field being typed in would stop
        // responding.
        MusicBeatState::update(elapsed);
        return;
    }

    // An open list takes Up and Down for scrolling, so the keys wait until it is closed.
    if (!anyListOpen()) {
        if (FlxG::keys.justPressed(FlxKey::ESCAPE)) {
            unsaved.ask("leave", [this] { leave(); });
            // With nothing unsaved, ask runs leave at once and no question opens. The frame ends
            // there because the state is already being switched; with the question open, the rest
            // of the frame goes on.
            if (!unsaved.open()) return;
        } else {
            handleKeys(elapsed);
        }
    }

    camMenu->zoom = FlxG::camera->zoom;
    // Done every full frame, so the ghost follows when the position steppers move the character.
    ghostChar->setPosition(character->x, character->y);
    MusicBeatState::update(elapsed);
}

void CharacterEditorState::leave() {
    if (goToPlayState)
        MusicBeatState::switchState(std::make_shared<PlayState>());
    else
        MasterEditorMenu::returnFromEditor();
    FlxG::mouse.visible = false;
}

void CharacterEditorState::handleKeys(double elapsed) {
    auto& keys = FlxG::keys;
    auto& camera = *FlxG::camera;
    if (keys.justPressed(FlxKey::R)) camera.zoom = 1;
    if (keys.pressed(FlxKey::E) && camera.zoom < ZOOM_MAX) {
        // The step grows with the current zoom, so zooming feels equally fast at any level: at
        // zoom 2 a frame of 0.016 s adds 0.032. The clamp catches a step past the limit.
        camera.zoom += elapsed * camera.zoom;
        if (camera.zoom > ZOOM_MAX) camera.zoom = ZOOM_MAX;
    }
    if (keys.pressed(FlxKey::Q) && camera.zoom > ZOOM_MIN) {
        camera.zoom -= elapsed * camera.zoom;
        if (camera.zoom < ZOOM_MIN) camera.zoom = ZOOM_MIN;
    }

    if (keys.pressed(FlxKey::I) || keys.pressed(FlxKey::J) || keys.pressed(FlxKey::K) ||
        keys.pressed(FlxKey::L)) {
        double step = VIEW_SPEED * elapsed;
        if (keys.pressed(FlxKey::SHIFT)) step *= VIEW_SHIFT_FACTOR;
        if (keys.pressed(FlxKey::I))
            camFollow->y -= step;
        else if (keys.pressed(FlxKey::K))
            camFollow->y += step;
        if (keys.pressed(FlxKey::J))
            camFollow->x -= step;
        else if (keys.pressed(FlxKey::L))
            camFollow->x += step;
    }

    auto& list = character->animationsArray;
    // Without this the wrap below would leave curAnim at -1 and the indexing would read outside
    // the list.
    if (list.empty()) return;
    if (keys.justPressed(FlxKey::W)) --curAnim;
    if (keys.justPressed(FlxKey::S)) ++curAnim;
    // Wraps both ways: with five animations, W at 0 goes to 4 and S at 4 goes to 0. An index left
    // too high by a shorter list also returns to 0, which nudgeOffset relies on.
    if (curAnim < 0) curAnim = static_cast<int>(list.size()) - 1;
    if (curAnim >= static_cast<int>(list.size())) curAnim = 0;

    if (keys.justPressed(FlxKey::S) || keys.justPressed(FlxKey::W) || keys.justPressed(FlxKey::SPACE)) {
        character->playAnim(list[curAnim].anim, true);
        genBoyOffsets();
    }

    const int amount = keys.pressed(FlxKey::SHIFT) ? OFFSET_SHIFT_STEP : OFFSET_STEP;
    // A sprite's offset is subtracted from its position, so a larger x moves the picture left and
    // a larger y moves it up.
    if (keys.justPressed(FlxKey::LEFT)) nudgeOffset(amount, 0);
    if (keys.justPressed(FlxKey::RIGHT)) nudgeOffset(-amount, 0);
    if (keys.justPressed(FlxKey::UP)) nudgeOffset(0, amount);
    if (keys.justPressed(FlxKey::DOWN)) nudgeOffset(0, -amount);
}

// Expects curAnim to be a valid index, which handleKeys ensures before calling.
void CharacterEditorState::nudgeOffset(int dx, int dy) {
    CharacterAnimation& a = character->animationsArray[curAnim];
    // An entry without a pair starts from [0, 0].
    const int x = a.offsets.size() >= 2 ? Std::toInt(a.offsets[0]) : 0;
    const int y = a.offsets.size() >= 2 ? Std::toInt(a.offsets[1]) : 0;
    a.setOffsets(x + dx, y + dy);
    // The entry holds the values to be saved, while playAnim works from the offsets registered on
    // each character, so all three are written with the same numbers.
    character->addOffset(a.anim, x + dx, y + dy);
    ghostChar->addOffset(a.anim, x + dx, y + dy);
    // Playing it again applies the new offset; false avoids forcing a restart of an animation that
    // is already running.
    character->playAnim(a.anim, false);
    // The ghost is refreshed only if it shows the same animation; otherwise playing this one would
    // replace the pose chosen for comparison.
    if (ghostChar->animation.curAnim() && character->animation.curAnim() &&
        ghostChar->animation.name() == character->animation.name())
        ghostChar->playAnim(a.anim, false);
    genBoyOffsets();
    markChanged();
}
