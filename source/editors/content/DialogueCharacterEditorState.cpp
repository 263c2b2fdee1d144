/*
 * Runs the dialogue portrait editor screen: it builds the cameras, sprites and texts, then turns
 * keys into changes of the view, the ghosts and the animation offsets on each update. The state
 * they share is the portrait's record, reached through record(); an edit goes there first and is
 * then copied to both ghosts. An offset edit, for example, passes from handleOffsetKeys() to the
 * record, then to the texts and the ghosts, and last to the unsaved-changes prompt. create() has
 * to run before update(), which uses the sprites and tab boxes without checking them.
 */
#include "editors/content/DialogueCharacterEditorState.hpp"

#include <algorithm>
#include <cmath>

#include "app/Alphabet.hpp"
#include "app/ClientPrefs.hpp"
#include "app/DiscordClient.hpp"
#include "app/Paths.hpp"
#include "core/FlxG.hpp"
#include "editors/EditorFileDialog.hpp"
#include "editors/EditorScreens.hpp"
#include "editors/EditorTyping.hpp"
#include "editors/EditorUnsavedPrompt.hpp"
#include "editors/FlxUIDropDownMenuCustom.hpp"
#include "editors/PortraitPreview.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxCameraFrontEnd.hpp"
#include "gfx/FlxSpriteGroup.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "input/FlxMouse.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUITabMenu.hpp"

namespace {
constexpr double ANIM_FPS = 24;
constexpr double BOX_SIZE = 0.9;
constexpr double TEXT_SIZE = 0.7;
constexpr double TYPING_SPEED = 0.05;
// Used while both ghosts show, so that each can be seen through the other; a ghost shown alone
// gets 1.
constexpr double GHOST_ALPHA = 0.6;
// Camera pan in pixels per second, and with Shift.
constexpr double PAN_SPEED = 300, FAST_PAN_SPEED = 1200;
constexpr double MIN_ZOOM = 0.1, MAX_ZOOM = 1;

std::string listText(const std::vector<double>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ",";
        out += Json::stringify(Json::Value(values[i]));
    }
    return out + "]";
}

// Only grows a list: [5] with size 2 becomes [5, 0], while a list of three numbers keeps all
// three.
void ensureSize(std::vector<double>& values, size_t size) {
    if (values.size() < size) values.resize(size, 0.0);
}
}  // namespace

DialogueCharacterEditorState::DialogueCharacterEditorState() : MusicBeatState() {
    fileDialog = std::make_unique<EditorFileDialog>();
    prompt = std::make_unique<EditorUnsavedPrompt>();
    // saveCharacter() only hands the text to the dialog, so the prompt learns of a finished save
    // through this callback.
    fileDialog->onSaved = [this] { prompt->saved(); };
}

// Defined here because the header only forward-declares the dialog and prompt types, and
// unique_ptr needs the complete types to delete them.
DialogueCharacterEditorState::~DialogueCharacterEditorState() = default;

void DialogueCharacterEditorState::destroy() {
    // The dialog's callbacks hold a raw pointer to this screen, so it is detached before the
    // screen is torn down.
    fileDialog->detach();
    MusicBeatState::destroy();
}

// Creates an empty record on first use, so callers can read and write fields without checking that
// a file was loaded. The portrait itself must already exist.
DialogueCharacterFile& DialogueCharacterEditorState::record() {
    if (!character->jsonFile) character->jsonFile = DialogueCharacterFile{};
    return *character->jsonFile;
}

