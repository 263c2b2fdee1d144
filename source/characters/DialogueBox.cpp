/*
 * Shows a song's dialogue line by line in a pixel-art text box, with a fading veil, speaker
 * portraits and typed text. The constructor picks the art by song name and builds the sprites,
 * then update drives the rest: the box opens, the first line starts, and each accept either
 * completes the typing, moves to the next line or closes the box. The front of dialogueList is the
 * line on show, and the dialogueOpened, dialogueStarted, dialogueEnded and isEnding flags hold the
 * progress. Closing fades everything by timer and ends in finish, which calls finishThing once and
 * kills the group.
 */
#include "characters/DialogueBox.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/PlayerSettings.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "core/StringTools.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxGraphic.hpp"
#include "gfx/FlxSpriteMembers.hpp"
#include "gfx/FlxText.hpp"
#include "reflect/ClassBuilder.hpp"
#include "reflect/ScriptCallback.hpp"
#include "tween/FlxTimer.hpp"
#include "ui/FlxTypeText.hpp"

namespace {
// The play screen's pixel zoom (PlayState.daPixelZoom): pixel art is drawn 6 times its size.
constexpr double PIXEL_ZOOM = 6;
// Portraits, box and hand are drawn a little smaller than the stage's pixel art.
constexpr double BOX_ZOOM = PIXEL_ZOOM * 0.9;
constexpr double ANIM_FPS = 24;
constexpr double TYPE_DELAY = 0.04;  // s per letter
constexpr double CLICK_VOLUME = 0.8;
constexpr double TYPE_SOUND_VOLUME = 0.6;
constexpr double MUSIC_VOLUME = 0.8;
constexpr double MUSIC_FADE_IN_S = 1;
constexpr double MUSIC_FADE_OUT_S = 1.5;
// The veil grows in 5 ticks of 0.83 s to 0.7, and fades in 5 ticks of 0.2 s on closing;
// finishThing runs 1.5 s after the closing accept.
constexpr double VEIL_ALPHA = 0.7;
constexpr int FADE_TICKS = 5;
constexpr double VEIL_TICK_S = 0.83;
constexpr double CLOSE_TICK_S = 0.2;
// Must stay longer than the closing fade, which takes 5 * 0.2 = 1 s, or the box would be killed
// while still partly visible.
constexpr double FINISH_AFTER_S = 1.5;
const char* const FONT = "Pixel Arial 11 Bold";
constexpr int FONT_SIZE = 32;
constexpr uint32_t VEIL_COLOUR = 0xFFB3DFD8;
constexpr uint32_t TEXT_COLOUR = 0xFF3F2021;
constexpr uint32_t DROP_COLOUR = 0xFFD89494;

// What differs between songs. openPrefix is the opening animation, played once; heldFrame is the
// single frame of heldPrefix that stays on screen afterwards. With face set, a still face image is
// added as well.
struct BoxArt {
    const char* song;
    const char* music;  // nullptr: the music is left as it is
    const char* sound;  // played at construction, or nullptr
    const char* atlas;
    const char* openPrefix;
    const char* heldPrefix;
    int heldFrame;
    bool face;
};

// Song names are in lower case here because the constructor lowers the requested name before the
// lookup, which compares exactly.
const BoxArt ART[] = {
    {"prefect", "Lunchbox", nullptr, "dojo/pixelUI/dialogueBox-pixel", "Text Box Appear",
     "Text Box Appear instance 1", 4, false},
    {"lilies", nullptr, "ANGRY_TEXT_BOX", "dojo/pixelUI/dialogueBox-prefectMad",
     "PREFECT ANGRY IMPACT SPEECH", "PREFECT ANGRY IMPACT SPEECH instance 1", 4, false},
    {"brambles", "LunchboxScary", nullptr, "dojo/pixelUI/dialogueBox-evil", "Spirit Textbox spawn",
     "Spirit Textbox spawn instance 1", 11, true},
};

// Gives nullptr for a song without a row; the box then has only its veil and finishes at its first
// update.
const BoxArt* artFor(const std::string& song) {
    for (const auto& art : ART)
        if (song == art.song) return &art;
    return nullptr;
}

// A missing or empty atlas leaves the sprite's frames untouched. The box then has no current
// animation, a case update handles by opening at once.
void setFramesOf(FlxSprite& sprite, const std::string& key) {
    auto atlas = Paths::getSparrowAtlas(key);
    if (atlas && atlas->numFrames() > 0) sprite.setFrames(atlas);
}

// Scales from the current width, so the frames must be set first and a second call would compound
// the factor. The result is cut to whole pixels: 101 wide at 5.4 gives 545. The hitbox is
// refreshed afterwards so that later centring uses the drawn size.
void zoom(FlxSprite& sprite, double factor) {
    sprite.setGraphicSize(std::floor(sprite.width * factor));
    sprite.updateHitbox();
}

void click() {
    FlxG::sound.play(Paths::sound("clickText"), CLICK_VOLUME);
}
}  // namespace

