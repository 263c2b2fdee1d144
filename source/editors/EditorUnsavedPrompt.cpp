/*
 * Holds back an action that would lose edits until the user confirms it. ask() stores the action
 * in `pending_` and shows the band; update() then reads the keys and either runs the action or
 * drops it. A set `pending_` is what makes the question count as open.
 */
#include "editors/EditorUnsavedPrompt.hpp"

#include "core/FlxG.hpp"
#include "gfx/FlxText.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"

namespace {
// A band across the middle of the 1280 x 720 screen, dark enough to read white text on.
constexpr int BAND_HEIGHT = 120;
constexpr double BAND_ALPHA = 0.8;
}  // namespace

// `dirty_` may point into this very object, which a copy would share by mistake; hence the deleted
// copies. A shared flag must outlive the prompt.
EditorUnsavedPrompt::EditorUnsavedPrompt(bool* sharedFlag) : dirty_(sharedFlag ? sharedFlag : &ownFlag_) {
    view = std::make_shared<FlxSpriteGroup>();
    view->scrollFactor.set(0, 0);
    band_ = std::make_shared<FlxSprite>(0, (FlxG::height - BAND_HEIGHT) / 2.0);
    band_->alpha = BAND_ALPHA;
    band_->scrollFactor.set(0, 0);
    view->add(band_);
    text_ = std::make_shared<FlxText>(0, band_->y + 24, FlxG::width, "", 24);
    text_->setFormat("", 24, 0xFFFFFFFF, FlxTextAlign::CENTER);
    text_->scrollFactor.set(0, 0);
    view->add(text_);
    view->visible = false;
}

void EditorUnsavedPrompt::ask(const std::string& action, std::function<void()> proceed) {
    if (!*dirty_) {
        if (proceed) proceed();
        return;
    }
    pending_ = std::move(proceed);
    // Made when first shown: a screen builds its prompt before the switch that clears the cache.
    if (!bandMade_) {
        band_->makeGraphic(FlxG::width, BAND_HEIGHT, 0xFF000000);
        bandMade_ = true;
    }
    text_->setText(QUESTION + "\nPress Y to " + action + " without saving, N to keep editing.");
    view->visible = true;
}

bool EditorUnsavedPrompt::update() {
    if (!pending_) return false;
    if (FlxG::keys.justPressed(FlxKey::Y)) {
        // Moved out first because close() clears `pending_`. The action runs last, with the prompt
        // closed and the flag reset, so it may call ask() again.
        auto proceed = std::move(pending_);
        close();
        *dirty_ = false;
        proceed();
    } else if (FlxG::keys.justPressed(FlxKey::N) || FlxG::keys.justPressed(FlxKey::ESCAPE)) {
        close();
    }
    return true;
}

void EditorUnsavedPrompt::close() {
    pending_ = nullptr;
    view->visible = false;
}
