/*
 * Takes one dialog at a time from the request to its closing event. save() and browse() refuse
 * while busy_ is set; otherwise start() marks the dialog open and fetches a chooser, whose
 * callback records the path or the error and calls finish(). The callbacks capture a shared_ptr to
 * this object, so it must already be owned by one when a dialog is opened.
 */
#include "platform/FileReference.hpp"

#include <filesystem>

#include "core/DurableFile.hpp"
#include "core/MainThreadQueue.hpp"

// Tokens are unique across all types of one object, but removal looks only in the list of the type
// it is given, so pass the same type again.
int FileReference::addEventListener(const std::string& type, Listener listener) {
    const int token = nextToken_++;
    listeners_[type].emplace_back(token, std::move(listener));
    return token;
}

void FileReference::removeEventListener(const std::string& type, int token) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    for (auto l = list.begin(); l != list.end(); ++l) {
        if (l->first == token) {
            list.erase(l);
            return;
        }
    }
}

bool FileReference::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

void FileReference::finish(const std::string& type) {
    // Cleared before the listeners run, so that a listener can open the next dialog from inside
    // its event.
    busy_ = false;
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    // Listeners remove themselves (and others) while they run.
    auto snapshot = it->second;
    // The loop walks the copy, so changes to the list leave this round as it was; a listener added
    // now waits for a later event.
    for (auto& [token, listener] : snapshot)
        if (listener) listener();
}

namespace {
std::string fileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}
}  // namespace

std::shared_ptr<FileChooser> FileReference::start() {
    busy_ = true;
    lastError.clear();
    auto chooser = FileChooser::current();
    if (!chooser) {
        // Posted instead of raised here, so save() or browse() has returned before its caller
        // hears "ioError".
        MainThreadQueue::post([self = shared_from_this()] {
            self->lastError = "No file chooser is installed (zenity or kdialog)";
            self->finish("ioError");
        });
    }
    return chooser;
}

bool FileReference::save(const std::string& data, const std::string& defaultFileName) {
    if (busy_) return false;
    auto chooser = start();
    // Still true: the request was accepted, and its "ioError" is already queued.
    if (!chooser) return true;
    // The dialog holds its reference until it ends: what the user chose is written even when
    // whoever asked is gone by then.
    chooser->saveFile(defaultFileName, [self = shared_from_this(), data](FileChooserResult result) {
        switch (result.kind) {
            case FileChooserResult::Kind::Chosen:
                self->path = result.path;
                self->name = fileNameOf(result.path);
                if (DurableFile::replace(std::filesystem::path(result.path), data, self->lastError))
                    self->finish("complete");
                else
                    self->finish("ioError");
                break;
            // Cancelling leaves name and path as an earlier dialog set them.
            case FileChooserResult::Kind::Cancelled:
                self->finish("cancel");
                break;
            case FileChooserResult::Kind::Failed:
                self->lastError = result.error;
                self->finish("ioError");
                break;
        }
    });
    return true;
}

bool FileReference::browse(const std::vector<FileFilter>& filters) {
    if (busy_) return false;
    auto chooser = start();
    if (!chooser) return true;
    chooser->openFile(filters, [self = shared_from_this()](FileChooserResult result) {
        switch (result.kind) {
            case FileChooserResult::Kind::Chosen:
                self->path = result.path;
                self->name = fileNameOf(result.path);
                // The file is not opened here; a "select" listener reads it through path.
                self->finish("select");
                break;
            case FileChooserResult::Kind::Cancelled:
                self->finish("cancel");
                break;
            case FileChooserResult::Kind::Failed:
                self->lastError = result.error;
                self->finish("ioError");
                break;
        }
    });
    return true;
}
