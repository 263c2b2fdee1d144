#pragma once

// Registers FlxSound, the sound front end and FlxG's `sound` for reflection, with the core
// classes. Idempotent.
void registerFlxSoundMembers();
