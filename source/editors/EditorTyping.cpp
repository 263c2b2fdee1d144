/*
 * Handles the frame's keyboard input for an editor's text fields and tells the editor whether one
 * of them had the focus. update() empties the sound front end's key lists while typing and refills
 * them from TitleState on a later call that finds no focus, so it has to run every frame.
 */
#include "editors/EditorTyping.hpp"

#include <algorithm>
#include <cctype>

#include "audio/FlxSoundFrontEnd.hpp"
#include "core/FlxG.hpp"
#include "input/FlxKey.hpp"
#include "input/FlxKeyboard.hpp"
#include "menus/TitleState.hpp"
#include "platform/Platform.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIInputText.hpp"

std::string EditorTyping::ClipboardAdd(const std::string& prefix, const std::string& clipboard) {
    std::string out = prefix;
    if (!out.empty() && std::tolower(static_cast<unsigned char>(out.back())) == 'v') out.pop_back();
    std::string pasted = clipboard;
    pasted.erase(std::remove(pasted.begin(), pasted.end(), '\n'), pasted.end());
    return out + pasted;
}

std::string EditorTyping::ClipboardAdd(const std::string& prefix) {
    return ClipboardAdd(prefix, Platform::getClipboardText());
}

void EditorTyping::restoreVolumeKeys() {
    FlxG::sound.muteKeys = TitleState::muteKeys;
    FlxG::sound.volumeDownKeys = TitleState::volumeDownKeys;
    FlxG::sound.volumeUpKeys = TitleState::volumeUpKeys;
}

bool EditorTyping::update(const std::vector<std::shared_ptr<FlxUIInputText>>& fields, bool pasteWithCtrlV,
                          bool restoreKeys, const FlxUIInputText* keepOnEnter) {
    for (auto& field : fields) {
        if (!field || !field->hasFocus()) continue;
        FlxG::sound.muteKeys.clear();
        FlxG::sound.volumeDownKeys.clear();
        FlxG::sound.volumeUpKeys.clear();
        if (pasteWithCtrlV && FlxG::keys.pressed(FlxKey::CONTROL) && FlxG::keys.justPressed(FlxKey::V)) {
            const std::string clipboard = Platform::getClipboardText();
            if (!clipboard.empty()) {
                // The caret must lie within the text, or substr throws. With "abcd", the caret at
                // 2 and "X\nY" on the clipboard, `before` is "abXY", the field gets "abXYcd" and
                // the caret goes to 4.
                const std::string& text = field->text();
                const auto caret = static_cast<size_t>(field->caretIndex());
                const std::string before = ClipboardAdd(text.substr(0, caret), clipboard);
                field->setText(before + text.substr(caret));
                field->setCaretIndex(static_cast<int>(before.size()));
                FlxUI::event(FlxUIInputText::CHANGE_EVENT, field.get(), {}, {});
            }
        }
        // The call still returns true, so the Enter that ends typing does not also reach the
        // editor's own keys.
        if (FlxG::keys.justPressed(FlxKey::ENTER) && field.get() != keepOnEnter) field->setHasFocus(false);
        return true;
    }
    // Runs on each unfocused call, so key lists an editor sets itself last only while it passes
    // false.
    if (restoreKeys) restoreVolumeKeys();
    return false;
}
