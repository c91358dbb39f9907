/*
 * Keeps the closing list in step with the choice, so end() plays list 3 after choice 1 and list 4
 * after choice 0.
 */
#include "game/screens2d/VostMissionSelect.h"

bool cVostMissionSelect::initialize(VelkDataInst* inst, unsigned long trunkNo, float speed) {
  ucChoice = 0;
  slClosingList = 4;
  return cRawVostEffect::initialize(inst, trunkNo, speed);
}

void cVostMissionSelect::change() {
  if (ucChoice == 0) {
    ucChoice = 1;
    swapMomlist(1, 0, 1, 1);
    slClosingList = 3;
  } else {
    ucChoice = 0;
    swapMomlist(1, 0, 2, 1);
    slClosingList = 4;
  }
}
