// Countdown, song start, song end: the count-in, the music, scores, achievements at the end, and
// story progression to the next song, to the end-of-week video, or back to the menus.
#include <algorithm>
#include <cmath>

#include "app/AttachedSprite.hpp"
#include "app/ClientPrefs.hpp"
#include "app/CoolUtil.hpp"
#include "app/DiscordClient.hpp"
#include "app/Highscore.hpp"
#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "app/StoryProgress.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "audio/SoundFade.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "characters/HealthIcon.hpp"
#include "core/FlxG.hpp"
#include "core/FlxSort.hpp"
#include "core/Log.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxText.hpp"
#include "play/Achievements.hpp"
#include "play/Note.hpp"
#include "play/PlayState.hpp"
#include "play/PlayStateHooks.hpp"
#include "play/StrumNote.hpp"
#include "screens/CustomFadeTransition.hpp"
#include "screens/FlxTransitionableState.hpp"
#include "screens/LoadingState.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "songdata/WeekData.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"
#include "ui/FlxBar.hpp"
#include "ui/NoticeBar.hpp"
#include "video/MP4Handler.hpp"
#include "video/VlcBitmap.hpp"

namespace {

constexpr int COUNTDOWN_TICKS = 5;
constexpr double COUNTDOWN_VOLUME = 0.6;
// The health a player note still waiting at the song's end costs.
constexpr double UNPLAYED_NOTE_COST = 0.0475;

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

std::shared_ptr<FlxState> leaveTo(MenuRoutes::Menu menu) {
    return MenuRoutes::make(menu);
}

// The main menu comes this long after the end-of-week video starts.
constexpr double CREDITS_SECONDS = 43;

}  // namespace

