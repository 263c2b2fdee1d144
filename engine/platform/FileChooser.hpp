#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One filter of an open dialog: a description ("JSON") and an extension without the dot ("json").
struct FileFilter {
    std::string description;
    std::string extension;
};

// How a chooser ended: a file was chosen, the user cancelled, or the chooser failed.
struct FileChooserResult {
    enum class Kind { Chosen, Cancelled, Failed };
    Kind kind = Kind::Cancelled;
    std::string path;   // Chosen: the file's path on disk
    std::string error;  // Failed: what went wrong, for the screen
};

// The desktop's file chooser. A request returns at once: the chooser runs beside the frame loop,
// and `done` is called exactly once, on the main thread (through MainThreadQueue::postUrgent, so
// also while the game is paused without focus), never from inside the call that asked.
class FileChooser {
public:
    using Done = std::function<void(FileChooserResult)>;

    virtual ~FileChooser();

    // Asks where to save; the chooser suggests `suggestedName` and confirms an overwrite.
    virtual void saveFile(const std::string& suggestedName, Done done) = 0;
    // Asks for a file to open, showing the files that match one of the filters.
    virtual void openFile(const std::vector<FileFilter>& filters, Done done) = 0;
    // For messages: "zenity", "kdialog", ...
    virtual std::string name() const = 0;

    // The chooser file dialogs use: the test override when set, else the desktop's (zenity, else
    // kdialog, found on PATH); nullptr when none can run here.
    static std::shared_ptr<FileChooser> current();
    // Tests drive the dialogs with a chooser of their own; nullptr goes back to the desktop's.
    static void setOverride(std::shared_ptr<FileChooser> chooser);
    // The desktop's chooser, looked up on PATH; nullptr when none is installed.
    static std::shared_ptr<FileChooser> desktop();

    // The program, and the arguments after it, that the desktop chooser named `tool` runs for a
    // save or an open (kept apart for tests: no shell is involved, so names are never parsed).
    static std::vector<std::string> saveCommand(const std::string& tool, const std::string& suggestedName);
    static std::vector<std::string> openCommand(const std::string& tool,
                                                const std::vector<FileFilter>& filters);
};
