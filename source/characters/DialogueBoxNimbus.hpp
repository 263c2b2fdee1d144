#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Json.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxSpriteGroup.hpp"

class Alphabet;

// One line of a dialogue file. Missing keys read as absent; `source` keeps the record as read so
// keys this game does not know survive a load and save.
struct DialogueLine {
    std::optional<std::string> portrait;    // portrait file images/dialogue/<portrait>.json
    std::optional<std::string> expression;  // portrait animation for the line
    std::optional<std::string> text;
    std::optional<std::string> boxState;  // "normal" or "angry"
    std::optional<double> speed;          // seconds per typed letter
    Json::Value source = Json::Value::object();

    static DialogueLine fromJson(const Json::Value& record);
    Json::Value toJson() const;
    // A line as the editor makes it, keys in the order such a line is written.
    static DialogueLine create(const std::string& portrait, const std::string& expression,
                               const std::string& text, const std::string& boxState, double speed);
};

// A dialogue file: its lines in order. A null element of the list stays null (it is skipped).
struct DialogueFile {
    std::vector<std::optional<DialogueLine>> dialogue;
    Json::Value source = Json::Value::object();

    // None when the record is not an object; `sourceName` names the file in the log.
    static std::optional<DialogueFile> fromJson(const Json::Value& record, std::string_view sourceName);
    Json::Value toJson() const;
    // The file's text as the editor saves it: tab-indented JSON.
    std::string toText() const;
};

// One animation of a portrait: a talking loop and an idle form, each with its drawing offset.
struct DialogueAnimation {
    std::optional<std::string> anim;
    std::optional<std::string> loop_name;  // atlas prefix of the talking loop
    std::vector<double> loop_offsets;      // x, y; missing or null elements count as 0
    std::optional<std::string> idle_name;  // atlas prefix of the idle form
    std::vector<double> idle_offsets;
    Json::Value source = Json::Value::object();

    static DialogueAnimation fromJson(const Json::Value& record);
    Json::Value toJson() const;
    // An entry as the editor adds it, offsets [0, 0], keys in the order such an entry is written.
    static DialogueAnimation create(const std::string& anim, const std::string& loopName,
                                    const std::string& idleName);
};

// A portrait file images/dialogue/<name>.json.
struct DialogueCharacterFile {
    std::optional<std::string> image;         // atlas under images/dialogue/
    std::optional<std::string> dialogue_pos;  // "left", "center" or "right"
    std::vector<double> position;             // x, y added to the resting place
    std::optional<double> scale;              // times DialogueCharacter::DEFAULT_SCALE
    std::vector<DialogueAnimation> animations;
    Json::Value source = Json::Value::object();

    static std::optional<DialogueCharacterFile> fromJson(const Json::Value& record,
                                                         std::string_view sourceName);
    Json::Value toJson() const;
    // The file's text as the editor saves it: tab-indented JSON.
    std::string toText() const;
    // The proposed file name for an image name: trimmed, the first piece before "_",
    // lower-cased, blanks removed, + ".json" (" Mom_Happy " gives "mom.json").
    static std::string saveName(const std::string& imageName);
};

// A portrait of the JSON dialogue box, loaded from its portrait file. Each animation plays as a
// talking loop (`anim`) or an idle form (`anim` + IDLE_SUFFIX), with its own offset. The box
// places, slides and fades it. Main thread only.
class DialogueCharacter : public FlxSprite {
public:
    static inline const std::string IDLE_SUFFIX = "-IDLE";
    static inline const std::string DEFAULT_CHARACTER = "bf";
    static constexpr double DEFAULT_SCALE = 0.7;

    DialogueCharacter(double x = 0, double y = 0, std::optional<std::string> character = std::nullopt);

    // Always set after construction; an empty record when not even the default file loads.
    std::optional<DialogueCharacterFile> jsonFile;
    std::map<std::string, DialogueAnimation> dialogueAnimations;
    // Resting coordinate the box slides to: x for left and right portraits, y for centre ones.
    double startingPos = 0;
    // Editor previews: talking loops loop. Takes effect at the next reloadAnimations.
    bool isGhost = false;
    std::string curCharacter = DEFAULT_CHARACTER;

