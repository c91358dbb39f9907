// The program's default game, linked only into `vantor` (put together in the root
// CMakeLists.txt) until the game's own start-up hooks take its place. It starts the engine at
// the configured size with one worker, the cabinet platform library (credits, backup memory,
// base-board stand-in) and the PC input driver, and draws the lit, textured square "quad_lit"
// (data/TEST/quad_lit.zfo) through a scene tree built from its skeleton on scene manager 5,
// with a perspective camera and one directional light; the wheel turns the square, and the
// background shows the driving inputs: the wheel turns the colour's hue, the accelerator
// brightens it and the brake tints it red. A bar along the bottom, immediate primitives on the
// 2D manager 4 (drawn after 5), shows the wheel position and both pedals.
// The cabinet services run as the game runs them (cSystem: configuration from "vantor.ini" and
// the operator record, backup memory, bookkeeping, the cabinet's credit handler waiting for a
// game start); coins (F12) and the credit text are reported on the standard output. The
// network modules come next: the cabinet's own address ("LocalHost IPAddr", loopback's where
// the host has no cabinet interface) and the online-service wrapper, which waits for the
// network start sequence (or starts at once with the test option). The course, car and rival
// databases load from the data tree after the cabinet services, in that order, and their sizes
// are reported. The debug-text overlay shows the frame counter, the frame rate, the last
// frame's CPU and GPU times and the credits at the top left. Escape ends the program.
#include <cmath>
#include <cstdio>

#include "cabinet/ArcadeManager.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_light.h"
#include "engine/node/zirn_tree.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Fix.h"
#include "engine/system/Interface.h"
#include "engine/system/MatrixStack.h"
#include "engine/system/System.h"
#include "game/app/Application.h"
#include "game/input/UiPc.h"
#include "game/network/OstravWrapper.h"
#include "game/network/Socket.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/RivalDB.h"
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

// The scene: manager 5 draws the square with the camera and the light.
constexpr unsigned long kSceneManager = 5;
constexpr unsigned long kOverlayManager = 4;
// The immediate work buffer's sizes: 4 MiB of vertices, one attribute per pool packet.
constexpr uint32_t kPrimitiveBytes = 4u << 20;
constexpr uint32_t kPrimitiveAttributes = 4096;
const char* const kQuadPath = "data/TEST/quad_lit.zfo";
_sSceneManager* g_pManager = nullptr;
_sSceneManager* g_pOverlay = nullptr;
_sCamera* g_pCamera = nullptr;
_sLight* g_pLight = nullptr;
_sSerial::_sSceneDatabase* g_pQuad = nullptr;
_sTree* g_pTree = nullptr;

void startScene() {
  g_pManager = new _sSceneManager;
  g_pManager->initialize(kSceneManager);
  g_pCamera = new _sCamera;
  g_pCamera->vPosition = {0.0f, 0.0f, 2.0f};
  g_pCamera->vInterest = {0.0f, 0.0f, 0.0f};
  g_pCamera->vUp = {0.0f, 1.0f, 0.0f};
  g_pCamera->vDirection = {0.0f, 0.0f, -1.0f};
  g_pCamera->setLookAt();
  const float aspect = static_cast<float>(_sSystem::ulWindowSizeX) / static_cast<float>(_sSystem::ulWindowSizeY);
  g_pCamera->setPerspective(0.9f, aspect, 0.1f, 100.0f);
  g_pManager->attachCamera(g_pCamera);
  // The overlay: screen pixels over the 3D picture, its own depth cleared, no colour clear.
  _sPrimitive::initializeWorkBuffer(kPrimitiveBytes, kPrimitiveAttributes);
  g_pOverlay = new _sSceneManager;
  g_pOverlay->initialize(kOverlayManager);
  g_pOverlay->setEnableClearColor(false);
  g_pOverlay->setEnableClearDepth(true);
  // The scene's start light, white, from above the camera's shoulder onto the square's face.
  g_pLight = new _sLight;
  g_pLight->initialize(_sLight::kKIND_DIRECTIONAL, 1);
  for (int i = 0; i < 3; ++i) {
    g_pLight->vAmbient[i] = 1.0f;
    g_pLight->vDiffuse[i] = 1.0f;
    g_pLight->vSpecular[i] = 1.0f;
  }
  g_pLight->vPosition = {0.0f, 10000.0f, 0.0f};
  const float n = 1.0f / std::sqrt(0.25f + 1.0f);
  g_pLight->vDirection = {0.0f, -0.5f * n, -1.0f * n};
  g_pLight->enable(true);
  g_pQuad = _sSerial::_sSceneDatabase::createFromFile(kQuadPath, 0, 0);
  if (g_pQuad == nullptr) {
    std::fprintf(stderr, "the scene database %s cannot be loaded: the background alone is drawn\n", kQuadPath);
    return;
  }
  g_pTree = new _sTree;
  g_pTree->initialize(g_pManager, g_pQuad);
}

