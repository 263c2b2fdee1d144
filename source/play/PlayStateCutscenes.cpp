// Cut-scenes that hold the countdown or the song end back: the dialogue box, videos, and the
// pixel songs' built-in intro. Each ends by carrying on where the song was held.
#include <algorithm>
#include <cctype>

#include "app/CoolUtil.hpp"
#include "app/Paths.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/DialogueBox.hpp"
#include "characters/DialogueBoxNimbus.hpp"
#include "core/FlxG.hpp"
#include "core/NumberCast.hpp"
#include "gfx/FlxAtlasFrames.hpp"
#include "gfx/FlxCamera.hpp"
#include "play/PlayState.hpp"
#include "play/PlayStateHooks.hpp"
#include "songdata/Song.hpp"
#include "tween/FlxTimer.hpp"
#include "video/FlxVideo.hpp"

namespace {

constexpr double INTRO_STEP_SECONDS = 0.3;
constexpr double INTRO_ALPHA_STEP = 0.15;
// Counted from the start of the scream: the white fade begins at 3.2 seconds and is complete at
// 4.8.
constexpr double WHITE_FADE_DELAY = 3.2;
constexpr double WHITE_FADE_SECONDS = 1.6;
constexpr uint32_t INTRO_RED = 0xFFFF1B31;

}  // namespace

// Shows the dialogue box on the HUD camera and hands it the callback that resumes the song.
// Whether that means ending or starting is fixed when this is called, not when the box closes.
void PlayState::startDialogue(const std::shared_ptr<DialogueFile>& dialogueFile, const std::string& song) {
    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    // Held at the song's end or before the countdown: the box carries on from there.
    auto resume = [self, ending = endingSong] {
        // The box holds this callback, so it refers to the screen weakly; if the screen has gone,
        // nothing is resumed.
        auto s = self.lock();
        if (!s) return;
        if (ending)
            s->endSong();
        else
            s->startCountdown();
    };
    // Without any lines the song resumes at once, and inCutscene is left untouched.
    if (!dialogueFile || dialogueFile->dialogue.empty()) {
        resume();
        return;
    }
    // While this is set, achievementEnd does not call endSong, so a closing pop-up cannot end the
    // song underneath the box.
    inCutscene = true;
    CoolUtil::precacheSound("dialogue");
    CoolUtil::precacheSound("dialogueClose");
    auto box = std::make_shared<DialogueBoxNimbus>(
        dialogueFile, song.empty() ? std::nullopt : std::optional<std::string>(song));
    box->scrollFactor.set(0, 0);
    box->finishThing = resume;
    box->nextDialogueThing = [self] {
        if (auto s = self.lock()) s->startNextDialogue();
    };
    box->skipDialogueThing = [self] {
        if (auto s = self.lock()) s->skipDialogue();
    };
    box->cameras = {camHUD};
    add(box);
}

void PlayState::startNextDialogue() {
    // Counted before the hook, so the first advance from 0 passes 1. skipDialogue passes the count
    // unchanged.
    ++dialogueCount;
    callOnLuas("onNextDialogue", {dialogueCount});
}

void PlayState::skipDialogue() {
    callOnLuas("onSkipDialogue", {dialogueCount});
}

// Plays a video over a black cover, then resumes the song. An unusable name or a file that is not
// found resumes at once, so a bad name cannot block the song. Unlike startDialogue, endingSong is
// read when the video finishes.
void PlayState::startVideo(const std::string& name) {
    auto carryOn = [](PlayState& s) {
        if (s.endingSong)
            s.endSong();
        else
            s.startCountdown();
    };
    // Video names come from scripts and charts: only plain names reach the file system.
    std::string path;
    if (Paths::isSafeKey(name)) {
        // The mod folder is tried first, so a mod can replace a video of the same name; the game's
        // own path is the fallback. An empty path afterwards means neither exists.
        path = Paths::modFolders("videos/" + name + "." + std::string(Paths::VIDEO_EXT));
        if (!FileSystem::exists(path)) path = Paths::video(name);
        if (!FileSystem::exists(path)) path.clear();
    }
    if (path.empty()) {
        carryOn(*this);
        return;
    }
    inCutscene = true;
    // The cover starts one screen up and left and spans three screens each way, so it still fills
    // the view when the HUD camera is zoomed out.
    auto cover = std::make_shared<FlxSprite>(-FlxG::width, -FlxG::height);
    cover->makeGraphic(FlxG::width * 3, FlxG::height * 3, FlxColor::BLACK);
    cover->scrollFactor.set(0, 0);
    cover->cameras = {camHUD};
    add(cover);
    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    auto video = FlxVideo::create(path);
    // The callback owns the cover, which is taken out before the song resumes so that the
    // countdown is not hidden behind it.
    video->finishCallback = [self, cover, carryOn] {
        auto s = self.lock();
        if (!s) return;
        s->remove(cover, true);
        carryOn(*s);
    };
}

