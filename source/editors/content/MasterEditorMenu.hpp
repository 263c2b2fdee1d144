#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/FlxTypedGroup.hpp"
#include "screens/MusicBeatState.hpp"

class Alphabet;
class FlxState;

// The editor menu: one line per content editor; accept opens the highlighted one, back returns to
// the main menu. Main thread only.
class MasterEditorMenu : public MusicBeatState {
public:
    using Factory = std::function<std::shared_ptr<FlxState>()>;

    MasterEditorMenu();

    // The entries in display order; a fresh copy for every menu.
    std::vector<std::string> options;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpTexts;
    int curSelected = 0;

    void create() override;
    void update(double elapsed) override;
    // Moves the highlight by `change` with wrap-around; plays the scroll sound, also for 0.
    void changeSelection(int change = 0);

    // Whether a choice (back or an editor) has been taken; later frames take no other.
    bool leaving() const { return leaving_; }

    // The other editors, replaceable by tests; an entry whose factory is empty does nothing on
    // accept.
    static Factory weekEditorFactory;
    static Factory menuCharacterEditorFactory;
    static Factory dialogueEditorFactory;
    static Factory dialogueCharacterEditorFactory;

    // What every content editor does on Escape: a new editor menu, and the menu music from its
    // start at full volume, looping.
    static void returnFromEditor();

    static constexpr uint32_t BACKGROUND_TINT = 0xFF353535;
    static constexpr double SCROLL_VOLUME = 0.4;

private:
    // The screen for an entry and whether it goes through the loading step; nullptr when that
    // editor is not available.
    std::shared_ptr<FlxState> editorFor(const std::string& entry, bool& throughLoading) const;

    bool leaving_ = false;
};