void DialogueCharacterEditorState::create() {
    persistentUpdate = true;
    persistentDraw = true;
    camGame = std::make_shared<FlxCamera>();
    camGame->bgColor = 0xFF808080;
    camOther = std::make_shared<FlxCamera>();
    camOther->bgColor = 0x00000000;
    FlxG::cameras.reset(camGame);
    FlxG::cameras.add(camOther, true);
    // camGame is no longer a default draw target, so whatever belongs on it has to be given onGame
    // explicitly.
    FlxG::cameras.setDefaultDrawTarget(camGame, false);
    const std::vector<std::shared_ptr<FlxCamera>> onGame{camGame};

    mainGroup = std::make_shared<FlxSpriteGroup>();
    mainGroup->cameras = onGame;
    hudGroup = std::make_shared<FlxSpriteGroup>();
    hudGroup->cameras = onGame;
    add(mainGroup);
    add(hudGroup);

    character = std::make_shared<DialogueCharacter>();
    character->scrollFactor.set(0, 0);
    mainGroup->add(character);

    // The ghosts are added to the screen and not to mainGroup. That lets the "Animations" tab fade
    // the portrait out through the group's alpha while the ghosts stay visible, but it also means
    // update() has to copy the portrait's position to them.
    for (auto* ghost : {&ghostLoop, &ghostIdle}) {
        *ghost = std::make_shared<DialogueCharacter>();
        (*ghost)->alpha = 0;
        (*ghost)->color = ghost == &ghostLoop ? 0xFFFF0000 : 0xFF0000FF;
        (*ghost)->isGhost = true;
        (*ghost)->jsonFile = character->jsonFile;
        (*ghost)->cameras = onGame;
        add(*ghost);
    }

    box = std::make_shared<FlxSprite>(70, 370);
    if (auto atlas = Paths::getSparrowAtlas("speech_bubble"); atlas && atlas->numFrames() > 0)
        box->setFrames(atlas);
    box->scrollFactor.set(0, 0);
    box->antialiasing = ClientPrefs::globalAntialiasing;
    box->animation.addByPrefix("normal", "speech bubble normal", ANIM_FPS);
    box->animation.addByPrefix("center", "speech bubble middle", ANIM_FPS);
    box->animation.play("normal", true);
    // A bubble 1001 pixels wide becomes floor(900.9) = 900. updateHitbox() has to follow, since
    // setGraphicSize() changes the scale and leaves the hitbox at its old size.
    box->setGraphicSize(std::floor(box->width * BOX_SIZE));
    box->updateHitbox();
    hudGroup->add(box);

    const std::vector<std::shared_ptr<FlxCamera>> onOther{camOther};
    tipText = std::make_shared<FlxText>(10, 10, FlxG::width - 20, TIP_TEXT_MAIN);
    tipText->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, FlxTextAlign::RIGHT);
    tipText->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000, 1);
    tipText->cameras = onOther;
    tipText->scrollFactor.set(0, 0);
    add(tipText);
    for (auto* text : {&offsetLoopText, &offsetIdleText}) {
        *text = std::make_shared<FlxText>(10, text == &offsetLoopText ? 10 : 46, 0, "", 32);
        (*text)->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, FlxTextAlign::LEFT);
        (*text)->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000, 1);
        (*text)->cameras = onOther;
        (*text)->scrollFactor.set(0, 0);
        (*text)->visible = false;
        add(*text);
    }

    // The order matters from here: reloadCharacter() writes to the offset texts, so they must
    // exist by now, and updateCharTypeBox() further down needs the checkboxes made by
    // addEditorBox().
    reloadCharacter();
    updateTextBox();
    reloadText();
    addEditorBox();
    fileDialog->statusText->cameras = onOther;
    // The status text and then the prompt are added last, so they draw over the other texts on
    // camOther.
    add(fileDialog->statusText);
    prompt->view->cameras = onOther;
    add(prompt->view);
    FlxG::mouse.visible = true;
    updateCharTypeBox();
    MusicBeatState::create();
}

void DialogueCharacterEditorState::reloadCharacter() {
    mainGroup->syncMembers();
    for (auto* portrait : {&character, &ghostLoop, &ghostIdle}) {
        // Each ghost gets the portrait's record before its own reload, otherwise it would be
        // rebuilt from the previous one.
        if (portrait != &character) (*portrait)->jsonFile = character->jsonFile;
        PortraitPreview::reload(**portrait);
    }
    PortraitPreview::place(*character, mainGroup->x, mainGroup->y);
    character->playAnim();
    // Every reload with animations moves the selection back to the first entry, so the offset keys
    // act on that one until another is picked. If the first entry has no name, curSelectedAnim
    // becomes empty and the offset keys do nothing.
    if (!record().animations.empty()) {
        const DialogueAnimation& first = record().animations.front();
        curSelectedAnim = first.anim;
        if (first.anim) {
            ghostLoop->playAnim(*first.anim);
            ghostIdle->playAnim(*first.anim, true);
        }
        showOffsets(first);
    }
    DiscordClient::changePresence("Dialogue Character Editor", "Editting: " + record().image.value_or(""));
}

void DialogueCharacterEditorState::showOffsets(const DialogueAnimation& animation) {
    offsetLoopText->setText("Loop: " + listText(animation.loop_offsets));
    offsetIdleText->setText("Idle: " + listText(animation.idle_offsets));
}

