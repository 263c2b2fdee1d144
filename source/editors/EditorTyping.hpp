#pragma once

#include <memory>
#include <string>
#include <vector>

class FlxUIInputText;

// What every editor does with its text fields each frame, before its own keys: while one of them
// has the keyboard focus, typed keys must not change the volume or trigger the editor's keys.
class EditorTyping {
public:
    // Visits `fields` in order. For the first one that has the focus: empties the sound front
    // end's mute and volume key lists; with pasteWithCtrlV, on Control+V with text on the
    // clipboard, pastes at the caret (the text before the caret becomes ClipboardAdd of it), puts
    // the caret after the pasted text and raises "change_input_text" for the field as typing does;
    // on Enter, takes the focus away. Returns true then: the editor skips its own keys this frame.
    // Any other field with the focus (a numeric stepper's text) counts the same, without the paste.
    // With no field focused, gives the title screen's key lists back when restoreKeys (an editor
    // may hold them back while a list of its own is open) and returns false.
    // `keepOnEnter`: a field that keeps the focus on Enter (the editor gives Enter a meaning there).
    static bool update(const std::vector<std::shared_ptr<FlxUIInputText>>& fields, bool pasteWithCtrlV,
                       bool restoreKeys = true, const FlxUIInputText* keepOnEnter = nullptr);

    // The text that Control+V puts in a field: `prefix` without a trailing "v" or "V", then the
    // clipboard's text without its line feeds (carriage returns stay).
    static std::string ClipboardAdd(const std::string& prefix = "");
    // The same with the clipboard's text given.
    static std::string ClipboardAdd(const std::string& prefix, const std::string& clipboard);

    // Gives the sound front end the title screen's mute and volume key lists.
    static void restoreVolumeKeys();
};
