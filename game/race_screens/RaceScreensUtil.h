// What the race screens read of the game around them: the game session and its race, the
// race flags of the session's mode word, the event race test, the current event's flags, the
// game clock, and the two effect marks that show or hide a screen object.
#pragma once

#include <cstdint>

class cGameSession;
class cRace;
class cActor;
class cVostEffect;

namespace racescreens {

cGameSession* session();
// The session's race; null without a session or race.
cRace* race();
// The race's local (player) actor; null when none.
cActor* playerActor();
// Bits 8 to 15 of the session's mode word (0 without a session).
uint32_t raceFlags();
// An event race: race-flag bits 2 and 3 equal 2.
bool isEventRace();
// The current event's 16-bit flags; false when there is no current event.
bool currentEventFlags(uint16_t& flags);
// The race's course selection word (0 without a race or course).
uint32_t courseWord();
// The game clock in milliseconds (the pause time while paused).
int32_t now();
// Whether the online service is usable: the link up, the store network linked, the database
// server alive, no error pending and the service authorised.
bool onlineUsable();

// A time or signed difference in milliseconds as the counters show it: minutes x 100000 +
// seconds x 1000 + milliseconds on the magnitude (minutes capped at 99), with its sign.
int32_t encodeTime(int32_t ms);

// Ends and deletes an owned effect; the pointer null afterwards.
void endEffect(cVostEffect*& e);

// Updated and drawn (show) or neither (hide); nothing for null.
void show(cVostEffect* e);
void hide(cVostEffect* e);

}  // namespace racescreens
