/*
 * Opens the character editor on the game's content and checks that its widgets, keys and lists
 * keep the character, the display and the saved JSON in step. Some tests send scripted keys
 * through real frames, while others fill the fields and call handlers such as getEvent() or
 * addOrUpdateAnimation() directly. Both ways change the same data, the character's fields and its
 * animationsArray, which characterText() turns into the text to save. Tests that need their own
 * file tree redirect FileSystem's base directory and put the old one back before they end.
 */
#include "editors/content/CharacterEditorState.hpp"

#include "CharacterEditorFixture.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/BGSprite.hpp"
#include "characters/Character.hpp"
#include "characters/HealthIcon.hpp"
#include "editors/FlxUIDropDownHeader.hpp"
#include "editors/FlxUIDropDownMenuCustom.hpp"
#include "editors/content/MasterEditorMenu.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxMouse.hpp"
#include "menus/TitleState.hpp"
#include "play/PlayState.hpp"
#include "support/TempDir.hpp"
#include "ui/FlxUI9SliceSprite.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUICheckBox.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUINumericStepper.hpp"
#include "ui/FlxUITabMenu.hpp"
#include "ui/FlxUIText.hpp"

namespace {
class CharacterEditorTest : public EditorScreenTest {
protected:
    // `toPlay` decides where Escape leads: false goes to the editors' menu, true back into the
    // song.
    std::shared_ptr<CharacterEditorState> openEditor(const std::string& name = "bf", bool toPlay = false) {
        return open(std::make_shared<CharacterEditorState>(name, toPlay));
    }
    // The offset list as shown, top entry first; empty slots of the group are skipped.
    std::vector<std::string> offsetLines(const CharacterEditorState& e) {
        std::vector<std::string> out;
        for (auto& t : e.dumbTexts->members)
            if (t) out.push_back(t->text());
        return out;
    }
    // Where the marker's centre is.
    static FlxPoint pointerCentre(const CharacterEditorState& e) {
        // x and y are the top left corner, so half the size is added to get the point the marker
        // stands for.
        return {e.cameraFollowPointer->x + e.cameraFollowPointer->width / 2,
                e.cameraFollowPointer->y + e.cameraFollowPointer->height / 2};
    }
};
}  // namespace

TEST_F(CharacterEditorTest, OpensOnTheCharacterItWasGivenOnTheSideItsNameSays) {
    // Without arguments the editor takes "spooky" and returns to the song, which is why
    // openEditor() passes both values itself.
    EXPECT_EQ(CharacterEditorState().daAnim, "spooky");
    EXPECT_TRUE(CharacterEditorState().goToPlayState);
    struct Case {
        std::string name;
        bool player;
    };
    for (const Case& c : {Case{"bf", true}, Case{"dad", false}}) {
        SCOPED_TRACE(c.name);
        auto e = openEditor(c.name);
        EXPECT_EQ(e->character->curCharacter, c.name);
        EXPECT_EQ(e->character->isPlayer, c.player);
        // The two flags combine as an exclusive or: with originalFlipX false a player ends up
        // flipped and an opponent does not; with originalFlipX true it is the other way round.
        EXPECT_EQ(e->character->flipX, c.player != e->character->originalFlipX)
            << "a player is mirrored once more";
        EXPECT_EQ(e->check_player->checked(), c.player);
        EXPECT_TRUE(e->character->debugMode);
        EXPECT_FALSE(e->ghostChar->visible) << "the ghost list starts on its empty entry";
        // The button names the background it would switch to, not the one on show.
        EXPECT_EQ(e->changeBGbutton->getLabel()->text(), "Pixel BG");
        // The position in the file is relative: the editor adds its own offset and 100 on top, and
        // the saved position leaves both out.
        EXPECT_EQ(e->character->x, e->character->positionArray[0] + CharacterEditorState::OFFSET_X + 100);
        EXPECT_EQ(e->imageInputText->text(), e->character->imageFile);
        EXPECT_EQ(e->healthIconInputText->text(), c.name);
        EXPECT_EQ(e->leHealthIcon->getCharacter(), c.name);
        EXPECT_EQ(e->charDropDown->selectedLabel(), c.name);
        EXPECT_TRUE(FlxG::mouse.visible);
        EXPECT_EQ(e->animationDropDown->selectedLabel(), e->character->animationsArray.at(0).anim);
    }
}

