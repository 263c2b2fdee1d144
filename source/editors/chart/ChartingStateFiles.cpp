#include "app/ClientPrefs.hpp"
#include "app/Highscore.hpp"
#include "app/Paths.hpp"
#include "assets/AssetType.hpp"
#include "assets/FileSystem.hpp"
#include "core/FlxStringUtil.hpp"
#include "core/Json.hpp"
#include "core/Log.hpp"
#include "editors/EditorFileDialog.hpp"
#include "editors/EditorUnsavedPrompt.hpp"
#include "editors/chart/ChartEditorChart.hpp"
#include "editors/chart/ChartingState.hpp"
#include "play/PlayState.hpp"
#include "save/FlxSave.hpp"
#include "songdata/Song.hpp"
#include "ui/NoticeBar.hpp"

namespace {
// The work is still saved (it is the user's), but the chart reader refuses text this long: say so
// now rather than when the song will not load.
void warnIfUnreadable(const std::string& text) {
    if (text.size() <= Json::MAX_TEXT_BYTES) return;
    NoticeBar::post("This chart is larger than the game reads (" +
                    std::to_string(Json::MAX_TEXT_BYTES >> 20) +
                    " MB): it is saved, but the game cannot load it");
}

bool chartFileExists(const std::string& key) {
    return Paths::fileExists(key, AssetType::TEXT) || FileSystem::exists(Paths::modFolders(key));
}
}  // namespace

void ChartingState::saveLevel() {
    const std::string text = ChartEditorChart::chartText(*_song);
    warnIfUnreadable(text);
    // What is written is the chart as it is now; edits made while the chooser is open stay unsaved.
    Json::Value saving = _song->json();
    if (!files_->save(text, ChartEditorChart::saveName(_song->song()), "chart.json")) return;
    files_->onSaved = [this, saving = std::move(saving)] {
        savedChart_ = saving;
        unsavedEdits_ = false;
    };
}

void ChartingState::saveEvents() {
    const std::string text = ChartEditorChart::eventsText(*_song);
    warnIfUnreadable(text);
    // The events file is not the chart: its notes stay unsaved.
    if (files_->save(text, "events.json", "events.json")) files_->onSaved = nullptr;
}

bool ChartingState::hasUnsavedChanges() const {
    return unsavedEdits_ || _song->json() != savedChart_;
}

void ChartingState::replaceChart(std::shared_ptr<SongFile> loaded, const std::string& action,
                                 const std::string& message) {
    if (hasUnsavedChanges())
        prompt->changed();
    else
        prompt->saved();
    prompt->ask(action, [loaded = std::move(loaded), message] {
        restartMessage_ = message;
        Log::trace(message);
        PlayState::SONG = loaded;
        MusicBeatState::resetState();
    });
}

void ChartingState::autosaveSong() {
    FlxSave& save = ClientPrefs::mainSave();
    std::string text = ChartEditorChart::autosaveText(*_song);
    // "Load Autosave" reads it with the chart reader: a longer one would be written but refused.
    if (text.size() > Json::MAX_TEXT_BYTES) {
        NoticeBar::post("The chart is too large for the autosave; the previous autosave is unchanged");
        Log::trace("autosave: " + std::to_string(text.size()) + " bytes, more than the chart reader takes");
        return;
    }
    // A record too large to store would fail every later flush too (preferences, scores): the
    // save takes the refused autosave back and keeps the previous one.
    if (save.setAndFlush("autosave", std::move(text))) return;
    // The editor is often leaving (ESC, ENTER): the bar outlives its screen.
    if (save.lastFlushTooLarge())
        NoticeBar::post("Autosave not saved: " + save.lastError());
    else
        NoticeBar::post("Could not write the autosave: " + save.lastError());
}

void ChartingState::loadJson(const std::string& song) {
    auto folder = ChartEditorChart::songFolder(song);
    if (!folder) {
        files_->showMessage("Cannot load \"" + song + "\": the name must stay inside data/");
        return;
    }
    // The chart of the difficulty being played, as the menus read it.
    std::string name = Highscore::formatSong(*folder, PlayState::storyDifficulty);
    if (!chartFileExists("data/" + *folder + "/" + name + ".json")) name = *folder;
    auto loaded = Song::loadFromJson(name, *folder);
    if (!loaded) {
        files_->showMessage("No readable chart data/" + *folder + "/" + name + ".json; nothing changed");
        return;
    }
    replaceChart(std::move(loaded), "reload the chart", "Reloaded " + name + ".json");
}

void ChartingState::loadAutosave() {
    auto text = ClientPrefs::mainSave().getString("autosave");
    auto loaded = text ? Song::parseJSONshit(*text) : nullptr;
    if (!loaded) {
        files_->showMessage(text ? "The autosave cannot be read; nothing changed"
                                 : "There is no autosave yet");
        return;
    }
    const std::string message = "Loaded the autosave of \"" + loaded->song() + "\"";
    replaceChart(std::move(loaded), "load the autosave", message);
}

void ChartingState::loadEvents() {
    auto folder = ChartEditorChart::songFolder(_song->song());
    if (!folder) {
        files_->showMessage("Cannot load events of \"" + _song->song() +
                            "\": the name must stay inside data/");
        return;
    }
    const std::string key = "data/" + *folder + "/events.json";
    if (!chartFileExists(key)) {
        files_->showMessage("No events file " + key + "; the events stay as they were");
        return;
    }
    // Read and checked before any event of the chart goes.
    auto events = Song::loadFromJson("events", *folder);
    if (!events) {
        files_->showMessage("The events file " + key + " cannot be read; the events stay as they were");
        return;
    }
    ChartEditorChart::clearEvents(*_song);
    curSelectedNote = {};
    const int taken = ChartEditorChart::mergeEvents(*_song, *events);
    files_->showMessage("Loaded " + FlxStringUtil::formatCount(taken, "event") + " from " + key);
    changeSection(curSection);
}

const std::string& ChartingState::fileMessage() const {
    return files_->message();
}
