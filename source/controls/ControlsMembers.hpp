#pragma once

// Registers Controls (the 28 queries, read-only, and checkByName) and PlayerSettings (its
// players and their controls, read-only) for scripts that read them by name. Idempotent.
void registerControlsMembers();