TEST_F(CharacterEditorTest, MarkerAndPixelBackgroundFollowTheCharactersSide) {
    auto e = openEditor("dad");
    struct Case {
        bool player;
        double dx, dy;      // marker centre from the character's midpoint
        double skyX, skyY;  // pixel background's sky
        double stageBackX;  // regular background's back wall
    };
    // With the camera position {20, 30} set below, the marker stands 170 to the right of an
    // opponent's midpoint but 120 to the left of a player's, at the same height. For a player the
    // backgrounds shift left too, the regular one from -300 to -970, which is 670.
    const Case cases[] = {{false, 170, -70, 0, 0, -300}, {true, -120, -70, -435, -220, -970}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player);
        // togglePlayable() flips the side whatever it is, so it is called just when the side
        // differs: "dad" starts as the opponent and is toggled once, for the second case.
        if (e->character->isPlayer != c.player) e->togglePlayable();
        e->character->cameraPosition = {20, 30};
        // Writing cameraPosition directly does not go through a stepper, so the marker has to be
        // told to move.
        e->updatePointerPos();
        const FlxPoint mid = e->character->getMidpoint();
        EXPECT_DOUBLE_EQ(pointerCentre(*e).x, mid.x + c.dx);
        EXPECT_DOUBLE_EQ(pointerCentre(*e).y, mid.y + c.dy);

        // onPixelBG is just the choice; reloadBGs() rebuilds the layer from it.
        e->onPixelBG = false;
        e->reloadBGs();
        EXPECT_DOUBLE_EQ(e->bgLayer->members.at(0)->x, c.stageBackX);
        e->onPixelBG = true;
        e->reloadBGs();
        // Exactly four also shows that the regular background's sprites are gone and not drawn
        // underneath. The check comes before members[3] is read.
        ASSERT_EQ(e->bgLayer->members.size(), 4u);
        EXPECT_DOUBLE_EQ(e->bgLayer->members[0]->x, c.skyX);
        EXPECT_DOUBLE_EQ(e->bgLayer->members[0]->y, c.skyY);
        EXPECT_FALSE(e->bgLayer->members[3]->antialiasing);
        EXPECT_EQ(e->changeBGbutton->getLabel()->text(), "Regular BG");
    }
}

TEST_F(CharacterEditorTest, SteppersWriteTheirFieldsAndTheHealthColourTintsTheBar) {
    auto e = openEditor("dad");
    // The reference and the lambdas below hold as long as the editor keeps this character object;
    // the steppers change it in place.
    auto& c = *e->character;
    struct Case {
        std::shared_ptr<FlxUINumericStepper> stepper;
        double value;
        // A function and not a value, so that the field is read after the event has been handled.
        std::function<double()> field;
    };
    const Case cases[] = {
        {e->positionXStepper, 40, [&] { return c.positionArray[0]; }},
        {e->positionYStepper, -30, [&] { return c.positionArray[1]; }},
        {e->positionCameraXStepper, 20, [&] { return c.cameraPosition[0]; }},
        {e->positionCameraYStepper, 30, [&] { return c.cameraPosition[1]; }},
        {e->healthColorStepperR, 12.9, [&] { return c.healthColorArray[0]; }},
        {e->healthColorStepperG, 200, [&] { return c.healthColorArray[1]; }},
        {e->healthColorStepperB, 7, [&] { return c.healthColorArray[2]; }},
        {e->singDurationStepper, 6.5, [&] { return c.singDuration; }},
        {e->scaleStepper, 1.1, [&] { return c.jsonScale; }},
    };
    for (const auto& k : cases) {
        k.stepper->setValue(k.value);
        // The event is sent by hand. The steppers share one event name, so the sender tells the
        // editor which field is meant.
        e->getEvent(FlxUINumericStepper::CHANGE_EVENT, k.stepper.get(), k.value, {});
        // The red value is cut to a whole number, 12.9 to 12, while 6.5 and 1.1 are kept as they
        // are.
        EXPECT_DOUBLE_EQ(k.field(), std::trunc(k.value) == k.value || k.stepper != e->healthColorStepperR
                                        ? k.value
                                        : std::trunc(k.value));
    }
    EXPECT_EQ(c.x, 40 + CharacterEditorState::OFFSET_X + 100);
    EXPECT_EQ(c.y, -30);
    // The three steppers in hexadecimal behind a full alpha: 12 is 0C, 200 is C8 and 7 is 07.
    EXPECT_EQ(e->healthBarBG->color, 0xFF0CC807u);
    EXPECT_EQ(e->healthBarFill->color, 0xFF0CC807u);
    // Scaling starts from frameWidth and not from the current width, so setting the scale
    // repeatedly does not multiply up.
    EXPECT_DOUBLE_EQ(c.width, std::trunc(c.frameWidth * 1.1)) << "scaled from the natural width";
    EXPECT_TRUE(e->unsaved.dirty());

    // The saved file carries every one of them.
    auto saved = Json::parse(e->characterText());
    ASSERT_TRUE(saved);
    // The bare stepper values: the offset added to the character's x on the screen must not reach
    // the file.
    EXPECT_EQ((*saved)["position"], Json::Value::parse("[40, -30]"));
    EXPECT_EQ((*saved)["camera_position"], Json::Value::parse("[20, 30]"));
    EXPECT_EQ((*saved)["healthbar_colors"], Json::Value::parse("[12, 200, 7]"));
    EXPECT_EQ((*saved)["sing_duration"], 6.5);
    EXPECT_DOUBLE_EQ((*saved)["scale"].get<double>(), 1.1);

    // Steppers stop at their limits.
    e->healthColorStepperR->setValue(300);
    // 300 is over the limit and becomes 255, the most a colour channel can hold.
    EXPECT_EQ(e->healthColorStepperR->value(), 255);
}

