#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "core/Json.hpp"
#include "screens/MusicBeatState.hpp"
#include "songdata/ChartingStatics.hpp"

class AttachedFlxText;
class EditorFileDialog;
class EditorUnsavedPrompt;
class FlxObject;
class FlxSound;
class FlxSprite;
class FlxText;
class FlxUI;
class FlxUICheckBox;
class FlxUIDropDownMenuCustom;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class HealthIcon;
class Note;
class SongFile;
class ChartWaveform;
class ChartSongTab;
class ChartSectionTab;
class ChartNoteTab;
class ChartEventsTab;
class ChartingTab;

// The chart editor screen: edits the current chart (PlayState::SONG, or a new one) in place on a
// grid of the current and the next section, plays its instrumental and voices with a waveform,
// saves it through the save dialog and keeps an autosave copy in the save slot. The chart rules
// live in ChartEditorChart, the waveform in ChartWaveform; this class wires input to them.
//
// Member functions are split by concern: ChartingState.cpp (building, sections, icons, leaving),
// ChartingStateGrid.cpp (grid and notes), ChartingStateAudio.cpp (tracks and waveform),
// ChartingStateEditing.cpp (notes and events), ChartingStateUpdate.cpp (the frame),
// ChartingStateFiles.cpp (saving, loading, autosave), ChartingStateTabs.cpp (the tab box and the
// widget events); the pages themselves are ChartEditorTabs.
class ChartingState : public MusicBeatState, public ChartingStatics {
public:
    ChartingState();
    ~ChartingState() override;

    // Section shown, carried from one editor screen to the next.
    static inline int curSection = 0;
    // currentSongName of the editor screen created last.
    static inline std::string lastSong;
    // Where the test-play key leads: (start time ms) -> screen; the test play when unset.
    static inline std::function<std::shared_ptr<FlxState>(double startMs)> testPlayFactory;
    // Where the play key leads; a new play screen when unset.
    static inline std::function<std::shared_ptr<FlxState>()> playFactory;

