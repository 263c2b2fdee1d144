#pragma once

#include <memory>
#include <string>
#include <vector>

#include "characters/DialogueBoxNimbus.hpp"
#include "screens/MusicBeatState.hpp"

class Alphabet;
class EditorFileDialog;
class EditorUnsavedPrompt;
class FlxText;
class FlxUICheckBox;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;

// The dialogue file editor: a live preview of the current line as the dialogue box shows it
// (portrait, bubble, typed text), a box that edits the line, and keys that move between lines and
// expressions and add and remove lines. The file always has at least one line. Main thread only.
class DialogueEditorState : public MusicBeatState {
public:
    static inline const std::string DEFAULT_TEXT = "coolswag";
    static constexpr double DEFAULT_SPEED = 0.05;
    static inline const std::string DEFAULT_BUBBLETYPE = "normal";

    DialogueEditorState();
    ~DialogueEditorState() override;

    std::shared_ptr<DialogueCharacter> character;
    std::shared_ptr<FlxSprite> box;
    std::shared_ptr<Alphabet> daText;
    std::shared_ptr<FlxText> selectedText;
    std::shared_ptr<FlxText> animText;
    DialogueLine defaultLine;
    DialogueFile dialogueFile;
    std::shared_ptr<FlxUITabMenu> UI_box;
    std::shared_ptr<FlxUIInputText> characterInputText;
    std::shared_ptr<FlxUIInputText> lineInputText;
    std::shared_ptr<FlxUICheckBox> angryCheckbox;
    std::shared_ptr<FlxUINumericStepper> speedStepper;
    int curSelected = 0;
    int curAnim = 0;
    std::vector<std::shared_ptr<FlxUIInputText>> blockPressWhileTypingOn;
    bool transitioning = false;
    std::unique_ptr<EditorFileDialog> fileDialog;
    std::unique_ptr<EditorUnsavedPrompt> prompt;

    void update(double elapsed) override;
    void create() override;
    void getEvent(const std::string& name, FlxBasic* sender, const std::any& data,
                  const std::vector<std::any>& params) override;

    void addEditorBox();
    void addDialogueLineUI();
    void changeText(int add = 0);
    DialogueLine copyDefaultLine() const;
    void reloadCharacter();
    void reloadText(double speed = 0.05);
    void characterAnimSpeed();
    void updateTextBox();
    void loadDialogue();
    void saveDialogue();
    // Takes a loaded record when it is a dialogue file with at least one line (null lines are
    // dropped); the reason otherwise.
    bool takeDialogue(const Json::Value& record, std::string* reason = nullptr);

    DialogueLine& currentLine();
    // Removes the current line (O) and inserts a new one after it (P).
    void removeLine();
    void insertLine();
    // Steps the expression of the current line (W +1, S -1).
    void stepExpression(int step);

private:
    void showAnimText();
    // The portrait's animations in file order ("anim" of each entry).
    std::vector<std::string> animationNames() const;
};
