// The character editor's screen: construction, the character and its ghost, the backgrounds, the
// offset list, the camera marker, presence and saving.
#include "editors/content/CharacterEditorState.hpp"

#include <algorithm>
#include <cmath>

#include "app/ClientPrefs.hpp"
#include "app/DiscordClient.hpp"
#include "app/Paths.hpp"
#include "characters/BGSprite.hpp"
#include "characters/Character.hpp"
#include "characters/HealthIcon.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/Std.hpp"
#include "editors/FlxUIDropDownMenuCustom.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxCameraFrontEnd.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxMouse.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUITabMenu.hpp"

namespace {
// The engine's cross cursor, made by the content generator.
const std::string CURSOR_CROSS = "flixel/cursorCross";
constexpr int POINTER_SIZE = 40;
// The health bar picture's dark rim, in pixels; the play screen's bar fills the inside.
constexpr int HEALTH_BAR_RIM = 4;
constexpr double GHOST_ALPHA = 0.6;
// chooseGhost in the Animations tab writes the same 0.85 itself, so the two have to change
// together.
constexpr double SEE_THROUGH_ALPHA = 0.85;
// Player-side characters stand 670 px further right on the regular stage; the pixel school
// shifts a further 200 px and 220 px up.
constexpr double PLAYER_SHIFT_X = 670, PIXEL_PLAYER_SHIFT_X = 200, PIXEL_PLAYER_SHIFT_Y = 220;

// Kills, removes and destroys the members, leaving the group ready for refilling. It walks from
// the end because remove with true closes the gap, which would shift members not yet visited. The
// copied pointer keeps a member alive between its removal and destroy, and the last clear drops
// empty slots.
template <typename T>
void clearGroup(FlxTypedGroup<T>& group) {
    for (int i = static_cast<int>(group.members.size()) - 1; i >= 0; --i) {
        auto member = group.members[i];
        if (!member) continue;
        member->kill();
        group.remove(member, true);
        member->destroy();
    }
    group.members.clear();
}

// Lets a list that is too short, or empty, count as zeros instead of being read past its end.
double elementOr0(const std::vector<double>& list, size_t i) {
    return i < list.size() ? list[i] : 0.0;
}
}  // namespace

// An empty name opens the editor on "spooky".
CharacterEditorState::CharacterEditorState(const std::string& name, bool goToPlayState_)
    : daAnim(name.empty() ? "spooky" : name), goToPlayState(goToPlayState_) {}

CharacterEditorState::~CharacterEditorState() = default;

// The dialog is detached before the base class tears the screen down, as its onSaved handler from
// create refers to this object.
void CharacterEditorState::destroy() {
    fileDialog.detach();
    MusicBeatState::destroy();
}

std::string CharacterEditorState::tipText() {
    const std::string gap = "\n\t\t\t\n";
    return "E/Q - Camera Zoom In/Out" + gap + "JKLI - Move Camera" + gap + "\t\t\t\n" +
           "W/S - Previous/Next Animation" + gap + "Space - Play Animation" + gap +
           "Arrow Keys - Move Character Offset" + gap + "Hold Shift to Move 10x faster\n";
}

