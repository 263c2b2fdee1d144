#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/DialogueBoxNimbus.hpp"
#include "screens/MusicBeatState.hpp"

class Alphabet;
class EditorFileDialog;
class EditorUnsavedPrompt;
class FlxCamera;
class FlxSpriteGroup;
class FlxText;
class FlxUICheckBox;
class FlxUIDropDownMenuCustom;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;

// The dialogue portrait editor: the portrait in its resting place with the bubble and a typed
// sample line, and, on the "Animations" tab, a red (talking) and a blue (idle) copy of it for
// offset work. The portrait and both copies share one record, the one being edited. Main thread only.
class DialogueCharacterEditorState : public MusicBeatState {
public:
    static inline const std::string TIP_TEXT_MAIN =
        "JKLI - Move camera (Hold Shift to move 4x faster)\n\t\nQ/E - Zoom out/in\n\t\nR - Reset "
        "Camera\n\t\nH - "
        "Toggle Speech Bubble\n\t\nSpace - Reset text";
    static inline const std::string TIP_TEXT_OFFSET =
        "JKLI - Move camera (Hold Shift to move 4x faster)\n\t\nQ/E - Zoom out/in\n\t\nR - Reset "
        "Camera\n\t\nH - "
        "Toggle Ghosts\n\t\nWASD - Move Looping animation offset (Red)\n\t\nArrow Keys - Move Idle/Finished "
        "animation "
        "offset (Blue)\n\t\nHold Shift to move offsets 10x faster";
    static inline const std::string DEFAULT_TEXT = "Lorem ipsum dolor sit amet";

    DialogueCharacterEditorState();
    ~DialogueCharacterEditorState() override;

    std::shared_ptr<FlxSprite> box;
    std::shared_ptr<Alphabet> daText;
    std::shared_ptr<FlxText> tipText;
    std::shared_ptr<FlxText> offsetLoopText;
    std::shared_ptr<FlxText> offsetIdleText;
    std::shared_ptr<FlxCamera> camGame;
    std::shared_ptr<FlxCamera> camOther;
    std::shared_ptr<FlxSpriteGroup> mainGroup;
    std::shared_ptr<FlxSpriteGroup> hudGroup;
    std::shared_ptr<DialogueCharacter> character;
    std::shared_ptr<DialogueCharacter> ghostLoop;
    std::shared_ptr<DialogueCharacter> ghostIdle;
    std::shared_ptr<FlxUITabMenu> UI_typebox;
    std::shared_ptr<FlxUITabMenu> UI_mainbox;
    std::shared_ptr<FlxUICheckBox> leftCheckbox;
    std::shared_ptr<FlxUICheckBox> centerCheckbox;
    std::shared_ptr<FlxUICheckBox> rightCheckbox;
    std::optional<std::string> curSelectedAnim;
    std::vector<std::string> animationArray;
    std::shared_ptr<FlxUIDropDownMenuCustom> animationDropDown;
    std::shared_ptr<FlxUIInputText> animationInputText;
    std::shared_ptr<FlxUIInputText> loopInputText;
    std::shared_ptr<FlxUIInputText> idleInputText;
    std::shared_ptr<FlxUIInputText> imageInputText;
    std::shared_ptr<FlxUINumericStepper> scaleStepper;
    std::shared_ptr<FlxUINumericStepper> xStepper;
    std::shared_ptr<FlxUINumericStepper> yStepper;
    std::vector<std::shared_ptr<FlxUIInputText>> blockPressWhileTypingOn;
    int currentGhosts = 0;
    std::string lastTab = "Character";
    bool transitioning = false;
    std::unique_ptr<EditorFileDialog> fileDialog;
    std::unique_ptr<EditorUnsavedPrompt> prompt;

    void create() override;
    // A save still open goes on without the screen.
    void destroy() override;
    void update(double elapsed) override;
    void getEvent(const std::string& name, FlxBasic* sender, const std::any& data,
                  const std::vector<std::any>& params) override;

    // The record being edited (the portrait's).
    DialogueCharacterFile& record();

    void reloadCharacter();
    void reloadText();
    void updateTextBox();
    void addEditorBox();
    void addTypeUI();
    void addAnimationsUI();
    void addCharacterUI();
    void updateCharTypeBox();
    void reloadAnimationsDropDown();
    // Picks the expression at a drop-down index ("0", "1", ...).
    void selectAnimation(const std::string& id);
    void addOrUpdateAnimation();
    void removeAnimation();
    void loadCharacter();
    void saveCharacter();
    // Takes a loaded record when it has "dialogue_pos"; the reason otherwise.
    bool takeCharacter(const Json::Value& record, std::string* reason = nullptr);

private:
    void showOffsets(const DialogueAnimation& animation);
    void applyGhostOffsets(const DialogueAnimation& animation);
    void rebuildAnimations();
    void showGhosts();
    void handleOffsetKeys(double step);
};
