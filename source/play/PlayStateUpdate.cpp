// The frame update: the fixed order of one frame's work, the song clock, note spawning and the
// per-note update, the step callback with its music resync, and the pause bookkeeping.
#include <algorithm>
#include <cmath>

#include "app/ClientPrefs.hpp"
#include "app/DiscordClient.hpp"
#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "characters/HealthIcon.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "core/FlxMath.hpp"
#include "core/FlxRandom.hpp"
#include "core/FlxStringUtil.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FlxBitmapFrontEnd.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxText.hpp"
#include "gfx/Renderer.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "play/GameOverSubstate.hpp"
#include "play/JesterPause.hpp"
#include "play/Note.hpp"
#include "play/NoteScroll.hpp"
#include "play/PauseSubState.hpp"
#include "play/PlayState.hpp"
#include "play/PlayStateHooks.hpp"
#include "play/StrumNote.hpp"
#include "screens/CustomFadeTransition.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"
#include "ui/FlxBar.hpp"

namespace {

// Icons ease back to this width after a beat's bop.
constexpr double ICON_REST_WIDTH = 150;
// How far the icons overlap the bar's split point.
constexpr double ICON_OFFSET = 26;
// One pause in a thousand opens the joke pause screen instead.
constexpr double GAG_PAUSE_PERCENT = 0.1;
// A stretch this long in an idle animation counts as idling.
constexpr double IDLE_STRETCH_SECONDS = 0.15;

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool endsWith(const std::string& text, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

void setActive(const std::shared_ptr<FlxTimer>& timer, bool on) {
    if (timer) timer->active = on;
}

void setActive(const std::shared_ptr<FlxTween>& tween, bool on) {
    if (tween) tween->active = on;
}

}  // namespace

bool PlayState::needsResync(double musicTime, double songPosition) {
    return std::abs(musicTime - songPosition) > RESYNC_THRESHOLD_MS;
}

void PlayState::update(double elapsed) {
    // A screen that found no chart, or whose chart was taken away (the next screen's chart
    // failed to load while this one runs its last frame), only waits for its switch away.
    if (!camFollowPos || !SONG) {
        FlxState::update(elapsed);
        return;
    }
    // 1. Scripts first, so they see the frame before anything moves.
    callOnLuas(PlayHook::onUpdate, {elapsed});
    // 2. Stage animations.
    stage().update(elapsed);

    // 3. The camera eases towards its target; idle tracking for the achievements.
    if (!inCutscene) {
        const double ratio = std::clamp(elapsed * 2.4 * cameraSpeed, 0.0, 1.0);
        camFollowPos->setPosition(FlxMath::lerp(camFollowPos->x, camFollow->x, ratio),
                                  FlxMath::lerp(camFollowPos->y, camFollow->y, ratio));
        if (startingSong || endingSong) {
            boyfriendIdleTime = 0;
        } else if (startsWith(boyfriend->animation.name(), "idle")) {
            boyfriendIdleTime += elapsed;
            if (boyfriendIdleTime >= IDLE_STRETCH_SECONDS) boyfriendIdled = true;
        } else {
            boyfriendIdleTime = 0;
        }
    }

    // 4. Step and beat, then every member's own update (each note refreshes its hit window).
    MusicBeatState::update(elapsed);

    // 5-6. Score line and the auto-play label.
    updateScoreText();
    if (cpuControlled) {
        botplaySine += 180 * elapsed;
        botplayTxt->alpha = 1 - std::sin(M_PI * botplaySine / 180);
    }
    botplayTxt->visible = cpuControlled;

    // 7. Pause: the Enter key itself, not an action.
    if (FlxG::keys.justPressed(FlxKey::ENTER) && startedCountdown && canPause) {
        if (!isStop(callOnLuas(PlayHook::onPause))) openPauseMenu();
    }

    // 8. Chart editor key (7).
    if (FlxG::keys.justPressed(FlxKey::SEVEN) && !endingSong && !inCutscene) {
        persistentUpdate = false;
        paused = true;
        cancelFadeTween();
        CustomFadeTransition::nextCamera = camOther;
        MusicBeatState::switchState(MenuRoutes::chartEditor());
        DiscordClient::changePresence("Chart Editor", std::nullopt, std::nullopt, true);
    }

    // 9-11. Health icons: ease back to rest width, sit on the bar's split, show the losing frame.
    for (auto* icon : {iconP1.get(), iconP2.get()}) {
        const double mult = std::clamp(1 - elapsed * 30, 0.0, 1.0);
        icon->setGraphicSize(std::trunc(ICON_REST_WIDTH + (icon->width - ICON_REST_WIDTH) * mult));
        icon->updateHitbox();
    }
    const double barPercent = healthBar->percent();
    const double p = FlxMath::remapToRange(barPercent, 0, 100, 100, 0);
    iconP1->x = healthBar->x + (healthBar->width * p * 0.01 - ICON_OFFSET);
    iconP2->x = healthBar->x + (healthBar->width * p * 0.01) - (iconP2->width - ICON_OFFSET);
    if (health > 2) health = 2;
    if (iconP1->animation.curAnim()) iconP1->animation.curAnim()->setCurFrame(barPercent < 20 ? 1 : 0);
    if (iconP2->animation.curAnim()) iconP2->animation.curAnim()->setCurFrame(barPercent > 80 ? 1 : 0);

    // 12. Character editor key (8).
    if (FlxG::keys.justPressed(FlxKey::EIGHT) && !endingSong && !inCutscene) {
        persistentUpdate = false;
        paused = true;
        cancelFadeTween();
        CustomFadeTransition::nextCamera = camOther;
        MusicBeatState::switchState(
            MenuRoutes::characterEditor(SONG ? SONG->player2() : std::string("dad"), true));
    }

    // 13. The song clock: the one place it moves in a frame.
    updateSongClock(elapsed);

    // 14. Zooms ease back to rest.
    if (camZooming) {
        const double r = std::clamp(1 - elapsed * 3.125, 0.0, 1.0);
        camGame->zoom = defaultCamZoom + r * (camGame->zoom - defaultCamZoom);
        camHUD->zoom = 1 + r * (camHUD->zoom - 1);
    }

    // 15-16. Reset key and the death check.
    if (auto c = controls(); c && c->RESET() && !inCutscene && !endingSong) {
        health = 0;
        Log::trace("RESET = True");
    }
    doDeathCheck();

    // 17-18. Notes enter play ahead of their time, then move with their receptors.
    spawnNotes();
    if (generatedMusic) updateNotes();

    // 19. Chart events due by now, before the player's input is read.
    checkEventNote();
    if (inCutscene) return;

    // 20-21. The player's input, or auto-play's return to idle.
    if (!cpuControlled) {
        keyShit();
    } else if (boyfriend->holdTimer > Conductor::stepCrochet * 0.001 * boyfriend->singDuration &&
               startsWith(boyfriend->animation.name(), "sing") &&
               !endsWith(boyfriend->animation.name(), "miss")) {
        boyfriend->dance();
    }
}

void PlayState::openPauseMenu() {
    persistentUpdate = false;
    persistentDraw = true;
    paused = true;
    if (FlxG::random.floating(0, 100) < GAG_PAUSE_PERCENT) {
        cancelFadeTween();
        CustomFadeTransition::nextCamera = camOther;
        MusicBeatState::switchState(std::make_shared<JesterPause>());
    } else {
        if (FlxG::sound.music) {
            FlxG::sound.music->pause();
            vocals->pause();
        }
        PauseSubState::transCamera = camOther;
        const FlxPoint at = boyfriend->getScreenPosition();
        openSubState(std::make_shared<PauseSubState>(at.x, at.y));
    }
    DiscordClient::changePresence(detailsPausedText, SONG->song() + " (" + storyDifficultyText + ")",
                                  iconP2->getCharacter());
}

void PlayState::updateSongClock(double elapsed) {
    if (startingSong) {
        if (startedCountdown) {
            Conductor::songPosition += elapsed * 1000;
            if (Conductor::songPosition >= 0) startSong();
        }
        return;
    }
    Conductor::songPosition += elapsed * 1000;
    if (!paused) {
        const int64_t ticks = FlxG::getTicks();
        songTime += static_cast<double>(ticks - previousFrameTime);
        previousFrameTime = ticks;
        if (Conductor::songPosition != Conductor::lastSongPos) {
            songTime = (songTime + Conductor::songPosition) / 2;
            Conductor::lastSongPos = Conductor::songPosition;
        }
    }
    // The last note is over once the clock has passed it and it has been hit, missed or has left.
    if (endsOnTheClock_ && !paused && Conductor::songPosition >= songLength && unspawnNotes.empty() &&
        notes->countLiving() <= 0) {
        endsOnTheClock_ = false;
        finishSong();
    }
    if (updateTime) {
        const double t = std::max(0.0, Conductor::songPosition - ClientPrefs::noteOffset);
        // An instrumental of no length leaves the bar empty rather than dividing by zero.
        songPercent = songLength > 0 ? t / songLength : 0;
        const double secondsLeft = std::max(0.0, std::floor((songLength - t) / 1000));
        timeTxt->setText(FlxStringUtil::formatTime(secondsLeft, false));
    }
}

void PlayState::spawnNotes() {
    const double window = spawnWindow();
    size_t taken = 0;
    while (taken < unspawnNotes.size() && unspawnNotes[taken]->strumTime - Conductor::songPosition < window) {
        notes->add(unspawnNotes[taken]);
        ++taken;
    }
    if (taken > 0) unspawnNotes.erase(unspawnNotes.begin(), unspawnNotes.begin() + static_cast<long>(taken));
}

void PlayState::updateNotes() {
    const NoteScroll scroll{.songPosition = Conductor::songPosition,
                            .speed = roundedSpeed(),
                            .bpm = SONG->bpm(),
                            .screenHeight = static_cast<double>(FlxG::height),
                            .downScroll = ClientPrefs::downScroll,
                            .middleScroll = ClientPrefs::middleScroll,
                            .pixelStage = isPixelStage};
    const bool down = scroll.downScroll;
    const double screenH = scroll.screenHeight;

    // The group hands out a snapshot; a note removed by an earlier one's hit is skipped.
    notes->forEachAlive([&](const std::shared_ptr<Note>& n) {
        // 1-4. Visibility, the receptor's place, the scroll and the clip of held pieces.
        if (!scroll.place(*n, n->mustPress ? *playerStrums : *opponentStrums)) return;

        // 5. The opponent plays its notes when their time comes.
        if (!n->mustPress && n->wasGoodHit && !n->hitByOpponent && !n->ignoreNote) {
            if (Paths::formatToSongPath(SONG->song()) != "tutorial") camZooming = true;
            const std::string type = n->noteType().value_or("");
            if (type == "Hey!" && dad->animOffsets.count("hey")) {
                dad->playAnim("hey", true);
                dad->specialAnim = true;
                dad->heyTimer = 0.6;
            } else if (!n->noAnimation) {
                std::string altAnim;
                const int sectionIndex = Std::toInt(std::floor(curStep / 16.0));
                if (sectionIndex >= 0 && static_cast<size_t>(sectionIndex) < SONG->sectionCount() &&
                    (SONG->section(sectionIndex).altAnim() || type == "Alt Animation"))
                    altAnim = "-alt";
                static const char* const sing[] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
                const std::string anim = std::string(sing[std::abs(n->noteData) % 4]) + altAnim;
                Character& singer = type == "GF Sing" ? *gf : *dad;
                singer.playAnim(anim, true);
                singer.holdTimer = 0;
            }
            if (SONG->needsVoices()) vocals->setVolume(1);
            const int strumIndex = std::abs(n->noteData) % 4;
            if (strumIndex < strumLineNotes->length() && strumLineNotes->members[strumIndex]) {
                auto& receptor = strumLineNotes->members[strumIndex];
                receptor->playAnim("confirm", true);
                receptor->resetAnim = n->isSustainNote && !endsWith(n->animation.name(), "end") ? 0.3 : 0.15;
            }
            n->hitByOpponent = true;
            callOnLuas(PlayHook::opponentNoteHit,
                       {notes->indexOf(n), static_cast<double>(std::abs(n->noteData)),
                        n->noteType().value_or(""), n->isSustainNote});
            if (!n->isSustainNote) {
                removeNote(n);
                return;
            }
        }

        // 6. Auto-play.
        if (n->mustPress && cpuControlled) {
            const bool due = n->isSustainNote ? n->canBeHit : Conductor::songPosition >= n->strumTime;
            if (due) {
                goodNoteHit(n);
                if (!n->alive) return;
            }
        }

        // 7. Notes that left the screen: a player note that was not played is a miss.
        const bool gone = down ? n->y > screenH : n->y < -n->height;
        if (gone) {
            if (n->mustPress && !cpuControlled && !n->ignoreNote && !endingSong &&
                (n->tooLate || !n->wasGoodHit))
                noteMiss(n);
            if (n->alive) removeNote(n);
        }
    });
}

void PlayState::stepHit() {
    if (curSong == "nevermore") {
        static const std::map<int, double> zooms = {
            {512, 1.0},  {640, 1.0}, {544, 0.8}, {605, 0.8}, {673, 0.8}, {732, 0.8},
            {1280, 0.8}, {576, 1.2}, {704, 1.2}, {592, 1.4}, {719, 1.4}, {758, 0.75},
        };
        if (curStep == 259) camGame->flash(FlxColor::WHITE, 0.2);
        if (auto it = zooms.find(curStep); it != zooms.end()) defaultCamZoom = it->second;
    }
    MusicBeatState::stepHit();
    // A song without an instrumental has nothing to realign to (its clock runs on the frames).
    if (FlxG::sound.music && FlxG::sound.music->loaded() &&
        needsResync(FlxG::sound.music->time(), Conductor::songPosition))
        resyncVocals();
    if (curStep == lastStepHit) return;
    lastStepHit = curStep;
    setOnLuas(PlayGlobal::curStep, curStep);
    callOnLuas(PlayHook::onStepHit);
}

void PlayState::resyncVocals() {
    if (finishTimer || !FlxG::sound.music || !FlxG::sound.music->loaded()) return;
    vocals->pause();
    FlxG::sound.music->play();
    Conductor::songPosition = FlxG::sound.music->time();
    vocals->setTime(Conductor::songPosition);
    vocals->play();
}

bool PlayState::doDeathCheck() {
    if (health > 0 || practiceMode || isDead) return false;
    if (isStop(callOnLuas(PlayHook::onGameOver))) return false;
    boyfriend->stunned = true;
    ++deathCounter;
    persistentUpdate = false;
    persistentDraw = false;
    paused = true;
    vocals->stop();
    if (FlxG::sound.music) FlxG::sound.music->stop();
    // Nothing of this screen is drawn under the game over, and a retry builds a new one: its
    // sheets leave the driver before the dead character's sheet comes in (one drawn again is read
    // from its file). So do the menus' preloaded pictures, which no song draws.
    FlxG::bitmap.dropFileTextures(true);
    if (Renderer* renderer = Renderer::current()) renderer->deleteReleasedTexturesAndWait();
    // The song's freed memory goes back too, not kept for frames the game over does not need.
    FlxGame::trimHeapForLoading();
    const FlxPoint at = boyfriend->getScreenPosition();
    GameOverHooks overHooks;
    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    overHooks.callOnLuas = [self](const std::string& name, const std::vector<Value>& args) {
        if (auto s = self.lock()) s->callOnLuas(name, args);
    };
    overHooks.setOnLuas = [self](const std::string& name, const Value& value) {
        if (auto s = self.lock()) s->setOnLuas(name, value);
    };
    openSubState(std::make_shared<GameOverSubstate>(at.x, at.y, camFollowPos->x, camFollowPos->y,
                                                    std::move(overHooks)));
    // The opening stopped the script tweens and timers; they go on during the game over.
    for (auto& [name, tween] : modchartTweens) setActive(tween, true);
    for (auto& [name, timer] : modchartTimers) setActive(timer, true);
    DiscordClient::changePresence("Game Over - " + detailsText,
                                  SONG->song() + " (" + storyDifficultyText + ")", iconP2->getCharacter());
    isDead = true;
    return true;
}

void PlayState::openSubState(std::shared_ptr<FlxSubState> sub) {
    if (paused) {
        if (FlxG::sound.music) {
            FlxG::sound.music->pause();
            vocals->pause();
        }
        if (startTimer && !startTimer->finished) startTimer->active = false;
        if (finishTimer && !finishTimer->finished) finishTimer->active = false;
        setActive(blackoutLightsBlackTween, false);
        forEachBuiltInStage([](BuiltInStage& stage) { stage.setPaused(true); });
        for (Character* c : {static_cast<Character*>(boyfriend.get()), gf.get(), dad.get()})
            if (c) setActive(c->colorTween, false);
        for (auto& [name, tween] : modchartTweens) setActive(tween, false);
        for (auto& [name, timer] : modchartTimers) setActive(timer, false);
    }
    MusicBeatState::openSubState(std::move(sub));
}

void PlayState::closeSubState() {
    if (paused) {
        if (FlxG::sound.music && !startingSong) resyncVocals();
        if (startTimer && !startTimer->finished) startTimer->active = true;
        if (finishTimer && !finishTimer->finished) finishTimer->active = true;
        setActive(blackoutLightsBlackTween, true);
        forEachBuiltInStage([](BuiltInStage& stage) { stage.setPaused(false); });
        for (Character* c : {static_cast<Character*>(boyfriend.get()), gf.get(), dad.get()})
            if (c) setActive(c->colorTween, true);
        for (auto& [name, tween] : modchartTweens) setActive(tween, true);
        for (auto& [name, timer] : modchartTimers) setActive(timer, true);
        paused = false;
        callOnLuas(PlayHook::onResume);
        const std::string state = SONG->song() + " (" + storyDifficultyText + ")";
        if (startTimer && startTimer->finished)
            DiscordClient::changePresence(detailsText, state, iconP2->getCharacter(), true,
                                          songLength - Conductor::songPosition - ClientPrefs::noteOffset);
        else
            DiscordClient::changePresence(detailsText, state, iconP2->getCharacter());
    }
    MusicBeatState::closeSubState();
}

void PlayState::onFocus() {
    if (health > 0 && !paused && SONG && iconP2) {
        const std::string state = SONG->song() + " (" + storyDifficultyText + ")";
        if (Conductor::songPosition > 0)
            DiscordClient::changePresence(detailsText, state, iconP2->getCharacter(), true,
                                          songLength - Conductor::songPosition - ClientPrefs::noteOffset);
        else
            DiscordClient::changePresence(detailsText, state, iconP2->getCharacter());
    }
    MusicBeatState::onFocus();
}

void PlayState::onFocusLost() {
    if (health > 0 && !paused && SONG && iconP2)
        DiscordClient::changePresence(detailsPausedText, SONG->song() + " (" + storyDifficultyText + ")",
                                      iconP2->getCharacter());
    MusicBeatState::onFocusLost();
}
