#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Json.hpp"

class ChartingState;
class FlxUI;
class FlxUICheckBox;
class FlxUIDropDownMenuCustom;
class FlxUINumericStepper;

// The five pages of the chart editor's tab box. Each builds its widgets on its page, sets the
// editor's members the rest of the screen reads, and turns its buttons and lists into changes of
// the chart through the chart model. Steppers, section boxes and text fields report through the
// editor's event hook instead (ChartingStateEvents.cpp).

// Title, voices, tempo, speed, the three characters, the stage, the skins, and the file buttons.
class ChartSongTab {
public:
    explicit ChartSongTab(ChartingState& editor) : editor_(editor) {}
    void build();
    std::shared_ptr<FlxUI> page;
    // The names the character and stage lists offer, fixed when the page is built.
    std::vector<std::string> characters;
    std::vector<std::string> stages;
    std::shared_ptr<FlxUICheckBox> voices;
    std::shared_ptr<FlxUINumericStepper> bpm, speed;
    std::shared_ptr<FlxUIDropDownMenuCustom> boyfriend, girlfriend, opponent;

private:
    ChartingState& editor_;
};

// Length, camera side, alt animation and tempo of the shown section, and its bulk operations.
class ChartSectionTab {
public:
    explicit ChartSectionTab(ChartingState& editor) : editor_(editor) {}
    void build();
    // Shows the shown section's values.
    void refresh();

    void copySection();
    void pasteSection();
    void clearSection();
    void swapSection();
    void copyLastSection();

    std::shared_ptr<FlxUI> page;
    std::shared_ptr<FlxUINumericStepper> countStepper;
    // What "Copy Section" took: the entries as they were then, and the section they came from.
    Json::Value notesCopied = Json::Value::array();
    int sectionToCopy = 0;

private:
    ChartingState& editor_;
};

// Sustain, time and type of the selected note; holds the note-type catalogue.
class ChartNoteTab {
public:
    explicit ChartNoteTab(ChartingState& editor) : editor_(editor) {}
    void build();
    void chooseType(const std::string& id);
    std::shared_ptr<FlxUI> page;

private:
    ChartingState& editor_;
};

// Name and values of the selected event; holds the event catalogue.
class ChartEventsTab {
public:
    explicit ChartEventsTab(ChartingState& editor) : editor_(editor) {}
    void build();
    void chooseEvent(const std::string& id);
    std::shared_ptr<FlxUI> page;

private:
    ChartingState& editor_;
};

// Editor settings kept out of the chart: waveform, volumes and muting, hit sounds, metronome,
// auto-scroll.
class ChartingTab {
public:
    explicit ChartingTab(ChartingState& editor) : editor_(editor) {}
    void build();
    std::shared_ptr<FlxUI> page;
    std::shared_ptr<FlxUICheckBox> muteVocals;

private:
    ChartingState& editor_;
};
