/*
 * Gives PlayState::registerMembers an empty body, so calling it registers nothing.
 */
#include "PlayState.hpp"

void PlayState::registerMembers() {}
