// The default attract loop: the logo and version, the kit demo, the debug lines, the credit
// line and the coin prompt, and the paid start.
#include "game/sequence/seam/DefaultAttract.h"

#include <cstring>

#include "engine/system/Fix.h"
#include "engine/system/System.h"
#include "game/app/Application.h"
#include "game/app/Timer.h"
#include "game/input/Feedback.h"
#include "game/input/Ui.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/util/Credit.h"
#include "game/util/System.h"
#include "kit2d/velk_trunk.h"

namespace {

// Null without a system or without a credit handler, so callers test the result each time.
cCredit* credit() {
  const cSystem* system = cSystem::_pInstance;
  return system != nullptr ? system->pCredit : nullptr;
}

}  // namespace

seqDefaultAttract::seqDefaultAttract() = default;

// Covers a sequence destroyed without onExit. After onExit, releaseKitDemo finds its pointers and
// flags cleared and leaves the 2D pass's camera alone.
seqDefaultAttract::~seqDefaultAttract() {
  endAttract();
  releaseKitDemo();
}

// strName is owned as a new[] array, so the old one is freed with delete[]. sizeof counts the
// terminator: 10 bytes for "Advertise".
void seqDefaultAttract::makeName() {
  static constexpr char kName[] = "Advertise";
  delete[] strName;
  strName = new char[sizeof kName];
  std::memcpy(strName, kName, sizeof kName);
}

void seqDefaultAttract::onCreate(void*) {
  if (cApplication* app = cApplication::pInst) app->ulGameMode = cApplication::kGAME_MODE_ADVERTISE;
  // The wheel rests while the attract loop runs.
  if (cFeedback* feedback = cFeedback::pInstance) feedback->servoOff();
  if (cCredit* c = credit()) c->nCreditMode = kCREDIT_MODE_START;
  // May return without starting when the scene managers are not there yet; updateKitDemo asks
  // again each frame.
  requestKitDemo();
  startAttract();
}

void seqDefaultAttract::startAttract() {
  // When either manager is missing, pVersion stays null: onUpdate skips it and isShowingVersion
  // gives false.
  if (cVostPackManager::g_pVostPackManager == nullptr || cVostManager::g_pVostManager == nullptr) return;
  cVostPackManager::resetCurrent();
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_ADV);
  if (cVostAdvPack* pack = cVostPackManager::getAdvPack()) {
    pack->initialize();
    pack->startTorvLogo(0);
  }
  pVersion = std::make_unique<cVostAdvVersion>(kVersionText);
}

void seqDefaultAttract::endAttract() {
  pVersion.reset();
  if (cVostPackManager::getAdvPack() != nullptr) cVostPackManager::resetCurrent();
}

void seqDefaultAttract::onTick(void*) {
  // A paid start: START pressed and the credit handler takes the game start's cost (free play
  // and a cabinet without a credit handler need no payment).
  const cUi* ui = cUi::pInstance;
  if (ui == nullptr || (ui->ulTrg & cUi::kBTN_START) == 0) return;
  cCredit* c = credit();
  if (c != nullptr && !c->isEnough()) return;
  // The result is set before kill() so that whoever reads it after the end finds the paid start.
  slResult = kRESULT_GAME_START;
  kill();
}

void seqDefaultAttract::onExit(void*) {
  // Undoes the mode set in onCreate, so the start mode does not outlast the attract loop.
  if (cCredit* c = credit()) c->nCreditMode = kCREDIT_MODE_NONE;
  endAttract();
  releaseKitDemo();
}

void seqDefaultAttract::onUpdate(void*) {
  // The flag is set only once a manager took the fade, so a manager that appears late still gets
  // its opening fade, and just once.
  if (!bFadeStarted && cVostManager::g_pVostManager != nullptr) {
    cVostManager::g_pVostManager->FadeIn(kOpeningFadeFrames);
    bFadeStarted = true;
  }
  if (pVersion != nullptr) pVersion->calc(1);
  // False while the demo loads or after it failed; exec begins in the frame in which the trunk
  // starts.
  if (updateKitDemo()) execKitDemo();
}

void seqDefaultAttract::onDraw(void*) {
  drawKitDemo();
  const cApplication* app = cApplication::pInst;
  const int32_t time = cTimer::_pInstance != nullptr ? cTimer::getGameTime() : 0;
  // The game time is in milliseconds: 5007 prints as "5.007", with %03d keeping the leading zeros.
  _sFix::put(0, 0, _sFix::kFIX_COLOR_WHITE, "game time %d.%03d s", time / 1000, time % 1000);
  _sFix::put(0, 1, _sFix::kFIX_COLOR_WHITE, "%s", app != nullptr && app->bPause ? "paused" : "running");
  _sFix::put(0, 2, app != nullptr && app->slErrorCode != 0 ? _sFix::kFIX_COLOR_RED : _sFix::kFIX_COLOR_WHITE,
             "error %d", app != nullptr ? app->slErrorCode : 0);
  _sFix::put(0, 3, _sFix::kFIX_COLOR_GREY, "FPS %.1f CPU %u GPU %u", static_cast<double>(_sSystem::getFPS()),
             _sSystem::ulPrevCPUTime, _sSystem::ulPrevGPUTime);
  if (pKitTrunk != nullptr) _sFix::put(0, 5, _sFix::kFIX_COLOR_GREY, "kit notices: %u", ulKitNotices);
  cCredit* c = credit();
  // Row 4 and the coin prompt need the credit handler, so they come last and the other rows appear
  // without it.
  if (c == nullptr) return;
  _sFix::putPlain(0, 4, _sFix::kFIX_COLOR_WHITE, c->getCreditString(0));
  c->displayCreditInfo(static_cast<uint32_t>(time), true);
}
