// iMatchInterface: the matching of a battle (cMatchInterface: online or in-store) as the game
// session and the race use it: leaving the matching, its progress (0 idle, 12 an incoming
// challenger found), the common start time, aborting the battle and the coding of its UDP
// packets. The session owns the one in use and deletes it through the virtual destructor.
#pragma once

#include <cstdint>

class iMatchInterface {
public:
  static constexpr int32_t kPROGRESS_IDLE = 0;
  static constexpr int32_t kPROGRESS_INCOMING = 12;

  virtual ~iMatchInterface() = default;
  virtual void leave() = 0;
  virtual int32_t getProgress() const = 0;
  virtual int32_t getStartTime() const = 0;
  virtual void abort() = 0;
  // Every UDP packet the race exchanges with the opponent passes through these (the in-store
  // and plain forms leave it unchanged).
  virtual int32_t encodePacket(void* /*packet*/) { return 0; }
  virtual void decodePacket(void* /*packet*/, long /*length*/) {}

  // Seconds from the start of the matching to the match decision, -1 until decided (the
  // player database reports it with the battle).
  int32_t getMatchingWaitTime() const { return slMatchingWaitTime; }

protected:
  int32_t slMatchingWaitTime = -1;
};
