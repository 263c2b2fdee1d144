#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "editors/EditorFileDialog.hpp"
#include "editors/EditorUnsavedPrompt.hpp"
#include "screens/MusicBeatState.hpp"

class Character;
class FlxCamera;
class FlxObject;
class FlxSprite;
class FlxText;
class FlxUIButton;
class FlxUICheckBox;
class FlxUIDropDownMenuCustom;
class FlxUIInputText;
class FlxUINumericStepper;
class FlxUITabMenu;
class HealthIcon;
struct CharacterAnimation;

// The character editor: one character file shown on a stage with a ghost copy, its offset list, a
// marker where the game's camera aims and its health bar; the tabs edit the file and save it, the
// keys zoom, move the view, step through the animations and nudge offsets. Main thread only.
// Split over CharacterEditorState.cpp (screen), CharacterEditorTabs.cpp (Settings and Character
// tabs, widget events), CharacterEditorAnimations.cpp and CharacterEditorUpdate.cpp (keys).
class CharacterEditorState : public MusicBeatState {
public:
    // goToPlayState: Escape starts the song again instead of opening the editor menu.
    explicit CharacterEditorState(const std::string& daAnim = "spooky", bool goToPlayState = true);
    ~CharacterEditorState() override;

    // The edited character (in debug mode) and its ghost behind it.
    std::shared_ptr<Character> character;
    std::shared_ptr<Character> ghostChar;
    std::shared_ptr<FlxText> textAnim;
    std::shared_ptr<FlxTypedGroup<FlxSprite>> bgLayer;
    std::shared_ptr<FlxTypedGroup<Character>> charLayer;
    std::shared_ptr<FlxTypedGroup<FlxText>> dumbTexts;
    int curAnim = 0;
    std::string daAnim;
    bool goToPlayState = true;
    std::shared_ptr<FlxObject> camFollow;
    std::shared_ptr<FlxUITabMenu> UI_box;
    std::shared_ptr<FlxUITabMenu> UI_characterbox;
    std::shared_ptr<FlxCamera> camEditor;
    std::shared_ptr<FlxCamera> camHUD;
    std::shared_ptr<FlxCamera> camMenu;
    std::shared_ptr<FlxUIButton> changeBGbutton;
    std::shared_ptr<HealthIcon> leHealthIcon;
    std::vector<std::string> characterList;
    std::shared_ptr<FlxSprite> cameraFollowPointer;
    std::shared_ptr<FlxSprite> healthBarBG;
    std::shared_ptr<FlxSprite> healthBarFill;  // shows the tint inside the bar's rim
    bool onPixelBG = false;
    static constexpr double OFFSET_X = 300;

    // Settings and Character tabs.
    std::shared_ptr<FlxUIDropDownMenuCustom> charDropDown;
    std::shared_ptr<FlxUICheckBox> check_player;
    std::shared_ptr<FlxUIInputText> imageInputText;
    std::shared_ptr<FlxUIInputText> healthIconInputText;
    std::shared_ptr<FlxUINumericStepper> singDurationStepper;
    std::shared_ptr<FlxUINumericStepper> scaleStepper;
    std::shared_ptr<FlxUINumericStepper> positionXStepper;
    std::shared_ptr<FlxUINumericStepper> positionYStepper;
    std::shared_ptr<FlxUINumericStepper> positionCameraXStepper;
    std::shared_ptr<FlxUINumericStepper> positionCameraYStepper;
    std::shared_ptr<FlxUICheckBox> flipXCheckBox;
    std::shared_ptr<FlxUICheckBox> noAntialiasingCheckBox;
    std::shared_ptr<FlxUINumericStepper> healthColorStepperR;
    std::shared_ptr<FlxUINumericStepper> healthColorStepperG;
    std::shared_ptr<FlxUINumericStepper> healthColorStepperB;

    // Animations tab.
    std::shared_ptr<FlxUIDropDownMenuCustom> animationDropDown;
    std::shared_ptr<FlxUIDropDownMenuCustom> ghostDropDown;
    std::shared_ptr<FlxUIInputText> animationInputText;
    std::shared_ptr<FlxUIInputText> animationNameInputText;
    std::shared_ptr<FlxUIInputText> animationIndicesInputText;
    std::shared_ptr<FlxUINumericStepper> animationNameFramerate;
    std::shared_ptr<FlxUICheckBox> animationLoopCheckBox;

    // Saving, and the question before unsaved edits are thrown away.
    EditorFileDialog fileDialog;
    EditorUnsavedPrompt unsaved;

    void create() override;
    void update(double elapsed) override;
    void getEvent(const std::string& name, FlxBasic* sender, const std::any& data,
                  const std::vector<std::any>& params) override;

    void loadChar(bool isDad, bool blahBlahBlah = true);
    void genBoyOffsets();
    void reloadBGs();
    void reloadGhost();
    void updatePointerPos();
    void updatePresence();
    void saveCharacter();
    // The text Save Character hands to the save dialog.
    std::string characterText() const;
    CharacterAnimation* findAnimationByName(const std::string& name);

    void addSettingsUI();
    void addCharacterUI();
    void addAnimationsUI();
    void reloadCharacterDropDown();
    void reloadCharacterImage();
    void reloadCharacterOptions();
    void resetHealthBarColor();
    void reloadAnimationDropDown();

    // The Animations tab's buttons and drop-downs, as a click on them does.
    void addOrUpdateAnimation();
    void removeAnimation();
    void chooseAnimation(int index);
    void chooseGhost(int index);
    void chooseCharacter(int index);
    void togglePlayable();
    void toggleFlipX();

    // Character names offered by the Settings tab: the .json files of mods/characters/, the
    // current mod folder's characters/ and assets/characters/, each name once.
    static std::vector<std::string> listCharacters();
    // The indices field's text as frame numbers: pieces between commas, read as integers; empty
    // or negative pieces and pieces without a number are skipped, and a text without a comma
    // gives none.
    static std::vector<int> parseIndices(const std::string& text);
    // Offset-list line of one animation: "name: [x,y]".
    static std::string offsetLine(const std::string& name, const std::vector<double>& offsets);
    // The tip text at the bottom right.
    static std::string tipText();

    static constexpr double ZOOM_MAX = 3, ZOOM_MIN = 0.1;
    static constexpr uint32_t GHOST_COLOR = 0xFF666688;

private:
    // One frame's keys while no text field has the focus and the lists are closed.
    void handleKeys(double elapsed);
    void nudgeOffset(int dx, int dy);
    void leave();
    void markChanged() { unsaved.changed(); }
    // The text fields in the order the typing rule visits them.
    std::vector<std::shared_ptr<FlxUIInputText>> textFields() const;
    // The number fields of the steppers: typing a 0 or a minus there must not mute or turn down.
    std::vector<std::shared_ptr<FlxUIInputText>> stepperFields() const;
    bool anyListOpen() const;
    // Loads daAnim when its file reads; otherwise reports why and keeps what is shown.
    bool canLoad(const std::string& name);
    void tintHealthBar();
};
