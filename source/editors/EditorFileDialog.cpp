/*
 * Runs the desktop's save and load dialogs through a FileReference and turns their events into
 * callbacks and messages. save() and load() fill the same three slots of event names and tokens;
 * release() uses them to unhook the listeners and empties `_file`, which is set while a dialog is
 * open. A file chosen for loading goes through onLoadSelect(), which reads and parses it and
 * offers the record to the editor's Accept. Messages go to the status line, or to a self-expiring
 * notice on the current screen once detach() has dropped that line.
 */
#include "editors/EditorFileDialog.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/FlxG.hpp"
#include "core/FlxState.hpp"
#include "core/Log.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxCameraFrontEnd.hpp"
#include "gfx/FlxText.hpp"
#include "platform/FileReference.hpp"

namespace {
// Where the message sits: the bottom-left corner of the 1280 x 720 screen.
constexpr double MESSAGE_X = 10, MESSAGE_Y = 690;

// A message added to a screen that is not an editor's: it goes away by itself.
class Notice : public FlxText {
public:
    Notice(double x0, double y0, const std::string& text) : FlxText(x0, y0, 0, text, 16) {}
    void update(double elapsed) override {
        FlxText::update(elapsed);
        left_ -= elapsed;
        // Counted in frame time: with 4 seconds and frames of 0.5, the eighth update kills it.
        if (left_ <= 0) kill();
    }

private:
    double left_ = EditorFileDialog::MESSAGE_SECONDS;
};

std::string saveFailure(const std::string& why) {
    return "Could not save the file" + (why.empty() ? std::string() : ": " + why);
}

bool endsWithJson(const std::string& name) {
    // Shorter names must leave here, since size() - 5 would wrap around and substr would throw. A
    // bare ".json" counts as a match.
    if (name.size() < 5) return false;
    std::string tail = name.substr(name.size() - 5);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".json";
}
}  // namespace

EditorFileDialog::EditorFileDialog() : statusText(newStatusText(MESSAGE_X, MESSAGE_Y)) {}

std::shared_ptr<FlxText> EditorFileDialog::newStatusText(double x, double y) {
    auto text = std::make_shared<FlxText>(x, y, 0, "", 16);
    text->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000, 1);
    text->scrollFactor.set(0, 0);
    text->visible = false;
    return text;
}

// The listeners of an open dialog capture `this`, so they must come off the reference before this
// object goes. After an earlier detach() with no new dialog there is nothing left to do.
EditorFileDialog::~EditorFileDialog() {
    detach();
}

void EditorFileDialog::showOnScreen(const std::string& message) {
    Log::trace(message);
    FlxState* screen = FlxG::state();
    if (!screen) return;
    auto notice = std::make_shared<Notice>(MESSAGE_X, MESSAGE_Y, message);
    notice->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000, 1);
    notice->scrollFactor.set(0, 0);
    if (!FlxG::cameras.list.empty()) notice->cameras = {FlxG::cameras.list.back()};
    screen->add(notice);
}

void EditorFileDialog::detach() {
    statusText = nullptr;
    if (!_file) return;
    auto file = _file;
    // save() puts "complete" in the first slot and load() puts "select" there, so the name tells
    // which dialog is open.
    const bool saving = events_[0] == "complete";
    release();
    if (!saving) return;
    // The listeners must not hold the reference they live in.
    std::weak_ptr<FileReference> weak = file;
    // These listeners replace the ones release() removed and use nothing of this object: a save
    // that finishes now is logged, and onSaved does not run.
    file->addEventListener("complete", [weak] {
        if (auto f = weak.lock()) Log::trace("Saved " + f->path);
    });
    file->addEventListener("ioError", [weak] {
        auto f = weak.lock();
        showOnScreen(saveFailure(f ? f->lastError : std::string()));
    });
}

// For "../week1.json" the loop gives ".week1.json", and dropping the leading dot gives
// "week1.json".
std::string EditorFileDialog::sanitizeFileName(const std::string& name, const std::string& fallback) {
    std::string out;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        // The unsigned value keeps bytes from 0x80 up, as in UTF-8 names; as negative chars they
        // would compare below 0x20 and be dropped.
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) continue;
        // A run of dots is one dot: no ".." is left to climb out of the chosen folder.
        if (c == '.' && !out.empty() && out.back() == '.') continue;
        out += c;
    }
    const std::string base = stripJsonExtension(out);
    // all_of is true for an empty range, so "" and ".json" give the fallback just as ". ." does.
    if (std::all_of(base.begin(), base.end(), [](unsigned char c) { return std::isspace(c) || c == '.'; }))
        return fallback;
    // Nor a hidden file.
    const size_t first = out.find_first_not_of(". ");
    // The check above guarantees a character that is neither space nor dot, so `first` is a valid
    // position.
    return out.substr(first);
}

