// seqStartup: the root sequence of the game flow. Until the boot and entry sequences exist it
// is a placeholder: it shows the game time, the pause state and the pending system error on
// the debug-text overlay, and Escape ends it, which empties the tree and ends the program.
#pragma once

#include "game/app/Sequence.h"

class seqStartup : public cSequence {
public:
  seqStartup() = default;

  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
};
