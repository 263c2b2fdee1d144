/*
 * Plays the edited chart from a chosen time and returns to the editor on ESC or when the music
 * ends. create() builds the strums and sounds, and generateSong() turns the chart into a
 * time-sorted queue, unspawnNotes. Each frame update() moves the clock, transfers due notes from
 * that queue to the notes group, places them and drops those that are done. After a count-in the
 * clock runs on elapsed time, and stepHit() pulls it back to the music when they drift apart.
 * hasMusic_ guards the music calls, as a song may have no instrumental.
 */
#include "editors/chart/EditorPlayState.hpp"

#include <algorithm>
#include <cmath>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxColor.hpp"
#include "core/FlxG.hpp"
#include "core/FlxMath.hpp"
#include "core/FlxRandom.hpp"
#include "editors/chart/ChartEditorCatalogues.hpp"
#include "editors/chart/ChartingState.hpp"
#include "editors/chart/EditorLua.hpp"
#include "game/FlxGame.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "input/FlxMouse.hpp"
#include "play/ChartNotes.hpp"
#include "play/Note.hpp"
#include "play/NoteScroll.hpp"
#include "play/NoteSplash.hpp"
#include "play/PlayState.hpp"
#include "play/StrumNote.hpp"
#include "reflect/ClassBuilder.hpp"
#include "screens/LoadingState.hpp"
#include "songdata/ChartingStatics.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "tween/FlxEase.hpp"
#include "tween/FlxTimer.hpp"
#include "tween/FlxTween.hpp"

