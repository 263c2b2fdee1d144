#include "play/ChartNotes.hpp"

#include <algorithm>
#include <cmath>

#include "app/ClientPrefs.hpp"
#include "core/FlxG.hpp"
#include "play/Note.hpp"
#include "play/NoteSplash.hpp"
#include "songdata/ChartingStatics.hpp"

std::shared_ptr<Note> queueChartNote(std::vector<std::shared_ptr<Note>>& queue, const Json::Value& entry,
                                     bool mustHitSection, const ChartNoteTiming& timing) {
    const double laneValue = Json::asNumber(Json::at(entry, 1)).value_or(0);
    const double time = Json::asNumber(Json::at(entry, 0)).value_or(0);
    const int lane = static_cast<int>(std::fmod(laneValue, 4.0));
    bool gottaHit = mustHitSection;
    if (laneValue > 3) gottaHit = !gottaHit;

    std::shared_ptr<Note> previous = queue.empty() ? nullptr : queue.back();
    auto note = std::make_shared<Note>(time, lane, previous);
    note->mustPress = gottaHit;
    note->sustainLength = Json::asNumber(Json::at(entry, 2)).value_or(0);
    const Json::Value* type = Json::at(entry, 3);
    if (type && type->is_string()) {
        note->set_noteType(type->get<std::string>());
    } else {
        const int index = type ? Json::asInt(type).value_or(0) : 0;
        const auto& list = ChartingStatics::noteTypeList;
        if (index >= 0 && index < static_cast<int>(list.size()))
            note->set_noteType(list[static_cast<size_t>(index)]);
        else
            note->set_noteType(std::nullopt);
    }
    note->scrollFactor.set(0, 0);
    queue.push_back(note);

    const double step = timing.step;
    double pieces = std::floor(note->sustainLength / step);
    const double room = std::floor((timing.endTime - time) / step);
    if (pieces > room) pieces = std::max(room, 0.0);
    if (pieces >= 1) {
        for (int k = 0; k <= static_cast<int>(pieces); ++k) {
            auto piece =
                std::make_shared<Note>(time + step * k + step / timing.speed, lane, queue.back(), true);
            piece->mustPress = gottaHit;
            piece->set_noteType(note->noteType());
            piece->scrollFactor.set(0, 0);
            queue.push_back(piece);
            if (piece->mustPress) piece->x += FlxG::width / 2.0;
        }
    }
    if (note->mustPress) note->x += FlxG::width / 2.0;
    return note;
}

void spawnNoteSplashIn(FlxTypedGroup<NoteSplash>& group, double x, double y, int lane,
                       std::optional<std::string> skin, const Note* note) {
    const auto& hsv = ClientPrefs::arrowHSV[static_cast<size_t>(((lane % 4) + 4) % 4)];
    double hue = hsv[0] / 360.0, sat = hsv[1] / 100.0, brt = hsv[2] / 100.0;
    if (note) {
        skin = note->noteSplashTexture();
        hue = note->noteSplashHue;
        sat = note->noteSplashSat;
        brt = note->noteSplashBrt;
    }
    auto splash = group.recycle([] { return std::make_shared<NoteSplash>(); });
    splash->setupNoteSplash(x, y, lane, skin, hue, sat, brt);
    group.add(splash);
}
