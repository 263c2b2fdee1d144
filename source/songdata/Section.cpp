/*
 * Reads and writes the sections of a chart held as JSON. ConstSectionFile and SectionFile look
 * values up in the document on each call, whereas SectionNote and SectionEvent hold parsed values
 * that toJson turns back into arrays. Notes and events share the same entry layout at first, a
 * time and then a lane, and the lane tells them apart.
 */
#include "songdata/Section.hpp"

#include "core/Std.hpp"

namespace {
// sectionNotes() hands out a reference to this, so it has to outlive the call.
const Json::Value EMPTY_ARRAY = Json::Value::array();
}

bool ConstSectionFile::changeBPM() const {
    return Json::getBool(*data_, "changeBPM");
}
double ConstSectionFile::bpm() const {
    return Json::getNumber(*data_, "bpm");
}
int ConstSectionFile::lengthInSteps() const {
    return Json::getInt(*data_, "lengthInSteps");
}
int ConstSectionFile::typeOfSection() const {
    return Json::getInt(*data_, "typeOfSection");
}
bool ConstSectionFile::mustHitSection() const {
    return Json::getBool(*data_, "mustHitSection");
}
bool ConstSectionFile::altAnim() const {
    return Json::getBool(*data_, "altAnim");
}

const Json::Value& ConstSectionFile::sectionNotes() const {
    const Json::Value* notes = Json::getArray(*data_, "sectionNotes");
    return notes ? *notes : EMPTY_ARRAY;
}

SectionFile::SectionFile(Json::Value& data) : ConstSectionFile(data) {
    // Replaced in place, so the caller's own value becomes an object that later writes can add
    // keys to.
    if (!data.is_object()) data = Json::Value::object();
}

Json::Value& SectionFile::sectionNotes() const {
    Json::Value& notes = json()["sectionNotes"];
    // A missing or mistyped list becomes an empty array inside the document, so notes added
    // through the returned reference are stored in the section.
    if (!notes.is_array()) notes = Json::Value::array();
    return notes;
}

std::optional<SectionNote> SectionNote::fromJson(const Json::Value& entry) {
    if (!entry.is_array()) return std::nullopt;
    auto lane = Json::asNumber(Json::at(entry, 1));
    // A lane that is no number, or is -1 or less, marks no note; SectionEvent::fromJson relies on
    // this refusal.
    if (!lane || *lane <= -1) return std::nullopt;
    SectionNote note;
    note.strumTime = Json::asNumber(Json::at(entry, 0)).value_or(0);
    note.noteData = Std::toInt(*lane);
    note.sustainLength = Json::asNumber(Json::at(entry, 2)).value_or(0);
    const Json::Value* type = Json::at(entry, 3);
    note.noteType = Json::asString(type);
    // The index is read only when the type is not a string, so a name takes precedence in typeName
    // and toJson.
    if (!note.noteType) note.legacyNoteType = Json::asInt(type).value_or(0);
    return note;
}

std::optional<std::string> SectionNote::typeName(const std::vector<std::string>& legacyTable) const {
    if (noteType) return noteType;
    // With ChartingStatics::noteTypeList, index 3 gives "Hey!", while 7 is past its seven entries
    // and gives nothing.
    if (legacyNoteType < 0 || legacyNoteType >= static_cast<int>(legacyTable.size())) return std::nullopt;
    return legacyTable[legacyNoteType];
}

Json::Value SectionNote::toJson() const {
    Json::Value entry = Json::Value::array({strumTime, noteData, sustainLength});
    // The type goes back in the form it was read, name or index. An empty name or index 0 is left
    // out, so [1200, 5, 0, 0] becomes [1200, 5, 0].
    if (noteType && !noteType->empty()) {
        entry.push_back(*noteType);
    } else if (!noteType && legacyNoteType != 0) {
        entry.push_back(legacyNoteType);
    }
    return entry;
}

std::optional<SectionEvent> SectionEvent::fromJson(const Json::Value& entry) {
    // Any array that does not parse as a note counts as an event, and missing or mistyped fields
    // take defaults.
    if (!entry.is_array() || SectionNote::fromJson(entry)) return std::nullopt;
    SectionEvent event;
    event.strumTime = Json::asNumber(Json::at(entry, 0)).value_or(0);
    event.event = Json::asString(Json::at(entry, 2)).value_or("");
    event.value1 = Json::asString(Json::at(entry, 3)).value_or("");
    event.value2 = Json::asString(Json::at(entry, 4)).value_or("");
    return event;
}

Json::Value SectionEvent::toJson() const {
    // The -1 in the lane's place makes SectionNote::fromJson refuse the entry, so it reads back as
    // an event.
    return Json::Value::array({strumTime, -1, event, value1, value2});
}
