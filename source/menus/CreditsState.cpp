/*
 * Builds a scrolling list of names from a fixed table and lets the player walk through it with up
 * and down. Table rows without an icon are headings or spacers, and this one test decides which
 * rows can be selected, which get an icon and which are dimmed. create makes one text per table
 * row in table order, so the same index serves the table and the text group. changeSelection then
 * moves the selection and refreshes positions, brightness and the description, while update turns
 * key presses into those calls, into leaving, or into opening the selected link.
 */
#include "menus/CreditsState.hpp"

#include <algorithm>
#include <cmath>

#include "app/Alphabet.hpp"
#include "app/AttachedSprite.hpp"
#include "app/CoolUtil.hpp"
#include "app/DiscordClient.hpp"
#include "app/MenuRoutes.hpp"
#include "app/Paths.hpp"
#include "audio/FlxSound.hpp"
#include "audio/FlxSoundFrontEnd.hpp"
#include "controls/Controls.hpp"
#include "core/FlxG.hpp"
#include "core/Log.hpp"
#include "gfx/FlxSprite.hpp"
#include "gfx/FlxText.hpp"
#include "menus/MenuRows.hpp"

namespace {
constexpr double BG_SCALE = 0.68;
constexpr double ROW_BUILD_SPACING = 70;
constexpr double PERSON_SHIFT = 70;  // person rows stand left of the centre, making room for the icon
constexpr double ICON_GAP = 10;
constexpr double UNSELECTED_ALPHA = 0.6;
constexpr double SCROLL_VOLUME = 0.4;
constexpr double DESC_X = 50;
constexpr double DESC_Y = 600;
constexpr double DESC_WIDTH = 1180;

// Height of the middle of a text's letters on screen; plain letters sit on a baseline below the
// text's own top.
double lettersMiddle(const Alphabet& text) {
    // With no letters there is nothing to measure, so the text's own box gives the middle. The
    // early return also keeps front() off an empty array.
    if (text.lettersArray.empty()) return text.y + text.height / 2;
    double top = text.lettersArray.front()->y;
    double bottom = top + text.lettersArray.front()->height;
    // Takes the highest top and the lowest bottom over the letters, as they differ in height.
    // Letters spanning 10 to 40 and 20 to 50 give top 10, bottom 50 and a middle of 30.
    for (const auto& letter : text.lettersArray) {
        top = std::min(top, letter->y);
        bottom = std::max(bottom, letter->y + letter->height);
    }
    return (top + bottom) / 2;
}

// The empty icon is what makes isPerson false, and so makes the row a heading that cannot be
// selected.
CreditsRow title(const char* name) {
    return CreditsRow{name, "", "", "", 0};
}

// Pages of our own team, all under one address we control; nothing from content reaches here.
std::string page(const char* who) {
    return std::string("https://quillhound.example/credits/") + who;
}
}  // namespace

// The order here is the order on screen. The constructor selects row 1, so a person belongs there,
// right after the first heading.
const std::vector<CreditsRow> CreditsState::creditsStuff = {
    title("Nimbus Engine Team"),
    {"Cirrus Wren", "cirrus", "Main Programmer of Nimbus Engine", page("cirrus"), 0xFFFFDD33},
    {"Mossy Kettle", "mossy", "Additional Programmer of Nimbus Engine", page("mossy"), 0xFF6BD96B},
    title(""),
    title("Engine Contributors"),
    {"Pebble Lantern", "pebble", "New Input System Programmer", page("pebble"), 0xFF5E99DF},
    {"Okra Fizz", "okra", ".MP4 Video Loader Extension", page("okra"), 0xFFF73838},
    {"Dunmore Vale", "dunmore", "Chart Editor's Sound Waveform base", page("dunmore"), 0xFF42A1F5},
    {"Juniper Tock", "juniper", "Note Splash Animations", page("juniper"), 0xFFB98DF2},
    {"Marlow Sprocket", "marlow", "Mascot's Owner\nMain Supporter of the Engine", page("marlow"), 0xFFFFAE4F},
    title(""),
    title("Stompin' Crew"),
    {"Hollis Bramble", "hollis", "Director and Artist of Vs Quelmor", page("hollis"), 0xFFC25FD1},
    {"Tamsin Gale", "tamsin", "Composer of the Songs", page("tamsin"), 0xFF3FC7B5},
    {"Fennick Loam", "fennick", "Charter and Playtester", page("fennick"), 0xFFE0A44A},
    {"Ysolde Crumb", "ysolde", "Animator of Quelmor", page("ysolde"), 0xFFE85C8A},
};

CreditsState::CreditsState() {
    iconArray.clear();
    curSelected = 1;
}

