// What both battle roots do the same way: the session's own actor id from the match
// interface, the fade-in after a race, the mode-select song, the entry pack made current, the
// play-state code and leaving the match.
//
// Main thread only.
#pragma once

#include <cstdint>

class cGameSession;

namespace battle {

cGameSession* session();
// Sets the session's own actor id (1 when the match interface's entry id is 1, else 0) and
// returns it; 0 without a session or a match interface.
int32_t setOwnActorID();
void fadeIn(float frames);
// The mode-select song: "SONG:SELECT02", or "SONG:EVENT_MODE" for an event battle.
void playModeSelectSong(bool event);
// Without a current 2D pack the entry pack becomes current and is initialised.
void makeEntryPackCurrent();
void setPlayState(uint32_t code);
// Destroys the race, then the match interface's leave and cleanup (it stays attached).
void leaveMatch();

}  // namespace battle
