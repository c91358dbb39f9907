// seqVostGenerator: one screen object at the timer's pace.
#include "game/devviewers/SeqVostGenerator.h"

#include "game/devtests/SeqTimer.h"
#include "game/input/Ui.h"

// Owns one screen object and one timer: the constructor ties the object to its resource, each
// update turns the timer's advance into frames and steps the object by it, and each draw shows the
// result.
seqVostGenerator::seqVostGenerator(const char*, const char*) {
  slTimer = seqtimer::create();
  object.initialize(&resource, 0);
}

seqVostGenerator::~seqVostGenerator() {
  seqtimer::release(slTimer);
  resource.destroy();
  object.destroy();
}

void seqVostGenerator::onTick(void*) {
  object.setMatrix(_sSerial::_sMatrix34::unit);
  object.fSpeed = 1.0f;
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  if (ui != nullptr && (ui->ulTrg & cUi::kBTN_ESCAPE) != 0) kill();
}

void seqVostGenerator::onUpdate(void*) {
  slPrevious = slCurrent;
  slCurrent = seqtimer::elapsed(slTimer);
  // Milliseconds to frames: an advance of 50 gives 50 * 0.001 * 60 = 3.
  fLastStep = static_cast<float>(slCurrent - slPrevious) * 0.001f * 60.0f;
  object.onUpdate(fLastStep);
}

void seqVostGenerator::onDraw(void*) { object.onDraw(); }
