// seqNewsTest: the first phase and the way out.
#include "game/devviewers/SeqNewsTest.h"

#include <cstdio>

#include "game/devviewers/DevExit.h"
#include "game/screens2d/VostAdvMessage.h"

seqNewsTest::~seqNewsTest() { deleteWindows(); }

void seqNewsTest::makeName() {
  constexpr size_t kNameSize = 16;
  delete[] strName;
  strName = new char[kNameSize];
  std::snprintf(strName, kNameSize, "NewsTest");
}

// Runs from both onExit and the destructor; clearing each pointer makes the second pass do
// nothing.
void seqNewsTest::deleteWindows() {
  for (cVostAdvMessage*& window : apWindow) {
    delete window;
    window = nullptr;
  }
}

void seqNewsTest::tickInitialize() {
  // Latches: once set, bStarted is not cleared here.
  if (bPhaseChanged) bStarted = true;
}

void seqNewsTest::onTick(void*) {
  // Phase 0 and below count as the first phase.
  if (slPhase <= 0) tickInitialize();
  if (devexit::requested()) kill();
}

void seqNewsTest::onExit(void*) { deleteWindows(); }
