#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Json.hpp"

class FileReference;
class FlxText;

// The editors' save and load dialogs: one open at a time, each ending in exactly one outcome on
// the main thread. Saving hands text and a suggested name to the desktop's save dialog; loading
// opens its JSON dialog, reads and parses the chosen file and hands the record to the editor,
// which takes it or rejects it. Failures, rejections and refusals show in `statusText` (the
// editor adds it to its screen and calls update every frame); loads are also traced. A save
// outlives its screen: the chosen file is still written, and a failure then shows on whatever
// screen is up (as it does whenever `statusText` is null).
class EditorFileDialog {
public:
    // Takes the record when it is the editor's kind of file; fileName is the chosen file's name
    // without its ".json".
    using Accept = std::function<bool(const Json::Value& record, const std::string& fileName)>;

    // Seconds a message stays on screen.
    static constexpr double MESSAGE_SECONDS = 4.0;

    EditorFileDialog();
    ~EditorFileDialog();

    // Opens the save dialog for `text` under the suggested name (sanitised, `fallbackName` when
    // nothing is left of it). Empty text does nothing. false when another dialog is open.
    bool save(const std::string& text, const std::string& suggestedName, const std::string& fallbackName);
    // Opens the open dialog on JSON files; `kind` names the editor's files in messages
    // ("week file"). false when another dialog is open.
    bool load(Accept accept, const std::string& kind);
    // Takes the record, or refuses it and says why in `reason`.
    using Take = std::function<bool(const Json::Value& record, std::string* reason)>;
    // load() for an editor that needs no file name: a refusal's reason is the one shown.
    bool loadRecord(Take take, const std::string& kind);

    // Runs when a save has been written (the dialog's "complete").
    std::function<void()> onSaved;
    // What an Accept that refuses a record sets to say why; shown with the file's name.
    std::string rejectReason;

    // The dialog in progress, nullptr when none is open.
    const std::shared_ptr<FileReference>& file() const { return _file; }

    // The owner's screen is going: an open save goes on without it (written when chosen, a failure
    // shown on the screen then up), an open load is dropped, and messages go to the screen up.
    void detach();

    std::shared_ptr<FlxText> statusText;
    // A hidden message line at (x, y), fixed to the screen, as `statusText` is made.
    static std::shared_ptr<FlxText> newStatusText(double x, double y);
    // Shows `message` for MESSAGE_SECONDS over the screen that is up, on its topmost camera, and
    // logs it; only logs when no screen is up.
    static void showOnScreen(const std::string& message);
    const std::string& message() const { return message_; }
    void showMessage(const std::string& message);
    void update(double elapsed);

    // A plain file name for the chooser's folder: no path separators, control characters, runs of
    // dots (so no "..") or leading dots; `fallback` when nothing but an extension is left.
    static std::string sanitizeFileName(const std::string& name, const std::string& fallback);
    // The name without a final ".json" (any case); other names as they are.
    static std::string stripJsonExtension(const std::string& name);

private:
    void onLoadSelect(const Accept& accept, const std::string& kind);
    void release();

    std::shared_ptr<FileReference> _file;
    std::string message_;
    double messageLeft_ = 0;
    // Listener tokens of the open dialog, in the order they were added.
    int tokens_[3] = {0, 0, 0};
    std::string events_[3];
};
