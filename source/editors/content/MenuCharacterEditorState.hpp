#pragma once

#include <memory>
#include <string>
#include <vector>

#include "menus/MenuCharacterFile.hpp"
#include "screens/MusicBeatState.hpp"

class EditorFileDialog;
class EditorUnsavedPrompt;
class FlxText;
class FlxUICheckBox;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class MenuCharacter;
template <typename T>
class FlxTypedGroup;

// The story-menu character editor: the story menu's band with its three character slots, the slot
// of the chosen type showing the file being edited at full opacity. Main thread only.
class MenuCharacterEditorState : public MusicBeatState {
public:
    MenuCharacterEditorState();
    ~MenuCharacterEditorState() override;

    std::shared_ptr<FlxTypedGroup<MenuCharacter>> grpWeekCharacters;
    MenuCharacterFile characterFile;
    std::shared_ptr<FlxText> txtOffsets;
    std::vector<std::string> defaultCharacters{"dad", "bf", "gf"};
    std::shared_ptr<FlxUITabMenu> UI_typebox;
    std::shared_ptr<FlxUITabMenu> UI_mainbox;
    std::vector<std::shared_ptr<FlxUIInputText>> blockPressWhileTypingOn;
    std::shared_ptr<FlxUICheckBox> opponentCheckbox;
    std::shared_ptr<FlxUICheckBox> boyfriendCheckbox;
    std::shared_ptr<FlxUICheckBox> girlfriendCheckbox;
    int curTypeSelected = 0;
    std::shared_ptr<FlxUIInputText> imageInputText;
    std::shared_ptr<FlxUIInputText> idleInputText;
    std::shared_ptr<FlxUIInputText> confirmInputText;
    std::shared_ptr<FlxText> confirmDescText;
    std::shared_ptr<FlxUINumericStepper> scaleStepper;
    std::unique_ptr<EditorFileDialog> fileDialog;
    std::unique_ptr<EditorUnsavedPrompt> prompt;

    void update(double elapsed) override;
    void create() override;
    void getEvent(const std::string& name, FlxBasic* sender, const std::any& data,
                  const std::vector<std::any>& params) override;

    void addEditorBox();
    void addTypeUI();
    void addCharacterUI();
    void updateCharTypeBox();
    void updateCharacters();
    void reloadSelectedCharacter();
    void updateOffset();
    void loadCharacter();
    void saveCharacter();
    // Takes a loaded record when it has "idle_anim" and "confirm_anim"; the reason otherwise.
    bool takeCharacter(const Json::Value& record, std::string* reason = nullptr);
    // Moves the drawing offset by whole pixels (the first move drops any fraction).
    void moveOffset(int dx, int dy);
};