void DialogueCharacterEditorState::reloadText() {
    hudGroup->syncMembers();
    if (daText) {
        // The old line's typing timer is stopped before the object is destroyed, so that it cannot
        // fire on a dead text.
        daText->killTheTimer();
        daText->kill();
        hudGroup->remove(daText, true);
        daText->destroy();
    }
    daText = std::make_shared<Alphabet>(0, 0, DEFAULT_TEXT, false, true, TYPING_SPEED, TEXT_SIZE);
    // The position is set before add(), because a sprite group shifts a new member by its own
    // position. The line therefore lands inside the bubble even when the view is panned.
    daText->x = DialogueBoxNimbus::DEFAULT_TEXT_X;
    daText->y = DialogueBoxNimbus::DEFAULT_TEXT_Y;
    hudGroup->add(daText);
}

void DialogueCharacterEditorState::updateTextBox() {
    // Reset first, since an earlier "left" may have mirrored the bubble. "right" and unknown
    // values keep the plain unflipped one.
    box->flipX = false;
    std::string anim = "normal";
    const std::string pos = character->dialoguePos();
    if (pos == "left")
        box->flipX = true;
    else if (pos == "center")
        anim = "center";
    box->animation.play(anim, true);
    DialogueBoxNimbus::updateBoxOffsets(*box);
}

// State 0 shows both ghosts at 0.6, state 1 only the blue idle one at full opacity, and state 2
// only the red talking one at full opacity.
void DialogueCharacterEditorState::showGhosts() {
    ghostLoop->visible = currentGhosts != 1;
    ghostIdle->visible = currentGhosts != 2;
    ghostLoop->alpha = currentGhosts == 2 ? 1 : GHOST_ALPHA;
    ghostIdle->alpha = currentGhosts == 1 ? 1 : GHOST_ALPHA;
}

// Both offset lists must hold at least two numbers, because they are indexed without a check;
// handleOffsetKeys() sees to that.
void DialogueCharacterEditorState::applyGhostOffsets(const DialogueAnimation& animation) {
    // The three portraits keep copies of the entry; give them the edited one.
    for (auto* portrait : {&character, &ghostLoop, &ghostIdle}) {
        if (portrait != &character) (*portrait)->jsonFile = character->jsonFile;
        if (animation.anim) (*portrait)->dialogueAnimations[*animation.anim] = animation;
    }
    // Set directly on the sprites, so the move shows at once without restarting the animations.
    ghostLoop->offset.set(animation.loop_offsets[0], animation.loop_offsets[1]);
    ghostIdle->offset.set(animation.idle_offsets[0], animation.idle_offsets[1]);
}

void DialogueCharacterEditorState::handleOffsetKeys(double step) {
    if (!curSelectedAnim || !character->dialogueAnimations.count(*curSelectedAnim)) return;
    // The entry the portrait plays under that name: the last one of the name.
    DialogueAnimation* entry = nullptr;
    for (auto& a : record().animations)
        if (a.anim == curSelectedAnim) entry = &a;
    if (!entry) return;
    struct Move {
        int key;
        bool loop;
        size_t index;
        double sign;
    };
    // A sprite is drawn at its position minus its offset, so moving left or up means adding. With
    // Shift held, A turns a loop offset of [5, 0] into [15, 0], which shifts the red ghost 10
    // pixels left.
    static const Move moves[] = {{FlxKey::A, true, 0, 1},       {FlxKey::W, true, 1, 1},
                                 {FlxKey::D, true, 0, -1},      {FlxKey::S, true, 1, -1},
                                 {FlxKey::LEFT, false, 0, 1},   {FlxKey::UP, false, 1, 1},
                                 {FlxKey::RIGHT, false, 0, -1}, {FlxKey::DOWN, false, 1, -1}};
    bool moved = false;
    for (const Move& m : moves) {
        // One step per key press; holding the key does not repeat it.
        if (!FlxG::keys.justPressed(m.key)) continue;
        auto& offsets = m.loop ? entry->loop_offsets : entry->idle_offsets;
        ensureSize(offsets, 2);
        offsets[m.index] += step * m.sign;
        moved = true;
    }
    if (!moved) return;
    // Perhaps only one list was moved and grown above, but applyGhostOffsets() reads both.
    ensureSize(entry->loop_offsets, 2);
    ensureSize(entry->idle_offsets, 2);
    showOffsets(*entry);
    applyGhostOffsets(*entry);
    prompt->changed();
}

