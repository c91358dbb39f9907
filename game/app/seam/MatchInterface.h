// iMatchInterface: the matching of a battle (cMatchInterface: online or in-store) as the game
// session and the race use it: leaving the matching, its progress (0 idle, 12 an incoming
// challenger found), the common start time and aborting the battle. The session owns the one
// in use and deletes it through the virtual destructor.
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
};
