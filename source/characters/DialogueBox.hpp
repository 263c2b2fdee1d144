#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/FlxSprite.hpp"
#include "gfx/FlxSpriteGroup.hpp"

class FlxText;
class FlxTimer;
class FlxTypeText;

// The pixel-art dialogue box of the three pixel-week songs: lines ":speaker:text", typed with a
// click per letter, the opponent's portrait on the left and the player's on the right, accept to
// go on; after the last line it fades and calls finishThing. Members use screen coordinates
// (the group stays at 0, 0). Main thread only; timers and typing run in the engine's update.
class DialogueBox : public FlxSpriteGroup {
public:
    // `talkingRight` is kept for callers and not used. `dialogueList` is the caller's list and is
    // consumed line by line. `song`: the chart's song name, which picks the box art and music;
    // a song without art builds only the veil, and such a box finishes at its first update.
    DialogueBox(bool talkingRight = true, std::shared_ptr<std::vector<std::string>> dialogueList = nullptr,
                const std::string& song = "");
    ~DialogueBox() override;

    std::shared_ptr<FlxSprite> box;
    std::string curCharacter;
    std::shared_ptr<std::vector<std::string>> dialogueList;
    std::shared_ptr<FlxTypeText> swagDialogue;
    std::shared_ptr<FlxText> dropText;
    std::function<void()> finishThing;
    std::function<void()> nextDialogueThing;
    std::function<void()> skipDialogueThing;
    std::shared_ptr<FlxSprite> portraitLeft;
    std::shared_ptr<FlxSprite> portraitRight;
    std::shared_ptr<FlxSprite> handSelect;
    std::shared_ptr<FlxSprite> bgFade;
    bool dialogueOpened = false;
    bool dialogueStarted = false;
    bool dialogueEnded = false;  // the current line is fully typed
    bool isEnding = false;

    // One line of the older dialogue text, ":speaker:text": the speaker and the trimmed text. A
    // line without two colons is all text, with no speaker.
    struct Line {
        std::string speaker;
        std::string text;
    };
    static Line splitLine(const std::string& line);
    // Splits the current line (splitLine) into curCharacter and its text.
    void cleanDialog();
    // Does nothing without a line to show (or without box art).
    void startDialogue();
    void update(double elapsed) override;
    void destroy() override;

    // Makes the members reachable by name ("DialogueBox"). Idempotent.
    static void registerMembers();

private:
    void close();
    // Calls finishThing once, then kills the box.
    void finish();
    void cancelTimers();

    std::string song_;  // lower case
    bool hasArt_ = false;
    bool finished_ = false;
    std::shared_ptr<FlxTimer> veilTimer_;
    std::shared_ptr<FlxTimer> fadeTimer_;
    std::shared_ptr<FlxTimer> finishTimer_;
};