void stopScene() {
  delete g_pTree;
  g_pTree = nullptr;
  if (g_pQuad != nullptr) g_pQuad->destroy();
  g_pQuad = nullptr;
  if (g_pLight != nullptr) g_pLight->terminate();
  delete g_pLight;
  g_pLight = nullptr;
  if (g_pManager != nullptr) g_pManager->terminate();
  delete g_pManager;
  g_pManager = nullptr;
  if (g_pOverlay != nullptr) g_pOverlay->terminate();
  delete g_pOverlay;
  g_pOverlay = nullptr;
  _sPrimitive::terminateWorkBuffer();
  delete g_pCamera;
  g_pCamera = nullptr;
}

// One rectangle in screen pixels as two triangles of coloured vertices, queued on the overlay.
void drawRect(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b) {
  const _sPolyVertexPC v[6] = {{x0, y0, 0, r, g, b, 255}, {x1, y0, 0, r, g, b, 255}, {x1, y1, 0, r, g, b, 255},
                               {x1, y1, 0, r, g, b, 255}, {x0, y1, 0, r, g, b, 255}, {x0, y0, 0, r, g, b, 255}};
  _sPrimitive::drawPrimitive(v, 6, 1, _sScene::kPRIMITIVETYPE_TRIANGLES, 0x9);
}

// The input bar along the bottom: a dark strip, the wheel's marker on a centre line, and the
// accelerator (green) and brake (red) filling from the middle outwards.
void drawInputBar(int8_t steer, uint8_t accel, uint8_t brake) {
  const float w = static_cast<float>(_sSystem::ulWindowSizeX);
  const float h = static_cast<float>(_sSystem::ulWindowSizeY);
  const float top = h - 40.0f;
  _sPrimitive::pSceneManagerCurrent = g_pOverlay;
  drawRect(0, top, w, h, 24, 24, 24);
  const float mid = w * 0.5f;
  drawRect(mid - 1, top + 4, mid + 1, top + 16, 128, 128, 128);
  const float x = mid + static_cast<float>(steer) / 128.0f * (mid - 8.0f);
  drawRect(x - 4, top + 4, x + 4, top + 16, 255, 255, 255);
  const float reach = mid - 8.0f;
  drawRect(mid, top + 22, mid + reach * static_cast<float>(accel) / 255.0f, top + 34, 40, 220, 60);
  drawRect(mid - reach * static_cast<float>(brake) / 255.0f, top + 22, mid, top + 34, 230, 40, 40);
  _sPrimitive::pSceneManagerCurrent = nullptr;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(v <= 0.0f ? 0.0f : v >= 1.0f ? 255.0f : v * 255.0f + 0.5f); }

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

// The debug text at the top left: the frame counter and the credits in white, the frame rate
// and the last frame's CPU and GPU times (microseconds) in grey.
void putStatusLines() {
  _sFix::put(0, 0, "FRAME %u", _sSystem::ulCount);
  _sFix::put(0, 1, _sFix::kFIX_COLOR_GREY, "FPS %.1f", static_cast<double>(_sSystem::getFPS()));
  _sFix::put(0, 2, _sFix::kFIX_COLOR_GREY, "CPU %u GPU %u", _sSystem::ulPrevCPUTime, _sSystem::ulPrevGPUTime);
  _sFix::putPlain(0, 3, _sFix::kFIX_COLOR_WHITE, g_pSystem->pCredit->getCreditString(0));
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
  // The debug-text overlay: its font from the data tree (or the built-in one), Shift-JIS text.
  _sFix::initialize(true, "./data/FONT/");
  _sFix::setEncoding(_sFix::kFIX_ENCODING_SJIS);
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
  if ((ulFlags & kFLAG_GRAPHICS_UP) != 0) startScene();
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
  putStatusLines();
  g_pUi->postExecute();
  if ((ulFlags & kFLAG_GRAPHICS_UP) == 0 || g_pManager == nullptr) return;

  // Centre wheel: green; full left and right lock a third of the colour circle either way.
  const float hue = 1.0f / 3.0f + static_cast<float>(g_pUi->scSteer) / 128.0f / 3.0f;
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  hueToRgb(hue < 0.0f ? hue + 1.0f : hue, &r, &g, &b);
  const float light = 0.25f + 0.75f * static_cast<float>(g_pUi->ucAccel) / 255.0f;
  const float brake = static_cast<float>(g_pUi->ucBrake) / 255.0f;
  g_pManager->setBackgroundColor(_sSerial::_sColor8::fromARGB(255, toByte(r * light * (1.0f - brake) + brake),
                                                              toByte(g * light * (1.0f - brake)),
                                                              toByte(b * light * (1.0f - brake))));
  // Full lock turns the square a quarter turn either way about the vertical.
  const float angle = static_cast<float>(g_pUi->scSteer) / 128.0f * 1.5707963f;
  g_pManager->beginPacketList();
  if (g_pTree != nullptr) {
    _sSerial::_sMatrix34& base = g_pTree->mtxBase;
    base = _sSerial::_sMatrix34::unit;
    base.m[0][0] = std::cos(angle);
    base.m[0][2] = std::sin(angle);
    base.m[2][0] = -std::sin(angle);
    base.m[2][2] = std::cos(angle);
    g_pTree->update();
    g_pTree->addScene(static_cast<_sSceneManager*>(nullptr));
  }
  g_pOverlay->beginPacketList();
  drawInputBar(g_pUi->scSteer, g_pUi->ucAccel, g_pUi->ucBrake);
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
  stopScene();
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
