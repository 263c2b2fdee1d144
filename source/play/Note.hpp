#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gfx/FlxSprite.hpp"

class ColorSwap;

// One arrow of a lane, or one piece of a held note's tail. Notes are shared: the play screen's
// lists, the live group and the next note's prevNote all hold one, so a note outlives every
// pointer to it even after it has been destroyed (its graphics released).
class Note : public FlxSprite {
public:
    static constexpr double swagWidth = 160 * 0.7;
    static constexpr int PURP_NOTE = 0;
    static constexpr int BLUE_NOTE = 1;
    static constexpr int GREEN_NOTE = 2;
    static constexpr int RED_NOTE = 3;

    // Skins when neither the note nor the chart names one.
    static inline const std::string DEFAULT_SKIN = "purpleNOTE_assets";
    static inline const std::string ALT_SKIN = "quelmoredNOTE_assets";

    Note(double strumTime, int noteData, std::shared_ptr<Note> prevNote = nullptr, bool sustainNote = false,
         bool inEditor = false);
    ~Note() override;

    // Grouped by size: a chart holds tens of thousands of notes.
    double strumTime = 0;      // ms, note offset included
    double sustainLength = 0;  // ms
    double earlyHitMult = 0.5;
    double noteSplashHue = 0;
    double noteSplashSat = 0;
    double noteSplashBrt = 0;
    double offsetX = 0;
    double offsetY = 0;
    double offsetAngle = 0;
    double multAlpha = 1;
    double hitHealth = 0.023;
    double missHealth = 0.0475;
    // The colour shift drawn with. Notes that keep the neutral one share it (a chart holds tens of
    // thousands of notes); ownColorSwap() gives the note its own first, as scripts get it.
    std::shared_ptr<ColorSwap> colorSwap;
    const std::shared_ptr<ColorSwap>& ownColorSwap();
    int noteData = 0;
    int player = 0;
    bool mustPress = false;
    bool canBeHit = false;
    bool tooLate = false;
    bool wasGoodHit = false;
    bool ignoreNote = false;
    bool hitByOpponent = false;
    bool noteWasHit = false;
    bool isSustainNote = false;
    bool copyX = true;
    bool copyY = true;
    bool copyAngle = true;
    bool copyAlpha = true;
    bool inEditor = false;
    bool noteSplashDisabled = false;
    bool noAnimation = false;
    bool hitCausesMiss = false;

    // The event an event marker of the chart editor shows; empty for every note of a song.
    const std::string& eventName() const;
    const std::string& eventVal1() const;
    const std::string& eventVal2() const;
    void set_eventName(const std::string& value);
    void set_eventVal1(const std::string& value);
    void set_eventVal2(const std::string& value);

    const std::optional<std::string>& noteSplashTexture() const { return *noteSplashTexture_; }
    void set_noteSplashTexture(const std::optional<std::string>& value);

    // The note built just before this one; the note itself when there was none. Never null.
    Note* prevNote() const { return prevNote_ ? prevNote_.get() : const_cast<Note*>(this); }
    const std::shared_ptr<Note>& prevNoteShared() const { return prevNote_; }

    const std::optional<std::string>& noteType() const { return *noteType_; }
    const std::optional<std::string>& texture() const { return *texture_; }
    void set_noteType(const std::optional<std::string>& value);
    void set_texture(const std::string& value);

    void reloadNote(const std::string& prefix = "", const std::string& texture = "",
                    const std::string& suffix = "");
    void loadNoteAnims();
    void loadPixelNoteAnims();

    void update(double elapsed) override;

    // Makes every field reachable by name; writing noteType or texture runs its setter.
    static void registerMembers();

    // "purple", "blue", "green", "red" for lanes 0-3; empty for anything else.
    static std::string colorOf(int lane);

private:
    void addNoteAnims();

    struct EventText {
        std::string name, value1, value2;
    };
    EventText& eventText();

    std::shared_ptr<Note> prevNote_;
    // A chart's notes name a handful of types, skins and splash skins: each value is kept once
    // (see Note.cpp).
    const std::optional<std::string>* noteType_;
    const std::optional<std::string>* texture_;
    const std::optional<std::string>* noteSplashTexture_;
    std::unique_ptr<EventText> event_;  // made when an event is set
};
