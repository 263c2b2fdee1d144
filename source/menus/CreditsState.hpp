#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "screens/MusicBeatState.hpp"

class Alphabet;
class AttachedSprite;
class FlxSprite;
class FlxText;

// One row of the credits list: a section title or a spacer (`name` only), or a person with an
// icon, a description, a web page and a colour.
struct CreditsRow {
    std::string name;
    std::string icon;         // image "credits/<icon>"
    std::string description;  // may hold a line break
    std::string link;         // a fixed https address; empty for none
    unsigned colour = 0;      // 0xAARRGGBB; nothing here reads it

    bool isPerson() const { return !icon.empty(); }
};

// The credits screen: the people behind the game and its engine in three titled sections, each
// with an icon; the selected person's description stands at the bottom and Accept opens their
// page. The list is built into the program. Back leads to the main menu. Main thread only.
class CreditsState : public MusicBeatState {
public:
    CreditsState();

    static const std::vector<CreditsRow> creditsStuff;

    int curSelected = 1;  // always a person row once the screen is built
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;
    std::vector<std::shared_ptr<AttachedSprite>> iconArray;
    std::shared_ptr<FlxSprite> bg;
    std::shared_ptr<FlxText> descText;

    // The menu music rises to this volume while the list is shown, 0.5 per second.
    static constexpr double MUSIC_VOLUME = 0.7;
    static constexpr double MUSIC_RISE = 0.5;

    void create() override;
    void update(double elapsed) override;

    void changeSelection(int change = 0);
    bool unselectableCheck(int num) const;
};
