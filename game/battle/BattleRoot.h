// What both battle roots do the same way: the session's own actor id from the match
// interface, the fade-in after a race, the mode-select song, the entry pack made current, the
// play-state code, the story started, the end of a single-player race counted, leaving the
// match and the session's race and match given up at the end.
//
// Main thread only.
#pragma once

#include <cstdint>

class cGameSession;
class cMatchInterface;
class cSequence;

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
// Destroys the race, then the match interface's leave and cleanup (it stays attached); the
// match interface, null without one of the match kind.
cMatchInterface* leaveMatch();
// The story step under the parent with the flags, in the phase; the rival scene's last stage
// cleared first.
void startStory(cSequence& parent, uint32_t flags, int32_t phase);
// A single-player race run while waiting for an opponent has ended: a background matching
// loss counted and, after a story stage won, the story's next rival.
void countSinglePlayerEnd(bool story);
// The race destroyed and the match interface detached (the root's exit).
void closeSession();

}  // namespace battle
