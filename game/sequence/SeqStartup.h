// seqStartup: the root sequence of the game flow. Until the boot and entry sequences exist it
// is a placeholder: it shows the game time, the pause state and the pending system error (with
// the frame rate and the credit text) on the debug-text overlay, waits for the payment of a
// game start, drawing the credit line and the coin prompt as the attract and entry screens do,
// and Escape ends it, which empties the tree and ends the program.
#pragma once

#include "game/app/Sequence.h"

class seqStartup : public cSequence {
public:
  seqStartup() = default;

  // The credit handler waits for a game start while it runs.
  void onCreate(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
};
