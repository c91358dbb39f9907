// seqMomentumTest: two clocks in debug text.
#include "game/devtests/SeqMomentumTest.h"

#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "game/camera/ViewerCamera.h"
#include "game/devtests/DevCamera.h"
#include "game/devtests/SeqTimer.h"
#include "game/input/Ui.h"

// Shows the game clock and a pausable sequence timer as debug text over a viewer camera. onCreate
// takes the timer and the camera slot, onTick handles the pause and exit keys, and onExit gives
// both back.
seqMomentumTest::~seqMomentumTest() = default;

void seqMomentumTest::onCreate(void*) {
  slTimer = seqtimer::create();
  // Starts the count at this moment; the lookup can yield null, in which case the start is left
  // alone.
  if (sTimerData* t = seqtimer::get(slTimer)) t->start = seqtimer::now();
  slPausePresses = 0;
  slCamera = devcamera::addActive(devcamera::current(), new cViewerCamera);
  slTicks = 0;
}

void seqMomentumTest::onTick(void*) {
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_END)) seqtimer::press(slTimer, slPausePresses);
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_BACKSPACE)) kill();
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  // A second way out through the game's own input, skipped while no cUi instance exists.
  if (ui != nullptr && (ui->ulTrg & cUi::kBTN_ESCAPE) != 0) kill();
  if (++slTicks > 240) slTicks = 0;
}

void seqMomentumTest::onUpdate(void*) {}

void seqMomentumTest::onDraw(void*) {
  const int32_t game = cTimer::getGameTime();
  _sFix::put(2, 2, _sFix::kFIX_COLOR_WHITE, "SysTimer : %010d[ms]", game);
  _sFix::put(2, 3, _sFix::kFIX_COLOR_WHITE, "SeqTimer : %010d[ms]", seqtimer::elapsed(slTimer));
  // Blinks with the game clock, so pausing the sequence timer does not stop it: at 400 ms the
  // prompt is hidden, at 600 ms it is shown.
  if (((game >> 8) & 6) != 0) _sFix::put(20, 16, _sFix::kFIX_COLOR_WHITE, "Press BackSpace to return");
}

void seqMomentumTest::onExit(void*) {
  seqtimer::release(slTimer);
  devcamera::remove(devcamera::current(), slCamera);
}
