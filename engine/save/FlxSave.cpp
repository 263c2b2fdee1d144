/*
 * Opens, reads and writes save slots so that a crash or a bad file costs as little as possible.
 * `bind` sorts what it finds through `readRecord` and picks the main file, the backup or an empty
 * record; what it learns stays in `mainKept_` and `backupKept_`, which `flush` and `erase` obey
 * later. `flush` builds everything under temporary names and gives the save its new content by one
 * rename. The base folder, the two test hooks and the notes for the player are file-level state
 * shared by all slots.
 */
#include "save/FlxSave.hpp"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "core/DurableFile.hpp"
#include "core/Log.hpp"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {
// While this is unset, `baseDir` asks the environment on each call, so a changed variable shows at
// the next bind.
std::optional<fs::path> baseOverride;
std::function<bool(FlxSave::FlushStep)> faultHook;
std::function<bool(const fs::path&, std::size_t)> readFaultHook;

// Bytes per read of a save file.
constexpr std::size_t READ_CHUNK = 16 * 1024;

// With no hook set every step may go on; the hook is asked before the step does its work.
bool stepAllowed(FlxSave::FlushStep step) {
    return !faultHook || faultHook(step);
}

// Megabytes with one decimal, for messages.
std::string megabytes(std::size_t bytes) {
    // Adding half a megabyte before the division rounds to the nearest tenth: 1,572,864 bytes give
    // 15 tenths, shown as "1.5 MB".
    const std::size_t tenths = (bytes * 10 + 512 * 1024) / (1024 * 1024);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
}

std::string shown(const fs::path& p) {
    // Copied character by character because the UTF-8 string has its own type from C++20 on and
    // does not convert to std::string.
    auto u = p.generic_u8string();
    return std::string(u.begin(), u.end());
}

// Appends with += and not /, which would make the suffix a child of the file instead of a part of
// its name.
fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path p = file;
    p += std::string(suffix);
    return p;
}

// Slot and company names become file and folder names: keep letters, digits, '_', '-' and '.'
// (not leading, so no hidden files and no ".."), and turn everything else into '-'.
std::string validName(std::string_view name) {
    std::string out;
    for (char c : name) {
        // Works byte by byte, so a two-byte UTF-8 letter becomes two dashes. "a/b" gives "a-b" and
        // "..x" gives "-.x". Names that differ only in replaced characters, such as "a b" and
        // "a-b", end up on the same file.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || (c == '.' && !out.empty());
        out += ok ? c : '-';
    }
    return out;
}

// UTC, so names sort by time whatever the local zone. The 15 characters fit the buffer, but the
// resolution is one second, which is why `keepAside` also counts.
std::string timestamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
#ifdef _WIN32
    gmtime_s(&tm, &t);
#else
    gmtime_r(&t, &tm);
#endif
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves a file that could not be parsed out of the way, never over another kept file; the name
// it was kept under, or nothing when it could not be moved.
std::optional<fs::path> keepAside(const fs::path& file) {
    std::error_code ec;
    fs::path target = withSuffix(file, ".corrupt-" + timestamp());
    // Two files set aside within one second would get the same name; the second gets "-1", the
    // next "-2". An error from `exists` reads as "not there" and ends the loop.
    for (int n = 1; fs::exists(target, ec); ++n)
        target = withSuffix(file, ".corrupt-" + timestamp() + "-" + std::to_string(n));
    fs::rename(file, target, ec);
    if (ec) {
        Log::trace(shown(file) + ": could not be moved aside: " + ec.message());
        return std::nullopt;
    }
    Log::trace(shown(file) + ": unreadable save kept as " + shown(target.filename()));
    return target;
}

// Filled by `bind` and emptied by `takeBindNotes`.
std::vector<std::string> bindNotes;
}  // namespace

fs::path FlxSave::baseDir() {
    if (baseOverride) return *baseOverride;
#ifdef _WIN32
    // A variable that is set but empty counts as unset; otherwise saves would go to a path
    // relative to the working folder.
    if (const char* appData = std::getenv("APPDATA"); appData && *appData) return fs::path(appData);
#else
    // Only an absolute path is taken; a relative one falls through to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg);
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share";
#endif
    std::error_code ec;
    // The last resort when no variable helps; on an error this is an empty path, which makes the
    // slot's path relative.
    return fs::current_path(ec);
}

void FlxSave::setBaseDir(std::optional<fs::path> dir) {
    baseOverride = std::move(dir);
}

