// The goal arbitration.
#include "game/battle/GoalArbiter.h"

#include "game/network/UDPWatcher.h"

namespace battle {

void cGoalArbiter::begin(const int32_t totals[2], float ownRaceValue, int32_t ownSlot) {
  own = sGoalRecord();
  own.aslTotal[0] = totals[0];
  own.aslTotal[1] = totals[1];
  own.fRaceValue = ownSlot == 0 ? ownRaceValue : -ownRaceValue;
  state = kSENDING;
  bFinished = false;
}

void cGoalArbiter::tick(cUDPNotifier* notifier, iMatchInterface* cipher, SendFunction send, void* context) {
  if (bFinished) return;
  // Sent on after the partner's record came in: this cabinet's earlier records may all have
  // been lost, and without one the partner would keep its own values while this one stores the
  // mean, so that the two cabinets' results of one race would differ.
  if (state != kIDLE && send != nullptr) {
    uint8_t bytes[sGoalRecord::kSize];
    own.encode(bytes, cipher);
    send(context, bytes, sGoalRecord::kSize);
  }
  if (state == kARBITRATED || notifier == nullptr) return;
  uint8_t received[sGoalRecord::kSize];
  if (!notifier->getData(received)) return;
  sGoalRecord peer;
  if (!peer.read(received, sizeof received, cipher)) return;
  arbitrated = sGoalRecord::mean(own, peer);
  state = kARBITRATED;
}

int32_t cGoalArbiter::total(const int32_t* sections, int32_t count) {
  int32_t sum = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (sections == nullptr || sections[i] == 0) return 0;
    sum += sections[i];
  }
  return sum;
}

}  // namespace battle
