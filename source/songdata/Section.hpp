#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Json.hpp"

// The declared shape of a chart section with its defaults. Charts are handled as JSON records
// (SectionFile below); this class only names the fields for reflection.
class Section {
public:
    Json::Value sectionNotes = Json::Value::array();
    int lengthInSteps = 16;
    int typeOfSection = 0;
    bool mustHitSection = true;

    // Reachable by name only; nothing in the game uses it.
    static inline int COPYCAT = 0;

    explicit Section(int steps = 16) : lengthInSteps(steps) {}
};

// Read-only typed view of one section of a chart (one element of the chart's "notes"). Missing or
// mistyped keys read leniently: 0 for numbers, false for flags. The view does not own the JSON:
// it is valid while the chart's "notes" array is not resized.
class ConstSectionFile {
public:
    explicit ConstSectionFile(const Json::Value& data) : data_(&data) {}

    const Json::Value& json() const { return *data_; }

    bool changeBPM() const;
    double bpm() const;
    // Truncated towards zero; absent counts as 0 steps.
    int lengthInSteps() const;
    int typeOfSection() const;
    bool mustHitSection() const;
    bool altAnim() const;
    // The notes and events of the section, mixed; an empty array when the key is missing.
    const Json::Value& sectionNotes() const;

protected:
    const Json::Value* data_;
};

// Writable view of one section; writes go straight into the chart's JSON. A value that is no
// record (a text, a number ... among the sections) reads as a section with every key missing, and
// becomes an empty record when the view is made, so that writes have somewhere to go.
class SectionFile : public ConstSectionFile {
public:
    explicit SectionFile(Json::Value& data);

    Json::Value& json() const { return const_cast<Json::Value&>(*data_); }

    void setChangeBPM(bool value) const { json()["changeBPM"] = value; }
    void setBpm(double value) const { json()["bpm"] = value; }
    void setLengthInSteps(int value) const { json()["lengthInSteps"] = value; }
    void setMustHitSection(bool value) const { json()["mustHitSection"] = value; }
    void setAltAnim(bool value) const { json()["altAnim"] = value; }
    // Made an empty list first when the key is missing or holds no list.
    Json::Value& sectionNotes() const;
};

// One note entry of "sectionNotes": [time ms, lane 0-7, sustain ms, type?]. An entry is a note
// when its [1] is a number above -1; anything else is an event.
struct SectionNote {
    double strumTime = 0;
    int noteData = 0;
    double sustainLength = 0;
    // [3] when it is a string.
    std::optional<std::string> noteType;
    // Older charts hold an index into the editor's legacy type table at [3]; a missing [3] is 0.
    int legacyNoteType = 0;

    static std::optional<SectionNote> fromJson(const Json::Value& entry);
    // The type name: [3] when it was a string, else the legacy table's entry (none outside it).
    std::optional<std::string> typeName(const std::vector<std::string>& legacyTable) const;
    Json::Value toJson() const;
};

// One event entry of "sectionNotes": [time ms, -1, name, value 1, value 2].
struct SectionEvent {
    double strumTime = 0;
    std::string event;
    std::string value1;
    std::string value2;

    static std::optional<SectionEvent> fromJson(const Json::Value& entry);
    Json::Value toJson() const;
};
