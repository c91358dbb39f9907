// iGhostResource: the application's ghost record (cGhostResource) as the race uses it: its
// state (0 empty, 1 recording, 2 holding a complete ghost), arming a recording for a number of
// cars (21,600 frames a car of cleared 44-byte records, no frames yet, start and end positions
// zero, state 1), storing one car's state for a frame, closing the recording, saving it under a
// name prefix (the service completes the name and reports it), loading a ghost file for
// playback, the replay stock files and emptying the record. The application holds one through
// its ghost pointer and empties it in its teardown.
#pragma once

#include <cstdint>

class cActor;
class cCarState;

class iGhostResource {
public:
  enum STATE : int32_t {
    kSTATE_EMPTY = 0,
    kSTATE_RECORDING = 1,
    kSTATE_READY = 2,
  };
  static constexpr int32_t kFramesPerCar = 21600;  // 6 minutes at 60 frames a second
  static constexpr int32_t kRecordSize = 44;
  static constexpr uint32_t kNameSize = 260;

  virtual ~iGhostResource() = default;

  virtual int32_t getState() const = 0;
  // Arms a recording for cars cars.
  virtual void openRecording(long cars) = 0;
  // One car's state of a frame; a car or frame outside the record is ignored (false).
  virtual bool set(long car, long frame, long raceTime, long raceState, const cCarState* state) = 0;
  virtual void closeRecording(unsigned long courseKey, cActor* actor0, cActor* actor1, long localSlot, long music) = 0;
  // Writes the ghost file whose name begins with prefix; its full name (kNameSize bytes) in
  // nameOut. False when nothing was written.
  virtual bool save(const char* prefix, unsigned long courseKey, cActor* actor0, cActor* actor1, long localSlot,
                    long music, char* nameOut) = 0;
  virtual bool load(const char* path) = 0;
  // Removes the file named by the session's temporary ghost path (when it is not empty), then
  // the path of replay stock file index, or null when there is none. A negative index picks no
  // file: the call then only removes the temporary ghost.
  virtual const char* getReplayStockFile(long index) = 0;
  // Empties the record: buffer freed, counts and positions zero, state 0.
  virtual void reset() = 0;
};
