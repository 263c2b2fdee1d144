/*
 * Publishes the input queries and the player list to the reflection layer, so that scripts can
 * reach them by name. Each query is bound as a property backed by its member function, so a read
 * runs the same check that a screen calling it directly would get. Player objects hand out their
 * set through a getter returning the shared pointer, which means a script works on the very set
 * the game uses and not on a copy. Both classes are registered in one pass guarded by a local
 * static.
 */
#include "controls/ControlsMembers.hpp"

#include "controls/Controls.hpp"
#include "controls/PlayerSettings.hpp"
#include "reflect/ClassBuilder.hpp"

void registerControlsMembers() {
    // The initialiser of a local static runs only once, on the first call, so later calls fall
    // through without registering the classes again.
    static const bool registered = [] {
        // Queries answer the current frame; nothing may write them.
        ClassBuilder<Controls>("Controls")
            .parent("FlxActionSet")
            .field("name", &Controls::name, Access::ReadOnly)
            .field("gamepadsAdded", &Controls::gamepadsAdded, Access::ReadOnly)
            .property("UI_UP", &Controls::UI_UP)
            .property("UI_LEFT", &Controls::UI_LEFT)
            .property("UI_RIGHT", &Controls::UI_RIGHT)
            .property("UI_DOWN", &Controls::UI_DOWN)
            .property("UI_UP_P", &Controls::UI_UP_P)
            .property("UI_LEFT_P", &Controls::UI_LEFT_P)
            .property("UI_RIGHT_P", &Controls::UI_RIGHT_P)
            .property("UI_DOWN_P", &Controls::UI_DOWN_P)
            .property("UI_UP_R", &Controls::UI_UP_R)
            .property("UI_LEFT_R", &Controls::UI_LEFT_R)
            .property("UI_RIGHT_R", &Controls::UI_RIGHT_R)
            .property("UI_DOWN_R", &Controls::UI_DOWN_R)
            .property("NOTE_UP", &Controls::NOTE_UP)
            .property("NOTE_LEFT", &Controls::NOTE_LEFT)
            .property("NOTE_RIGHT", &Controls::NOTE_RIGHT)
            .property("NOTE_DOWN", &Controls::NOTE_DOWN)
            .property("NOTE_UP_P", &Controls::NOTE_UP_P)
            .property("NOTE_LEFT_P", &Controls::NOTE_LEFT_P)
            .property("NOTE_RIGHT_P", &Controls::NOTE_RIGHT_P)
            .property("NOTE_DOWN_P", &Controls::NOTE_DOWN_P)
            .property("NOTE_UP_R", &Controls::NOTE_UP_R)
            .property("NOTE_LEFT_R", &Controls::NOTE_LEFT_R)
            .property("NOTE_RIGHT_R", &Controls::NOTE_RIGHT_R)
            .property("NOTE_DOWN_R", &Controls::NOTE_DOWN_R)
            .property("ACCEPT", &Controls::ACCEPT)
            .property("BACK", &Controls::BACK)
            .property("PAUSE", &Controls::PAUSE)
            .property("RESET", &Controls::RESET)
            .method("checkByName", [](Controls& c, const std::vector<Value>& args) -> Result {
                // The emptiness test must stay first, since args[0] does not exist for an empty
                // list. The string test then makes the dereference below valid.
                if (args.empty() || !args[0].getString())
                    return Result::fail("checkByName: expected an action name");
                // An unknown action name is no failure: it yields an ok result holding false, just
                // like an action that is not triggered. "ui_up-press" gives the same answer as
                // UI_UP_P.
                return Result::ok(Value(c.checkByName(*args[0].getString())));
            });

        // Every screen holds on to player 1's set: scripts may read the players, never swap them.
        ClassBuilder<PlayerSettings>("PlayerSettings")
            .field("id", &PlayerSettings::id, Access::ReadOnly)
            .property("controls", [](PlayerSettings& p) { return p.controls; })
            .staticField("player1", &PlayerSettings::player1, Access::ReadOnly)
            .staticField("player2", &PlayerSettings::player2, Access::ReadOnly)
            .staticField("numPlayers", &PlayerSettings::numPlayers, Access::ReadOnly)
            .staticField("numAvatars", &PlayerSettings::numAvatars, Access::ReadOnly);
        // The value itself carries no meaning; the lambda returns something only so that it can
        // initialise the static.
        return true;
    }();
    (void)registered;
}
