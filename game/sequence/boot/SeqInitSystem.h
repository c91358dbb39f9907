// seqInitSystem: the system step of the start-up chain; the cabinet's services are up before
// the tree starts, so it ends at its first tick (result 0).
#pragma once

#include "game/app/Sequence.h"

class seqInitSystem : public cSequence {
public:
  void onTick(void* arg) override;
  void makeName() override;
};
