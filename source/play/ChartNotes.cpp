/*
 * Turns chart entries into queued notes with their held pieces, and spawns splashes. A
 * ChartNoteBudget travels through the calls for one chart: queueChartNote counts in it what was
 * built or refused, and report then tells the player once. The same budget has to be passed for
 * the whole chart, or the caps would start afresh.
 */
#include "play/ChartNotes.hpp"

#include <algorithm>
#include <cmath>

#include "app/ClientPrefs.hpp"
#include "core/FlxG.hpp"
#include "core/FlxStringUtil.hpp"
#include "core/Std.hpp"
#include "play/Note.hpp"
#include "play/NoteSplash.hpp"
#include "songdata/ChartingStatics.hpp"
#include "songdata/Song.hpp"
#include "ui/NoticeBar.hpp"

bool ChartNoteBudget::takeEvent() {
    if (events >= MAX_EVENTS) {
        ++eventsLeftOut;
        return false;
    }
    ++events;
    return true;
}

void ChartNoteBudget::report(const std::string& chart) const {
    if (notesLeftOut == 0 && holdsCut == 0 && timesRefused == 0 && eventsLeftOut == 0) return;
    std::string line = "Chart " + chart + ":";
    auto count = [](std::size_t n, const char* noun) {
        return FlxStringUtil::formatCount(static_cast<long long>(n), noun);
    };
    if (eventsLeftOut > 0)
        line += " more than " + std::to_string(MAX_EVENTS) + " events, " + std::to_string(eventsLeftOut) +
                " left out;";
    if (timesRefused > 0) line += " " + count(timesRefused, "note") + " at no time within an hour left out;";
    if (notesLeftOut > 0 || holdsCut > 0)
        line += " more than " + std::to_string(MAX_NOTES) + " notes and held pieces; " +
                count(notesLeftOut, "note") + " left out and " + count(holdsCut, "hold") + " cut short;";
    // Each part above ends in a semicolon, so this closing clause completes the sentence whichever
    // parts are present.
    NoticeBar::post(line + " the song plays with the rest");
}

double chartEndTime(const SongFile& chart, double step) {
    double end = 0;
    // Two sections of 16 steps at 150 ms a step end at 4800 ms.
    for (size_t s = 0; s < chart.sectionCount(); ++s) end += chart.section(s).lengthInSteps() * step;
    return end;
}

std::shared_ptr<Note> queueChartNote(std::vector<std::shared_ptr<Note>>& queue, const Json::Value& entry,
                                     bool mustHitSection, const ChartNoteTiming& timing,
                                     ChartNoteBudget& budget) {
    const double laneValue = Json::asNumber(Json::at(entry, 1)).value_or(0);
    const double time = Json::asNumber(Json::at(entry, 0)).value_or(0);
    // Written as a negated <= so that NaN, which compares false, is refused as well. Negative
    // times within the hour pass.
    if (!(std::fabs(time) <= ChartNoteBudget::MAX_NOTE_TIME_MS)) {
        ++budget.timesRefused;
        return nullptr;
    }
    if (budget.built >= ChartNoteBudget::MAX_NOTES) {
        ++budget.notesLeftOut;
        return nullptr;
    }
    const int lane = Std::toInt(std::fmod(laneValue, 4.0));
    bool gottaHit = mustHitSection;
    // Lanes from 4 up belong to the other side: lane 6 in a must-hit section becomes lane 2 for
    // the opponent, and in any other section lane 2 for the player.
    if (laneValue > 3) gottaHit = !gottaHit;

    std::shared_ptr<Note> previous = queue.empty() ? nullptr : queue.back();
    auto note = std::make_shared<Note>(time, lane, previous);
    note->mustPress = gottaHit;
    note->sustainLength = Json::asNumber(Json::at(entry, 2)).value_or(0);
    const Json::Value* type = Json::at(entry, 3);
    if (type && type->is_string()) {
        note->set_noteType(type->get<std::string>());
    } else {
        // A type that is not text is taken as an index into the editor's list. A missing or
        // unreadable one counts as 0, and an index outside the list gives the note no type.
        const int index = type ? Json::asInt(type).value_or(0) : 0;
        const auto& list = ChartingStatics::noteTypeList;
        if (index >= 0 && index < static_cast<int>(list.size()))
            note->set_noteType(list[static_cast<size_t>(index)]);
        else
            note->set_noteType(std::nullopt);
    }
    note->scrollFactor.set(0, 0);
    queue.push_back(note);
    ++budget.built;

    // A hold reaches no later than the latest time a note may have; its pieces stop at the song's end.
    const double latest = ChartNoteBudget::MAX_NOTE_TIME_MS - time;
    if (note->sustainLength > latest) note->sustainLength = latest;
    // Clamped at 0 for a note that starts after the song's end, which then gets no pieces.
    const double room = std::max(std::min(timing.endTime, ChartNoteBudget::MAX_NOTE_TIME_MS) - time, 0.0);
    const double step = timing.step;
    // With 150 ms steps, a 600 ms hold and enough room this is 4, so 5 pieces are wanted.
    const double pieces = std::floor(std::min(note->sustainLength, room) / step);
    if (pieces >= 1) {
        // pieces + 1 pieces, as the chart format has always built them.
        const double wanted = pieces + 1;
        // The note itself is already counted in built, and the check at the top kept built below
        // the cap before that, so this unsigned subtraction cannot wrap. It can be 0: the note
        // then stands without pieces and counts as a cut hold.
        const double allowed = static_cast<double>(ChartNoteBudget::MAX_NOTES - budget.built);
        if (wanted > allowed) ++budget.holdsCut;
        const int count = Std::toInt(std::min(wanted, allowed));
        for (int k = 0; k < count; ++k) {
            // Taking queue.back() links each piece to the one before it, the first to the note
            // itself. At speed 2 and 150 ms steps the pieces lie 75, 225, 375 ms and so on after
            // the note.
            auto piece =
                std::make_shared<Note>(time + step * k + step / timing.speed, lane, queue.back(), true);
            piece->mustPress = gottaHit;
            piece->set_noteType(note->noteType());
            piece->scrollFactor.set(0, 0);
            queue.push_back(piece);
            ++budget.built;
            if (piece->mustPress) piece->x += FlxG::width / 2.0;
        }
    }
    if (note->mustPress) note->x += FlxG::width / 2.0;
    return note;
}

void spawnNoteSplashIn(FlxTypedGroup<NoteSplash>& group, double x, double y, int lane,
                       std::optional<std::string> skin, const Note* note) {
    // The double modulo keeps the index within 0..3 for negative lanes too: -1 gives 3, and 5
    // gives 1.
    const auto& hsv = ClientPrefs::arrowHSV[static_cast<size_t>(((lane % 4) + 4) % 4)];
    double hue = hsv[0] / 360.0, sat = hsv[1] / 100.0, brt = hsv[2] / 100.0;
    if (note) {
        // An existing note overrides the skin passed in as well as the lane's colours.
        skin = note->noteSplashTexture();
        hue = note->noteSplashHue;
        sat = note->noteSplashSat;
        brt = note->noteSplashBrt;
    }
    auto splash = group.recycle([] { return std::make_shared<NoteSplash>(); });
    splash->setupNoteSplash(x, y, lane, skin, hue, sat, brt);
    group.add(splash);
}