    // The portrait's file from the mod folders, else the assets; else the assets' default
    // portrait. A file that cannot be read or parsed is logged and the default is used instead.
    void reloadCharacterJson(const std::string& character);
    void reloadAnimations();
    // An unknown or missing name plays a random animation of the portrait.
    void playAnim(std::optional<std::string> animName = std::nullopt, bool playIdle = false);
    // Whether the animation playing is a talking loop (not an idle form).
    bool animationIsLoop() const;
    // "left" unless the file says otherwise.
    std::string dialoguePos() const;

    // Makes the members reachable by name ("DialogueCharacter"). Idempotent.
    static void registerMembers();

private:
    static std::optional<DialogueCharacterFile> loadFile(const std::string& path);
};

// The cut-scene dialogue box of dialogue files: a speech bubble, typed text and sliding
// portraits, one line per accept press. The owner sets the callbacks after construction; the
// box calls finishThing once when it has closed, then kills itself. Members use screen
// coordinates (the group stays at 0, 0). Main thread only.
class DialogueBoxNimbus : public FlxSpriteGroup {
public:
    static constexpr double LEFT_CHAR_X = -60;
    static constexpr double RIGHT_CHAR_X = -100;
    static constexpr double DEFAULT_CHAR_Y = 60;
    static constexpr int DEFAULT_TEXT_X = 90;
    static constexpr int DEFAULT_TEXT_Y = 430;

    // `dialogueList` is the caller's record, not copied: shown lines get their defaults written
    // into it. A null or empty list closes the box at its first update. `song`: music to fade in.
    explicit DialogueBoxNimbus(std::shared_ptr<DialogueFile> dialogueList,
                               std::optional<std::string> song = std::nullopt);
    ~DialogueBoxNimbus() override;

    std::shared_ptr<DialogueFile> dialogueList;
    std::function<void()> finishThing;
    std::function<void()> nextDialogueThing;
    std::function<void()> skipDialogueThing;
    std::shared_ptr<FlxSprite> bgFade;
    std::shared_ptr<FlxSprite> box;
    std::string textToType;
    std::vector<std::shared_ptr<DialogueCharacter>> arrayCharacters;
    int currentText = 0;
    double offsetPos = -600;  // px a hidden portrait sits from its resting place
    std::vector<std::string> textBoxTypes{"normal", "angry"};
    bool dialogueEnded = false;
    int scrollSpeed = 4500;  // portrait slide, px per second
    std::shared_ptr<Alphabet> daText;
    bool ignoreThisFrame = true;
    int lastCharacter = -1;
    std::string lastBoxType;

    // Reads and parses a dialogue file from the file system. A missing, unreadable or malformed
    // file is logged and gives an empty dialogue (which closes the box at once).
    static std::shared_ptr<DialogueFile> parseDialogue(const std::string& path);
    // The bubble's offsets for its current animation; the dialogue editors use it too.
    static void updateBoxOffsets(FlxSprite& box);

    void spawnCharacters();
    void startNextDialog();
    void update(double elapsed) override;
    void destroy() override;

    // Makes the members reachable by name ("DialogueBoxNimbus", with "DialogueCharacter").
    // Idempotent.
    static void registerMembers();

private:
    DialogueCharacter* portraitAt(int index) const;
    bool hasLineFrom(int index) const;
    void removeText();
    void makeText(double speed);
    // One frame while lines are shown: input, portrait animation, bubble, slides.
    void showLines(double elapsed);
    // One frame of the closing: bubble rewinds, veil fades, portraits leave; then finish().
    void closeStep(double elapsed);
    void beginClosing();
    void finish();
    // Talking-loop frame rate for a typing speed (s per letter).
    static double talkFrameRate(double speed);

    bool finished_ = false;
};
