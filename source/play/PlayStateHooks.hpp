/*
 * Holds only string constants, in two groups: PlayHook for the functions called in scripts and
 * PlayGlobal for variables they can read. The play code passes a hook's constant to callOnLuas
 * together with its arguments. Being inline, each constant is one object shared by all the sources
 * that include it. The text is what scripts match, so changing a value breaks scripts even though
 * the C++ still builds.
 */
#pragma once

// The names of every hook and global the play screen raises in its scripts, in one place so a
// misspelt name cannot silently reach no script.
namespace PlayHook {
inline constexpr const char* onCreate = "onCreate";
inline constexpr const char* onDestroy = "onDestroy";
inline constexpr const char* onUpdate = "onUpdate";
inline constexpr const char* onStepHit = "onStepHit";
inline constexpr const char* onBeatHit = "onBeatHit";
inline constexpr const char* onStartCountdown = "onStartCountdown";
inline constexpr const char* onCountdownTick = "onCountdownTick";
inline constexpr const char* onSongStart = "onSongStart";
inline constexpr const char* onEndSong = "onEndSong";
inline constexpr const char* onPause = "onPause";
inline constexpr const char* onResume = "onResume";
inline constexpr const char* onGameOver = "onGameOver";
inline constexpr const char* onMoveCamera = "onMoveCamera";
// A script can answer this hook with a stop, which makes RecalculateRating leave the rating as it
// was.
inline constexpr const char* onRecalculateRating = "onRecalculateRating";
inline constexpr const char* opponentNoteHit = "opponentNoteHit";
inline constexpr const char* goodNoteHit = "goodNoteHit";
// Carries the note's index, lane, type and whether it is a sustain piece, as goodNoteHit does.
inline constexpr const char* noteMiss = "noteMiss";
// Raised by PlayState::ghostMiss, after the method of the same name has applied the penalty.
inline constexpr const char* noteMissPress = "noteMissPress";
inline constexpr const char* eventEarlyTrigger = "eventEarlyTrigger";
}  // namespace PlayHook

namespace PlayGlobal {
inline constexpr const char* curBpm = "curBpm";
inline constexpr const char* crochet = "crochet";
inline constexpr const char* stepCrochet = "stepCrochet";
inline constexpr const char* mustHitSection = "mustHitSection";
inline constexpr const char* curBeat = "curBeat";
inline constexpr const char* curStep = "curStep";
inline constexpr const char* startedCountdown = "startedCountdown";
inline constexpr const char* songLength = "songLength";
inline constexpr const char* defaultPlayerStrumX = "defaultPlayerStrumX";
inline constexpr const char* defaultPlayerStrumY = "defaultPlayerStrumY";
inline constexpr const char* defaultOpponentStrumX = "defaultOpponentStrumX";
inline constexpr const char* defaultOpponentStrumY = "defaultOpponentStrumY";
}  // namespace PlayGlobal