// The order matters. The cameras come first, as later objects are assigned to them; the layers and
// the background button come before loadChar, which fills and labels them; the health icon and
// offset list come after it, since they read the character. The tab boxes have to exist before the
// three add...UI calls fill them.
void CharacterEditorState::create() {
    camEditor = std::make_shared<FlxCamera>();
    camHUD = std::make_shared<FlxCamera>();
    // Transparent, so that the cameras underneath stay visible.
    camHUD->bgColor = 0x00000000;
    camMenu = std::make_shared<FlxCamera>();
    camMenu->bgColor = 0x00000000;
    // camEditor becomes the default camera. The other two are added with false, so objects without
    // cameras of their own are drawn on camEditor alone.
    FlxG::cameras.reset(camEditor);
    FlxG::cameras.add(camHUD, false);
    FlxG::cameras.add(camMenu, false);

    // Added before the character layer, so the backgrounds are drawn behind the character however
    // often they are rebuilt.
    bgLayer = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(bgLayer);
    charLayer = std::make_shared<FlxTypedGroup<Character>>();
    add(charLayer);

    cameraFollowPointer = std::make_shared<FlxSprite>();
    cameraFollowPointer->loadGraphic(Paths::image(CURSOR_CROSS));
    cameraFollowPointer->setGraphicSize(POINTER_SIZE, POINTER_SIZE);
    cameraFollowPointer->updateHitbox();
    cameraFollowPointer->color = FlxColor::WHITE;
    add(cameraFollowPointer);

    // Made here because loadChar runs reloadBGs, which sets its label; it is added to the screen
    // only later, after the tab boxes.
    changeBGbutton = std::make_shared<FlxUIButton>(FlxG::width - 360, 25, "", [this] {
        onPixelBG = !onPixelBG;
        reloadBGs();
    });
    changeBGbutton->cameras = {camMenu};

    // Names beginning with "bf" load as player-side characters and others as opponents. The second
    // argument is false because the offset list's group does not exist yet; genBoyOffsets is
    // called below once it does.
    loadChar(!daAnim.starts_with("bf"), false);

    healthBarBG = std::make_shared<FlxSprite>(30, FlxG::height - 75);
    healthBarBG->loadGraphic(Paths::image("healthBar"));
    healthBarBG->scrollFactor.set(0, 0);
    add(healthBarBG);
    healthBarBG->cameras = {camHUD};
    // The bar's picture is dark, so a tint alone would not show the colour: a white strip inside
    // its rim takes the same tint.
    healthBarFill =
        std::make_shared<FlxSprite>(healthBarBG->x + HEALTH_BAR_RIM, healthBarBG->y + HEALTH_BAR_RIM);
    // Both rims come off: a picture 600 wide leaves a strip of 592. The lower limit of 1 keeps the
    // size valid for a picture no larger than its rims.
    healthBarFill->makeGraphic(std::max(1, Std::toInt(healthBarBG->width) - 2 * HEALTH_BAR_RIM),
                               std::max(1, Std::toInt(healthBarBG->height) - 2 * HEALTH_BAR_RIM),
                               FlxColor::WHITE);
    healthBarFill->scrollFactor.set(0, 0);
    add(healthBarFill);
    healthBarFill->cameras = {camHUD};

    leHealthIcon = std::make_shared<HealthIcon>(character->healthIcon, false);
    leHealthIcon->y = FlxG::height - 150;
    add(leHealthIcon);
    leHealthIcon->cameras = {camHUD};

    dumbTexts = std::make_shared<FlxTypedGroup<FlxText>>();
    add(dumbTexts);
    dumbTexts->cameras = {camHUD};

    textAnim = std::make_shared<FlxText>(300, 16);
    textAnim->setFormat(Paths::font("vcr.ttf"), 16, FlxColor::WHITE, FlxTextAlign::RIGHT,
                        FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
    textAnim->setBorderSize(1);
    textAnim->setSize(32);
    textAnim->scrollFactor.set(0, 0);
    add(textAnim);
    textAnim->cameras = {camHUD};

    genBoyOffsets();

    // The camera follows this small object, so the view is scrolled by moving it rather than the
    // camera.
    camFollow = std::make_shared<FlxObject>(0, 0, 2, 2);
    camFollow->screenCenter();
    add(camFollow);
    FlxG::camera->follow(camFollow);

    // The tabs of the blank lines only space the lines out; the font has no glyph for them.
    std::string shownTips = tipText();
    std::erase(shownTips, '\t');
    auto tips = std::make_shared<FlxText>(FlxG::width - 20, FlxG::height, 0, shownTips, 12);
    tips->cameras = {camHUD};
    tips->setFormat("", 12, FlxColor::WHITE, FlxTextAlign::CENTER, FlxTextBorderStyle::OUTLINE,
                    FlxColor::BLACK);
    tips->setBorderSize(1);
    tips->scrollFactor.set(0, 0);
    // The text's size is known only after its format and border are set, so it is moved into the
    // corner last. A block 200 high on a screen 720 high ends up at y 530.
    tips->x -= tips->width;
    tips->y -= tips->height - 10;
    add(tips);

    UI_box = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::TabDef>{{"Settings", "Settings"}}, true);
    UI_box->cameras = {camMenu};
    UI_box->resize(250, 120);
    UI_box->x = FlxG::width - 275;
    UI_box->y = 25;
    UI_box->scrollFactor.set(0, 0);

    UI_characterbox = std::make_shared<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::TabDef>{{"Character", "Character"}, {"Animations", "Animations"}},
        true);
    UI_characterbox->cameras = {camMenu};
    UI_characterbox->resize(350, 250);
    // Being 100 wider and starting 100 further left, this box ends at the same right edge as the
    // settings box, 25 px from the screen's side.
    UI_characterbox->x = UI_box->x - 100;
    UI_characterbox->y = UI_box->y + UI_box->height;
    UI_characterbox->scrollFactor.set(0, 0);
    add(UI_characterbox);
    add(UI_box);
    add(changeBGbutton);

    addSettingsUI();
    addCharacterUI();
    addAnimationsUI();
    UI_characterbox->setSelectedTabId("Character");

    fileDialog.statusText->cameras = {camHUD};
    add(fileDialog.statusText);
    // The unsaved state is cleared when the dialog reports a save, not when saveCharacter opens
    // it.
    fileDialog.onSaved = [this] { unsaved.saved(); };
    // Over the tab boxes, which are on the menu camera.
    unsaved.view->cameras = {camMenu};
    add(unsaved.view);

    FlxG::mouse.visible = true;
    // loadChar made this call before the tabs were built, so it is repeated now that their
    // controls exist.
    reloadCharacterOptions();
    MusicBeatState::create();
}

