#pragma once

// Registers the statics of FlxG that the core layer owns under "flixel.FlxG" (alias "FlxG").
// The layers that own FlxG's other front ends (camera, sound, keys) add theirs. Idempotent.
void registerFlxGMembers();
