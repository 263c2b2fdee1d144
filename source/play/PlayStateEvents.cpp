// Chart events: firing them on time, the built-in effects, and the characters that "Change
// Character" swaps in.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "app/ClientPrefs.hpp"
#include "characters/Boyfriend.hpp"
#include "characters/Character.hpp"
#include "characters/HealthIcon.hpp"
#include "core/FlxG.hpp"
#include "core/FlxRandom.hpp"
#include "gfx/FlxCamera.hpp"
#include "gfx/FlxSpriteGroup.hpp"
#include "play/PlayState.hpp"
#include "songdata/Conductor.hpp"
#include "tween/ColorTween.hpp"
#include "tween/FlxTween.hpp"
#include "tween/VarTween.hpp"

namespace {

// Used when the "Hey!" event gives no length, or one that is zero or negative.
constexpr double DEFAULT_HEY_SECONDS = 0.6;
constexpr double DEFAULT_GAME_ZOOM_STEP = 0.015;
constexpr double DEFAULT_HUD_ZOOM_STEP = 0.03;
// Compared with the game camera's zoom before a step is added, so a step from 1.34 still goes
// through and ends at 1.355; later steps are ignored until the zoom has dropped again.
constexpr double MAX_EVENT_ZOOM = 1.35;
constexpr double LIGHT_FADE_SECONDS = 1;
// Preloaded characters are drawn this faintly so their graphics are loaded but unseen.
constexpr double PRELOAD_ALPHA = 0.00001;
// Light n uses entry n - 1, and each value is written as alpha, red, green, blue.
constexpr uint32_t LIGHT_COLOURS[] = {0xFF31A2FD, 0xFF31FD8C, 0xFFF794F7, 0xFFF96D63, 0xFFFBA633};
// Must equal the length of LIGHT_COLOURS, because it bounds both the random pick and the index
// into that table.
constexpr int LIGHT_COUNT = 5;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char holding a non-ASCII byte can be.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Moves both ends inwards past blanks, so "  bf " leaves a = 2 and b = 4 and gives "bf". Text made
// of blanks alone lets a reach b and gives an empty string.
std::string trim(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    return text.substr(a, b - a);
}

// The leading number of the text (blanks before it allowed), or NaN when it starts with none.
double parseFloat(const std::string& text) {
    // strtod stops at the first character that is not part of a number, so "0.5s" gives 0.5. An
    // untouched end pointer is how "no number" is told apart from a real 0.
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin) return std::numeric_limits<double>::quiet_NaN();
    return value;
}