// num must be a valid table index, as it is used without a range check.
bool CreditsState::unselectableCheck(int num) const {
    return !creditsStuff[static_cast<std::size_t>(num)].isPerson();
}

void CreditsState::create() {
    DiscordClient::changePresence("In the Menus", std::nullopt);

    bg = std::make_shared<FlxSprite>();
    if (auto picture = Paths::image("quelmor/optionsmenu/optionsBG", "shared")) bg->loadGraphic(picture);
    // Truncated to a whole pixel width: a picture 1280 wide gives 870.4, so 870.
    bg->setGraphicSize(std::trunc(bg->width * BG_SCALE));
    bg->screenCenter();
    add(bg);

    grpOptions = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpOptions);

    for (int i = 0; i < static_cast<int>(creditsStuff.size()); ++i) {
        const CreditsRow& row = creditsStuff[static_cast<std::size_t>(i)];
        const bool selectable = !unselectableCheck(i);
        auto text = std::make_shared<Alphabet>(0, ROW_BUILD_SPACING * i, row.name, !selectable, false);
        text->isMenuItem = true;
        // Centring comes first, then the shift for people, and only then is the result stored in
        // forceX. Storing it earlier would record a position without the shift.
        text->screenCenter(FlxObject::Axes::X);
        if (selectable) text->x -= PERSON_SHIFT;
        text->forceX = text->x;
        text->targetY = i;
        grpOptions->add(text);

        if (row.isPerson()) {
            auto icon = std::make_shared<AttachedSprite>("credits/" + row.icon);
            // The icon follows the text, so both offsets are relative to the text's position. The
            // horizontal one starts from the full width of the name, which puts the icon just past
            // its end.
            icon->xAdd = text->width + ICON_GAP;
            // Centred on the letters of the name rather than hanging from the text's top.
            icon->yAdd = lettersMiddle(*text) - text->y - icon->height / 2;
            icon->sprTracker = text;
            // Only people add an icon, so an index into iconArray is not a row number: the first
            // icon belongs to row 1.
            iconArray.push_back(icon);
            add(icon);
        }
    }

    descText = MenuRows::description(DESC_X, DESC_Y, DESC_WIDTH);
    add(descText);

    // Needs the finished group and descText, since it writes to both. The default step of 0 fills
    // in the first selection, and the scroll sound plays on opening too.
    changeSelection();
    MusicBeatState::create();
}

void CreditsState::changeSelection(int change) {
    FlxG::sound.play(Paths::sound("scrollMenu"), SCROLL_VOLUME);
    const int rows = static_cast<int>(creditsStuff.size());
    // The callback tells the stepping helper which rows are headings, so the rule for skipping
    // stays in unselectableCheck.
    curSelected =
        MenuRows::step(curSelected, change, rows, [this](int row) { return unselectableCheck(row); });

    for (int i = 0; i < rows; ++i) {
        const auto& text = grpOptions->members[static_cast<std::size_t>(i)];
        // Positions are relative to the selection: with row 4 selected, row 3 gets -1, row 4 gets
        // 0 and row 5 gets 1.
        text->targetY = i - curSelected;
        // Headings still scroll, but they keep the brightness they were built with.
        if (unselectableCheck(i)) continue;
        text->alpha = text->targetY == 0 ? 1.0 : UNSELECTED_ALPHA;
    }
    descText->setText(creditsStuff[static_cast<std::size_t>(curSelected)].description);
}

void CreditsState::update(double elapsed) {
    // Raises quiet music a little each frame and caps it at the target: 0.69 with a step of 0.05
    // ends at 0.7, not 0.74. Music that is already louder is left alone.
    if (auto& music = FlxG::sound.music; music && music->volume() < MUSIC_VOLUME)
        music->setVolume(std::min(MUSIC_VOLUME, music->volume() + MUSIC_RISE * FlxG::elapsed));

    if (auto c = controls()) {
        const bool up = c->UI_UP_P();
        const bool down = c->UI_DOWN_P();
        if (up) changeSelection(-1);
        if (down) changeSelection(1);
        if (c->BACK()) {
            FlxG::sound.play(Paths::sound("cancelMenu"));
            MusicBeatState::switchState(MenuRoutes::mainMenu());
        }
        if (c->ACCEPT()) {
            // Only the fixed https pages above are ever handed to the browser.
            const std::string& link = creditsStuff[static_cast<std::size_t>(curSelected)].link;
            // An empty link fails this test as well, so such a row only writes a log line.
            if (link.starts_with("https://"))
                CoolUtil::browserLoad(link);
            else
                Log::trace("Credits: no web page for " +
                           creditsStuff[static_cast<std::size_t>(curSelected)].name);
        }
    }
    MusicBeatState::update(elapsed);
}