// Prepares a black cover, a red backdrop and a sprite, then lets timers drive the sequence. The
// black phase leads to one of three ends: the scream scene for brambles with a box, the box alone,
// or the countdown when there is no box.
void PlayState::schoolIntro(const std::shared_ptr<DialogueBox>& dialogueBox) {
    inCutscene = true;
    auto black = std::make_shared<FlxSprite>(-100, -100);
    black->makeGraphic(FlxG::width * 2, FlxG::height * 2, FlxColor::BLACK);
    black->scrollFactor.set(0, 0);
    add(black);
    auto red = std::make_shared<FlxSprite>(-100, -100);
    red->makeGraphic(FlxG::width * 2, FlxG::height * 2, INTRO_RED);
    red->scrollFactor.set(0, 0);
    auto senpaiEvil = std::make_shared<FlxSprite>();
    senpaiEvil->setFrames(Paths::getSparrowAtlas("dojo/prefectCrazy"));
    senpaiEvil->animation.addByPrefix("idle", "Prefect Pre Explosion", 24, false);
    senpaiEvil->setGraphicSize(Std::toInt(senpaiEvil->width * 6));
    senpaiEvil->scrollFactor.set(0, 0);
    // The hitbox must follow the sixfold scale before centring, which works from the sprite's
    // width and height. The shift to the right comes last, or centring would undo it.
    senpaiEvil->updateHitbox();
    senpaiEvil->screenCenter();
    senpaiEvil->x += 300;

    std::string key = SONG ? SONG->song() : "";
    // Lower-cases the name and turns spaces into hyphens, so "Some Song" becomes "some-song".
    // Without a song the key stays empty and matches neither name below.
    for (char& c : key) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool brambles = key == "brambles";
    if (key == "lilies" || brambles) {
        // The cover leaves the screen, but its alpha still counts down in the timer below, so
        // these songs wait as long as the others before the next phase.
        remove(black, true);
        if (brambles) {
            add(red);
            camHUD->visible = false;
        }
    }

    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    auto fadeIn = std::make_shared<FlxTimer>();
    auto blackPhase = std::make_shared<FlxTimer>();
    blackPhase->start(
        INTRO_STEP_SECONDS, [self, black, red, senpaiEvil, dialogueBox, brambles, fadeIn](FlxTimer& timer) {
            auto s = self.lock();
            if (!s) return;
            black->alpha = std::max(0.0, black->alpha - INTRO_ALPHA_STEP);
            if (black->alpha > 0) {
                // Re-arms the same timer for another step; the code after the return runs once,
                // when alpha has reached 0.
                timer.reset(INTRO_STEP_SECONDS);
                return;
            }
            if (dialogueBox && brambles) {
                s->add(senpaiEvil);
                senpaiEvil->alpha = 0;
                // The second fade runs the other way, raising the sprite from 0 to 1, and the
                // scream starts when it is fully visible.
                fadeIn->start(INTRO_STEP_SECONDS, [self, red, senpaiEvil, dialogueBox](FlxTimer& t) {
                    auto st = self.lock();
                    if (!st) return;
                    senpaiEvil->alpha = std::min(1.0, senpaiEvil->alpha + INTRO_ALPHA_STEP);
                    if (senpaiEvil->alpha < 1) {
                        t.reset(INTRO_STEP_SECONDS);
                        return;
                    }
                    senpaiEvil->animation.play("idle");
                    // The flash back and the box: when the scream ends, or at once without it.
                    auto flashBack = [self, red, senpaiEvil, dialogueBox] {
                        auto s2 = self.lock();
                        if (!s2) return;
                        s2->remove(senpaiEvil, true);
                        s2->remove(red, true);
                        // Fades in from white almost at once. The last argument forces it, since
                        // the slow fade to white may still be running on this camera. The box and
                        // the HUD, hidden since the start for this song, appear when it completes.
                        FlxG::camera->fade(
                            FlxColor::WHITE, 0.01, true,
                            [self, dialogueBox] {
                                auto s3 = self.lock();
                                if (!s3) return;
                                s3->add(dialogueBox);
                                s3->camHUD->visible = true;
                            },
                            true);
                    };
                    // A missing scream must not leave the song stuck on the red screen.
                    if (!FlxG::sound.play(Paths::sound("Prefect_Dies"), 1, false, flashBack)) flashBack();
                    auto whiten = std::make_shared<FlxTimer>();
                    whiten->start(WHITE_FADE_DELAY, [](FlxTimer&) {
                        FlxG::camera->fade(FlxColor::WHITE, WHITE_FADE_SECONDS, false);
                    });
                });
            } else if (dialogueBox) {
                s->add(dialogueBox);
            } else {
                s->startCountdown();
            }
            s->remove(black, true);
        });
}
