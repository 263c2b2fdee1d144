#pragma once

// Registers the statics of ClientPrefs under "ClientPrefs" and Highscore's maps under "Highscore".
// Scripts may set any preference by name: every write is type-checked (and the lists checked for
// the shape the game reads), so a script cannot store a value that breaks a later read. Idempotent.
void registerClientPrefsMembers();
