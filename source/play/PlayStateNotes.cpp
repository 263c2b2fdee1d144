// Note generation, the receptors and the note splashes.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/ClientPrefs.hpp"
#include "app/Paths.hpp"
#include "assets/Assets.hpp"
#include "assets/FileSystem.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "core/FlxMath.hpp"
#include "core/Log.hpp"
#include "play/ChartNotes.hpp"
#include "play/Note.hpp"
#include "play/NoteSplash.hpp"
#include "play/PlayScriptHost.hpp"
#include "play/PlayState.hpp"
#include "play/PlayStateHooks.hpp"
#include "play/StrumNote.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "tween/FlxTween.hpp"

namespace {

// Notes enter play this long before their time (longer at speeds below 1).
constexpr double SPAWN_WINDOW_MS = 1500;
// "Kill Henchmen" fires early so the pole reaches the dancers on the beat.
constexpr double KILL_HENCHMEN_LEAD_MS = 280;

// An entry value as text, in the form the file wrote it.
std::string entryText(const Json::Value& entry, size_t index) {
    const Json::Value* v = Json::at(entry, index);
    if (!v || v->is_null()) return "";
    if (v->is_string()) return v->get<std::string>();
    return Json::stringify(*v);
}

EventNote eventOf(const Json::Value& entry) {
    EventNote event;
    event.strumTime = Json::asNumber(Json::at(entry, 0)).value_or(0);
    event.lane = Json::asNumber(Json::at(entry, 1)).value_or(-1);
    event.event = entryText(entry, 2);
    event.value1 = entryText(entry, 3);
    event.value2 = entryText(entry, 4);
    return event;
}

}  // namespace

double PlayState::roundedSpeed() const {
    return FlxMath::roundDecimal(SONG ? SONG->speed() : 1.0, 2);
}

double PlayState::spawnWindow() const {
    const double speed = roundedSpeed();
    return speed < 1 ? SPAWN_WINDOW_MS / speed : SPAWN_WINDOW_MS;
}

void PlayState::generateSong(const std::string& /*dataPath*/) {
    Conductor::changeBPM(SONG->bpm());
    curSong = SONG->song();

    vocals = std::make_shared<FlxSound>();
    if (SONG->needsVoices())
        if (auto data = Paths::voices(curSong)) vocals->loadEmbedded(data);
    FlxG::sound.list.add(vocals);
    auto inst = std::make_shared<FlxSound>();
    if (auto data = Paths::inst(curSong)) inst->loadEmbedded(data);
    FlxG::sound.list.add(inst);

    notes = std::make_shared<FlxTypedGroup<Note>>();
    add(notes);

    ChartNoteBudget budget;
    auto pushEvent = [&](const Json::Value& entry) {
        if (!budget.takeEvent()) return;
        eventNotes.push_back(eventOf(entry));
        eventPushed(eventNotes.back());
    };
    const std::string folder = Paths::formatToSongPath(curSong);
    if (FileSystem::exists(Paths::modsJson(folder + "/events")) ||
        Assets::exists(Paths::json(folder + "/events"))) {
        if (auto events = Song::loadFromJson("events", folder)) {
            for (size_t s = 0; s < events->sectionCount(); ++s) {
                for (const auto& entry : events->section(s).sectionNotes()) {
                    const auto lane = Json::asNumber(Json::at(entry, 1));
                    if (!lane || *lane >= 0) continue;
                    pushEvent(entry);
                }
            }
        }
    }

    const double step = Conductor::stepCrochet;
    // A held note never reaches past the song: a corrupt length must not build millions of pieces.
    const ChartNoteTiming timing{step, roundedSpeed(), std::max(inst->length(), chartEndTime(*SONG, step))};

    for (size_t s = 0; s < SONG->sectionCount(); ++s) {
        const auto section = SONG->section(s);
        for (const auto& entry : section.sectionNotes()) {
            const auto laneValue = Json::asNumber(Json::at(entry, 1));
            if (!laneValue || !(*laneValue > -1)) {
                pushEvent(entry);
                continue;
            }
            if (const auto note =
                    queueChartNote(unspawnNotes, entry, section.mustHitSection(), timing, budget))
                noteTypeMap[note->noteType().value_or("")] = true;
        }
    }
    budget.report(curSong);

    std::stable_sort(unspawnNotes.begin(), unspawnNotes.end(),
                     [](const auto& a, const auto& b) { return sortByShit(*a, *b) < 0; });
    if (eventNotes.size() > 1)
        std::stable_sort(eventNotes.begin(), eventNotes.end(),
                         [this](const EventNote& a, const EventNote& b) { return sortByTime(a, b) < 0; });
    checkEventNote();
    generatedMusic = true;
}

