// The test mode's sequence.
#include "game/testmode/SeqTestmode.h"

#include "cabinet/ArcadeManager.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Fix.h"
#include "engine/system/System.h"
#include "game/app/Application.h"
#include "game/app/Timer.h"
#include "game/playerdata/CardIF.h"
#include "game/testmode/TclSystem.h"

#include <cstring>

namespace {

void clearDepthOnly() {
  if (_sSceneManager* scene = _sSceneManager::get(seqTestmode::kSceneManager)) {
    scene->setViewportClearMode(false, true, _sSerial::_sColor8{seqTestmode::kClearColour});
  }
}

}  // namespace

void seqTestmode::makeName() {
  static const char kName[] = "Testmode";
  delete[] strName;
  strName = new char[sizeof kName];
  std::memcpy(strName, kName, sizeof kName);
}

void seqTestmode::onCreate(void*) {
  if (cApplication* app = cApplication::pInst) app->ulCabinetStatus = kCabinetStatus;
  TclSystem::initialize();
  clearDepthOnly();
  bCardInitialising = false;
  if (cCardIF* card = Card()) {
    card->initialize();
    bCardInitialising = card->_enable;
  }
}

void seqTestmode::onUpdate(void*) {
  if (bCardInitialising) {
    cCardIF* card = Card();
    const long now = cTimer::_pInstance != nullptr ? static_cast<long>(cTimer::getGameTime()) : 0;
    if (card == nullptr || card->initPolling(now)) bCardInitialising = false;
    return;
  }
  if (bEnded) return;
  if (TclSystem::onTickInTestMode()) {
    bMarkerWritten = arcade::_sArcadeManager::prepareJumpToTestMode();
    bEnded = true;
    kill();
  }
}

void seqTestmode::onDraw(void*) {
  if (bCardInitialising) {
    const int32_t column = static_cast<int32_t>(_sSystem::ulWindowSizeX / 16) - 9;
    const int32_t row = static_cast<int32_t>(_sSystem::ulWindowSizeY / 32);
    _sFix::put(column, row, "Initializing Card I/F");
    return;
  }
  TclSystem::OnDisplay();
}

void seqTestmode::onTick(void*) {}

void seqTestmode::onExit(void*) {
  clearDepthOnly();
  TclSystem::terminate();
}