void PlayState::startCountdown() {
    if (startedCountdown) {
        callOnLuas(PlayHook::onStartCountdown);
        return;
    }
    inCutscene = false;
    if (isStop(callOnLuas(PlayHook::onStartCountdown))) return;

    generateStaticArrows(0);
    generateStaticArrows(1);
    for (int i = 0; i < playerStrums->length(); ++i) {
        setOnLuas(PlayGlobal::defaultPlayerStrumX + std::to_string(i), playerStrums->members[i]->x);
        setOnLuas(PlayGlobal::defaultPlayerStrumY + std::to_string(i), playerStrums->members[i]->y);
    }
    for (int i = 0; i < opponentStrums->length(); ++i) {
        setOnLuas(PlayGlobal::defaultOpponentStrumX + std::to_string(i), opponentStrums->members[i]->x);
        setOnLuas(PlayGlobal::defaultOpponentStrumY + std::to_string(i), opponentStrums->members[i]->y);
        if (ClientPrefs::middleScroll) opponentStrums->members[i]->visible = false;
    }

    startedCountdown = true;
    Conductor::songPosition = -Conductor::crochet * 5;
    setOnLuas(PlayGlobal::startedCountdown, true);

    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    countdownTick_ = 0;
    startTimer = std::make_shared<FlxTimer>();
    startTimer->start(
        Conductor::crochet / 1000,
        [self](FlxTimer& timer) {
            auto s = self.lock();
            if (!s) return;
            const int loopsLeft = timer.loopsLeft();
            const int speed = s->gfSpeed < 1 ? 1 : s->gfSpeed;
            const std::string gfAnim = s->gf->animation.name();
            if (loopsLeft % speed == 0 && !s->gf->stunned && !gfAnim.empty() && !startsWith(gfAnim, "sing"))
                s->gf->dance();
            const std::string bfAnim = s->boyfriend->animation.name();
            const std::string dadAnim = s->dad->animation.name();
            if (loopsLeft % 2 == 0) {
                if (!bfAnim.empty() && !startsWith(bfAnim, "sing")) s->boyfriend->dance();
                if (!dadAnim.empty() && !startsWith(dadAnim, "sing") && !s->dad->stunned) s->dad->dance();
            } else if (s->dad->danceIdle && !dadAnim.empty() && !s->dad->stunned &&
                       !startsWith(s->dad->curCharacter, "gf") && !startsWith(dadAnim, "sing")) {
                s->dad->dance();
            }

            static const char* const normal[] = {"ready", "set", "go"};
            static const char* const pixel[] = {"pixelUI/ready-pixel", "pixelUI/set-pixel",
                                                "pixelUI/date-pixel"};
            const bool antialias = isPixelStage ? false : ClientPrefs::globalAntialiasing;
            s->stage().countdownTick();

            const int tick = s->countdownTick_;
            static const char* const sounds[] = {"intro3", "intro2", "intro1", "introGo"};
            if (tick >= 1 && tick <= 3) {
                auto sprite = std::make_shared<FlxSprite>();
                if (auto graphic = Paths::image(isPixelStage ? pixel[tick - 1] : normal[tick - 1]))
                    sprite->loadGraphic(graphic);
                sprite->scrollFactor.set(0, 0);
                if (tick == 1) sprite->updateHitbox();
                if (isPixelStage) sprite->setGraphicSize(std::trunc(sprite->width * daPixelZoom));
                if (tick == 3) sprite->updateHitbox();
                sprite->screenCenter();
                sprite->antialiasing = antialias;
                s->add(sprite);
                s->countDownSprites.push_back(sprite);
                sprite->y += 100;
                std::weak_ptr<PlayState> owner = s;
                TweenOptions options;
                options.ease = FlxEase::cubeInOut;
                options.onComplete = [owner, sprite](FlxTween&) {
                    if (auto o = owner.lock()) {
                        auto& list = o->countDownSprites;
                        list.erase(std::remove(list.begin(), list.end(), sprite), list.end());
                        o->remove(sprite, true);
                    }
                    sprite->destroy();
                };
                FlxTween::tween(sprite, {{"y", sprite->y}, {"alpha", 0.0}}, Conductor::crochet / 1000,
                                options);
            }
            if (tick <= 3)
                FlxG::sound.play(Paths::sound(std::string(sounds[tick]) + s->introSoundsSuffix),
                                 COUNTDOWN_VOLUME);

            s->notes->forEachAlive([](const std::shared_ptr<Note>& n) {
                n->copyAlpha = false;
                n->alpha = n->multAlpha;
            });
            s->callOnLuas(PlayHook::onCountdownTick, {tick});
            if (s->generatedMusic) {
                const int order = ClientPrefs::downScroll ? FlxSort::ASCENDING : FlxSort::DESCENDING;
                s->notes->sort(
                    [order](const auto& a, const auto& b) { return FlxSort::byY(order, a, b) < 0; });
            }
            ++s->countdownTick_;
        },
        COUNTDOWN_TICKS);
}

void PlayState::startSong() {
    startingSong = false;
    previousFrameTime = FlxG::getTicks();
    lastReportedPlayheadPosition = 0;

    const bool musicLoaded = FlxG::sound.playMusic(Paths::inst(SONG->song()), 1, false);
    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    if (FlxG::sound.music)
        FlxG::sound.music->onComplete = [self] {
            if (auto s = self.lock()) s->finishSong();
        };
    vocals->play();
    if (paused) {
        if (FlxG::sound.music) FlxG::sound.music->pause();
        vocals->pause();
    }
    // Without music that plays (none found, none decoded) nothing would end the song: it ends on
    // the song clock once the last note's late hit window has passed and no note is left.
    const double musicLength = musicLoaded && FlxG::sound.music ? FlxG::sound.music->length() : 0;
    endsOnTheClock_ = musicLength <= 0;
    songLength = endsOnTheClock_ ? lastNoteEnd() + Conductor::safeZoneOffset : musicLength;
    if (endsOnTheClock_) Log::trace("PlayState: no playable music; the song ends after its last note");
    TweenOptions options;
    options.ease = FlxEase::circOut;
    FlxTween::tween(timeBar, {{"alpha", 1.0}}, 0.5, options);
    FlxTween::tween(timeTxt, {{"alpha", 1.0}}, 0.5, options);
    DiscordClient::changePresence(detailsText, SONG->song() + " (" + storyDifficultyText + ")",
                                  iconP2->getCharacter(), true, songLength);
    setOnLuas(PlayGlobal::songLength, songLength);
    callOnLuas(PlayHook::onSongStart);
}

