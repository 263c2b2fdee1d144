#pragma once

// flixel.FlxG's keys, mouse and gamepads as scripts reach them by name
// ("keys.justPressed.SPACE", "mouse.x", "gamepads.lastActive.pressed.A"). Read-only.
void registerFlxInputMembers();