// A trial read: the parsed file is dropped and only the outcome is used. A failure is logged and
// also shown on the screen.
bool CharacterEditorState::canLoad(const std::string& name) {
    CharacterFileRead read = Character::readCharacterFile(name);
    if (read.file) return true;
    Log::trace(read.error);
    fileDialog.showMessage("Could not load " + name + ": " + read.error);
    return false;
}

// Rebuilds the character and its ghost from daAnim, which therefore has to be set before the call.
// isDad false makes a player-side character; blahBlahBlah asks for the offset list to be rebuilt
// as well.
void CharacterEditorState::loadChar(bool isDad, bool blahBlahBlah) {
    // A file that cannot be read keeps the character that is shown (the first load shows the
    // empty character so the screen still works).
    if (character && !canLoad(daAnim)) return;
    // Called only for its message on the first load; the result does not stop the load.
    if (!character) canLoad(daAnim);

    clearGroup(*charLayer);

    ghostChar = std::make_shared<Character>(0, 0, daAnim, !isDad);
    ghostChar->debugMode = true;
    ghostChar->alpha = GHOST_ALPHA;
    ghostChar->screenCenter();

    character = std::make_shared<Character>(0, 0, daAnim, !isDad);
    if (!character->animationsArray.empty()) character->playAnim(character->animationsArray[0].anim, true);
    character->debugMode = true;
    character->screenCenter();

    // The ghost goes in first, so it is drawn behind the character.
    charLayer->add(ghostChar);
    charLayer->add(character);

    // Replaces the centred position with the one from the character's own data; missing
    // coordinates count as 0.
    character->setPosition(elementOr0(character->positionArray, 0) + OFFSET_X + 100,
                           elementOr0(character->positionArray, 1));

    if (blahBlahBlah) genBoyOffsets();
    reloadCharacterOptions();
    // These two read the new character: the backgrounds depend on its side, and the pointer on its
    // final position, so both come after setPosition.
    reloadBGs();
    updatePointerPos();
}

