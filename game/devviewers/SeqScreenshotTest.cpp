// seqScreenshotTest: waits to be left.
#include "game/devviewers/SeqScreenshotTest.h"

#include "game/devviewers/DevExit.h"

seqScreenshotTest::~seqScreenshotTest() = default;

void seqScreenshotTest::onTick(void*) {
  if (devexit::requested()) kill();
}