double PlayState::lastNoteEnd() const {
    double end = 0;
    auto reach = [&](const std::shared_ptr<Note>& n) {
        if (n) end = std::max(end, n->strumTime + (n->isSustainNote ? 0 : n->sustainLength));
    };
    for (const auto& n : unspawnNotes) reach(n);
    if (notes)
        for (const auto& n : notes->members) reach(n);
    return end;
}

void PlayState::finishSong() {
    updateTime = false;
    if (FlxG::sound.music) FlxG::sound.music->setVolume(0);
    vocals->setVolume(0);
    vocals->pause();
    if (ClientPrefs::noteOffset <= 0) {
        endSong();
        return;
    }
    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    finishTimer = std::make_shared<FlxTimer>();
    finishTimer->start(ClientPrefs::noteOffset / 1000.0, [self](FlxTimer&) {
        if (auto s = self.lock()) s->endSong();
    });
}

void PlayState::endSong() {
    if (!startingSong) {
        // Player notes the song ended before are missed; opponent notes and held pieces are not.
        const double limit = songLength - Conductor::safeZoneOffset;
        auto unplayed = [&](const std::shared_ptr<Note>& n) {
            return n && n->mustPress && !n->wasGoodHit && !n->ignoreNote && !n->isSustainNote &&
                   n->strumTime < limit;
        };
        for (auto& n : notes->members)
            if (unplayed(n)) health -= UNPLAYED_NOTE_COST;
        for (auto& n : unspawnNotes)
            if (unplayed(n)) health -= UNPLAYED_NOTE_COST;
        if (doDeathCheck()) return;
    }
    timeBarBG->visible = false;
    timeBar->visible = false;
    timeTxt->visible = false;
    canPause = false;
    endingSong = true;
    camZooming = false;
    inCutscene = false;
    updateTime = false;
    deathCounter = 0;
    seenCutscene = false;
    if (achievementObj) return;
    if (auto id = checkForAchievement(Achievements::SONG_END_IDS)) {
        startAchievement(*id);
        return;
    }
    if (isStop(callOnLuas(PlayHook::onEndSong)) || transitioning) return;

    if (SONG->validScore()) {
        const double rating = std::isnan(ratingPercent) ? 0 : ratingPercent;
        Highscore::saveScore(SONG->song(), songScore, storyDifficulty, rating);
    }

    if (isStoryMode) {
        campaignScore += songScore;
        campaignMisses += songMisses;
        if (!storyPlaylist.empty()) storyPlaylist.erase(storyPlaylist.begin());
        if (!storyPlaylist.empty()) {
            const std::string suffix = CoolUtil::difficultyStuff[storyDifficulty == 0 ? 0 : 1][1];
            const std::string next = Paths::formatToSongPath(storyPlaylist.front());
            Log::trace("LOADING NEXT SONG");
            Log::trace(next + suffix);
            auto chart = Song::loadFromJson(next + suffix, next);
            if (chart) {
                const bool lightsOut = Paths::formatToSongPath(SONG->song()) == "cider";
                if (lightsOut) {
                    const double zoom = camGame->zoom;
                    auto black = std::make_shared<FlxSprite>(-FlxG::width * zoom, -FlxG::height * zoom);
                    black->makeGraphic(FlxG::width * 3, FlxG::height * 3, FlxColor::BLACK);
                    black->scrollFactor.set(0, 0);
                    add(black);
                    camHUD->visible = false;
                    FlxG::sound.play(Paths::sound("Lights_Shut_off"));
                }
                FlxTransitionableState::skipNextTransIn = true;
                FlxTransitionableState::skipNextTransOut = true;
                prevCamFollow = camFollow;
                prevCamFollowPos = camFollowPos;
                SONG = chart;
                if (FlxG::sound.music) FlxG::sound.music->stop();
                if (lightsOut) {
                    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
                    auto timer = std::make_shared<FlxTimer>();
                    timer->start(1.5, [self](FlxTimer&) {
                        if (auto s = self.lock()) s->cancelFadeTween();
                        LoadingState::loadAndSwitchState(std::make_shared<PlayState>());
                    });
                } else {
                    cancelFadeTween();
                    LoadingState::loadAndSwitchState(std::make_shared<PlayState>());
                }
                transitioning = true;
                return;
            }
            // A chart the week names but that is gone ends the run rather than the game.
            Log::trace("Next song \"" + next + suffix + "\" could not be loaded; leaving the week");
            if (Song::lastRefusal) NoticeBar::post(Song::lastRefusal->text() + "; the week ends here");
            cancelFadeTween();
            CustomFadeTransition::nextCamera = FlxTransitionableState::skipNextTransIn ? nullptr : camOther;
            MusicBeatState::switchState(leaveTo(MenuRoutes::Menu::StoryMenu));
            FlxG::sound.playMusic(Paths::music("quelmorMenu"));
        } else {
            cancelFadeTween();
            CustomFadeTransition::nextCamera = FlxTransitionableState::skipNextTransIn ? nullptr : camOther;
            playCreditsThenMenu();
            if (!usedPractice) {
                if (SONG->validScore())
                    if (auto week = WeekData::getWeekFileName())
                        Highscore::saveWeekScore(*week, campaignScore, storyDifficulty);
                if (storyWeek >= 0 && static_cast<size_t>(storyWeek) < WeekData::weeksList.size())
                    StoryProgress::complete(WeekData::weeksList[static_cast<size_t>(storyWeek)]);
                else
                    StoryProgress::save();
            }
        }
    } else {
        Log::trace("WENT BACK TO FREEPLAY??");
        cancelFadeTween();
        CustomFadeTransition::nextCamera = FlxTransitionableState::skipNextTransIn ? nullptr : camOther;
        MusicBeatState::switchState(leaveTo(MenuRoutes::Menu::Freeplay));
        FlxG::sound.playMusic(Paths::music("quelmorMenu"));
    }
    cpuControlled = false;
    changedDifficulty = false;
    usedPractice = false;
    transitioning = true;
}

