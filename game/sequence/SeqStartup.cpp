// The placeholder root sequence.
#include "game/sequence/SeqStartup.h"

#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "game/app/Application.h"
#include "game/app/Timer.h"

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
}
