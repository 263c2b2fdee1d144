// The play-screen operations the script functions call, in their smallest working form: the
// event table, the video cut-scene and the dialogue sounds belong to the song flow and replace
// these bodies there.

#include "Boyfriend.hpp"
#include "Controls.hpp"
#include "CoolUtil.hpp"
#include "DialogueBoxNimbus.hpp"
#include "PlayState.hpp"
#include "PlayerSettings.hpp"
#include "core/Log.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSpriteGroup.hpp"
#include "reflect/Reflect.hpp"

namespace {
// Present but unseen: the graphics load now, the character shows when an event swaps it in.
constexpr double PRELOAD_ALPHA = 0.00001;
}  // namespace

// Only passes the event on to the scripts; the built-in code does nothing for any event name.
void PlayState::triggerEventNote(const std::string& eventName, const std::string& value1,
                                 const std::string& value2) {
    callOnLuas("onEvent", {Value(eventName), Value(value1), Value(value2)});
}

// Type 0 loads a player character, 1 an opponent and 2 a gf. A name already in its map, a missing
// group or another type returns before anything is built, so repeated requests cost no second
// load.
void PlayState::addCharacterToList(const std::string& newCharacter, int type) {
    std::shared_ptr<Character> made;
    switch (type) {
        case 0: {
            if (boyfriendMap.count(newCharacter) || !boyfriendGroup) return;
            auto player = std::make_shared<Boyfriend>(0, 0, newCharacter);
            boyfriendMap[newCharacter] = player;
            boyfriendGroup->add(player);
            startCharacterPos(*player);
            made = player;
            break;
        }
        case 1:
            if (dadMap.count(newCharacter) || !dadGroup) return;
            made = std::make_shared<Character>(0, 0, newCharacter);
            dadMap[newCharacter] = made;
            dadGroup->add(made);
            startCharacterPos(*made, true);
            break;
        case 2:
            if (gfMap.count(newCharacter) || !gfGroup) return;
            made = std::make_shared<Character>(0, 0, newCharacter);
            made->scrollFactor.set(0.95, 0.95);
            gfMap[newCharacter] = made;
            gfGroup->add(made);
            startCharacterPos(*made);
            break;
        default:
            return;
    }
    made->alpha = PRELOAD_ALPHA;
    made->alreadyLoaded = false;
}

// Looks the control up by its field name. Missing controls, or a field that does not hold a
// boolean, read as not pressed.
bool PlayState::getControl(const std::string& key) const {
    if (!PlayerSettings::player1 || !PlayerSettings::player1->controls) return false;
    Value controls = Value::object(PlayerSettings::player1->controls);
    Value state = Reflect::getField(controls, key);
    return state.isBool() && *state.getBool();
}

void PlayState::startDialogue(std::shared_ptr<DialogueFile> dialogueFile, std::optional<std::string> song) {
    // With no dialogue to show, the song flow moves on at once, because no box would exist to call
    // finishThing later.
    if (!dialogueFile || dialogueFile->dialogue.empty()) {
        if (endingSong)
            endSong();
        else
            startCountdown();
        return;
    }
    inCutscene = true;
    CoolUtil::precacheSound("dialogue");
    CoolUtil::precacheSound("dialogueClose");
    auto box = std::make_shared<DialogueBoxNimbus>(dialogueFile, std::move(song));
    box->scrollFactor.set(0, 0);
    // The callbacks hold the state weakly: the state owns the box through add, so a strong pointer
    // inside the box would keep both alive in a cycle.
    std::weak_ptr<PlayState> weak = sharedAs<PlayState>();
    // Whether the song is ending is fixed when the box opens, so a later change of endingSong does
    // not alter what follows the dialogue.
    const bool ending = endingSong;
    box->finishThing = [weak, ending] {
        if (auto game = weak.lock()) ending ? game->endSong() : game->startCountdown();
    };
    box->nextDialogueThing = [weak] {
        if (auto game = weak.lock()) game->startNextDialogue();
    };
    box->skipDialogueThing = [weak] {
        if (auto game = weak.lock()) game->skipDialogue();
    };
    if (camHUD) box->cameras = {camHUD};
    add(box);
}

// The count goes up before the call, so scripts receive the new number.
void PlayState::startNextDialogue() {
    ++dialogueCount;
    callOnLuas("onNextDialogue", {Value(dialogueCount)});
}

// Reports the current count without advancing it.
void PlayState::skipDialogue() {
    callOnLuas("onSkipDialogue", {Value(dialogueCount)});
}

void PlayState::startVideo(const std::string& videoName) {
    Log::trace("Video cut-scene asked for: " + videoName);
}
