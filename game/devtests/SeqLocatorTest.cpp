// seqLocatorTest: two clocks in debug text over an empty tree.
#include "game/devtests/SeqLocatorTest.h"

#include "engine/node/zirn_tree.h"
#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "game/camera/ViewerCamera.h"
#include "game/devtests/DevCamera.h"
#include "game/devtests/SeqTimer.h"

// Shows the game clock and a pausable sequence timer as debug text while an empty scene tree and a
// viewer camera run behind them. onCreate takes a timer, a tree and a camera slot, the per-frame
// calls use them, and onExit gives them back.
seqLocatorTest::seqLocatorTest() = default;
seqLocatorTest::~seqLocatorTest() = default;

void seqLocatorTest::onCreate(void*) {
  slTimer = seqtimer::create();
  pTree = std::make_unique<_sTree>();
  pTree->reportRoot();
  slPausePresses = 0;
  slCamera = devcamera::addActive(devcamera::first(), new cViewerCamera);
}

void seqLocatorTest::onTick(void*) {
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_END)) seqtimer::press(slTimer, slPausePresses);
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_BACKSPACE)) kill();
}

void seqLocatorTest::onUpdate(void*) {
  if (pTree != nullptr) pTree->update();
}

void seqLocatorTest::onDraw(void*) {
  const int32_t game = cTimer::getGameTime();
  _sFix::put(2, 2, _sFix::kFIX_COLOR_WHITE, "SysTimer : %010d[ms]", game);
  _sFix::put(2, 3, _sFix::kFIX_COLOR_WHITE, "SeqTimer : %010d[ms]", seqtimer::elapsed(slTimer));
  _sFix::put(2, 4, _sFix::kFIX_COLOR_WHITE, "SeqLocatorTest");
  if (pTree != nullptr) pTree->addScene(static_cast<_sSceneManager*>(nullptr));
  // Bits 9 and 10 of the millisecond clock make the prompt blink: in each 2048 ms it is hidden for
  // the first 512 and shown for the other 1536.
  if (((game >> 8) & 6) != 0) _sFix::put(20, 16, _sFix::kFIX_COLOR_WHITE, "Press BackSpace to return");
}

void seqLocatorTest::onExit(void*) {
  pTree.reset();
  seqtimer::release(slTimer);
  // Names the same channel as onCreate, because the slot was handed out by that channel.
  devcamera::remove(devcamera::first(), slCamera);
}
