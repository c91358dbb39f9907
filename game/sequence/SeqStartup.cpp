// The placeholder root sequence: its debug-text lines are the game time, the pause state, the
// pending error, the frame rate with the last frame's CPU and GPU times, and the credit text;
// the credit handler draws the credit line and the coin prompt.
#include "game/sequence/SeqStartup.h"

#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/Application.h"
#include "game/app/Timer.h"
#include "game/util/Credit.h"
#include "game/util/System.h"

namespace {

cCredit* credit() {
  const cSystem* system = cSystem::_pInstance;
  return system != nullptr ? system->pCredit : nullptr;
}

}  // namespace

void seqStartup::onCreate(void*) {
  if (cCredit* c = credit()) c->nCreditMode = kCREDIT_MODE_START;
}

void seqStartup::onExit(void*) {
  if (cCredit* c = credit()) c->nCreditMode = kCREDIT_MODE_NONE;
}

// In the update pass, which runs while the game is paused too: the exit then follows at the
// next tick.
void seqStartup::onUpdate(void*) {
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE)) kill();
}

void seqStartup::onDraw(void*) {
  const cApplication* app = cApplication::pInst;
  const int32_t time = cTimer::_pInstance != nullptr ? cTimer::getGameTime() : 0;
  _sFix::put(0, 0, _sFix::kFIX_COLOR_WHITE, "game time %d.%03d s", time / 1000, time % 1000);
  _sFix::put(0, 1, _sFix::kFIX_COLOR_WHITE, "%s", app != nullptr && app->bPause ? "paused" : "running");
  _sFix::put(0, 2, app != nullptr && app->slErrorCode != 0 ? _sFix::kFIX_COLOR_RED : _sFix::kFIX_COLOR_WHITE,
             "error %d", app != nullptr ? app->slErrorCode : 0);
  _sFix::put(0, 3, _sFix::kFIX_COLOR_GREY, "FPS %.1f CPU %u GPU %u", static_cast<double>(_sSystem::getFPS()),
             _sSystem::ulPrevCPUTime, _sSystem::ulPrevGPUTime);
  cCredit* c = credit();
  if (c == nullptr) return;
  _sFix::putPlain(0, 4, _sFix::kFIX_COLOR_WHITE, c->getCreditString(0));
  c->displayCreditInfo(static_cast<uint32_t>(time), true);
}
