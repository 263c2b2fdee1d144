/*
 * Draws the current section and a dimmed preview of the next one, and converts between song time
 * and vertical position. reloadGridLayer builds the background for the current zoom and sets
 * gridHeight_ and gridBG, which both conversions read, so it has to run before positions mean
 * anything. updateGrid then throws away the note sprites and builds new ones from the JSON
 * entries, through setupNoteData for the heads and setupSusNote for the tails. The Conductor's
 * tempo is part of that path, since a section's height stands for sixteen steps of it.
 */
#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/Paths.hpp"
#include "core/FlxMath.hpp"
#include "core/Log.hpp"
#include "core/NumberCast.hpp"
#include "editors/chart/AttachedFlxText.hpp"
#include "editors/chart/ChartEditorChart.hpp"
#include "editors/chart/ChartingState.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "play/Note.hpp"
#include "songdata/Conductor.hpp"
#include "songdata/Song.hpp"
#include "ui/FlxGridOverlay.hpp"

namespace {
constexpr double NEXT_SECTION_ALPHA = 0.6;
constexpr double COVER_ALPHA = 0.4;
// Entries earlier than their section are drawn no higher than this.
constexpr double TOP_CLAMP = -150;
// Pixels: the tallest picture the engine makes.
constexpr int MAX_TAIL_HEIGHT = 16384;
constexpr int EVENT_LABEL_WIDTH = 400;
constexpr int TYPE_LABEL_WIDTH = 100;

// Stream formatting drops trailing zeros, so 2.0 prints as "2" and 0.5 as "0.5", where
// std::to_string would print six decimals.
std::string shortNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A missing element and a JSON null both read as "null"; strings come back without quotes.
std::string textOf(const Json::Value& entry, size_t index) {
    const Json::Value* value = Json::at(entry, index);
    if (!value || value->is_null()) return "null";
    if (value->is_string()) return value->get<std::string>();
    return Json::stringify(*value);
}
}  // namespace

void ChartingState::reloadGridLayer() {
    gridLayer->clear();
    // The height covers 32 rows, scaled by the zoom: 16 for the current section and 16 below them
    // for the next.
    gridHeight_ = static_cast<int>(GRID_SIZE * 32 * zoom());
    // The grid is cut into tiles: at the largest zoom it is 30,720 pixels tall, more than one
    // texture may be.
    const int width = GRID_SIZE * 9;
    // The lower half belongs to the next section and is darkened by the cover.
    const int coverTop = gridHeight_ / 2;
    gridBG = nullptr;
    // Each tile carries its own piece of the cover and of the two bars, in the grid's drawing
    // order; the tiles do not overlap, so the picture is the same as one tall grid's.
    for (int top = 0; top < gridHeight_; top += GRID_TILE_HEIGHT) {
        const int height = std::min(GRID_TILE_HEIGHT, gridHeight_ - top);
        auto tile = FlxGridOverlay::create(GRID_SIZE, GRID_SIZE, width, height);
        tile->y = top;
        gridLayer->add(tile);
        // The first tile stands for the whole grid: its y is the top edge that getYfromStrum and
        // getStrumTime measure from.
        if (!gridBG) gridBG = tile;

        // A tile above coverTop gets no cover, one that crosses it gets a partial cover, and one
        // below it is covered whole. With coverTop at 1000, a tile from 600 to 1200 gets a cover
        // 200 pixels tall that starts at 1000.
        const int coverFrom = std::max(top, coverTop);
        if (coverFrom < top + height) {
            auto cover = std::make_shared<FlxSprite>(0, coverFrom);
            cover->makeGraphic(width, top + height - coverFrom, 0xFF000000);
            cover->alpha = COVER_ALPHA;
            gridLayer->add(cover);
        }
        // The nine columns are one for events and eight for lanes. The bar at GRID_SIZE separates
        // events from lane 0, and the one at five cells separates lanes 3 and 4.
        for (const int x : {width - 4 * GRID_SIZE, GRID_SIZE}) {
            auto bar = std::make_shared<FlxSprite>(x, top);
            bar->makeGraphic(2, height, 0xFF000000);
            gridLayer->add(bar);
        }
    }

    waveformPrinted = true;
    updateWaveform();
    updateGrid();
}

void ChartingState::updateZoom() {
    if (zoomTxt) zoomTxt->setText("Zoom: " + shortNumber(zoom()) + "x");
    reloadGridLayer();
}