std::string EditorFileDialog::stripJsonExtension(const std::string& name) {
    return endsWithJson(name) ? name.substr(0, name.size() - 5) : name;
}

void EditorFileDialog::showMessage(const std::string& message) {
    message_ = message;
    if (!statusText) {
        showOnScreen(message);
        return;
    }
    messageLeft_ = MESSAGE_SECONDS;
    statusText->setText(message);
    statusText->visible = true;
}

void EditorFileDialog::update(double elapsed) {
    if (messageLeft_ <= 0) return;
    messageLeft_ -= elapsed;
    if (messageLeft_ <= 0 && statusText) statusText->visible = false;
}

void EditorFileDialog::release() {
    if (_file)
        for (int i = 0; i < 3; ++i) _file->removeEventListener(events_[i], tokens_[i]);
    _file.reset();
}

bool EditorFileDialog::save(const std::string& text, const std::string& suggestedName,
                            const std::string& fallbackName) {
    // Comes before the check for an open dialog, so empty text is not refused; true does not mean
    // that a file was written.
    if (text.empty()) return true;
    if (_file) {
        showMessage("A file dialog is already open");
        return false;
    }
    _file = std::make_shared<FileReference>();
    events_[0] = "complete";
    events_[1] = "cancel";
    events_[2] = "ioError";
    tokens_[0] = _file->addEventListener("complete", [this] {
        auto file = _file;  // the listener lives in the reference it releases
        // Released first, so `_file` is empty when onSaved runs and it may open the next dialog
        // without being refused.
        release();
        if (onSaved) onSaved();
    });
    tokens_[1] = _file->addEventListener("cancel", [this] { release(); });
    tokens_[2] = _file->addEventListener("ioError", [this] {
        const std::string why = _file ? _file->lastError : std::string();
        release();
        showMessage(saveFailure(why));
    });
    _file->save(text, sanitizeFileName(suggestedName, fallbackName));
    return true;
}

bool EditorFileDialog::load(Accept accept, const std::string& kind) {
    if (_file) {
        showMessage("A file dialog is already open");
        return false;
    }
    _file = std::make_shared<FileReference>();
    events_[0] = "select";
    events_[1] = "cancel";
    events_[2] = "ioError";
    tokens_[0] = _file->addEventListener(
        "select", [this, accept = std::move(accept), kind] { onLoadSelect(accept, kind); });
    tokens_[1] = _file->addEventListener("cancel", [this] {
        release();
        Log::trace("Cancelled file loading.");
    });
    tokens_[2] = _file->addEventListener("ioError", [this] {
        const std::string why = _file ? _file->lastError : std::string();
        release();
        Log::trace("Problem loading file");
        showMessage("Could not open a file" + (why.empty() ? std::string() : ": " + why));
    });
    _file->browse({{"JSON", "json"}});
    return true;
}

bool EditorFileDialog::loadRecord(Take take, const std::string& kind) {
    // Wraps `take` as an Accept. onLoadSelect() clears rejectReason just before the call, so the
    // reason copied here is the one it shows; an empty one gives "it is no <kind>". `take` is
    // called unchecked and must not be empty.
    return load(
        [this, take = std::move(take)](const Json::Value& record, const std::string&) {
            std::string why;
            if (take(record, &why)) return true;
            rejectReason = why;
            return false;
        },
        kind);
}

void EditorFileDialog::onLoadSelect(const Accept& accept, const std::string& kind) {
    // The listener lives in the reference it releases: keep both until this returns.
    auto file = _file;
    const Accept keep = accept;
    const std::string name = file ? file->name : std::string();
    const std::string path = file ? file->path : std::string();
    release();
    std::optional<Json::Value> record;
    // `why` runs one step ahead of the work: at each point it names the failure that would apply
    // if the next step did not succeed. A file with text that gives no record ends as "week1.json
    // was not loaded: it is not valid JSON".
    std::string why = "it cannot be read";
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            why = "it is empty";
            if (!text.empty()) {
                record = Json::parse(text, path);
                why = "it is not valid JSON";
            }
        }
    }
    const std::string fileName = stripJsonExtension(name);
    rejectReason.clear();
    if (record && keep && keep(*record, fileName)) {
        Log::trace("Successfully loaded file: " + fileName);
        return;
    }
    // A record that was parsed but not taken, also for want of an Accept, replaces the reading
    // error with the editor's reason.
    if (record) why = rejectReason.empty() ? "it is no " + kind : rejectReason;
    showMessage(name + " was not loaded: " + why);
}