TEST_F(CharacterEditorTest, IndicesTextIsReadPieceByPiece) {
    struct Case {
        std::string text;
        std::vector<int> indices;
    };
    // Text without a comma gives no indices, so "12" is empty. Otherwise a piece counts if it
    // starts with a number that is not negative: blanks around it are ignored, "0x10" is read as
    // 16 and "7abc" as 7, while "x", "-1" and an empty piece are dropped.
    const Case cases[] = {
        {"0,1,2,3", {0, 1, 2, 3}}, {"3, 5,x,-1,,7", {3, 5, 7}}, {"12", {}},
        {"0x10,2", {16, 2}},       {"  4,5  ", {4, 5}},         {"", {}},
        {"7abc,8", {7, 8}},
    };
    for (const auto& c : cases) EXPECT_EQ(CharacterEditorState::parseIndices(c.text), c.indices) << c.text;
}

TEST_F(CharacterEditorTest, CharacterListTakesEachNameOnceFromModsAndAssets) {
    // "bf" lies in three folders and must appear once. "notes.txt" has the wrong ending, and
    // "folder.json" has the right one but is a directory. "packed" belongs to a mod folder that is
    // not chosen at first.
    TempDir tree;
    tree.write("mods/characters/bf.json", "{}");
    tree.write("mods/characters/zed.json", "{}");
    tree.write("mods/characters/notes.txt", "");
    tree.write("mods/pack/characters/packed.json", "{}");
    tree.write("mods/pack/characters/bf.json", "{}");
    tree.write("assets/characters/bf.json", "{}");
    tree.write("assets/characters/dad.json", "{}");
    tree.write("assets/characters/folder.json/inner.json", "{}");
    const auto base = FileSystem::baseDir();
    FileSystem::setBaseDir(tree.path());
    // The order of files within one directory is not fixed, so names are compared sorted.
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(CharacterEditorState::listCharacters()), (std::vector<std::string>{"bf", "dad", "zed"}));
    Paths::currentModDirectory = "pack";
    const auto withPack = CharacterEditorState::listCharacters();
    EXPECT_EQ(sorted(withPack), (std::vector<std::string>{"bf", "dad", "packed", "zed"}));
    // "dad" is the one name found in the assets alone, so this holds whatever order the mods'
    // files come in.
    EXPECT_EQ(withPack.back(), "dad") << "the assets come last";
    Paths::currentModDirectory = "";
    // Put back while the tree is still in scope, so that later lookups go to the real content
    // again.
    FileSystem::setBaseDir(base);
}

