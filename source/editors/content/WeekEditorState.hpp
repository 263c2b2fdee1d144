#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "screens/MusicBeatState.hpp"
#include "songdata/WeekData.hpp"

class Alphabet;
class EditorFileDialog;
class EditorUnsavedPrompt;
class FlxSprite;
class FlxText;
class FlxUICheckBox;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class HealthIcon;
class MenuCharacter;
class MenuItem;
template <typename T>
class FlxTypedGroup;

// The week editor's story view: a live copy of one story-menu entry (title, band with the three
// menu characters, background, week-title image with its lock, track list) and a box that edits
// the week. Both views of the editor share the week object and the statics below. Main thread only.
class WeekEditorState : public MusicBeatState {
public:
    // The week is shared, not copied; none gives a new week and names it "week1".
    explicit WeekEditorState(std::shared_ptr<WeekFile> weekFile = nullptr);
    ~WeekEditorState() override;

    std::shared_ptr<FlxText> txtWeekTitle;
    std::shared_ptr<FlxSprite> bgSprite;
    std::shared_ptr<FlxSprite> lock;
    std::shared_ptr<FlxText> txtTracklist;
    std::shared_ptr<FlxTypedGroup<MenuCharacter>> grpWeekCharacters;
    std::shared_ptr<MenuItem> weekThing;
    std::shared_ptr<FlxText> missingFileText;
    std::shared_ptr<WeekFile> weekFile;
    std::shared_ptr<FlxUITabMenu> UI_box;
    std::vector<std::shared_ptr<FlxUIInputText>> blockPressWhileTypingOn;
    std::shared_ptr<FlxUIInputText> songsInputText;
    std::shared_ptr<FlxUIInputText> backgroundInputText;
    std::shared_ptr<FlxUIInputText> displayNameInputText;
    std::shared_ptr<FlxUIInputText> weekNameInputText;
    std::shared_ptr<FlxUIInputText> weekFileInputText;
    std::shared_ptr<FlxUIInputText> opponentInputText;
    std::shared_ptr<FlxUIInputText> boyfriendInputText;
    std::shared_ptr<FlxUIInputText> girlfriendInputText;
    std::shared_ptr<FlxUICheckBox> hideCheckbox;
    std::shared_ptr<FlxUIInputText> weekBeforeInputText;
    std::shared_ptr<FlxUICheckBox> lockedCheckbox;

    // File name of the edited week without ".json": the save proposal, the "Week File:" text and
    // the week-title image's name.
    static inline std::string weekFileName = "week1";
    // A week accepted by a finished load, taken by the next frame of the view that shows.
    static inline std::shared_ptr<WeekFile> loadedWeek;
    static inline bool loadError = false;

    void create() override;
    void update(double elapsed) override;
    void destroy() override;
    void getEvent(const std::string& name, FlxBasic* sender, const std::any& data,
                  const std::vector<std::any>& params) override;

    void addEditorBox();
    void addWeekUI();
    void addLockUI();
    void reloadAllShit();
    void reloadBG();
    void reloadWeekThing();
    void updateText();
    void recalculateStuffPosition();

    // The dialogs of both views (one open at a time); its status text shows on the view.
    static EditorFileDialog& fileDialog();
    // Whether the week has edits not yet saved; shared by both views (one week travels between them).
    static inline bool unsavedEdits = false;
    std::unique_ptr<EditorUnsavedPrompt> prompt;
    static void loadWeek();
    static void saveWeek(const WeekFile& weekFile);
    // Whether a loaded record is a week file the editor takes (with the reason when not).
    static bool acceptsWeek(const Json::Value& record, std::string* reason = nullptr);
    // The song list typed in the "Songs:" field applied to the week's "songs".
    static void applySongList(WeekFile& weekFile, const std::string& text);

private:
    std::shared_ptr<FlxText> statusText_;
};

// The week editor's free-play view: the week's songs as the free-play list shows them, and a box
// that edits the selected song's colour and icon and the week's "hideFreeplay". Main thread only.
class WeekEditorFreeplayState : public MusicBeatState {
public:
    explicit WeekEditorFreeplayState(std::shared_ptr<WeekFile> weekFile = nullptr);
    ~WeekEditorFreeplayState() override;

    std::shared_ptr<WeekFile> weekFile;
    std::shared_ptr<FlxSprite> bg;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpSongs;
    std::vector<std::shared_ptr<HealthIcon>> iconArray;
    int curSelected = 0;
    std::shared_ptr<FlxUITabMenu> UI_box;
    std::shared_ptr<FlxUINumericStepper> bgColorStepperR;
    std::shared_ptr<FlxUINumericStepper> bgColorStepperG;
    std::shared_ptr<FlxUINumericStepper> bgColorStepperB;
    std::shared_ptr<FlxUIInputText> iconInputText;
    std::shared_ptr<FlxUICheckBox> hideFreeplayCheckbox;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& name, FlxBasic* sender, const std::any& data,
                  const std::vector<std::any>& params) override;

    void addEditorBox();
    void addFreeplayUI();
    void changeSelection(int change = 0);
    // Writes the steppers into the selected song's colour (a user edit) and tints the background.
    void updateBG();

    // The numbers "Paste Color" reads from a text; none when it holds fewer than three.
    static std::optional<std::vector<int>> parsePastedColor(const std::string& text);
    void copyColor();
    void pasteColor(const std::string& clipboard);

private:
    // The selected song's entry, nullptr when the week has no songs.
    Json::Value* selectedSong();
    void tintBackground();
    std::shared_ptr<FlxText> statusText_;

public:
    std::unique_ptr<EditorUnsavedPrompt> prompt;
};