// Empties the layer and builds the regular stage or the pixel school, as onPixelBG says. The
// button is labelled with the background a click would switch to, not the one shown.
void CharacterEditorState::reloadBGs() {
    clearGroup(*bgLayer);
    double playerXDifference = character && character->isPlayer ? PLAYER_SHIFT_X : 0;
    if (!onPixelBG) {
        auto back =
            std::make_shared<BGSprite>("stageback", OFFSET_X - 600 - playerXDifference, -300, 0.9, 0.9);
        bgLayer->add(back);
        auto front =
            std::make_shared<BGSprite>("stagefront", OFFSET_X - 650 - playerXDifference, 500, 0.9, 0.9);
        front->setGraphicSize(std::trunc(front->width * 1.1));
        front->updateHitbox();
        bgLayer->add(front);
        changeBGbutton->getLabel()->setText("Pixel BG");
        return;
    }

    double playerYDifference = 0;
    if (character && character->isPlayer) {
        // Adds to the regular shift, 670 + 200 = 870, so for a player baseX is OFFSET_X - 1070.
        // The sky takes only half of the shift and stands at OFFSET_X - 735.
        playerXDifference += PIXEL_PLAYER_SHIFT_X;
        playerYDifference = PIXEL_PLAYER_SHIFT_Y;
    }
    const double baseX = OFFSET_X - 200 - playerXDifference;
    auto still = [&](const std::string& image, double px, double py, double sx, double sy) {
        auto sprite = std::make_shared<BGSprite>(image, px, py, sx, sy);
        sprite->antialiasing = false;
        bgLayer->add(sprite);
        return sprite;
    };
    auto sky = still("dojo/dojoSky", OFFSET_X - playerXDifference / 2 - 300, -playerYDifference, 0.1, 0.1);
    auto school = still("dojo/dojoSchool", baseX, 6 - playerYDifference, 0.6, 0.9);
    auto street = still("dojo/dojoStreet", baseX, -playerYDifference, 0.95, 0.95);

    auto trees = std::make_shared<FlxSprite>(baseX - 380, -800 - playerYDifference);
    trees->setFrames(Paths::getPackerAtlas("dojo/dojoTrees"));
    std::vector<int> loop;
    // Nineteen frames at 12 a second, so one round takes about 1.6 s.
    for (int i = 0; i <= 18; ++i) loop.push_back(i);
    trees->animation.add("treeLoop", loop, 12);
    trees->animation.play("treeLoop");
    trees->scrollFactor.set(0.85, 0.85);
    trees->antialiasing = false;
    bgLayer->add(trees);

    // Taken from the sky before any resizing, since updateHitbox changes width. A sky 300 wide
    // gives 1800 for the sky, school and street alike, and 2520 for the trees.
    const double widShit = std::trunc(sky->width * 6);
    for (const auto& sprite :
         {std::static_pointer_cast<FlxSprite>(sky), std::static_pointer_cast<FlxSprite>(school),
          std::static_pointer_cast<FlxSprite>(street)})
        sprite->setGraphicSize(widShit);
    trees->setGraphicSize(std::trunc(widShit * 1.4));
    for (const auto& sprite :
         {std::static_pointer_cast<FlxSprite>(sky), std::static_pointer_cast<FlxSprite>(school),
          std::static_pointer_cast<FlxSprite>(street), trees})
        sprite->updateHitbox();
    changeBGbutton->getLabel()->setText("Regular BG");
}

// Gives the ghost the character's current frames, animations and offsets, so that it follows edits
// to the list. Entries without a full offset pair are added without an offset.
void CharacterEditorState::reloadGhost() {
    ghostChar->setFrames(character->frames());
    for (const auto& a : character->animationsArray) {
        ghostChar->addAnimation(a);
        if (a.offsets.size() >= 2) ghostChar->addOffset(a.anim, a.offsets[0], a.offsets[1]);
    }
    character->alpha = SEE_THROUGH_ALPHA;
    ghostChar->visible = true;
    // No ghost list yet, or its blank entry selected, means no ghost: it is hidden and the
    // character is fully opaque again.
    if (!ghostDropDown || ghostDropDown->selectedLabel().empty()) {
        ghostChar->visible = false;
        character->alpha = 1;
    }
    ghostChar->color = GHOST_COLOR;
    // The scaled width is cut to whole pixels, and a result below 1 is not applied.
    const double width = std::trunc(ghostChar->width * character->jsonScale);
    if (width >= 1) ghostChar->setGraphicSize(width);
    ghostChar->updateHitbox();
}