void PlayState::eventPushed(const EventNote& event) {
    if (event.event == "Change Character") {
        std::string kind = event.value1;
        for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        int type = 0;
        if (kind == "gf" || kind == "girlfriend")
            type = 2;
        else if (kind == "dad" || kind == "opponent")
            type = 1;
        else
            type = static_cast<int>(std::strtol(kind.c_str(), nullptr, 10));
        addCharacterToList(event.value2, type);
    }
    eventPushedMap[event.event] = true;
}

double PlayState::eventNoteEarlyTrigger(const EventNote& event) {
    const Value answer = callOnLuas(PlayHook::eventEarlyTrigger, {event.event});
    if (answer.isNumber() && answer.toNumber() != 0) return answer.toNumber();
    if (answer.isNumber() && std::isnan(answer.toNumber())) return answer.toNumber();
    if (event.event == "Kill Henchmen") return KILL_HENCHMEN_LEAD_MS;
    return 0;
}

int PlayState::sortByShit(const Note& a, const Note& b) {
    return a.strumTime < b.strumTime ? -1 : (a.strumTime > b.strumTime ? 1 : 0);
}

int PlayState::sortByTime(const EventNote& a, const EventNote& b) {
    const double ka = a.strumTime - eventNoteEarlyTrigger(a);
    const double kb = b.strumTime - eventNoteEarlyTrigger(b);
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

void PlayState::removeNote(const std::shared_ptr<Note>& note) {
    note->active = false;
    note->visible = false;
    note->kill();
    notes->remove(note, true);
    note->destroy();
}

void PlayState::KillNotes() {
    while (!notes->members.empty()) {
        auto note = notes->members.front();
        if (!note) {
            notes->members.erase(notes->members.begin());
            continue;
        }
        removeNote(note);
    }
    unspawnNotes.clear();
    eventNotes.clear();
}

void PlayState::generateStaticArrows(int player) {
    for (int i = 0; i < 4; ++i) {
        auto babyArrow = std::make_shared<StrumNote>(
            ClientPrefs::middleScroll ? STRUM_X_MIDDLESCROLL : STRUM_X, strumLine->y, i, player);
        if (!isStoryMode) {
            const double targetY = babyArrow->y;
            babyArrow->y -= 10;
            babyArrow->alpha = 0.0;
            TweenOptions options;
            options.ease = FlxEase::circOut;
            options.startDelay = 0.5 + 0.2 * i;
            FlxTween::tween(babyArrow, {{"y", targetY}, {"alpha", 1.0}}, 1, options);
        }
        (player == 1 ? playerStrums : opponentStrums)->add(babyArrow);
        strumLineNotes->add(babyArrow);
        babyArrow->postAddedToGroup();
    }
}

void PlayState::StrumPlayAnim(bool isDad, int id, double time) {
    auto& group = isDad ? strumLineNotes : playerStrums;
    if (id < 0 || id >= group->length()) return;
    if (auto& spr = group->members[id]) {
        spr->playAnim("confirm", true);
        spr->resetAnim = time;
    }
}

void PlayState::spawnNoteSplashOnNote(const Note& note) {
    if (!ClientPrefs::noteSplashes) return;
    if (note.noteData < 0 || note.noteData >= playerStrums->length()) return;
    if (auto& strum = playerStrums->members[note.noteData])
        spawnNoteSplash(strum->x, strum->y, note.noteData, &note);
}

void PlayState::spawnNoteSplash(double x, double y, int data, const Note* note) {
    spawnNoteSplashIn(*grpNoteSplashes, x, y, data, NoteSplash::defaultSkin(), note);
}
