// seqInitialize: the start-up chain, the first child of the root. It shows the "Initializing"
// dialog and runs, one after the other, the system step, the car-model cache fill, the
// steering-wheel start-up, the card-unit start-up with its cleaning reminders, and then either
// the network start-up and the download of the network settings (a cabinet on the store's
// server box) or the pair link with the partner cabinet. It ends with result 1.
//
// Phases: 0 system, 5 model, 2 wheel, 4 card, 1 network or pair link, 3 network data.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class seqInitialize : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_SYSTEM = 0,
    kPHASE_NETWORK = 1,
    kPHASE_WHEEL = 2,
    kPHASE_NETWORK_DATA = 3,
    kPHASE_CARD = 4,
    kPHASE_MODEL = 5,
  };
  static constexpr uint32_t kPlayState = 0x00FF0000;

  seqInitialize() = default;

  void onCreate(void* arg) override;
  void onExit(void* arg) override;
  void childTerminationHandler(long child, long result) override;
  void makeName() override;

private:
  void next(int32_t phase, cSequence* child);
};