void PlayState::playCreditsThenMenu() {
    // The video runs on its own: whether it ends early, never opens, breaks off or outlasts the
    // timer (it then plays on over the menu to its end), the main menu comes on the timer.
    std::make_shared<MP4Handler>()->playMP4(Paths::video("Credits"));
    auto toMenu = std::make_shared<FlxTimer>();
    toMenu->start(CREDITS_SECONDS, [](FlxTimer&) {
        FlxG::sound.playMusic(Paths::music("quelmorMenu"), 0);
        MusicBeatState::switchState(leaveTo(MenuRoutes::Menu::MainMenu));
    });
}

void PlayState::startCharacterPos(Character& character, bool gfCheck) {
    if (gfCheck && startsWith(character.curCharacter, "gf")) {
        character.setPosition(GF_X, GF_Y);
        character.scrollFactor.set(0.95, 0.95);
    }
    character.x += character.positionArray.size() > 0 ? character.positionArray[0] : 0;
    character.y += character.positionArray.size() > 1 ? character.positionArray[1] : 0;
}

void PlayState::cancelFadeTween() {
    if (!FlxG::sound.music) return;
    if (FlxG::sound.music->fadeTween) FlxG::sound.music->fadeTween->cancel();
    FlxG::sound.music->fadeTween.reset();
}
