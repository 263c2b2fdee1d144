#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileChooser.hpp"

// One save or open dialog and the file it ends on. save() asks where to write `data` and writes
// it there, then raises "complete" (or "cancel", or "ioError" when the chooser or the write
// failed); browse() asks for a file and raises "select" (or "cancel", or "ioError"). Exactly one
// event ends each dialog, on the main thread, in a later frame than the call. An open dialog keeps
// its reference alive until that event, so a save is written whoever still holds it; an owner that
// goes first removes its listeners. Made with make_shared. Main thread only.
class FileReference : public std::enable_shared_from_this<FileReference> {
public:
    using Listener = std::function<void()>;

    // Returns a token that removes the listener again.
    int addEventListener(const std::string& type, Listener listener);
    void removeEventListener(const std::string& type, int token);
    bool hasEventListener(const std::string& type) const;

    // false (and nothing raised) while this reference's dialog is still open.
    bool save(const std::string& data, const std::string& defaultFileName);
    bool browse(const std::vector<FileFilter>& filters = {});
    bool busy() const { return busy_; }

    // The chosen file's name and path on disk (empty until one was chosen).
    std::string name;
    std::string path;
    // What went wrong, for the screen, when the dialog ended in "ioError".
    std::string lastError;

private:
    void finish(const std::string& type);
    // Marks the dialog open and returns the chooser to use; with none installed, the error ends
    // the dialog on the main thread and the result is null.
    std::shared_ptr<FileChooser> start();

    std::map<std::string, std::vector<std::pair<int, Listener>>> listeners_;
    int nextToken_ = 1;
    bool busy_ = false;
};