TEST_F(CharacterEditorTest, AddUpdateReplacesAnEntryKeepingItsOffsetsAndRemoveDropsIt) {
    auto e = openEditor("dad");
    auto& list = e->character->animationsArray;
    // Cut to three entries so that the positions below are known.
    list.resize(3);
    list[1].anim = "singUP";
    list[1].setOffsets(7, -4);
    // animOffsets is a second store, keyed by name. It is rebuilt here because the list was
    // shortened and one entry renamed without it.
    e->character->animOffsets.clear();
    for (const auto& a : list) e->character->addOffset(a.anim);
    // A copy of the name, since the update moves the entries.
    const std::string third = list[2].anim;

    e->animationInputText->setText("singUP");
    e->animationNameInputText->setText("dad sing note UP");
    e->animationIndicesInputText->setText("0,1");
    e->animationNameFramerate->setValue(23.5);
    // The entry with the same name is taken out and the new one goes to the end, so the third
    // moves up to index 1 and "singUP" lands at 2. Its offsets are carried over; the other fields
    // come from the inputs, with 23.5 frames per second becoming 24.
    e->addOrUpdateAnimation();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].anim, third);
    EXPECT_EQ(list[2].anim, "singUP");
    EXPECT_EQ(list[2].offsets, (std::vector<double>{7, -4}));
    EXPECT_EQ(list[2].fps, 24);
    EXPECT_EQ(list[2].indices, (std::vector<int>{0, 1}));
    EXPECT_FALSE(list[2].fromFile) << "written with the editor's six keys";

    // Just the name changes; the other inputs still hold the earlier values. No entry has this
    // name, so there are no offsets to carry over and it starts at [0, 0].
    e->animationInputText->setText("brandNew");
    e->addOrUpdateAnimation();
    EXPECT_EQ(list.back().offsets, (std::vector<double>{0, 0}));
    EXPECT_EQ(e->character->animOffsets.at("brandNew"), (std::vector<double>{0, 0}));
    // Index 0 is the ghost list's empty entry, so the fourth animation is at 4.
    EXPECT_EQ(e->ghostDropDown->getBtnByIndex(4)->getLabel()->text(), "brandNew");

    // Choosing an entry fills the fields.
    e->chooseAnimation(2);
    EXPECT_EQ(e->animationInputText->text(), "singUP");
    EXPECT_EQ(e->animationIndicesInputText->text(), "0,1");

    // Removing everything leaves an empty list that saves as [].
    while (!list.empty()) {
        // Removal goes by the name in the input field, so the loop ends because each round drops
        // the first entry.
        e->animationInputText->setText(list.front().anim);
        e->removeAnimation();
    }
    EXPECT_EQ(e->animationDropDown->selectedLabel(), "NO ANIMATIONS");
    EXPECT_EQ(offsetLines(*e), (std::vector<std::string>{"ERROR! No animations found."}));
    auto saved = Json::parse(e->characterText());
    ASSERT_TRUE(saved);
    // An empty array, not null or a missing key.
    EXPECT_EQ((*saved)["animations"], Json::Value::array());
}