// The leading whole number of the text, or none.
std::optional<int> parseInt(const std::string& text) {
    // Parsing ends at the first non-digit, so "1.9" gives 1 and "3rd" gives 3. The clamp keeps a
    // value too big for int at the nearest limit instead of letting the cast change it.
    const char* begin = text.c_str();
    char* end = nullptr;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin) return std::nullopt;
    return static_cast<int>(
        std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool startsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match at the very start and nowhere else, so the
    // rest of the text is not scanned.
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

// Fires the events that are due, from the front of the list. It stops at the first one that is not
// due, so the list has to be in firing order: an event behind a later one waits for it.
void PlayState::checkEventNote() {
    while (!eventNotes.empty()) {
        // Taken as a copy, since the erase below destroys the list entry while the name and values
        // are still needed.
        const EventNote event = eventNotes.front();
        // The lead lets an event fire before its own time: with strumTime 5000 and a lead of 280
        // it goes off once the song position reaches 4720.
        const double lead = eventNoteEarlyTrigger(event);
        if (Conductor::songPosition < event.strumTime - lead) break;
        // An event's effect may change the list (a script's triggerEvent), so the front goes first.
        eventNotes.erase(eventNotes.begin());
        triggerEventNote(event.event, event.value1, event.value2);
    }
}

// Picks a built-in effect by the event's name, then passes the event on to the stages and the
// scripts whether or not a branch matched. A custom event therefore needs no branch here.
void PlayState::triggerEventNote(const std::string& eventName, const std::string& value1,
                                 const std::string& value2) {
    // Weak, so that a tween still running does not keep the play state alive through its
    // completion callback.
    std::weak_ptr<PlayState> self = sharedAs<PlayState>();
    // The singer an event names: "bf"/"boyfriend" or 1, "gf"/"girlfriend" or 2, else the opponent.
    auto singerNamed = [this](const std::string& who, const std::string& raw) -> Character* {
        if (who == "bf" || who == "boyfriend") return boyfriend.get();
        if (who == "gf" || who == "girlfriend") return gf.get();
        // The number is read from the raw text; text without a number counts as 0 and so names the
        // opponent.
        const int n = parseInt(raw).value_or(0);
        if (n == 1) return boyfriend.get();
        if (n == 2) return gf.get();
        return dad.get();
    };
    if (eventName == "Hey!") {
        const std::string who = trim(lower(value1));
        // Anything that names neither singer, including empty text, leaves this at 2 and both of
        // them cheer.
        int side = 2;  // both
        if (who == "0" || who == "bf" || who == "boyfriend")
            side = 0;
        else if (who == "1" || who == "gf" || who == "girlfriend")
            side = 1;
        double seconds = parseFloat(value2);
        if (std::isnan(seconds) || seconds <= 0) seconds = DEFAULT_HEY_SECONDS;
        if (side != 0) {
            // When the opponent's slot holds a character whose name starts with "gf", that
            // character cheers in place of the one in the girlfriend's slot.
            Character& cheerer = startsWith(dad->curCharacter, "gf") ? *dad : *gf;
            cheerer.playAnim("cheer", true);
            cheerer.specialAnim = true;
            cheerer.heyTimer = seconds;
            forEachBuiltInStage([&](BuiltInStage& stage) { stage.onCheer(seconds); });
        }
        if (side != 1) {
            boyfriend->playAnim("hey", true);
            boyfriend->specialAnim = true;
            boyfriend->heyTimer = seconds;
        }
    } else if (eventName == "Set GF Speed") {
        // The girlfriend's beat tests divide by the speed: below 1 she dances on every beat.
        gfSpeed = std::max(1, parseInt(value1).value_or(1));
    } else if (eventName == "Blackout Lights") {
        // Missing or unreadable text counts as 0, which turns the lights out.
        int light = parseInt(value1).value_or(0);
        std::vector<Character*> cast = {boyfriend.get(), gf.get(), dad.get()};
        // The black veil and each singer's tint fade over the same time and forget their tween when done.
        auto fadeVeilTo = [&](double alpha) {
            // An older fade has to stop first, or two tweens would write the veil's alpha in the
            // same frames.
            if (blackoutLightsBlackTween) blackoutLightsBlackTween->cancel();
            TweenOptions options;
            options.ease = FlxEase::quadInOut;
            options.onComplete = [self](FlxTween&) {
                if (auto s = self.lock()) s->blackoutLightsBlackTween.reset();
            };
            blackoutLightsBlackTween =
                FlxTween::tween(blackoutLightsBlack, {{"alpha", alpha}}, LIGHT_FADE_SECONDS, options);
        };
        auto tint = [](Character* c, uint32_t from, uint32_t to) {
            if (c->colorTween) c->colorTween->cancel();
            // The tween callback holds the character weakly: the character owns the tween, so a
            // strong pointer would make the two keep each other alive.
            std::weak_ptr<Character> who = c->sharedAs<Character>();
            TweenOptions options;
            options.ease = FlxEase::quadInOut;
            options.onComplete = [who](FlxTween&) {
                if (auto w = who.lock()) w->colorTween.reset();
            };
            c->colorTween = FlxTween::color(c->sharedAs<Character>(), LIGHT_FADE_SECONDS, from, to, options);
        };
        // Asking for the light that is already on goes to the other branch and turns it off: with
        // light 3 on, another "3" ends the blackout.
        if (light > 0 && light != curLightEvent) {
            // Numbers above 5 mean a random light. The current one is excluded, so the pick is a
            // visible change; with no light on, the excluded 0 is outside the range anyway.
            if (light > LIGHT_COUNT) light = FlxG::random.integer(1, LIGHT_COUNT, {curLightEvent});
            const uint32_t colour = LIGHT_COLOURS[light - 1];
            curLightEvent = light;
            // From a fully clear stage the veil and tints fade in. If the veil shows at all, even
            // halfway through a fade, the new colour is set at once.
            if (blackoutLightsBlack->alpha == 0) {
                fadeVeilTo(1.0);
                for (Character* c : cast) tint(c, FlxColor::WHITE, colour);
            } else {
                // Running fades are cancelled before the values are set by hand, otherwise their
                // next update would overwrite them.
                if (blackoutLightsBlackTween) blackoutLightsBlackTween->cancel();
                blackoutLightsBlackTween.reset();
                blackoutLightsBlack->alpha = 1;
                for (Character* c : cast) {
                    if (c->colorTween) c->colorTween->cancel();
                    c->colorTween.reset();
                }
                dad->color = colour;
                boyfriend->color = colour;
                gf->color = colour;
            }
            forEachBuiltInStage([&](BuiltInStage& stage) { stage.onLightOn(light); });
        } else {
            if (blackoutLightsBlack->alpha != 0) fadeVeilTo(0.0);
            // Kept before the reset below, so that the stages learn which light goes out.
            const int lastLight = curLightEvent;
            forEachBuiltInStage([&](BuiltInStage& stage) { stage.onLightsOut(lastLight); });
            // Starts from the singer's present colour, so lights going out in the middle of a tint
            // do not make the colour jump.
            for (Character* c : cast) tint(c, c->color, FlxColor::WHITE);
            // With no light current, the same light number counts as new next time and switches on
            // again.
            curLightEvent = 0;
        }
    } else if (eventName == "Add Camera Zoom") {
        if (ClientPrefs::camZooms && camGame->zoom < MAX_EVENT_ZOOM) {
            // The two values fall back separately: "0.05" with an empty second value zooms the
            // game by 0.05 and the HUD by 0.03.
            double gameZoom = parseFloat(value1);
            double hudZoom = parseFloat(value2);
            if (std::isnan(gameZoom)) gameZoom = DEFAULT_GAME_ZOOM_STEP;
            if (std::isnan(hudZoom)) hudZoom = DEFAULT_HUD_ZOOM_STEP;
            camGame->zoom += gameZoom;
            camHUD->zoom += hudZoom;
        }
    } else if (eventName == "Play Animation") {
        const std::string who = trim(lower(value2));
        Character* target = singerNamed(who, value2);
        target->playAnim(value1, true);
        target->specialAnim = true;
    } else if (eventName == "Camera Follow Pos") {
        double x = parseFloat(value1);
        double y = parseFloat(value2);
        isCameraOnForcedPos = false;
        // One readable coordinate is enough to force the camera, with the other taken as 0: "100"
        // and "" give (100, 0). With neither, the forced position is released and camFollow keeps
        // its values.
        if (!std::isnan(x) || !std::isnan(y)) {
            camFollow->set(std::isnan(x) ? 0 : x, std::isnan(y) ? 0 : y);
            isCameraOnForcedPos = true;
        }
    } else if (eventName == "Alt Idle Animation") {
        const std::string who = lower(value1);
        Character* target = singerNamed(who, value1);
        target->idleSuffix = value2;
        target->recalculateDanceIdle();
    } else if (eventName == "Screen Shake") {
        // The first value shakes the game camera and the second the HUD camera, each written as
        // "duration, intensity"; "0.5, 0.01" is a shake of 0.5 seconds at strength 0.01.
        const std::string shakeValues[] = {value1, value2};
        FlxCamera* targets[] = {camGame.get(), camHUD.get()};
        for (int i = 0; i < 2; ++i) {
            std::vector<std::string> parts;
            size_t from = 0;
            for (;;) {
                // Splits at every comma. Empty text still yields one empty part, which reads as 0,
                // so that camera is left alone.
                const size_t comma = shakeValues[i].find(',', from);
                parts.push_back(shakeValues[i].substr(
                    from, comma == std::string::npos ? std::string::npos : comma - from));
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
            auto number = [&](size_t k) {
                if (k >= parts.size()) return 0.0;
                const double v = parseFloat(trim(parts[k]));
                return std::isnan(v) ? 0.0 : v;
            };
            const double duration = number(0);
            const double intensity = number(1);
            if (duration > 0 && intensity != 0) targets[i]->shake(intensity, duration);
        }
    } else if (eventName == "Change Character") {
        // Slots count differently here than in singerNamed: 0 is the boyfriend, 1 the opponent and
        // 2 the girlfriend. Any other number swaps nobody.
        int slot = -1;
        if (value1 == "gf" || value1 == "girlfriend") {
            slot = 2;
        } else if (value1 == "dad" || value1 == "opponent") {
            slot = 1;
        } else if (auto n = parseInt(value1)) {
            slot = *n;
        } else {
            // This is also how "bf" reaches the boyfriend, since it has no branch of its own
            // above.
            slot = 0;  // no number counts as 0
        }
        const std::string& name = value2;
        auto firstUse = [](Character& c) {
            // Undoes the faint alpha from addCharacterToList the first time a character comes on.
            // Later swaps leave alpha alone, so a value set by an effect or script is kept.
            if (!c.alreadyLoaded) {
                c.alpha = 1;
                c.alreadyLoaded = true;
            }
        };
        if (slot == 0 && boyfriend->curCharacter != name) {
            // Characters not preloaded are built at this point, in the middle of the song; the map
            // lookup below relies on the entry being there.
            if (!boyfriendMap.count(name)) addCharacterToList(name, 0);
            // The old character is hidden but stays in its map and group, so switching back needs
            // no new load.
            boyfriend->visible = false;
            boyfriend = boyfriendMap[name];
            firstUse(*boyfriend);
            boyfriend->visible = true;
            // An event at or before the first frame comes before the HUD is built.
            if (iconP1) iconP1->changeIcon(boyfriend->healthIcon);
        } else if (slot == 1 && dad->curCharacter != name) {
            if (!dadMap.count(name)) addCharacterToList(name, 1);
            // Read before dad is replaced, because the old name is needed to decide whether the
            // girlfriend's slot must be shown again.
            const bool wasGf = startsWith(dad->curCharacter, "gf");
            dad->visible = false;
            dad = dadMap[name];
            // An opponent named "gf..." stands in for the girlfriend, so she is hidden while that
            // one is on and returns when another opponent takes over.
            if (startsWith(dad->curCharacter, "gf"))
                gf->visible = false;
            else if (wasGf)
                gf->visible = true;
            firstUse(*dad);
            dad->visible = true;
            if (iconP2) iconP2->changeIcon(dad->healthIcon);
        } else if (slot == 2 && gf->curCharacter != name) {
            if (!gfMap.count(name)) addCharacterToList(name, 2);
            gf->visible = false;
            gf = gfMap[name];
            firstUse(*gf);
        }
        // Runs after the swap so the bar takes the new characters' colours.
        reloadHealthBarColors();
    }
    // The stages' own events ("Kill Henchmen", "Trigger BG Ghouls", "BG Freaks Expression").
    forEachBuiltInStage([&](BuiltInStage& stage) { stage.event(eventName, value1, value2); });
    // Comes last, so a script's onEvent sees the state after the built-in effect and the stages'
    // reactions.
    callOnLuas("onEvent", {eventName, value1, value2});
}

// Builds a character ahead of its use and files it under its name; a name already in that slot's
// map is left as it is. Types match the slots of "Change Character": 0 boyfriend, 1 opponent, 2
// girlfriend.
void PlayState::addCharacterToList(const std::string& newCharacter, int type) {
    std::shared_ptr<Character> made;
    switch (type) {
        case 0: {
            if (boyfriendMap.count(newCharacter)) return;
            auto bf = std::make_shared<Boyfriend>(0, 0, newCharacter);
            boyfriendMap[newCharacter] = bf;
            boyfriendGroup->add(bf);
            startCharacterPos(*bf);
            made = bf;
            break;
        }
        case 1: {
            if (dadMap.count(newCharacter)) return;
            made = std::make_shared<Character>(0, 0, newCharacter);
            dadMap[newCharacter] = made;
            dadGroup->add(made);
            startCharacterPos(*made, true);
            break;
        }
        case 2: {
            if (gfMap.count(newCharacter)) return;
            made = std::make_shared<Character>(0, 0, newCharacter);
            // At 0.95 she moves slightly less than the camera does, which sets her a little behind
            // the other two.
            made->scrollFactor.set(0.95, 0.95);
            gfMap[newCharacter] = made;
            gfGroup->add(made);
            startCharacterPos(*made);
            break;
        }
        default:
            // Leaves before the lines below, which need a character to have been made.
            return;
    }
    made->alpha = PRELOAD_ALPHA;
    // Tells "Change Character" that the alpha must be restored when this character first appears.
    made->alreadyLoaded = false;
}
