#include "Song.hpp"
#include "core/FlxG.hpp"
#include "editors/ChartingState.hpp"
#include "gfx/FlxCamera.hpp"
#include "ui/FlxUI.hpp"
#include "ui/FlxUIButton.hpp"
#include "ui/FlxUIInputText.hpp"
#include "ui/FlxUITabMenu.hpp"

// The Song page as far as the file operations need it: the title and the five file buttons.
// The tempo, speed, character, stage and skin widgets join it with the other pages' builders.
void ChartingState::addSongUI() {
    UI_songTitle = std::make_shared<FlxUIInputText>(10, 10, 70, _song->song(), 8);
    blockPressWhileTypingOn.push_back(UI_songTitle);

    auto saveButton = std::make_shared<FlxUIButton>(110, 8, "Save", [this] { saveLevel(); });
    auto reloadJson = std::make_shared<FlxUIButton>(saveButton->x, saveButton->y + 30, "Reload JSON",
                                                    [this] { loadJson(_song->song()); });
    auto loadAutosaveButton = std::make_shared<FlxUIButton>(reloadJson->x, reloadJson->y + 30,
                                                            "Load Autosave", [this] { loadAutosave(); });
    auto loadEventsButton = std::make_shared<FlxUIButton>(loadAutosaveButton->x, loadAutosaveButton->y + 30,
                                                          "Load Events", [this] { loadEvents(); });
    auto saveEventsButton =
        std::make_shared<FlxUIButton>(110, loadEventsButton->y + 30, "Save Events", [this] { saveEvents(); });

    tabSong = std::make_shared<FlxUI>(UI_box.get());
    tabSong->name = "Song";
    tabSong->add(UI_songTitle);
    for (const auto& button :
         {saveButton, reloadJson, loadAutosaveButton, loadEventsButton, saveEventsButton})
        tabSong->add(button);
    UI_box->addGroup(tabSong);

    FlxG::camera->follow(camPos);
}

// An empty page of the tab box named as its tab.
std::shared_ptr<FlxUI> ChartingState::addPage(const std::string& name) {
    auto page = std::make_shared<FlxUI>(UI_box.get());
    page->name = name;
    UI_box->addGroup(page);
    return page;
}

// The Section, Note, Events and Charting pages: empty until their widgets are built here.
void ChartingState::addSectionUI() {
    tabSection = addPage("Section");
}

void ChartingState::addNoteUI() {
    tabNote = addPage("Note");
}

void ChartingState::addEventsUI() {
    tabEvents = addPage("Events");
}

void ChartingState::addChartingUI() {
    tabCharting = addPage("Charting");
}

// Shows the current section's values on the Section page; it has none yet.
void ChartingState::updateSectionUI() {}

void ChartingState::getEvent(const std::string&, FlxBasic*, const std::any&, const std::vector<std::any>&) {
    // Widget events of the pages reach the chart here once the pages have widgets that send them.
}
