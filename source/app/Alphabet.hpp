#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gfx/FlxSprite.hpp"
#include "gfx/FlxSpriteGroup.hpp"

class FlxSound;
class FlxTimer;

// One letter sprite cut from the "alphabet" atlas. Owns the character sets that decide which
// characters can be drawn; scripts and screens may replace them, and a letter reads them when
// it is built.
class AlphaCharacter : public FlxSprite {
public:
    static inline std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    static inline std::string numbers = "1234567890";
    static inline std::string symbols = "|~#$%()*+-:;<=>@[]^_.,'!?";

    AlphaCharacter(double x, double y, double textSize);

    int row = 0;  // typed row, 0 for the first
    double textSize = 1.0;

    // Each gives the sprite the animation of `letter` (one character) in its style, plays it and
    // places it (see the .cpp for the per-character corrections).
    void createLetter(const std::string& letter);
    void createNumber(const std::string& letter);
    void createSymbol(const std::string& letter);
    void createBoldLetter(const std::string& letter);
    void createBoldNumber(const std::string& letter);
    void createBoldSymbol(const std::string& letter);

private:
    void playLetter(const std::string& name, const std::string& prefix);
    // Normal letters stand on a common baseline whatever their height.
    void alignNormal();
};

// Text made of letter sprites: menu rows, titles and dialogue. Built at once, or typed one
// character per timer tick with a click per letter. As a menu row (isMenuItem) it glides every
// frame towards the screen position of its slot (targetY).
//
// The letters are members of the group and die with it. The typing timer lives in the global
// timer manager; the text cancels it when it is destroyed.
class Alphabet : public FlxSpriteGroup {
public:
    static constexpr double NO_FORCE_X = -std::numeric_limits<double>::infinity();

    Alphabet(double x, double y, const std::string& text = "", bool bold = false, bool typed = false,
             double typingSpeed = 0.05, double textSize = 1.0);
    ~Alphabet() override;
    // The typing timer calls back into this object.
    Alphabet(const Alphabet&) = delete;
    Alphabet& operator=(const Alphabet&) = delete;

    double delay = 0.05;  // kept for scripts; nothing here reads it
    bool paused = false;  // kept for scripts; nothing here reads it

    double forceX = NO_FORCE_X;
    double targetY = 0;
    double yMult = 120;
    double xAdd = 0;
    double yAdd = 0;
    bool isMenuItem = false;
    double textSize = 1.0;

    std::string text;
    std::string _finalText;
    double yMulti = 1;

    std::shared_ptr<AlphaCharacter> lastSprite;
    bool xPosResetted = false;

    std::vector<std::string> splitWords;
    bool isBold = false;
    std::vector<std::shared_ptr<AlphaCharacter>> lettersArray;

    bool finishedText = false;
    bool typed = false;
    double typingSpeed = 0.05;  // s per character when changeText rebuilds a typed text

    int loopNum = 0;
    double xPos = 0;
    int curRow = 0;
    std::shared_ptr<FlxSound> dialogueSound;
    int consecutiveSpaces = 0;
    std::shared_ptr<FlxTimer> typeTimer;

    static constexpr double LONG_TEXT_ADD = -24;

    void addText();
    void doSplitWords();
    // speed: seconds per character; 0 or less builds everything now.
    void startTypedText(double speed);
    // One typing step; `timer` is the typing timer when it calls, nullptr otherwise.
    void timerCheck(FlxTimer* timer = nullptr);
    // -1 keeps typingSpeed. Stops a typing timer that is still running first.
    void changeText(const std::string& newText, double newTypingSpeed = -1);
    void killTheTimer();

    void update(double elapsed) override;
    // Also stops a typing timer, so it never calls into a dead text.
    void destroy() override;

    // Makes the script-visible members reachable by name ("Alphabet"). Idempotent.
    static void registerMembers();

private:
    // Creates the letter for `c` in the current style; nullptr for a character without a sprite.
    std::shared_ptr<AlphaCharacter> makeLetter(const std::string& c, double x, double y, int row);
    void playClick();
};
