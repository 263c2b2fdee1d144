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

    double strumTime = 0;  // ms, note offset included
    bool mustPress = false;
    int noteData = 0;
    bool canBeHit = false;
    bool tooLate = false;
    bool wasGoodHit = false;
    bool ignoreNote = false;
    bool hitByOpponent = false;
    bool noteWasHit = false;
    double sustainLength = 0;  // ms
    bool isSustainNote = false;
    std::string eventName;
    std::string eventVal1;
    std::string eventVal2;
    std::shared_ptr<ColorSwap> colorSwap;
    bool inEditor = false;
    double earlyHitMult = 0.5;
    bool noteSplashDisabled = false;
    std::optional<std::string> noteSplashTexture;
    double noteSplashHue = 0;
    double noteSplashSat = 0;
    double noteSplashBrt = 0;
    double offsetX = 0;
    double offsetY = 0;
    double offsetAngle = 0;
    double multAlpha = 1;
    bool copyX = true;
    bool copyY = true;
    bool copyAngle = true;
    bool copyAlpha = true;
    double hitHealth = 0.023;
    double missHealth = 0.0475;
    bool noAnimation = false;
    bool hitCausesMiss = false;
    int player = 0;

    // The note built just before this one; the note itself when there was none. Never null.
    Note* prevNote() const { return prevNote_ ? prevNote_.get() : const_cast<Note*>(this); }
    const std::shared_ptr<Note>& prevNoteShared() const { return prevNote_; }

    const std::optional<std::string>& noteType() const { return noteType_; }
    const std::optional<std::string>& texture() const { return texture_; }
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
    std::shared_ptr<Note> prevNote_;
    std::optional<std::string> noteType_;
    std::optional<std::string> texture_;
};