    static constexpr int CAM_OFFSET = 360;
    static constexpr int UI_BOX_WIDTH = 300;
    static constexpr int UI_BOX_HEIGHT = 400;
    static inline const std::vector<double> zoomList = {0.5, 1, 2, 4, 8, 12, 16, 24};
    // Grid tiles are at most this tall (a multiple of two cells, so the checkerboard runs on).
    static constexpr int GRID_TILE_HEIGHT = 1280;
    static inline const std::string HELP_TEXT =
        "W/S or Mouse Wheel - Change Conductor's strum time\n\t\t\nA or Left/D or Right - Go to the "
        "previous/next section\n\t\t\nHold Shift to move 4x faster\n\t\t\nHold Control and click on an arrow "
        "to select it\n\t\t\nZ/X - Zoom in/out\n\t\t\n\n\t\t\nEsc - Test your chart inside Chart "
        "Editor\n\t\t\n"
        "Enter - Play your chart\n\t\t\nQ/E - Decrease/Increase Note Sustain Length\n\t\t\nSpace - "
        "Stop/Resume "
        "song";

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& name, FlxBasic* sender, const std::any& data,
                  const std::vector<std::any>& params) override;
    void destroy() override;

    // Sections.
    void changeSection(int sec = 0, bool updateMusic = true);
    void resetSection(bool songBeginning = false);
    int recalculateSteps(double add = 0);
    void updateHeads();
    static std::string loadHealthIconFromCharacter(const std::string& character);

    // Grid (ChartingStateGrid.cpp).
    void reloadGridLayer();
    void updateZoom();
    double getYfromStrum(double strumTime, bool doZoomCalc = true) const;
    double getStrumTime(double yPos, bool doZoomCalc = true) const;
    double sectionStartTime(int add = 0) const;
    void updateGrid();
    std::shared_ptr<Note> setupNoteData(Json::Value& entry, bool isNextSection);
    std::shared_ptr<FlxSprite> setupSusNote(const Note& note) const;
    int gridHeight() const { return gridHeight_; }
    double zoom() const { return zoomList[static_cast<size_t>(curZoom)]; }

    // Audio (ChartingStateAudio.cpp).
    void loadSong();
    void generateSong();
    void loadAudioBuffer();
    void updateWaveform();
    // The instrumental, or the silent stand-in when the song has none (then its length is the
    // chart's). Times are ms.
    double instTime() const;
    void setInstTime(double ms);
    double instLength() const;
    bool instPlaying() const;
    void playInst();
    void pauseInst();
    // The instrumental's volume (0 to 1); the silent stand-in keeps the value it is given.
    double instVolumeLevel() const;
    void setInstVolume(double volume);
    // Reloads the tracks and the waveform of the song the title field names.
    void reloadAudio();

    // Editing (ChartingStateEditing.cpp).
    void addNote();
    void selectNote(const Note& note);
    void deleteNote(const Note& note);
    void changeNoteSustain(double value);
    void addSection(int lengthInSteps = 16);
    // Removes every event of the chart and redraws.
    void clearEvents();
    // Gives the selected entry the time `ms`; it stays in its section.
    void setSelectedTime(double ms);
    // A note has a number above -1 at [1], an event one below 0.
    static bool isNote(const Json::Value& entry);
    static bool isEvent(const Json::Value& entry);
    Json::Value getNotes() const;
    void updateNoteUI();
    void updateSectionUI();
    // The section shown as a writable record; nullptr when the chart has no such section.
    Json::Value* currentSection() const;
    Json::Value* sectionRecord(int index) const;

    // Files (ChartingStateFiles.cpp).
    void saveLevel();
    void saveEvents();
    void autosaveSong();
    // Reads the chart of `song` at the difficulty being played (the plain chart when the song
    // has none of it) and, once the user agrees to drop unsaved edits, restarts on it.
    void loadJson(const std::string& song);
    // The same with the chart in the autosave.
    void loadAutosave();
    // Whether the chart differs from the one last opened, loaded or saved; edits made before a
    // test play or a play of the same chart count.
    bool hasUnsavedChanges() const;
    void loadEvents();
    // The text shown by the file operations (failures and what a load replaced).
    const std::string& fileMessage() const;

    // The chart being edited; the same object as PlayState::SONG when the editor opened on it.
    std::shared_ptr<SongFile> _song;
    // The selected entry, by section and position in its "sectionNotes", so edits through it
    // change the chart; section -1 when none is selected.
    struct Selection {
        int section = -1;
        size_t index = 0;
    };
    Selection curSelectedNote;
    // The selected entry itself; nullptr when none is selected or it no longer exists.
    Json::Value* selectedEntry() const;
    double tempBpm = 0;
    int curZoom = 1;
    int currentType = 0;
    std::string currentSongName;
    double lastConductorPos = 0;
    double colorSine = 0;

    std::map<int, std::string> noteTypeIntMap;
    std::map<std::string, int> noteTypeMap;
    // The event catalogue: [name, description] rows; row 0 stands for no event.
    std::vector<std::pair<std::string, std::string>> eventStuff;

    std::shared_ptr<FlxUITabMenu> UI_box;
    std::shared_ptr<FlxText> bpmTxt;
    std::shared_ptr<FlxText> zoomTxt;
    std::shared_ptr<FlxObject> camPos;
    std::shared_ptr<FlxSprite> strumLine;
    std::shared_ptr<FlxSprite> dummyArrow;
    std::shared_ptr<FlxSprite> gridBG;
    std::shared_ptr<FlxTypedGroup<FlxSprite>> gridLayer;
    std::shared_ptr<FlxTypedGroup<FlxSprite>> curRenderedSustains;
    std::shared_ptr<FlxTypedGroup<Note>> curRenderedNotes;
    std::shared_ptr<FlxTypedGroup<AttachedFlxText>> curRenderedNoteType;
    std::shared_ptr<FlxTypedGroup<FlxSprite>> nextRenderedSustains;
    std::shared_ptr<FlxTypedGroup<Note>> nextRenderedNotes;
    std::shared_ptr<HealthIcon> leftIcon;
    std::shared_ptr<HealthIcon> rightIcon;
    std::shared_ptr<FlxSound> vocals;
    std::unique_ptr<ChartWaveform> waveform;
    int gridMult = 2;

    // The tab box's pages.
    std::unique_ptr<ChartSongTab> songTab;
    std::unique_ptr<ChartSectionTab> sectionTab;
    std::unique_ptr<ChartNoteTab> noteTab;
    std::unique_ptr<ChartEventsTab> eventsTab;
    std::unique_ptr<ChartingTab> chartingTab;
    std::vector<std::shared_ptr<FlxUIInputText>> blockPressWhileTypingOn;
    std::vector<std::shared_ptr<FlxUIDropDownMenuCustom>> blockPressWhileScrolling;
    // Asks before a load throws away unsaved edits; on top of the screen.
    std::unique_ptr<EditorUnsavedPrompt> prompt;

    // Widgets of the tabs; null until a tab makes them, and read as their defaults then.
    std::shared_ptr<FlxUIInputText> UI_songTitle, noteSkinInputText, noteSplashesInputText;
    std::shared_ptr<FlxUIDropDownMenuCustom> stageDropDown;
    std::shared_ptr<FlxUINumericStepper> stepperLength, stepperSectionBPM;
    std::shared_ptr<FlxUICheckBox> check_mustHitSection, check_altAnim, check_changeBPM;
    std::shared_ptr<FlxUIInputText> value1InputText, value2InputText, strumTimeInputText;
    std::shared_ptr<FlxUINumericStepper> stepperSusLength;
    std::shared_ptr<FlxUIDropDownMenuCustom> noteTypeDropDown, eventDropDown;
    std::shared_ptr<FlxText> descText;
    std::shared_ptr<FlxUICheckBox> check_mute_inst, playSoundBf, playSoundDad, metronome,
        disableAutoScrolling, waveformEnabled, waveformUseInstrumental;
    std::shared_ptr<FlxUINumericStepper> metronomeStepper, metronomeOffsetStepper, instVolume, voicesVolume;

