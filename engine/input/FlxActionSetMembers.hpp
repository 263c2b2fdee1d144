#pragma once

// Registers FlxActionSet for reflection, so a game's action set (its controls) inherits `name`
// and `active` by name. Idempotent.
void registerFlxActionSetMembers();
