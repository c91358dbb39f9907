/*
 * Implements a ring buffer on one heap array, where the oldest index and the count alone decide
 * which slots are live, so removing a command leaves its slot's contents in place.
 */
#include "game/util/CommandQueue.h"

cCommandQueue::~cCommandQueue() { destroy(); }

void cCommandQueue::initialize(uint32_t capacity) {
  destroy();
  if (capacity != 0) {
    pCommands = new sCommand[capacity]();
    ulCapacity = capacity;
  }
}

void cCommandQueue::destroy() {
  delete[] pCommands;
  pCommands = nullptr;
  ulCapacity = 0;
  ulCount = 0;
  ulOldest = 0;
}

void cCommandQueue::postCommand(uint32_t type, uint32_t param, int32_t param2) {
  // Also covers the capacity 0 of a queue that was never initialised.
  if (ulCount >= ulCapacity) return;
  pCommands[getEndIndex()] = sCommand{type, param, param2};
  ++ulCount;
}

bool cCommandQueue::getCommand(sCommand& out) const {
  if (ulCount == 0) return false;
  out = pCommands[ulOldest];
  return true;
}

bool cCommandQueue::getLastCommand(sCommand& out) const {
  if (ulCount == 0) return false;
  out = pCommands[wrap(ulOldest + ulCount - 1)];
  return true;
}

void cCommandQueue::removeCommand() {
  if (ulCount == 0) return;
  ulOldest = wrap(ulOldest + 1);
  --ulCount;
}

void cCommandQueue::removeLastCommand() {
  if (ulCount == 0) return;
  --ulCount;
}

// The oldest index stays below the capacity and the count never exceeds it, so one subtraction in
// wrap is enough: capacity 8, oldest 6, count 5 gives 11, hence slot 3.
uint32_t cCommandQueue::getEndIndex() const { return wrap(ulOldest + ulCount); }
