#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Json.hpp"

// A named save slot: a record of named values kept as JSON in
//   <user data folder>/<company>/<name>.json
// The user data folder is %APPDATA% on Windows, else $XDG_DATA_HOME or ~/.local/share.
//
// Nothing is ever lost: `flush` writes a temporary file in the same folder, flushes it to disk,
// keeps the previous file as <name>.json.bak, renames the temporary file over the old one and
// flushes the folder. A file that cannot be parsed is moved aside to
// <name>.json.corrupt-<timestamp> and the slot opens from the backup, or empty, with a warning.
// A file that cannot be read at all (a folder in its place, a read that fails half-way) is left
// where it is: the slot opens from the backup, or empty, with a warning, and while bound it never
// writes over, replaces or deletes what it could not read. Binding removes the temporary files a
// crash in the middle of a flush left behind.
//
// Whatever a flush writes, a bind reads back: both hold to MAX_FILE_BYTES. A record larger than
// that is refused by the flush (the previous save unchanged), and a file larger than that is no
// save this class wrote, so it is set aside like one that cannot be parsed.
//
// Thread: main thread only.
class FlxSave {
public:
    // 64 MiB: room for the chart editor's autosave of the largest chart the chart reader takes
    // (16 MiB, and up to twice that once quoted as a text) beside everything else a save holds.
    static constexpr std::size_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

    // The named values; a record (JSON object) while bound. Read through the typed getters to get
    // the "absent" answer for missing values and values of an unexpected type.
    Json::Value data = Json::Value::object();

    // Opens the slot, loading what was flushed before. False only when the name is empty.
    bool bind(std::string_view name, std::string_view company = "");
    // Writes `data` to disk; false (logged) when the slot is unbound, its file could not be read
    // when it was bound, or any step fails, in which case the previous file is untouched.
    bool flush();
    // Why the last flush failed, as a line the game can show; empty after one that worked.
    const std::string& lastError() const { return lastError_; }
    // Whether the last flush was refused because the record is larger than MAX_FILE_BYTES.
    bool lastFlushTooLarge() const { return tooLarge_; }
    // Empties `data` and deletes the slot's file and its backup, except a file that could not be
    // read when the slot was bound (false, logged).
    bool erase();
    // Flushes, then unbinds; the result is that of the flush.
    bool close();
    bool isBound() const { return bound_; }

    const std::string& name() const { return name_; }
    // <folder>/<name>.json of the bound slot.
    std::filesystem::path filePath() const;

    // nullptr when absent.
    const Json::Value* get(std::string_view key) const;
    std::optional<bool> getBool(std::string_view key) const;
    // A number with a fractional part is no integer and reads as absent.
    std::optional<int> getInt(std::string_view key) const;
    std::optional<double> getFloat(std::string_view key) const;
    std::optional<std::string> getString(std::string_view key) const;
    const Json::Value* getArray(std::string_view key) const;
    const Json::Value* getObject(std::string_view key) const;
    void set(std::string_view key, Json::Value value);
    // Sets `key` and flushes. A flush refused because the record grew too large keeps nothing of
    // the change: `key` gets back what it held (or goes, if it was new), so the record fits again
    // and the next flush of other values works. Other failures keep the change for a later flush.
    bool setAndFlush(std::string_view key, Json::Value value);
    void remove(std::string_view key);

    // Lines for the player about saves that binds could not open as they were (set aside, left
    // unread), gathered from every slot since the last call; each is handed out once.
    static std::vector<std::string> takeBindNotes();

    // The user data folder; tests point it at a temp folder (nothing restores the default).
    static std::filesystem::path baseDir();
    static void setBaseDir(std::optional<std::filesystem::path> dir);

    // Steps of a flush, for fault injection in tests: a hook that answers false makes that step
    // fail as if the operating system had refused it.
    enum class FlushStep { WriteTemp, KeepBackup, Rename, SyncFolder };
    static void setFaultHook(std::function<bool(FlushStep)> hook);
    // Reading a slot's file, for fault injection in tests: a hook that answers false for a file
    // and a byte offset makes the read fail there as if the disk had.
    static void setReadFaultHook(std::function<bool(const std::filesystem::path&, std::size_t)> hook);

private:
    std::filesystem::path folder_;
    std::string name_;
    bool bound_ = false;
    // The slot's file and its backup could not be read at bind: they are kept as they are.
    bool mainKept_ = false;
    bool backupKept_ = false;
    std::string lastError_;
    bool tooLarge_ = false;

    enum class ReadResult { Missing, Unreadable, Corrupt, Record };
    ReadResult readRecord(const std::filesystem::path& file, Json::Value& record) const;
};