TEST_F(CharacterEditorTest, KeysZoomMoveStepAndNudgeOffsets) {
    auto e = openEditor("dad");
    auto& list = e->character->animationsArray;
    // The wrap below expects index 5 to be the last.
    ASSERT_EQ(list.size(), 6u);

    // W from the first wraps to the last; S wraps back.
    tap(FlxKey::W);
    EXPECT_EQ(e->curAnim, 5);
    EXPECT_EQ(e->character->animation.name(), list[5].anim);
    tap(FlxKey::S);
    EXPECT_EQ(e->curAnim, 0);

    list[0].setOffsets(3, -2);
    // Shift makes the step ten instead of one. A sprite is drawn at its position minus its offset,
    // so moving the picture left raises x, 3 + 10 = 13, and moving it down lowers y, -2 - 1 = -3.
    shiftTap(FlxKey::LEFT);
    EXPECT_EQ(list[0].offsets, (std::vector<double>{13, -2}));
    tap(FlxKey::DOWN);
    EXPECT_EQ(list[0].offsets, (std::vector<double>{13, -3}));
    // The offset lives in the list, in animOffsets and in the sprite itself; a nudge must change
    // all three, or the picture and the saved file would differ.
    EXPECT_EQ(e->character->animOffsets.at(list[0].anim), (std::vector<double>{13, -3}));
    EXPECT_EQ(e->character->offset.x, 13);
    const std::string line = list[0].anim + ": [13,-3]";
    auto lines = offsetLines(*e);
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end());
    auto saved = Json::parse(e->characterText());
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["animations"][0]["offsets"], Json::Value::parse("[13, -3]"));

    // An entry without a pair starts from [0, 0].
    list[0].offsets.clear();
    tap(FlxKey::RIGHT);
    EXPECT_EQ(list[0].offsets, (std::vector<double>{-1, 0}));

    // Zoom stops at its limits, R sets 1; the tab boxes zoom along.
    key(FlxKey::E, true);
    // Held far longer than the way to the limit takes, so the zoom has to stop there by itself.
    frame(200);
    key(FlxKey::E, false);
    frame();
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, CharacterEditorState::ZOOM_MAX);
    EXPECT_DOUBLE_EQ(e->camMenu->zoom, CharacterEditorState::ZOOM_MAX);
    key(FlxKey::Q, true);
    frame(400);
    key(FlxKey::Q, false);
    frame();
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, CharacterEditorState::ZOOM_MIN);
    tap(FlxKey::R);
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 1);

    // I and L move the view at 500 px/s, four times that with Shift.
    const double y0 = e->camFollow->y, x0 = e->camFollow->x;
    key(FlxKey::I, true);
    // 60 frames are one second, so 500 px upwards, where y falls. Later 30 frames with Shift are
    // half a second at 2000 px/s, so 1000 px.
    frame(60);
    key(FlxKey::I, false);
    key(FlxKey::SHIFT, true);
    key(FlxKey::L, true);
    frame(30);
    key(FlxKey::L, false);
    key(FlxKey::SHIFT, false);
    frame();
    EXPECT_NEAR(e->camFollow->y, y0 - 500, 1);
    EXPECT_NEAR(e->camFollow->x, x0 + 1000, 1);
}

TEST_F(CharacterEditorTest, AnOpenListKeepsTheKeysFromTheCharacter) {
    auto e = openEditor("dad");
    for (auto list : {e->charDropDown, e->animationDropDown}) {
        // Each of the three keys has a job of its own when no list is open: W steps the animation,
        // Up nudges the offset and Escape leaves.
        list->showList(true);
        const int before = e->curAnim;
        const auto offsets = e->character->animationsArray[0].offsets;
        tap(FlxKey::W);
        tap(FlxKey::UP);
        tap(FlxKey::ESCAPE);
        EXPECT_EQ(e->curAnim, before);
        EXPECT_EQ(e->character->animationsArray[0].offsets, offsets);
        EXPECT_EQ(FlxG::state(), e.get());
        // Closed again so that the next round tests its own list and not this one.
        list->showList(false);
    }
}

TEST_F(CharacterEditorTest, EscapeAsksFirstWhenThereAreUnsavedEdits) {
    // Started silent, so the volume of 1 at the end can be put down to leaving the editor.
    FlxG::sound.playMusic(Paths::music("freakyMenu"), 0, true);
    auto e = openEditor("dad");
    // One nudge of the offset is enough to make the character count as edited.
    tap(FlxKey::UP);
    ASSERT_TRUE(e->unsaved.dirty());
    tap(FlxKey::ESCAPE);
    EXPECT_TRUE(e->unsaved.open());
    // Drawn over the tab boxes: on their camera, added after them.
    ASSERT_EQ(e->unsaved.view->cameras.size(), 1u);
    EXPECT_EQ(e->unsaved.view->cameras[0], e->camMenu);
    // Gives a member's place in the drawing order: on the same camera, a later member covers an
    // earlier one.
    auto at = [&](const std::shared_ptr<FlxBasic>& member) {
        return std::find(e->members.begin(), e->members.end(), member) - e->members.begin();
    };
    EXPECT_GT(at(e->unsaved.view), at(e->UI_characterbox));
    EXPECT_GT(at(e->unsaved.view), at(e->UI_box));
    frame(60);
    EXPECT_EQ(FlxG::state(), e.get()) << "nothing leaves before the answer";
    // N closes the question and stays. The edits are still unsaved, so the next Escape asks again,
    // and Y then leaves.
    tap(FlxKey::N);
    EXPECT_FALSE(e->unsaved.open());
    tap(FlxKey::ESCAPE);
    tap(FlxKey::Y);
    EXPECT_TRUE(waitFor<MasterEditorMenu>());
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_EQ(FlxG::sound.music->volume(), 1);
    EXPECT_FALSE(FlxG::mouse.visible);
}