// Maps 0 to 16 steps onto the span below the grid's top: with a step of 125 ms, 500 ms lies a
// quarter of the way down. gridHeight_ already contains the zoom, so false gives positions on the
// drawn grid, while true multiplies the span by the zoom once more.
double ChartingState::getYfromStrum(double strumTime, bool doZoomCalc) const {
    const double span = gridHeight_ / static_cast<double>(gridMult) * (doZoomCalc ? zoom() : 1);
    const double top = gridBG ? gridBG->y : 0;
    return FlxMath::remapToRange(strumTime, 0, 16 * Conductor::stepCrochet, top, top + span);
}

// Inverse of getYfromStrum. A position converted there and back returns the same time only if both
// calls use the same doZoomCalc.
double ChartingState::getStrumTime(double yPos, bool doZoomCalc) const {
    const double span = gridHeight_ / static_cast<double>(gridMult) * (doZoomCalc ? zoom() : 1);
    const double top = gridBG ? gridBG->y : 0;
    return FlxMath::remapToRange(yPos, top, top + span, 0, 16 * Conductor::stepCrochet);
}

double ChartingState::sectionStartTime(int add) const {
    return ChartEditorChart::sectionStartTime(*_song, curSection + add);
}

void ChartingState::updateGrid() {
    // Callers may get here before the groups exist; the first group stands for all of them in this
    // test.
    if (!curRenderedNotes) return;
    for (auto* group : {&curRenderedNotes, &nextRenderedNotes}) (*group)->clear();
    curRenderedSustains->clear();
    nextRenderedSustains->clear();
    curRenderedNoteType->clear();

    Json::Value* section = currentSection();
    const double bpm = ChartEditorChart::sectionBpm(*_song, curSection);
    if (section && ChartEditorChart::tempoChange(*section)) Log::trace("BPM of this section:");
    // The tempo must be set before any note is built, because setupNoteData and setupSusNote turn
    // times into pixels with Conductor::stepCrochet. It is set even when there is no current
    // section.
    Conductor::changeBPM(bpm);
    if (!section) return;

    const bool mustHit = Json::getBool(*section, "mustHitSection");
    Json::Value& entries = (*section)["sectionNotes"];
    if (entries.is_array()) {
        for (Json::Value& entry : entries) {
            auto note = setupNoteData(entry, false);
            curRenderedNotes->add(note);
            // The tail copies the note's position here, before the clamp below, so it starts from
            // the unclamped y.
            if (note->sustainLength > 0) curRenderedSustains->add(setupSusNote(*note));
            if (note->y < TOP_CLAMP) note->y = TOP_CLAMP;

            if (note->noteData < 0) {
                const std::string text = "Event: " + note->eventName() + " (" +
                                         std::to_string(Std::toInt64(std::floor(note->strumTime))) +
                                         " ms)\nValue 1: " + note->eventVal1() +
                                         "\nValue 2: " + note->eventVal2();
                auto label = std::make_shared<AttachedFlxText>(0, 0, EVENT_LABEL_WIDTH, text, 12);
                label->setFormat(Paths::font("vcr.ttf"), 12, FlxColor::WHITE, FlxTextAlign::RIGHT,
                                 FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
                // The label is 400 wide and right-aligned, so this offset ends its text 10 pixels
                // to the left of the event's arrow.
                label->xAdd = -410;
                label->setBorderSize(1);
                label->sprTracker = note;
                label->follow();
                curRenderedNoteType->add(label);
                continue;
            }
            if (entry.size() > 3 && note->noteType() && !note->noteType()->empty()) {
                auto found = noteTypeMap.find(textOf(entry, 3));
                // The label shows the type's number; a type name that noteTypeMap does not hold
                // shows "?".
                const std::string text = found != noteTypeMap.end() ? std::to_string(found->second) : "?";
                auto label = std::make_shared<AttachedFlxText>(0, 0, TYPE_LABEL_WIDTH, text, 24);
                label->setFormat(Paths::font("vcr.ttf"), 24, FlxColor::WHITE, FlxTextAlign::CENTER,
                                 FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
                label->xAdd = -32;
                label->yAdd = 6;
                label->setBorderSize(1);
                label->sprTracker = note;
                label->follow();
                curRenderedNoteType->add(label);
            }
            note->mustPress = mustHit;
            // Lanes 0 to 3 belong to the side the section is set to, lanes 4 to 7 to the other.
            // With mustHitSection on, lane 2 is mustPress and lane 5 is not. selectNote and
            // deleteNote rely on this value to find the lane again.
            if (Json::asInt(Json::at(entry, 1)).value_or(0) > 3) note->mustPress = !note->mustPress;
        }
    }

    // The preview gets heads and tails but no labels, and it does not set mustPress.
    if (Json::Value* next = sectionRecord(curSection + 1)) {
        Json::Value& nextEntries = (*next)["sectionNotes"];
        if (nextEntries.is_array())
            for (Json::Value& entry : nextEntries) {
                auto note = setupNoteData(entry, true);
                note->alpha = NEXT_SECTION_ALPHA;
                nextRenderedNotes->add(note);
                if (note->sustainLength > 0) nextRenderedSustains->add(setupSusNote(*note));
            }
    }
}

// Builds the sprite for one entry and places it. The entry is not const because normalizeEntry
// works on it before the sustain and type are read. A missing lane or time counts as 0.
std::shared_ptr<Note> ChartingState::setupNoteData(Json::Value& entry, bool isNextSection) {
    const int lane = Json::asInt(Json::at(entry, 1)).value_or(0);
    const double time = Json::asNumber(Json::at(entry, 0)).value_or(0);
    // lane mod 4 keeps the lane's sign, so an event stays below 0.
    auto note = std::make_shared<Note>(time, lane % 4, nullptr, false, true);
    if (lane < 0) {
        note->loadGraphic(Paths::image("eventArrow"));
        note->set_eventName(textOf(entry, 2));
        note->set_eventVal1(textOf(entry, 3));
        note->set_eventVal2(textOf(entry, 4));
    } else {
        ChartEditorChart::normalizeEntry(entry, noteTypeIntMap);
        note->sustainLength = Json::asNumber(Json::at(entry, 2)).value_or(0);
        note->set_noteType(Json::asString(Json::at(entry, 3)));
    }
    note->setGraphicSize(GRID_SIZE, GRID_SIZE);
    note->updateHitbox();
    // The shift by one cell puts lane -1 at x 0, in the event column, and lane 0 in the column
    // after it.
    note->x = std::floor(static_cast<double>(lane) * GRID_SIZE) + GRID_SIZE;

    const Json::Value* current = currentSection();
    // Lane numbers are relative to their own section's side. When the two sections differ, the
    // preview swaps the halves so that a side keeps its columns: lane 1 is drawn where lane 5
    // would be, and lane 6 where lane 2 would be.
    if (isNextSection && lane >= 0) {
        const Json::Value* next = sectionRecord(curSection + 1);
        if (current && next &&
            Json::getBool(*current, "mustHitSection") != Json::getBool(*next, "mustHitSection"))
            note->x += lane > 3 ? -4 * GRID_SIZE : 4 * GRID_SIZE;
    }
    const int steps = ChartEditorChart::usableSteps(current ? Json::getInt(*current, "lengthInSteps") : 16);
    // Times past the section's end wrap: with 16 steps of 125 ms, a note 2500 ms after the start
    // is drawn at 500 ms. fmod keeps the sign, so a note before the start gets a negative offset
    // and lands above the grid, which is why updateGrid clamps it.
    const double offset =
        std::fmod(time - sectionStartTime(isNextSection ? 1 : 0), Conductor::stepCrochet * steps);
    note->y = (isNextSection ? zoom() * 16 * GRID_SIZE : 0) + std::floor(getYfromStrum(offset, false));
    return note;
}

std::shared_ptr<FlxSprite> ChartingState::setupSusNote(const Note& note) const {
    const double length = FlxMath::remapToRange(note.sustainLength, 0, Conductor::stepCrochet * 16, 0,
                                                gridHeight_ / static_cast<double>(gridMult));
    // At zoom 1 this is the sustain's length plus half a cell, so a length of two cells gives a
    // tail of two and a half. The minimum at that zoom is one whole cell, which keeps very short
    // sustains visible.
    int height = Std::toInt(std::floor(GRID_SIZE * zoom() + length - GRID_SIZE / 2.0));
    const int minimum = static_cast<int>(GRID_SIZE / 2.0 + GRID_SIZE * zoom() / 2);
    // A file's sustain of any length: the tail stops at the tallest picture there can be.
    height = std::clamp(height, std::max(minimum, 1), MAX_TAIL_HEIGHT);
    // Half a cell minus 4 centres the 8-pixel tail on the note, and it starts at the middle of the
    // head.
    auto tail = std::make_shared<FlxSprite>(note.x + GRID_SIZE / 2.0 - 4, note.y + GRID_SIZE / 2.0);
    tail->makeGraphic(8, height);
    return tail;
}
