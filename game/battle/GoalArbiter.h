// The goal arbitration of a battle race: the own goal record is sent to the peer every tick of
// the goal wait, and once the peer's record has arrived both are averaged into the race's
// result; a peer record that never comes (or comes after the goal wait) leaves the own values.
// The record is sent on after the average was taken: the peer may not have had one yet.
//
// States: 0 nothing to send, 1 the own record is out and unanswered, 2 arbitrated (still sent).
//
// Main thread only; the notifier is filled on the UDP client's receive job.
#pragma once

#include <cstdint>

#include "game/battle/GoalRecord.h"

class cUDPNotifier;
class iMatchInterface;

namespace battle {

class cGoalArbiter {
public:
  enum STATE : int32_t { kIDLE = 0, kSENDING = 1, kARBITRATED = 2 };
  using SendFunction = void (*)(void* context, const uint8_t* bytes, int32_t length);

  // The own record: both cars' totals (0 for a car with an unfinished section) and the race
  // value seen from car 0 (negated when the own car is car 1).
  void begin(const int32_t totals[2], float ownRaceValue, int32_t ownSlot);
  // One tick of the goal wait: sends the own record (kSENDING and kARBITRATED); polls the
  // notifier and averages a received record once.
  void tick(cUDPNotifier* notifier, iMatchInterface* cipher, SendFunction send, void* context);
  // The goal wait is over: later ticks neither send nor take a record.
  void finish() { bFinished = true; }
  // The end of the goal wait: the result (the mean, or the own record unanswered).
  const sGoalRecord& result() const { return state == kARBITRATED ? arbitrated : own; }

  STATE getState() const { return state; }
  const sGoalRecord& getOwn() const { return own; }

  // A car's total of its section times, or 0 as soon as one section is 0.
  static int32_t total(const int32_t* sections, int32_t count);

private:
  STATE state = kIDLE;
  bool bFinished = false;
  sGoalRecord own;
  sGoalRecord arbitrated;
};

}  // namespace battle