void FlxSave::setFaultHook(std::function<bool(FlushStep)> hook) {
    faultHook = std::move(hook);
}

void FlxSave::setReadFaultHook(std::function<bool(const fs::path&, std::size_t)> hook) {
    readFaultHook = std::move(hook);
}

std::vector<std::string> FlxSave::takeBindNotes() {
    return std::exchange(bindNotes, {});
}

fs::path FlxSave::filePath() const {
    return folder_ / (name_ + ".json");
}

// `record` is written only when the answer is Record, so `bind` can pass the same variable for the
// main file and then for the backup. For the main file, Corrupt means it gets moved aside, while
// Unreadable means nobody may touch it.
FlxSave::ReadResult FlxSave::readRecord(const fs::path& file, Json::Value& record) const {
    std::error_code ec;
    auto status = fs::status(file, ec);
    if (!fs::exists(status)) return ReadResult::Missing;
    // A folder, a pipe or a device in the slot's place is nothing a save could be read from.
    if (!fs::is_regular_file(status)) {
        Log::trace(shown(file) + ": the save is no file");
        return ReadResult::Unreadable;
    }
    // Nothing this class writes is larger; such a file is someone else's and is set aside.
    if (auto size = fs::file_size(file, ec); !ec && size > MAX_FILE_BYTES) {
        Log::trace(shown(file) + ": " + std::to_string(size) + " bytes, larger than any save (" +
                   std::to_string(MAX_FILE_BYTES) + "); using default");
        return ReadResult::Corrupt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::trace(shown(file) + ": the save cannot be opened");
        return ReadResult::Unreadable;
    }
    // Read in pieces with istream::read, which reports a failing disk as a stream state where
    // the buffer iterators would throw.
    std::string text;
    char chunk[READ_CHUNK];
    while (in) {
        // The hook sees the number of bytes read so far. Setting badbit makes the read below fail
        // without reaching the end, the same path a disk error takes.
        if (readFaultHook && !readFaultHook(file, text.size())) in.setstate(std::ios::badbit);
        // The last piece is normally short, which sets failbit together with eofbit, so only a
        // failure without eof stops here. A file of 20,000 bytes arrives as 16,384 and then 3,616
        // bytes.
        if (!in.read(chunk, sizeof chunk) && !in.eof()) break;
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // Only reaching the end proves the text is whole. A part of a file must not get to the parser,
    // where it would look corrupt and be moved aside.
    if (in.bad() || !in.eof()) {
        Log::trace(shown(file) + ": reading the save failed after " + std::to_string(text.size()) + " bytes");
        return ReadResult::Unreadable;
    }
    std::optional<Json::Value> value = Json::parse(text, shown(file), MAX_FILE_BYTES);
    if (!value) return ReadResult::Corrupt;
    if (!value->is_object()) {
        Log::trace(shown(file) + ": the save is not a record; using default");
        return ReadResult::Corrupt;
    }
    record = std::move(*value);
    return ReadResult::Record;
}

// Starts by dropping the former binding: `data` is emptied without a flush, so values of an
// earlier slot that should last must be flushed first. After a refused name the slot stays
// unbound.
bool FlxSave::bind(std::string_view name, std::string_view company) {
    bound_ = false;
    mainKept_ = false;
    backupKept_ = false;
    data = Json::Value::object();
    name_ = validName(name);
    if (name_.empty()) {
        Log::trace("a save slot needs a name");
        return false;
    }
    std::string companyName = validName(company);
    // Without a company the file lies directly in the base folder.
    folder_ = companyName.empty() ? baseDir() : baseDir() / companyName;

    const fs::path main = filePath();
    const fs::path backup = withSuffix(main, ".bak");
    // What a flush cut short by a crash left; the save and its backup are whole without them.
    for (const char* suffix : {".tmp", ".bak.tmp"}) {
        std::error_code ec;
        const fs::path leftover = withSuffix(main, suffix);
        // Looks at the entry itself and does not follow links, so only a plain file is removed; a
        // link or a folder of that name stays.
        if (fs::is_regular_file(fs::symlink_status(leftover, ec))) fs::remove(leftover, ec);
    }
    Json::Value record;
    ReadResult mainResult = readRecord(main, record);
    // From here on the slot is bound whatever was found, and the answer is true even if it opens
    // empty.
    bound_ = true;
    if (mainResult == ReadResult::Record) {
        data = std::move(record);
        return true;
    }
    // Stays empty when the main file was merely missing, so a new slot tells the player nothing,
    // and opening from the backup is then only logged.
    std::string note;
    if (mainResult == ReadResult::Unreadable) {
        // Not known to be corrupt, just not readable now: it stays, and no flush replaces it.
        mainKept_ = true;
        Log::trace(shown(main) + ": the save is left as it is and not written over");
        note = "The save " + shown(main.filename()) + " cannot be read; it is left as it is";
    } else if (mainResult == ReadResult::Corrupt) {
        auto aside = keepAside(main);
        note = "The save " + shown(main.filename()) + " could not be read" +
               (aside ? "; it was kept as " + shown(aside->filename()) : std::string());
    }

    ReadResult backupResult = readRecord(backup, record);
    if (backupResult == ReadResult::Record) {
        Log::trace(shown(main) + ": opened from the backup " + shown(backup.filename()));
        data = std::move(record);
        if (!note.empty()) bindNotes.push_back(note + "; opened from its backup");
        return true;
    }
    if (backupResult == ReadResult::Unreadable) {
        // The main file can still be written; only the step that would replace this backup is
        // skipped.
        backupKept_ = true;
        Log::trace(shown(backup) + ": the backup is left as it is; flushes keep no new backup");
    }
    if (mainResult != ReadResult::Missing)
        Log::trace(shown(main) + ": no usable backup; the slot opens empty");
    if (!note.empty()) bindNotes.push_back(note + "; it starts empty");
    return true;
}

// The order of steps keeps the promise: the new text is complete in the temporary file before the
// backup changes, and the backup is in place before the main name moves. If only the last rename
// fails, main and backup both hold the previous save.
bool FlxSave::flush() {
    if (!bound_) return false;
    const fs::path main = filePath();
    const fs::path backup = withSuffix(main, ".bak");
    const fs::path temp = withSuffix(main, ".tmp");
    const fs::path backupTemp = withSuffix(main, ".bak.tmp");
    std::error_code ec;
    lastError_.clear();
    // Cleared on each attempt, since `setAndFlush` reads it to tell an oversized record from other
    // failures.
    tooLarge_ = false;
    // For steps before the main rename only: it reports the previous save as unchanged and removes
    // both temporary files.
    auto fail = [&](std::string_view what) {
        lastError_ = std::string(what) + "; the previous save is unchanged";
        Log::trace(shown(main) + ": " + lastError_);
        std::error_code ignored;
        fs::remove(temp, ignored);
        fs::remove(backupTemp, ignored);
        return false;
    };

    // Written, it would read back as a corrupt save.
    if (!data.is_object()) return fail("the data is no record");
    if (mainKept_) return fail("the save could not be read when the slot was opened");

    fs::create_directories(folder_, ec);
    if (ec) return fail("cannot create the folder (" + ec.message() + ")");

    const std::string text = Json::stringify(data);
    // Measured on the finished text and before anything is written, against the same limit
    // `readRecord` applies.
    if (text.size() > MAX_FILE_BYTES) {
        tooLarge_ = true;
        return fail("the save would be " + megabytes(text.size()) + ", more than the " +
                    megabytes(MAX_FILE_BYTES) + " it may hold");
    }
    if (!stepAllowed(FlushStep::WriteTemp) || !DurableFile::write(temp, text))
        return fail("cannot write the temporary file");

    // The previous version becomes the backup: a second name for the same file where the file
    // system allows it, else a synced copy. Renamed into place so no half-written backup exists.
    // A backup that is no file (a folder in its place) cannot be replaced; it is left alone.
    bool backupReplaceable = !backupKept_ && (!fs::exists(backup, ec) || fs::is_regular_file(backup, ec));
    if (!backupKept_ && !backupReplaceable)
        Log::trace(shown(backup) + ": the backup is no file; it is left as it is and no new backup is kept");
    // With no main file there is nothing to keep. This also holds after a corrupt one was moved
    // aside: the backup the slot opened from survives the first flush.
    if (backupReplaceable && fs::exists(main, ec)) {
        // A hard link cannot be made over an existing name.
        fs::remove(backupTemp, ec);
        bool kept = stepAllowed(FlushStep::KeepBackup);
        if (kept) {
            DurableFile::step("backup");
            // Costs no copying, and works because the main file is never written in place: the
            // final rename gives its name to another file, and the old content lives on under the
            // backup's name.
            fs::create_hard_link(main, backupTemp, ec);
            if (ec) {
                ec.clear();
                // Copied through a durable write, so the backup is on the disk before the rename.
                kept = false;
                try {
                    std::ifstream in(main, std::ios::binary);
                    std::string previous{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
                    kept = in && DurableFile::write(backupTemp, previous);
                } catch (const std::exception&) {
                    // A read that fails half-way keeps no backup.
                }
            }
        }
        if (kept) {
            DurableFile::step("rename backup");
            fs::rename(backupTemp, backup, ec);
            kept = !ec;
        }
        // Without its backup the flush stops here, while the main file is still the old one.
        if (!kept) return fail("cannot keep the backup");
    }

    if (!stepAllowed(FlushStep::Rename)) return fail("cannot replace the save");
    DurableFile::step("rename");
    fs::rename(temp, main, ec);
    if (ec) return fail("cannot replace the save (" + ec.message() + ")");

    // The new save is already under its name, so `fail` would be wrong here with its "unchanged".
    // The answer is still false, because a power cut could undo the rename.
    if (!stepAllowed(FlushStep::SyncFolder) || !DurableFile::syncFolder(folder_)) {
        lastError_ = "written, but the folder could not be flushed to disk";
        Log::trace(shown(main) + ": " + lastError_);
        return false;
    }
    return true;
}

// The slot stays bound and can be filled and flushed again. A file that does not exist counts as
// deleted, one failure does not stop the others, and copies set aside as corrupt are not touched.
bool FlxSave::erase() {
    if (!bound_) return false;
    data = Json::Value::object();
    const fs::path main = filePath();
    bool ok = true;
    for (const auto& file :
         {main, withSuffix(main, ".bak"), withSuffix(main, ".tmp"), withSuffix(main, ".bak.tmp")}) {
        if ((mainKept_ && file == main) || (backupKept_ && file == withSuffix(main, ".bak"))) {
            Log::trace(shown(file) + ": could not be read, so it is not deleted");
            ok = false;
            continue;
        }
        std::error_code ec;
        fs::remove(file, ec);
        if (ec) {
            Log::trace(shown(file) + ": cannot be deleted: " + ec.message());
            ok = false;
        }
    }
    return ok;
}

// Unbinds and empties `data` even when the flush failed, so a caller that wants to retry must call
// `flush` itself first. `lastError` still holds the reason afterwards.
bool FlxSave::close() {
    bool ok = flush();
    bound_ = false;
    data = Json::Value::object();
    return ok;
}

const Json::Value* FlxSave::get(std::string_view key) const {
    return Json::find(data, key);
}

std::optional<bool> FlxSave::getBool(std::string_view key) const {
    return Json::asBool(get(key));
}

std::optional<int> FlxSave::getInt(std::string_view key) const {
    const Json::Value* v = get(key);
    if (!v || !v->is_number()) return std::nullopt;
    // JSON may hold a whole number as a float: 3.0 goes on to the conversion, 3.5 is absent.
    // Infinity equals its own truncation, hence the separate test for finite values.
    if (v->is_number_float()) {
        double d = v->get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
    }
    return Json::asInt(v);
}

std::optional<double> FlxSave::getFloat(std::string_view key) const {
    return Json::asNumber(get(key));
}

std::optional<std::string> FlxSave::getString(std::string_view key) const {
    return Json::asString(get(key));
}

const Json::Value* FlxSave::getArray(std::string_view key) const {
    return Json::asArray(get(key));
}

const Json::Value* FlxSave::getObject(std::string_view key) const {
    return Json::asObject(get(key));
}

void FlxSave::set(std::string_view key, Json::Value value) {
    // `data` is public and may have been set to something else; that value is dropped for an empty
    // record, as a key needs an object.
    if (!data.is_object()) data = Json::Value::object();
    data[std::string(key)] = std::move(value);
}

bool FlxSave::setAndFlush(std::string_view key, Json::Value value) {
    // A copy, because `stored` points into `data` and `set` overwrites what it points to.
    std::optional<Json::Value> previous;
    if (const Json::Value* stored = get(key)) previous = *stored;
    set(key, std::move(value));
    if (flush()) return true;
    if (tooLarge_) {
        if (previous)
            set(key, std::move(*previous));
        else
            remove(key);
    }
    return false;
}

void FlxSave::remove(std::string_view key) {
    if (data.is_object()) data.erase(std::string(key));
}
