#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gfx/FlxSpriteGroup.hpp"

class FlxText;

// Keeps an editor from throwing away unsaved edits: leaving or loading asks first. The editor
// marks its edits with `changed()`, its saves with `saved()`, adds `view` to its screen (on top)
// and calls update before its own keys. Main thread only.
class EditorUnsavedPrompt {
public:
    // `sharedFlag`: where the unsaved state lives when several screens edit one record (the two
    // week views); none keeps it in the prompt.
    explicit EditorUnsavedPrompt(bool* sharedFlag = nullptr);
    EditorUnsavedPrompt(const EditorUnsavedPrompt&) = delete;
    EditorUnsavedPrompt& operator=(const EditorUnsavedPrompt&) = delete;

    void changed() { *dirty_ = true; }
    void saved() { *dirty_ = false; }
    bool dirty() const { return *dirty_; }

    // Runs `proceed` at once when nothing is unsaved; otherwise shows the question and runs it
    // only once the user presses Y. `action` completes "Press Y to ..." ("leave", "load a file").
    void ask(const std::string& action, std::function<void()> proceed);
    bool open() const { return static_cast<bool>(pending_); }
    // While the question shows, answers it from the keys (Y: go on, N or Escape: keep editing)
    // and returns true: the editor handles no key of its own this frame.
    bool update();

    std::shared_ptr<FlxSpriteGroup> view;

    static inline const std::string QUESTION = "You have unsaved changes.";

private:
    void close();

    bool ownFlag_ = false;
    bool* dirty_;
    std::function<void()> pending_;
    std::shared_ptr<FlxText> text_;
    std::shared_ptr<FlxSprite> band_;
    bool bandMade_ = false;
};