namespace {
// How far ahead of its time a note joins the screen; update() widens this for scroll speeds below
// 1.
constexpr double SPAWN_WINDOW_MS = 1500;
// A stacked note of one lane this close is the same note twice.
constexpr double DUPLICATE_MS = 10;
// The music is put back on the clock when it drifts further.
constexpr double RESYNC_MS = 20;
constexpr double SCRIPT_LIFE_SECONDS = 0.1;

bool endsWith(const std::string& text, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    // The length test comes first because size() - n is unsigned and would wrap for a short text.
    // "greenholdend" with "end" compares from position 9.
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

std::shared_ptr<FlxText> hudText(double x, double y, double width, const std::string& text, int size,
                                 FlxTextAlign align, double border) {
    auto t = std::make_shared<FlxText>(x, y, width, text, size);
    t->setFormat(Paths::font("vcr.ttf"), size, FlxColor::WHITE, align, FlxTextBorderStyle::OUTLINE,
                 FlxColor::BLACK);
    t->setBorderSize(border);
    // A zero scroll factor pins the text to the camera.
    t->scrollFactor.set(0, 0);
    return t;
}
}  // namespace

namespace {
// The game's own host for a note-type script on the test play: it runs onCreate now and lives
// until the answer is called.
std::function<void()> startScriptHost(const std::string& path) {
    EditorLua::registerMembers();
    auto host = std::make_shared<EditorLua>(path);
    // The closure shares ownership of the host, so the host lives as long as the closure is kept,
    // even after the script has been stopped.
    return [host] { host->stop(); };
}
}  // namespace

EditorPlayState::EditorPlayState(double start) {
    startPos = start;
    Conductor::songPosition = startPos - startOffset;
    // One beat of count-in at the tempo the editor left the clock at.
    startOffset = Conductor::crochet;
    // The count-in runs from here down to 0 in update(). At 120 BPM it starts at 500 ms, and the
    // clock climbs from 500 ms before startPos.
    timerToStart = startOffset;
}

EditorPlayState::~EditorPlayState() = default;

// Rounded to two places, so 2.347 scrolls as 2.35; without a song it is 1.
double EditorPlayState::speed() const {
    return FlxMath::roundDecimal(PlayState::SONG ? PlayState::SONG->speed() : 1.0, 2);
}

// Members are added in drawing order, back to front. The strum line must exist before the arrows,
// and the vocals before generateSong(), which pauses them and also fills noteTypeMap for the
// scripts below.
void EditorPlayState::create() {
    auto bg = std::make_shared<FlxSprite>();
    bg->loadGraphic(Paths::image("menuDesat"));
    bg->scrollFactor.set(0, 0);
    bg->color = FlxColor::fromHSB(FlxG::random.integer(0, 359), FlxG::random.floating(0, 0.8),
                                  FlxG::random.floating(0.3, 1));
    add(bg);

    // With down scroll the strums sit 150 above the bottom edge, at 570 on a screen 720 high.
    strumLine = std::make_shared<FlxSprite>(0, ClientPrefs::downScroll ? FlxG::height - 150 : 50);
    comboGroup = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(comboGroup);
    strumLineNotes = std::make_shared<FlxTypedGroup<StrumNote>>();
    opponentStrums = std::make_shared<FlxTypedGroup<StrumNote>>();
    playerStrums = std::make_shared<FlxTypedGroup<StrumNote>>();
    add(strumLineNotes);
    // The opponent comes first, so strumLineNotes holds its arrows at 0 to 3 and the player's at 4
    // to 7. StrumPlayAnim() relies on this.
    generateStaticArrows(0);
    generateStaticArrows(1);
    // The opponent's arrows are hidden and not left out, because its notes are still placed
    // against them and the indexes above must hold.
    if (ClientPrefs::middleScroll)
        for (auto& strum : opponentStrums->members)
            if (strum) strum->visible = false;

    grpNoteSplashes = std::make_shared<FlxTypedGroup<NoteSplash>>();
    add(grpNoteSplashes);
    // One splash made up front so the first real one does not load its atlas mid-song.
    auto splash = std::make_shared<NoteSplash>(100, 100, 0);
    splash->alpha = 0;
    grpNoteSplashes->add(splash);

    // Created even when the song has no voices, so the rest of the class can call it without a
    // null check.
    vocals = std::make_shared<FlxSound>();
    if (PlayState::SONG && PlayState::SONG->needsVoices())
        if (auto data = Paths::voices(PlayState::SONG->song())) vocals->loadEmbedded(data);
    FlxG::sound.list.add(vocals);

    generateSong(PlayState::SONG ? PlayState::SONG->song() : "");
    cachePopUpScore();

    // Note-type scripts live for a tenth of a second: long enough for their onCreate. Only types
    // that name one file under mods/ become script paths.
    for (const auto& [type, used] : noteTypeMap) {
        if (!ChartEditorCatalogues::isScriptableType(type)) continue;
        const std::string path = Paths::modFolders("custom_notetypes/" + type + ".lua");
        if (!Paths::isSafeKey(path) || !FileSystem::exists(path)) continue;
        startedScripts.push_back(path);
        // A noteTypeScripts hook, when set, replaces the normal host. Either way the answer is the
        // function that stops the script, and it may be empty.
        auto stop = noteTypeScripts ? noteTypeScripts(path) : startScriptHost(path);
        auto timer = std::make_shared<FlxTimer>();
        timer->start(SCRIPT_LIFE_SECONDS, [stop](FlxTimer&) {
            if (stop) stop();
        });
    }
    // The used types were needed just to pick the scripts.
    noteTypeMap.clear();

    // Added after the notes group from generateSong(), so the text is drawn over the notes.
    scoreTxt =
        hudText(0, FlxG::height - 50, FlxG::width, "Hits: 0 | Misses: 0", 20, FlxTextAlign::CENTER, 1.25);
    scoreTxt->visible = !ClientPrefs::hideHud;
    add(scoreTxt);
    beatTxt = hudText(10, 610, FlxG::width, "Beat: 0", 20, FlxTextAlign::LEFT, 1.25);
    add(beatTxt);
    stepTxt = hudText(10, 640, FlxG::width, "Step: 0", 20, FlxTextAlign::LEFT, 1.25);
    add(stepTxt);
    add(hudText(10, FlxG::height - 24, 0, "Press ESC to Go Back to Chart Editor", 16, FlxTextAlign::LEFT, 2));

    FlxG::mouse.visible = false;
    MusicBeatState::create();
}

// Builds four arrows for one side, 0 for the opponent and 1 for the player. Each goes into its
// side's group and into strumLineNotes as the same object, so a change through one shows in the
// other.
void EditorPlayState::generateStaticArrows(int player) {
    for (int i = 0; i < 4; ++i) {
        auto arrow = std::make_shared<StrumNote>(
            ClientPrefs::middleScroll ? PlayState::STRUM_X_MIDDLESCROLL : PlayState::STRUM_X, strumLine->y, i,
            player);
        // Starts invisible and fades in over half a second.
        arrow->alpha = 0;
        TweenOptions options;
        options.ease = FlxEase::circOut;
        FlxTween::tween(arrow, {{"alpha", 1.0}}, 0.5, options);
        (player == 1 ? playerStrums : opponentStrums)->add(arrow);
        strumLineNotes->add(arrow);
        arrow->postAddedToGroup();
    }
}

// Prepares the music and builds the note queue from PlayState::SONG, not from the argument. It
// needs the vocals to exist already. With no song it stops early and leaves generatedMusic unset,
// so update() places no notes and beatHit() does not sort.
void EditorPlayState::generateSong(const std::string&) {
    const auto& song = PlayState::SONG;
    if (FlxG::sound.music) FlxG::sound.music->stop();
    auto inst = song ? Paths::inst(song->song()) : nullptr;
    // Started at volume 0 without looping and paused at once: the track is loaded but unheard
    // until startSong() seeks and raises the volume.
    hasMusic_ = inst && FlxG::sound.playMusic(inst, 0, false);
    if (hasMusic_) {
        FlxG::sound.music->pause();
        EditorPlayState* self = this;
        FlxG::sound.music->onComplete = [self] {
            // The music outlives the screen; only the screen that started it leaves.
            if (FlxG::game && FlxG::game->state() == self) self->endSong();
        };
    }
    // The vocals wait in silence too, until the count-in is over.
    vocals->pause();
    vocals->setVolume(0);

    notes = std::make_shared<FlxTypedGroup<Note>>();
    add(notes);
    if (!song) return;
    // Must come before stepCrochet is read, as the step length follows from the tempo: 120 BPM
    // gives 125 ms.
    Conductor::changeBPM(song->bpm());
    const double step = Conductor::stepCrochet;
    const double s = speed();
    // A corrupt sustain must not build millions of pieces: no hold reaches past the chart.
    double chartEnd = chartEndTime(*song, step);
    // The limit is the later of the chart's own end and the music's length, so a hold may last to
    // the end of the track.
    if (hasMusic_) chartEnd = std::max(chartEnd, FlxG::sound.music->length());
    const ChartNoteTiming timing{step, s, chartEnd};
    ChartNoteBudget budget;

    for (size_t i = 0; i < song->sectionCount(); ++i) {
        const auto section = song->section(i);
        for (const auto& entry : section.sectionNotes()) {
            const auto laneValue = Json::asNumber(Json::at(entry, 1));
            // Written as a negated comparison so that NaN is refused as well. Entries with a lane
            // of -1 or no numeric lane are not playable notes.
            if (!laneValue || !(*laneValue > -1)) continue;
            // An entry without a numeric time counts as 0, so it is dropped when starting later in
            // the song.
            const double time = Json::asNumber(Json::at(entry, 0)).value_or(0);
            if (time < startPos) continue;
            // The note goes straight into unspawnNotes. A null answer means none was queued, and
            // its type is then not recorded; a note without a type is recorded under the empty
            // name.
            if (const auto note =
                    queueChartNote(unspawnNotes, entry, section.mustHitSection(), timing, budget))
                noteTypeMap.emplace(note->noteType().value_or(""), true);
        }
    }
    budget.report(song->song());
    // update() stops at the first note outside the spawn window, so the queue must ascend by time.
    // The stable sort keeps notes of equal time in the order they were queued.
    std::stable_sort(unspawnNotes.begin(), unspawnNotes.end(),
                     [](const auto& a, const auto& b) { return sortByShit(*a, *b) < 0; });
    generatedMusic = true;
}

// Orders by strum time alone: negative when a is earlier, 0 when the times are equal.
int EditorPlayState::sortByShit(const Note& a, const Note& b) {
    return a.strumTime < b.strumTime ? -1 : (a.strumTime > b.strumTime ? 1 : 0);
}

// The clock moves first, then notes are spawned and placed from it, then keys are read, so input
// meets the notes at this frame's positions.
void EditorPlayState::update(double elapsed) {
    if (FlxG::keys.justPressed(FlxKey::ESCAPE)) {
        if (hasMusic_) FlxG::sound.music->pause();
        vocals->pause();
        // The switch is requested here and the rest of the frame still runs.
        leave();
    }

    if (startingSong) {
        timerToStart -= elapsed * 1000;
        // With 200 ms left the clock reads startPos - 200, so notes already scroll in during the
        // count-in.
        Conductor::songPosition = startPos - timerToStart;
        if (timerToStart < 0) startSong();
    } else {
        // Elapsed time gives smooth motion between steps; stepHit() corrects the drift.
        Conductor::songPosition += elapsed * 1000;
    }

    const double s = speed();
    if (!unspawnNotes.empty() && unspawnNotes.front()) {
        // Slow notes need longer to cross the screen: a speed of 0.5 doubles the window to 3000
        // ms. Speeds of 1 and above keep 1500.
        const double window = s < 1 ? SPAWN_WINDOW_MS / s : SPAWN_WINDOW_MS;
        size_t taken = 0;
        while (taken < unspawnNotes.size() &&
               unspawnNotes[taken]->strumTime - Conductor::songPosition < window) {
            notes->add(unspawnNotes[taken]);
            ++taken;
        }
        // Due notes are counted first and erased together, since each erase at the front of a
        // vector shifts the rest.
        unspawnNotes.erase(unspawnNotes.begin(), unspawnNotes.begin() + static_cast<long>(taken));
    }

    if (generatedMusic && PlayState::SONG) {
        // One snapshot of the clock and settings serves all notes of the frame, so they are placed
        // on the same terms.
        const NoteScroll scroll{.songPosition = Conductor::songPosition,
                                .speed = s,
                                .bpm = PlayState::SONG->bpm(),
                                .screenHeight = static_cast<double>(FlxG::height),
                                .downScroll = ClientPrefs::downScroll,
                                .middleScroll = ClientPrefs::middleScroll,
                                .pixelStage = PlayState::isPixelStage,
                                .copyAngleAndAlpha = false};
        notes->forEachAlive([&](const std::shared_ptr<Note>& d) { updateNote(d, scroll); });
    }

    keyShit();
    scoreTxt->setText("Hits: " + std::to_string(songHits) + " | Misses: " + std::to_string(songMisses));
    beatTxt->setText("Beat: " + std::to_string(curBeat));
    stepTxt->setText("Step: " + std::to_string(curStep));
    MusicBeatState::update(elapsed);
}

// Places one note, then plays the opponent's hit, then removes the note if it has left the screen,
// counting a miss where due. Each removal destroys the note, so nothing may use it afterwards.
void EditorPlayState::updateNote(const std::shared_ptr<Note>& d, const NoteScroll& scroll) {
    const bool down = scroll.downScroll;
    const double screenH = scroll.screenHeight;
    if (!scroll.place(*d, d->mustPress ? *playerStrums : *opponentStrums)) return;

    // hitByOpponent makes this happen once per note, which matters for sustain pieces because they
    // stay on screen after the hit.
    if (!d->mustPress && d->wasGoodHit && !d->hitByOpponent && !d->ignoreNote) {
        // A player's miss mutes the vocals, and the opponent's next hit brings them back.
        if (PlayState::SONG->needsVoices()) vocals->setVolume(1);
        // A hold piece lights the strum for 0.3 s, long enough to overlap the next piece; taps and
        // hold ends use 0.15 s.
        const double time = d->isSustainNote && !endsWith(d->animation.name(), "end") ? 0.3 : 0.15;
        StrumPlayAnim(true, std::abs(d->noteData) % 4, time);
        d->hitByOpponent = true;
        if (!d->isSustainNote) {
            removeNote(d);
            return;
        }
    }

    // A note of height 112 is gone above the top once y is below -112. With down scroll, passing
    // the bottom edge counts too.
    const bool gone = d->y < -d->height || (down && d->y > screenH);
    if (!gone) return;
    // A miss needs a player's note that was not hit or came too late. Opponent notes and good hits
    // skip this block and are simply removed.
    if (d->mustPress && (d->tooLate || !d->wasGoodHit)) {
        // A second copy stacked on it goes with it, uncounted.
        const auto snapshot = notes->members;
        for (const auto& other : snapshot) {
            // A duplicate shares the lane and the tap-or-hold kind and lies less than 10 ms away:
            // beside a note at 1000, one at 1009 goes and one at 1010 stays.
            if (!other || other == d || !other->alive || other->noteData != d->noteData ||
                other->isSustainNote != d->isSustainNote ||
                std::abs(other->strumTime - d->strumTime) >= DUPLICATE_MS)
                continue;
            removeNote(other);
        }
        // Notes marked ignoreNote may pass without costing a miss or muting the vocals.
        if (!d->ignoreNote) {
            ++songMisses;
            vocals->setVolume(0);
        }
    }
    removeNote(d);
}

// Takes a note out of play for good. kill() makes loops over live notes pass over it, the true
// argument closes the gap in the group instead of leaving an empty slot, and destroy() comes last,
// once the group no longer holds the note.
void EditorPlayState::removeNote(const std::shared_ptr<Note>& note) {
    note->active = false;
    note->visible = false;
    note->kill();
    notes->remove(note, true);
    note->destroy();
}

void EditorPlayState::StrumPlayAnim(bool isOpponent, int lane, double time) {
    // The opponent's lanes index the combined group directly, since its four arrows were added
    // first.
    auto& group = isOpponent ? strumLineNotes : playerStrums;
    // A lane outside the group is ignored.
    if (lane < 0 || lane >= group->length()) return;
    if (auto& strum = group->members[lane]) {
        strum->playAnim("confirm", true);
        strum->resetAnim = time;
    }
}

// Ends the count-in and starts both tracks from startPos at full volume. The clock is not reset,
// so a frame that overshot by 4 ms leaves it at startPos + 4.
void EditorPlayState::startSong() {
    startingSong = false;
    if (hasMusic_) {
        FlxG::sound.music->setTime(startPos);
        FlxG::sound.music->play();
        FlxG::sound.music->setVolume(1);
    }
    vocals->setVolume(1);
    vocals->setTime(startPos);
    vocals->play();
}

void EditorPlayState::stepHit() {
    MusicBeatState::stepHit();
    // Checked once per step and not each frame. A clock at 1000 against music at 1025 is
    // resynchronised, while a gap of exactly 20 ms is tolerated.
    if (hasMusic_ && std::abs(FlxG::sound.music->time() - Conductor::songPosition) > RESYNC_MS)
        resyncVocals();
}

// The music is the reference: the clock and then the vocals take its time. The vocals are paused
// while they are moved and resume afterwards.
void EditorPlayState::resyncVocals() {
    vocals->pause();
    if (!hasMusic_) return;
    FlxG::sound.music->play();
    Conductor::songPosition = FlxG::sound.music->time();
    vocals->setTime(Conductor::songPosition);
    vocals->play();
}

void EditorPlayState::beatHit() {
    MusicBeatState::beatHit();
    if (!generatedMusic) return;
    const bool down = ClientPrefs::downScroll;
    // Members are drawn in order, so the notes furthest from the strums go first and the nearest
    // end up on top. With down scroll the far ones have the smaller y, hence the two comparisons.
    notes->sort([down](const auto& a, const auto& b) { return down ? a->y < b->y : a->y > b->y; });
}

void EditorPlayState::endSong() {
    leave();
}

void EditorPlayState::leave() {
    // ESC and the end of the music can both lead here, and the guard keeps the switch to one.
    if (left_) return;
    left_ = true;
    // editorFactory, when set, supplies the screen to return to in place of a new ChartingState.
    auto next = editorFactory ? editorFactory() : std::make_shared<ChartingState>();
    MusicBeatState::switchState(LoadingState::getNextState(std::move(next)));
}

void EditorPlayState::destroy() {
    // The music belongs to the sound front end and would play on after this screen if it were not
    // stopped.
    if (FlxG::sound.music) FlxG::sound.music->stop();
    if (vocals) {
        vocals->stop();
        // Taken off the shared sound list before it is destroyed, so the list does not keep a dead
        // sound.
        FlxG::sound.list.remove(vocals);
        vocals->destroy();
    }
    popUpGraphics_.clear();
    MusicBeatState::destroy();
}

// Publishes these fields by name for Reflect, which is how note-type scripts reach them:
// getProperty("songHits") resolves through this table, so renaming an entry breaks scripts that
// use it. The local static makes repeated calls harmless.
void EditorPlayState::registerMembers() {
    static const bool registered = [] {
        ClassBuilder<EditorPlayState>("EditorPlayState")
            .parent("MusicBeatState")
            .field("startPos", &EditorPlayState::startPos)
            .field("startingSong", &EditorPlayState::startingSong)
            .field("generatedMusic", &EditorPlayState::generatedMusic)
            .field("combo", &EditorPlayState::combo)
            .field("songHits", &EditorPlayState::songHits)
            .field("songMisses", &EditorPlayState::songMisses)
            .field("ghostMisses", &EditorPlayState::ghostMisses)
            .field("unspawnNotes", &EditorPlayState::unspawnNotes)
            .field("notes", &EditorPlayState::notes)
            .field("strumLineNotes", &EditorPlayState::strumLineNotes)
            .field("opponentStrums", &EditorPlayState::opponentStrums)
            .field("playerStrums", &EditorPlayState::playerStrums)
            .field("scoreTxt", &EditorPlayState::scoreTxt);
        return true;
    }();
    (void)registered;
}