void DialogueCharacterEditorState::update(double elapsed) {
    // Once leaving has begun, no keys are read and no edits are made; only the base class keeps
    // running.
    if (transitioning) {
        MusicBeatState::update(elapsed);
        return;
    }
    // While the sample line is typing, a finished animation is restarted so the portrait keeps
    // talking. When the line is done, a looping animation is swapped for the idle version of the
    // same name.
    if (const auto& anim = character->animation.curAnim()) {
        if (daText && daText->finishedText) {
            if (character->animationIsLoop()) character->playAnim(anim->name(), true);
        } else if (anim->finished) {
            anim->restart();
        }
    }
    fileDialog->update(elapsed);

    // The prompt goes first: while it reports true, the typing check is not run at all.
    const bool blocked = prompt->update() || EditorTyping::update(blockPressWhileTypingOn, true, false);
    if (!blocked && !animationDropDown->isOpen()) {
        EditorTyping::restoreVolumeKeys();
        auto& keys = FlxG::keys;
        const std::string tab = UI_mainbox->selectedTabId();
        if (keys.justPressed(FlxKey::SPACE) && tab == "Character") {
            character->playAnim();
            updateTextBox();
            reloadText();
        }
        const bool shift = keys.pressed(FlxKey::SHIFT);
        const double speed = shift ? FAST_PAN_SPEED : PAN_SPEED;
        const double step = shift ? 10 : 1;
        // Panning moves the group and not camGame, because the tab boxes are drawn by that camera
        // too and should stay put. J pushes the portrait right, as if the camera went left; a
        // frame of 0.02 s moves it 6 pixels, or 24 with Shift.
        if (keys.pressed(FlxKey::J)) mainGroup->x += elapsed * speed;
        if (keys.pressed(FlxKey::I)) mainGroup->y += elapsed * speed;
        if (keys.pressed(FlxKey::L)) mainGroup->x -= elapsed * speed;
        if (keys.pressed(FlxKey::K)) mainGroup->y -= elapsed * speed;
        if (tab == "Animations") handleOffsetKeys(step);

        // The step is proportional to the current zoom, so zooming feels even at each level: at
        // 0.5 a frame of 0.02 s gives 0.49. The clamp stops a long frame from passing the limit.
        if (keys.pressed(FlxKey::Q) && camGame->zoom > MIN_ZOOM)
            camGame->zoom = std::max(MIN_ZOOM, camGame->zoom - elapsed * camGame->zoom);
        if (keys.pressed(FlxKey::E) && camGame->zoom < MAX_ZOOM)
            camGame->zoom = std::min(MAX_ZOOM, camGame->zoom + elapsed * camGame->zoom);

        if (keys.justPressed(FlxKey::H)) {
            if (tab == "Animations") {
                currentGhosts = (currentGhosts + 1) % 3;
                showGhosts();
            } else {
                hudGroup->visible = !hudGroup->visible;
            }
        }
        if (keys.justPressed(FlxKey::R)) {
            camGame->zoom = 1;
            mainGroup->x = 0;
            mainGroup->y = 0;
            hudGroup->visible = true;
        }

        // True only on the first unblocked frame after a tab switch, as lastTab is updated at the
        // end of the block.
        if (tab != lastTab) {
            if (tab == "Animations") {
                // Fading by alpha leaves hudGroup->visible as the H key set it, so a bubble hidden
                // by the user is still hidden on return.
                hudGroup->alpha = 0;
                mainGroup->alpha = 0;
                ghostLoop->alpha = GHOST_ALPHA;
                ghostIdle->alpha = GHOST_ALPHA;
                tipText->setText(TIP_TEXT_OFFSET);
                offsetLoopText->visible = true;
                offsetIdleText->visible = true;
            } else {
                hudGroup->alpha = 1;
                mainGroup->alpha = 1;
                ghostLoop->alpha = 0;
                ghostIdle->alpha = 0;
                tipText->setText(TIP_TEXT_MAIN);
                offsetLoopText->visible = false;
                offsetIdleText->visible = false;
                character->playAnim();
                updateTextBox();
                reloadText();
            }
            lastTab = tab;
            currentGhosts = 0;
        }

        if (keys.justPressed(FlxKey::ESCAPE)) {
            // Leaving happens inside the callback, so nothing is torn down unless the prompt runs
            // it.
            prompt->ask("leave", [this] {
                EditorScreens::backToEditorMenu();
                transitioning = true;
            });
        }
        // Stays below the pan and reset keys, so that the ghosts and the bubble take this frame's
        // position and do not trail behind the portrait.
        mainGroup->syncMembers();
        ghostLoop->setPosition(character->x, character->y);
        ghostIdle->setPosition(character->x, character->y);
        hudGroup->x = mainGroup->x;
        hudGroup->y = mainGroup->y;
    }
    MusicBeatState::update(elapsed);
}