private:
    void buildScene();
    void addTabs();
    void addSongUI();
    void addSectionUI();
    void addNoteUI();
    void addEventsUI();
    void addChartingUI();
    void leaveForTestPlay();
    void leaveForPlay();
    void handleKeys(double elapsed);
    void handleMouse();
    void placeStrumLine();
    void clockBounds();
    void hitSounds(double elapsed);
    void metronomeTick();
    void onSongEnd();
    void tickSilentClock(double elapsed);
    // Restarts on `loaded` once the user agrees to drop unsaved edits; `action` completes the
    // question ("reload the chart"), `message` is what the new screen shows.
    void replaceChart(std::shared_ptr<SongFile> loaded, const std::string& action,
                      const std::string& message);
    static bool ticked(const std::shared_ptr<FlxUICheckBox>& box, bool fallback = false);
    static double stepperValue(const std::shared_ptr<FlxUINumericStepper>& stepper, double fallback);

    int gridHeight_ = 1280;
    bool waveformPrinted = true;
    // The silent stand-in of a missing instrumental.
    bool silentInst_ = false;
    bool silentPlaying_ = false;
    double silentVolume_ = 0.6;
    double silentTime_ = 0;
    std::unique_ptr<EditorFileDialog> files_;
    // What a load that restarted the screen replaced, shown by the next screen.
    static inline std::string restartMessage_;
    // The chart as this screen opened it, or as it was last saved from here.
    Json::Value savedChart_;
    // Edits left unsaved by the editor screens before this one on the same chart (a test play or a
    // play in between); each opening appends a section, so the screens cannot compare to one copy.
    static inline bool unsavedEdits_ = false;
    static inline std::weak_ptr<SongFile> editedChart_;
};