// The order of the add calls is the drawing order: veil, face, portraits, box, hand, shadow text,
// typed text. The first argument is ignored.
DialogueBox::DialogueBox(bool, std::shared_ptr<std::vector<std::string>> list, const std::string& song)
    : FlxSpriteGroup() {
    registerMembers();
    song_ = song;
    std::transform(song_.begin(), song_.end(), song_.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const BoxArt* art = artFor(song_);

    // The track starts silent and is faded up to its volume. A null music entry leaves the playing
    // track alone.
    if (art && art->music) {
        if (FlxG::sound.playMusic(Paths::music(art->music), 0) && FlxG::sound.music)
            FlxG::sound.music->fadeIn(MUSIC_FADE_IN_S, 0, MUSIC_VOLUME);
    }

    // Larger than the screen and offset up and left so that no edge shows: at 1280 by 720 it is
    // 1664 by 936 and spans -200 to 1464 across and -200 to 736 down.
    bgFade = std::make_shared<FlxSprite>(-200, -200);
    bgFade->makeGraphic(Std::toInt(FlxG::width * 1.3), Std::toInt(FlxG::height * 1.3), VEIL_COLOUR);
    bgFade->scrollFactor.set(0, 0);
    bgFade->alpha = 0;
    add(bgFade);
    veilTimer_ = std::make_shared<FlxTimer>();
    // Each tick adds 0.7 / 5 = 0.14, so the veil is full after about 4.15 s; the min keeps
    // rounding from taking it past 0.7. The callback captures this, so the timer must not outlive
    // the box.
    veilTimer_->start(
        VEIL_TICK_S,
        [this](FlxTimer&) { bgFade->alpha = std::min(bgFade->alpha + VEIL_ALPHA / FADE_TICKS, VEIL_ALPHA); },
        FADE_TICKS);

    box = std::make_shared<FlxSprite>(-20, 45);
    if (art) {
        if (art->sound) FlxG::sound.play(Paths::sound(art->sound));
        setFramesOf(*box, art->atlas);
        box->animation.addByPrefix("normalOpen", art->openPrefix, ANIM_FPS, false);
        box->animation.addByIndices("normal", art->heldPrefix, {art->heldFrame}, "", ANIM_FPS);
        if (art->face) {
            auto face = std::make_shared<FlxSprite>(320, 170);
            if (auto graphic = Paths::image("dojo/spiritFaceForward")) face->loadGraphic(graphic);
            face->setGraphicSize(std::floor(face->width * PIXEL_ZOOM));
            add(face);
        }
    }

    // The vector is shared with the caller, not copied: lines are stripped of their speaker and
    // erased in the caller's list too. A null list becomes an empty one, so later code can
    // dereference it without a check.
    dialogueList = list ? std::move(list) : std::make_shared<std::vector<std::string>>();
    if (!art) return;  // only the veil; see update
    hasArt_ = true;

    portraitLeft = std::make_shared<FlxSprite>(-20, 40);
    setFramesOf(*portraitLeft, "dojo/prefectPortrait");
    portraitLeft->animation.addByPrefix("enter", "Prefect Portrait Enter", ANIM_FPS, false);
    zoom(*portraitLeft, BOX_ZOOM);
    portraitLeft->scrollFactor.set(0, 0);
    add(portraitLeft);
    portraitLeft->visible = false;

    portraitRight = std::make_shared<FlxSprite>(0, 40);
    setFramesOf(*portraitRight, "dojo/bfPortrait");
    portraitRight->animation.addByPrefix("enter", "Boyfriend portrait enter", ANIM_FPS, false);
    zoom(*portraitRight, BOX_ZOOM);
    portraitRight->scrollFactor.set(0, 0);
    add(portraitRight);
    portraitRight->visible = false;

    // Playing the opening first makes zoom measure a frame of that animation, and centring has to
    // wait for the scaled width.
    box->animation.play("normalOpen");
    zoom(*box, BOX_ZOOM);
    add(box);
    box->screenCenter(FlxObject::Axes::X);
    portraitLeft->screenCenter(FlxObject::Axes::X);

    handSelect = std::make_shared<FlxSprite>(1042, 590);
    // An asset id, loaded through the asset system (which opens only checked paths), not a file
    // name taken from the working folder.
    const std::string handId =
        Paths::getPath("images/dojo/pixelUI/hand_textbox.png", Paths::AssetType::IMAGE);
    // The graphic is cached under its asset id, so later boxes reuse it and the image is decoded
    // only when the cache has no entry.
    auto hand = handId.empty() ? nullptr : FlxG::bitmap.get(handId);
    if (!hand && !handId.empty()) hand = FlxG::bitmap.add(Assets::getBitmapData(handId), handId);
    if (hand) handSelect->loadGraphic(hand);
    zoom(*handSelect, BOX_ZOOM);
    add(handSelect);
    handSelect->visible = false;

    const double fieldWidth = Std::toInt(FlxG::width * 0.6);
    // The shadow sits two pixels right of and below the typed text and is added before it, so it
    // is drawn underneath.
    dropText = std::make_shared<FlxText>(242, 502, fieldWidth, "", FONT_SIZE);
    dropText->setFont(FONT);
    dropText->color = FlxColor(DROP_COLOUR);
    add(dropText);

    swagDialogue = std::make_shared<FlxTypeText>(240, 500, fieldWidth, "", FONT_SIZE);
    swagDialogue->setFont(FONT);
    swagDialogue->color = FlxColor(TEXT_COLOUR);
    if (auto sound = FlxG::sound.load(Paths::sound("pixelText"), TYPE_SOUND_VOLUME))
        swagDialogue->sounds = {sound};
    add(swagDialogue);
}

DialogueBox::~DialogueBox() {
    cancelTimers();
}

// Pointers are cleared after the timers are destroyed, so a second call does nothing; both destroy
// and the destructor rely on that.
void DialogueBox::cancelTimers() {
    // The timers call into this box: none may run once it is gone.
    for (auto* timer : {&veilTimer_, &fadeTimer_, &finishTimer_})
        if (*timer) {
            (*timer)->destroy();
            *timer = nullptr;
        }
}

// Splits at the first two colons only: ":bf:Ready: go" has them at 0 and 3 and gives speaker "bf"
// and text "Ready: go". A line with fewer than two colons gets an empty speaker.
DialogueBox::Line DialogueBox::splitLine(const std::string& line) {
    const size_t first = line.find(':');
    const size_t second = first == std::string::npos ? std::string::npos : line.find(':', first + 1);
    // Not ":speaker:text": show it all rather than lose its first characters.
    if (second == std::string::npos) return {"", StringTools::trim(line)};
    return {line.substr(first + 1, second - first - 1), StringTools::trim(line.substr(second + 1))};
}

// Replaces the front line by its bare text, so it is meant to run once per line: a second run
// would parse the stripped text and normally lose the speaker.
void DialogueBox::cleanDialog() {
    if (dialogueList->empty()) return;
    Line split = splitLine(dialogueList->front());
    curCharacter = std::move(split.speaker);
    dialogueList->front() = std::move(split.text);
}

// Shows the front line; the caller must already have erased the previous one. The completion
// callback reveals the hand and sets dialogueEnded, which is what lets the next accept move on.
void DialogueBox::startDialogue() {
    if (!hasArt_ || dialogueList->empty()) return;
    cleanDialog();
    swagDialogue->resetText(dialogueList->front());
    swagDialogue->start(TYPE_DELAY, true, [this] {
        handSelect->visible = true;
        dialogueEnded = true;
    });
    handSelect->visible = false;
    dialogueEnded = false;

    // The enter animation plays only if the portrait was hidden, so two "bf" lines in a row do not
    // replay it. A speaker other than "bf" or "dad" leaves both portraits as they were.
    if (curCharacter == "bf") {
        portraitLeft->visible = false;
        if (!portraitRight->visible) {
            portraitRight->visible = true;
            portraitRight->animation.play("enter");
        }
    } else if (curCharacter == "dad") {
        portraitRight->visible = false;
        if (!portraitLeft->visible) {
            // In the other songs the left portrait stays hidden even while "dad" speaks.
            if (song_ == "prefect") portraitLeft->visible = true;
            portraitLeft->animation.play("enter");
        }
    }
    if (nextDialogueThing) nextDialogueThing();
}

// Returns early once finished or when there is nothing to show; without box art the portraits and
// texts were not created, so nothing below may run. An emptied list does not cut a closing already
// under way, because isEnding exempts it and the finish timer ends the box.
void DialogueBox::update(double elapsed) {
    if (finished_) return;
    if (!hasArt_ || (!isEnding && dialogueList->empty())) {
        // Nothing to show: no box, or no line. Hand over at once rather than wait forever.
        if (!hasArt_) Log::trace("dialogue box: no box art for \"" + song_ + "\"; closing");
        finish();
        return;
    }

    // Repeated every frame, so these settings also override what startDialogue or a script set
    // before.
    if (song_ == "lilies") portraitLeft->visible = false;
    if (song_ == "brambles") {
        portraitLeft->visible = false;
        swagDialogue->color = FlxColor::WHITE;
        dropText->color = FlxColor::BLACK;
    }
    dropText->setText(swagDialogue->text());

    if (box->animation.curAnim() && box->animation.name() == "normalOpen" &&
        box->animation.curAnim()->finished) {
        box->animation.play("normal");
        dialogueOpened = true;
    }
    // A box whose art did not load has no animation to finish: open it at once.
    if (!box->animation.curAnim()) dialogueOpened = true;

    // Starts only the first line; later ones are started by accept below.
    if (dialogueOpened && !dialogueStarted) {
        startDialogue();
        dialogueStarted = true;
    }

    if (PlayerSettings::player1 && PlayerSettings::player1->controls->ACCEPT()) {
        // A finished line advances when another follows it and closes the box when it is the last.
        // During typing, accept only completes the line, so moving on takes a further press.
        if (dialogueEnded) {
            if (dialogueList->size() >= 2) {
                dialogueList->erase(dialogueList->begin());
                startDialogue();
                click();
            } else if (!dialogueList->empty() && !isEnding) {
                close();
            }
        } else if (dialogueStarted) {
            click();
            swagDialogue->skip();
            if (skipDialogueThing) skipDialogueThing();
        }
    }
    FlxSpriteGroup::update(elapsed);
}

// The last line stays in the list while the box fades, so isEnding is what stops another accept
// from closing again and restarting the timers.
void DialogueBox::close() {
    isEnding = true;
    // A veil still growing would come back after the fade below.
    if (veilTimer_) veilTimer_->cancel();
    click();
    // Only these two songs started music of their own in the constructor; for "lilies" the track
    // that was already playing goes on.
    if ((song_ == "prefect" || song_ == "brambles") && FlxG::sound.music)
        FlxG::sound.music->fadeOut(MUSIC_FADE_OUT_S, 0);
    fadeTimer_ = std::make_shared<FlxTimer>();
    // Five steps of 0.2 take the box, text and hand from opaque to clear in one second, while the
    // veil loses 0.14 a step from its full 0.7. The shadow copies the text's alpha so the two fade
    // together.
    fadeTimer_->start(
        CLOSE_TICK_S,
        [this](FlxTimer&) {
            box->alpha -= 1.0 / FADE_TICKS;
            bgFade->alpha -= VEIL_ALPHA / FADE_TICKS;
            portraitLeft->visible = false;
            portraitRight->visible = false;
            swagDialogue->alpha -= 1.0 / FADE_TICKS;
            handSelect->alpha -= 1.0 / FADE_TICKS;
            dropText->alpha = swagDialogue->alpha;
        },
        FADE_TICKS);
    finishTimer_ = std::make_shared<FlxTimer>();
    finishTimer_->start(FINISH_AFTER_S, [this](FlxTimer&) { finish(); });
}

// Reached from the finish timer or straight from update when there is nothing to show. finished_
// is set before the callback, so a call made from inside finishThing returns at once. The local
// reference keeps the box alive until kill has run.
void DialogueBox::finish() {
    if (finished_) return;
    finished_ = true;
    isEnding = true;
    // The owner may drop its last reference to the box in finishThing.
    auto self = weak_from_this().lock();
    if (finishThing) finishThing();
    kill();
}

// Timers go first, because their callbacks touch the sprites that the group's destroy tears down.
void DialogueBox::destroy() {
    cancelTimers();
    FlxSpriteGroup::destroy();
}

// Registers the sprite members first, then this class, once per program run. Reading dialogueList
// by name gives a copy, so changes to it count only when assigned back; assigning replaces the
// contents of the shared vector and therefore the caller's list as well.
void DialogueBox::registerMembers() {
    static const bool registered = [] {
        registerFlxSpriteMembers();
        // The sprites are read-only: the box draws through every one of them each frame.
        ClassBuilder<DialogueBox>("DialogueBox")
            .parent("FlxSpriteGroup")
            .field("box", &DialogueBox::box, Access::ReadOnly)
            .field("curCharacter", &DialogueBox::curCharacter)
            .property(
                "dialogueList", [](DialogueBox& b) { return *b.dialogueList; },
                [](DialogueBox& b, const std::vector<std::string>& v) { *b.dialogueList = v; })
            .field("swagDialogue", &DialogueBox::swagDialogue, Access::ReadOnly)
            .field("dropText", &DialogueBox::dropText, Access::ReadOnly)
            .property(
                "finishThing", [](DialogueBox& b) { return callbackValue(b.finishThing); },
                [](DialogueBox& b, const Value& v) { return setCallback(b.finishThing, v); })
            .property(
                "nextDialogueThing", [](DialogueBox& b) { return callbackValue(b.nextDialogueThing); },
                [](DialogueBox& b, const Value& v) { return setCallback(b.nextDialogueThing, v); })
            .property(
                "skipDialogueThing", [](DialogueBox& b) { return callbackValue(b.skipDialogueThing); },
                [](DialogueBox& b, const Value& v) { return setCallback(b.skipDialogueThing, v); })
            .field("portraitLeft", &DialogueBox::portraitLeft, Access::ReadOnly)
            .field("portraitRight", &DialogueBox::portraitRight, Access::ReadOnly)
            .field("handSelect", &DialogueBox::handSelect, Access::ReadOnly)
            .field("bgFade", &DialogueBox::bgFade, Access::ReadOnly)
            .field("dialogueOpened", &DialogueBox::dialogueOpened)
            .field("dialogueStarted", &DialogueBox::dialogueStarted)
            .field("dialogueEnded", &DialogueBox::dialogueEnded)
            .field("isEnding", &DialogueBox::isEnding)
            .method("cleanDialog", [](DialogueBox& b, const std::vector<Value>&) { b.cleanDialog(); })
            .method("startDialogue", [](DialogueBox& b, const std::vector<Value>&) { b.startDialogue(); });
        return true;
    }();
    (void)registered;
}