TEST_F(CharacterEditorTest, EscapeFromTheSongsEditorStartsTheSongAgain) {
    auto e = openEditor("dad", true);
    // Nothing was edited, so there is no question to answer first.
    tap(FlxKey::ESCAPE);
    EXPECT_TRUE(waitFor<PlayState>());
}

TEST_F(CharacterEditorTest, ACharacterWhoseFileIsBrokenIsNotLoaded) {
    // A tree of its own: the shown characters need no art for this.
    TempDir tree;
    const std::filesystem::path runtime(VSQ_RUNTIME_DIR);
    // "dad" is the character to open and "bf" supplies the data for a name without a file, so both
    // need their real files in the tree.
    tree.write("assets/characters/bf.json", readFile(runtime / "assets/characters/bf.json"));
    tree.write("assets/characters/dad.json", readFile(runtime / "assets/characters/dad.json"));
    // Breaks off after the colon: the file is found but cannot be parsed, unlike "nosuchname",
    // which has no file at all.
    tree.write("mods/characters/broken.json", "{ \"image\": ");
    const auto base = FileSystem::baseDir();
    FileSystem::setBaseDir(tree.path());

    auto e = openEditor("dad");
    // Filled by hand because chooseCharacter() takes an index into this list, and a scan of the
    // folders would not find "nosuchname".
    e->characterList = {"dad", "nosuchname", "broken"};
    // A missing file loads the default's data under the chosen name.
    e->chooseCharacter(1);
    EXPECT_EQ(e->daAnim, "nosuchname");
    EXPECT_EQ(e->character->curCharacter, "nosuchname");
    EXPECT_FALSE(e->check_player->checked());

    // Holds on to the object itself, so the comparison below shows that it was not even rebuilt
    // from the same data.
    auto before = e->character;
    // Set again so that index 2 surely means "broken", whatever the last choice did to the list.
    e->characterList = {"dad", "nosuchname", "broken"};
    e->chooseCharacter(2);
    EXPECT_EQ(e->character, before) << "the shown character stays";
    EXPECT_EQ(e->daAnim, "nosuchname");
    EXPECT_NE(e->fileDialog.message().find("not valid JSON"), std::string::npos) << e->fileDialog.message();
    FileSystem::setBaseDir(base);
}

// Typing a number into a stepper neither mutes nor turns the volume down, nor drives the
// editor's own keys; once the field is left they all work again.
TEST_F(CharacterEditorTest, TypingInAStepperKeepsTheVolumeAndEditorKeys) {
    auto e = openEditor("dad");
    const auto field = e->healthColorStepperR->textField();
    // Focus is set directly, without a click; the frame after it lets the editor notice before the
    // keys arrive.
    field->setHasFocus(true);
    frame();
    const double volume = FlxG::sound.volume();
    // 0 mutes and minus lowers the volume in HaxeFlixel's defaults, and W would step the animation
    // to index 5.
    for (int code : {FlxKey::ZERO, FlxKey::MINUS, FlxKey::W}) tap(code);
    EXPECT_FALSE(FlxG::sound.muted());
    EXPECT_DOUBLE_EQ(FlxG::sound.volume(), volume);
    EXPECT_EQ(e->curAnim, 0);

    // Enter gives the focus up. The same W that was ignored a moment ago now wraps from the first
    // animation to the last.
    tap(FlxKey::ENTER);
    EXPECT_FALSE(field->hasFocus());
    tap(FlxKey::W);
    EXPECT_EQ(e->curAnim, 5);
    EXPECT_EQ(FlxG::sound.muteKeys, TitleState::muteKeys);
}
