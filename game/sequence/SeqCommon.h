// What every boot, entry, after-game and race-mode sequence does the same way, kept in one
// place: its one-shot cues and songs, its button lamps, the two recovery combinations of the
// card screens, the test whether network play is possible, deadlines on the game clock, and
// the stopping of a job that the sequence owns.
//
// Job descriptors owned by a sequence: a sequence must never delete (or reset) a descriptor
// that a worker may still hold. Its onExit first asks the pool, in bounded rounds, to cancel
// or terminate the job; when the job still runs after them, stopJob waits until it does not.
// A job whose function never polls its state would keep the sequence waiting, and that is
// deliberate: freeing its descriptor under it would corrupt memory.
//
// Main thread only.
#pragma once

#include <cstdint>

class cJobDesc;
class cUi;

namespace seqcommon {

// The sound classes of the one-shot cues: the columns of the application's volume table.
enum SE_CLASS : int32_t {
  kSE_START = 3,   // the race-start cues
  kSE_MENU = 4,    // selection cues: "cursol_move", "kettei_norm", "cancel", "complete", "time_aleat_light"
  kSE_FINISH = 5,  // announcements, and the error cue "miss"
};
constexpr SE_CLASS kSE_ERROR = kSE_FINISH;

// The three streamed players of the application.
enum SONG_PLAYER : int32_t { kSONG_MUSIC = 0, kSONG_SECOND = 1, kSONG_THIRD = 2 };

// Lamp masks of the first lamp word.
constexpr uint32_t kLAMP_START = 0x80;
constexpr uint32_t kLAMP_VIEW = 0x40;
constexpr uint32_t kLAMP_START_VIEW = 0xC0;

// The volume of a cue of that class in the current mode, as the sound kit takes it: the mode
// volume / 255, kept within 0.001 and 1.
float cueVolume(SE_CLASS soundClass);
// Plays the cue once on a free sound-effect player of the application at its class's volume;
// nothing without an application, a sound service or a cue sheet.
void playCue(const char* cue, SE_CLASS soundClass = kSE_MENU);
// Starts the song on one of the three streamed players at the output volume of the volume byte
// (volume table entry, the byte capped at 255). False when it could not start.
bool playSong(SONG_PLAYER player, const char* cue, int32_t volumeByte, bool loop = false);

// Writes the first lamp word and restarts the blink.
void setLamps(uint32_t mask);
// Both lamp words 0.
void lampsOff();

// START held while VIEW CHANGE is pressed, or START pressed while VIEW CHANGE is held.
bool isStartAndView(const cUi& ui);
// START held while the TEST switch is on.
bool isStartAndTest(const cUi& ui);
// The installed input (null before the application made one).
cUi* ui();
// START pressed this frame.
bool isStartPressed();
// isStartAndView and isStartAndTest on the installed input (false without one).
bool isStartAndView();
bool isStartAndTest();

// The network is usable: the Ethernet link up, the start-up state settled, the network service
// connected and authorised, and the player-database server reachable.
bool isNetworkUsable();

// The game time now (milliseconds).
int32_t now();
// True once the game time has reached the deadline; safe across the wrap of the clock.
inline bool isTimeReached(int32_t nowMs, int32_t deadline) {
  return static_cast<int32_t>(static_cast<uint32_t>(nowMs) - static_cast<uint32_t>(deadline)) >= 0;
}
inline bool isTimeReached(int32_t deadline) { return isTimeReached(now(), deadline); }
// Now + ms on the wrapping clock.
inline int32_t deadlineIn(int32_t ms) {
  return static_cast<int32_t>(static_cast<uint32_t>(now()) + static_cast<uint32_t>(ms));
}

// True while the job is queued or running (neither idle, cancelled nor done).
bool isJobBusy(const cJobDesc& job);
// Cancels the job when it is queued, else asks it to terminate, sleeps 10 ms and looks again,
// until the job is not running. Without a job pool a queued job is marked cancelled.
void stopJob(cJobDesc& job);
// What a sequence's onExit does with a job it owns: up to `rounds` rounds of cancel (else
// terminate) and a sleep of roundMs while the job is busy, then stopJob, so the descriptor is
// free when this returns.
void releaseJob(cJobDesc& job, int32_t rounds = 99, uint32_t roundMs = 100);
// The descriptor reset for a new request (state idle, no function or data, result 0); a job
// still busy is stopped first, so a reset never meets a running job.
void resetJob(cJobDesc& job);

}  // namespace seqcommon