std::string CharacterEditorState::offsetLine(const std::string& name, const std::vector<double>& offsets) {
    return name + ": [" + Std::string(elementOr0(offsets, 0)) + "," + Std::string(elementOr0(offsets, 1)) +
           "]";
}

// Rebuilds the whole list from animOffsets, one line every 18 px from y 20: 20, 38, 56 and so on.
// It is called again after edits, as the lines do not update themselves.
void CharacterEditorState::genBoyOffsets() {
    clearGroup(*dumbTexts);
    int i = 0;
    for (const auto& [name, pair] : character->animOffsets) {
        auto text = std::make_shared<FlxText>(10, 20 + 18 * i, 0, offsetLine(name, pair), 15);
        text->setFormat("", 16, FlxColor::WHITE, FlxTextAlign::CENTER, FlxTextBorderStyle::OUTLINE,
                        FlxColor::BLACK);
        text->scrollFactor.set(0, 0);
        text->setBorderSize(1);
        dumbTexts->add(text);
        text->cameras = {camHUD};
        ++i;
    }
    if (textAnim) textAnim->visible = true;
    // Works as a test for no offsets because clearGroup leaves no empty slots behind. The current
    // animation's text is hidden along with it, and the next filled list shows it again.
    if (dumbTexts->members.empty()) {
        auto text = std::make_shared<FlxText>(10, 38, 0, "ERROR! No animations found.", 15);
        text->scrollFactor.set(0, 0);
        text->setBorderStyle(FlxTextBorderStyle::OUTLINE, FlxColor::BLACK, 1);
        dumbTexts->add(text);
        text->cameras = {camHUD};
        if (textAnim) textAnim->visible = false;
    }
}

// The camera offset counts from the character's midpoint and is mirrored for players. With a
// midpoint of 500, 400 and an offset of 20, -30, the marker is centred on 670, 270 for an opponent
// and on 380, 270 for a player.
void CharacterEditorState::updatePointerPos() {
    const FlxPoint mid = character->getMidpoint();
    const double cx = elementOr0(character->cameraPosition, 0);
    const double cy = elementOr0(character->cameraPosition, 1);
    double x = character->isPlayer ? mid.x - (100 + cx) : mid.x + 150 + cx;
    double y = mid.y - (100 - cy);
    cameraFollowPointer->setPosition(x - cameraFollowPointer->width / 2, y - cameraFollowPointer->height / 2);
}

// Before the health icon has been made, no icon name is passed.
void CharacterEditorState::updatePresence() {
    DiscordClient::changePresence(
        "Character Editor", "Character: " + daAnim,
        leHealthIcon ? std::optional<std::string>(leHealthIcon->getCharacter()) : std::nullopt);
}

std::string CharacterEditorState::characterText() const {
    return character->toFile().print();
}

// Empty text opens no dialog. The suggested file name comes from daAnim, so "spooky" is offered as
// "spooky.json".
void CharacterEditorState::saveCharacter() {
    const std::string text = characterText();
    if (text.empty()) return;
    fileDialog.save(text, daAnim + ".json", "character.json");
}

// Gives the first match, or null when there is none. The pointer leads into animationsArray, so it
// must not be kept across addOrUpdateAnimation or removeAnimation, which add and erase entries.
CharacterAnimation* CharacterEditorState::findAnimationByName(const std::string& name) {
    for (auto& a : character->animationsArray)
        if (a.anim == name) return &a;
    return nullptr;
}
