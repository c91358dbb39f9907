// The program's default game, linked only into `vantor` (put together in the root
// CMakeLists.txt) until the game's own start-up hooks take its place. It starts the engine at
// the configured size with one worker, the cabinet platform library (credits, backup memory,
// base-board stand-in) and the PC input driver, and shows the driving inputs in the window:
// the wheel turns the colour's hue, the accelerator brightens it and the brake tints it red.
// The cabinet services run as the game runs them (cSystem: configuration from "vantor.ini" and
// the operator record, backup memory, bookkeeping, the cabinet's credit handler waiting for a
// game start); coins (F12) and the credit text are reported on the standard output. The
// network modules come next: the cabinet's own address ("LocalHost IPAddr", loopback's where
// the host has no cabinet interface) and the online-service wrapper, which waits for the
// network start sequence (or starts at once with the test option). The course, car and rival
// databases load from the data tree after the cabinet services, in that order, and their sizes
// are reported. Escape ends the program.
#include <cstdio>

#include "cabinet/ArcadeManager.h"
#include "game/app/Application.h"
#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "engine/system/MatrixStack.h"
#include "engine/system/System.h"
#include "game/input/UiPc.h"
#include "game/network/OstravWrapper.h"
#include "game/network/Socket.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/RivalDB.h"
#include "game/renderer/opengl/ClearScreen.h"
#include "game/util/Credit.h"
#include "game/util/System.h"

namespace {

cApplication g_app;  // the settings-file name and the coin toggle
cUiPc* g_pUi = nullptr;
cSystem* g_pSystem = nullptr;
cOstravWrapper* g_pOstrav = nullptr;
cCourseDB* g_pCourses = nullptr;
cCarDB* g_pCars = nullptr;
cRivalDB* g_pRivals = nullptr;
int32_t g_lastCoins = -1;

// Fully saturated colour of a hue in [0, 1).
void hueToRgb(float hue, float* r, float* g, float* b) {
  const float h = hue * 6.0f;
  const int sector = static_cast<int>(h) % 6;
  const float f = h - static_cast<float>(static_cast<int>(h));
  const float rise = f;
  const float fall = 1.0f - f;
  const float table[6][3] = {{1, rise, 0}, {fall, 1, 0}, {0, 1, rise}, {0, fall, 1}, {rise, 0, 1}, {1, 0, fall}};
  *r = table[sector][0];
  *g = table[sector][1];
  *b = table[sector][2];
}

void reportCredits() {
  cCredit* credit = g_pSystem->pCredit;
  const int32_t coins = credit->getCoins();
  if (coins == g_lastCoins) return;
  g_lastCoins = coins;
  std::printf("credits: %d (coins %d): %s\n", credit->getCredits(), coins, credit->getCreditString(0));
  std::fflush(stdout);
}

}  // namespace

void _sSystem::userInitialize() {
  std::snprintf(strTitleName, kTitleSize, "%s", "Vantor");
  nWorkerThreads = 1;
  ulFlags |= kFLAG_THREAD_SAFE_X;
  initialize(nullptr, 0);
  _sMatrixStack::reset();
  g_pSystem = new cSystem;
  cSystem::_pInstance = g_pSystem;
  g_pSystem->initialize();
  g_pUi = new cUiPc;
  cUi::pInstance = g_pUi;
  g_pUi->initialize();
  g_pSystem->initCredit();
  g_pSystem->pCredit->setCreditParam();
  g_pSystem->pCredit->nCreditMode = kCREDIT_MODE_START;
  g_pSystem->Backup.create();
  g_pSystem->Backup.getBookKeeping().updateMonthlyStatistics();
  g_pSystem->Backup.update();
  cSocket::initialize();
  g_pOstrav = new cOstravWrapper;
  cOstravWrapper::_pInstance = g_pOstrav;
  if (g_app.bTestFlag) g_pOstrav->initialize(false);
  g_pCourses = cCourseDB_Dynamic::create();
  g_pCars = cCarDB_CSV::create();
  g_pRivals = cRivalDB_Dynamic::create();
  std::printf("databases: %d courses, %d car makers with %d cars, %d rivals\n", g_pCourses->getCourseCount(),
              g_pCars->getMakerCount(), g_pCars->getCarCount(), g_pRivals->getRivalCount());
  std::fflush(stdout);
}

void _sSystem::userExecute() {
  _sFix::clear();
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE)) {
    terminate();
    return;
  }
  g_pUi->execute();
  g_pSystem->execute();
  g_pOstrav->execute();
  reportCredits();
  g_pUi->postExecute();
  if ((ulFlags & kFLAG_GRAPHICS_UP) == 0) return;

  // Centre wheel: green; full left and right lock a third of the colour circle either way.
  const float hue = 1.0f / 3.0f + static_cast<float>(g_pUi->scSteer) / 128.0f / 3.0f;
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  hueToRgb(hue < 0.0f ? hue + 1.0f : hue, &r, &g, &b);
  const float light = 0.25f + 0.75f * static_cast<float>(g_pUi->ucAccel) / 255.0f;
  const float brake = static_cast<float>(g_pUi->ucBrake) / 255.0f;
  gameClearScreen(r * light * (1.0f - brake) + brake, g * light * (1.0f - brake), b * light * (1.0f - brake));
}

void _sSystem::userTerminate() {
  if (g_pOstrav != nullptr) {
    g_pOstrav->terminate();
    cOstravWrapper::_pInstance = nullptr;
    delete g_pOstrav;
    g_pOstrav = nullptr;
  }
  // In the reverse order of their making: the rivals read the cars and courses.
  delete g_pRivals;
  g_pRivals = nullptr;
  delete g_pCars;
  g_pCars = nullptr;
  delete g_pCourses;
  g_pCourses = nullptr;
  if (g_pUi != nullptr) {
    g_pUi->terminate();
    cUi::pInstance = nullptr;
    delete g_pUi;
    g_pUi = nullptr;
  }
  if (g_pSystem != nullptr) {
    g_pSystem->Backup.update();
    cSystem::_pInstance = nullptr;
    delete g_pSystem;
    g_pSystem = nullptr;
  }
  arcade::_sArcadeManager::terminate();
}
