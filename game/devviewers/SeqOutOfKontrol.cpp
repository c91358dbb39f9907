/*
 * Plays a clip by stepping through numbered phases: 0 sets up, 1 loads the course, 2 the cars, 3
 * draws each car once, 4 passes on, 5 starts the mixer and 6 runs it. Methods request a change
 * through slNextPhase, and onTick applies it at the start of the next tick with slStep back at 0.
 * Phase 3 has no tick work; it lives in onUpdate and onDraw, and the draw moves it on. slStep
 * doubles as the car slot in phases 2 and 3. The course, cars and scene made on the way are shared
 * with the mixer or drawn beside it until release.
 */
#include "game/devviewers/SeqOutOfKontrol.h"

#include <cmath>
#include <cstring>

#include "engine/system/System.h"
#include "game/app/GameSession.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraChannel.h"
#include "game/carmodel/CarModel.h"
#include "game/character/DemoCharacter.h"
#include "game/character/RivalScene.h"
#include "game/course/Course.h"
#include "game/course/CourseModel.h"
#include "game/devtests/DevCamera.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/RivalDB.h"
#include "game/renderer/Renderer.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/screens2d/VostManager.h"

namespace {

constexpr const char* kCharacterData = "./data/CHARACTER/CHARACTER_DATA.ini";

cVostManager* vost() { return cVostManager::g_pVostManager; }

// Null for no course, and also when its model is absent or of another type, because dynamic_cast
// then gives null.
cCourseModel* courseModelOf(cCourse* course) {
  return course != nullptr ? dynamic_cast<cCourseModel*>(course->pModel) : nullptr;
}

}  // namespace

// The row with a null course must stay last, since getNextCourse stops on it. Slots without a car
// hold kNoCar.
const seqOutOfKontrol::sSceneDef seqOutOfKontrol::sceneDef[] = {
    {"Ringwood", 0, 0, 1, "./data/ADVERTISE/circuit_night.mix", {"Rookie", "Drifter", kNoCar, "Veteran", kNoCar, "Ace"}},
    {nullptr, 0, 0, 0, nullptr, {}},
};
const seqOutOfKontrol::sSceneDef* seqOutOfKontrol::pCurScene = seqOutOfKontrol::sceneDef;

// With one clip in the table the step lands on the end row and returns to that same clip.
const seqOutOfKontrol::sSceneDef* seqOutOfKontrol::getNextCourse() {
  ++pCurScene;
  if (pCurScene->course == nullptr) pCurScene = sceneDef;
  return pCurScene;
}

uint32_t seqOutOfKontrol::now() { return _sSystem::getTime(); }

seqOutOfKontrol::~seqOutOfKontrol() { release(); }

void seqOutOfKontrol::makeName() {
  delete[] strName;
  static constexpr char kName[] = "seqOutOfKontrol";
  strName = new char[sizeof kName];
  std::memcpy(strName, kName, sizeof kName);
}

void seqOutOfKontrol::onCreate(void*) {
  // A phase of -1 differs from the next phase 0, so the first tick enters phase 0 through the
  // normal change.
  slPhase = -1;
  slNextPhase = 0;
  slStep = 0;
  // A session is made only when none exists; otherwise pSession stays null and release leaves the
  // existing one alone.
  if (cGameSession::getInstance() == nullptr) pSession = new cGameSession();
}

// Ends the clip with result -1. It serves a course missing from the database and a rival record
// without a usable car; an unknown rival merely leaves its slot empty.
void seqOutOfKontrol::fail() {
  std::fprintf(stderr, "ERROR: seqOutOfKontrol: the clip's course or a car cannot be loaded; the clip ends\n");
  slResult = -1;
  kill();
}

void seqOutOfKontrol::onTick(void*) {
  if (slNextPhase != slPhase) {
    slPhase = slNextPhase;
    slStep = 0;
  }
  switch (slPhase) {
    case 0:
      init();
      break;
    case 1:
      loadCourse();
      break;
    case 2:
      loadCar();
      break;
    case 4:
      slNextPhase = 5;
      break;
    case 5:
      initMixer();
      break;
    case 6:
      exec();
      break;
    default:
      break;
  }
}

// Takes two ticks: the first does the work and brings up the loading screen, the second asks for
// the course phase.
void seqOutOfKontrol::init() {
  if (slStep == 0) {
    pRivalScene = new cRivalScene();
    pRivalScene->initialize(kCharacterData);
    pRivalScene->deserializeEdgeTransparency(cRivalScene::kEdgeTransparencyFile);
    slSpecialSlot = -1;
    if (cVostManager* v = vost()) v->startLoadingScreen(cVostManager::kLOADING_SCREEN_EVENT, true);
    slStep = 1;
  } else {
    slNextPhase = 1;
  }
}

bool seqOutOfKontrol::startCourseLoad() {
  if (pCourse != nullptr) {
    // A course that is already there counts as ready: with the flag clear, waitCourseLoad returns
    // true at once.
    bCourseCreated = false;
    return true;
  }
  const cCourseDB* courses = cCourseDB::_pInstance;
  int32_t index = -1;
  for (int32_t i = 0; courses != nullptr && i < courses->getCourseCount(); ++i) {
    const char* n = courses->getCourseName(i);
    if (n != nullptr && scene.strCourse == n) {
      index = i;
      break;
    }
  }
  if (index < 0) return false;
  // Packs index in bits 0 to 7, type in 16 to 19, time in 20 to 23, weather in 24 to 27 and
  // direction in 28 to 31. Index 5, type 2, time 1, weather 0, direction 0 gives 0x00120005.
  // loadCar takes time and weather apart again with the same shifts.
  const uint32_t code = (static_cast<uint32_t>(index) & 0xFFu) |
                        ((static_cast<uint32_t>(courses->getCourseType(index)) & 0xFu) << 16) |
                        ((static_cast<uint32_t>(scene.slTime) & 0xFu) << 20) |
                        ((static_cast<uint32_t>(scene.slWeather) & 0xFu) << 24) |
                        (static_cast<uint32_t>(scene.slDirection) << 28);
  pCourse = new cCourse();
  pCourse->create(code, true);
  bCourseCreated = true;
  return true;
}

bool seqOutOfKontrol::waitCourseLoad() {
  if (!bCourseCreated || pCourse == nullptr) return true;
  return pCourse->waitCreateAsyncModel();
}

void seqOutOfKontrol::loadCourse() {
  if (slStep == 0) {  // the first tick of the phase
    slStep = 1;
    return;
  }
  // The load starts only while there is no course, so later ticks of this phase just wait for it.
  if (pCourse == nullptr && !startCourseLoad()) {
    fail();
    return;
  }
  if (!waitCourseLoad()) return;
  slNextPhase = 2;
  if (cCourseModel* model = courseModelOf(pCourse)) {
    if (SerialShaderConfig::cShaderConfigBlender* blender = model->getShaderConfigBlender()) {
      blender->update(0u, model->_fPathPosition);
      blender->load(true);
    }
    model->setDrawMode(1);
    model->setEnableDraw(cCourseModel::MODEL_GALLERY, false);
  }
}

// Handles one slot at a time over several ticks: one tick creates the model, later ones update it
// until it is ready, then the next slot follows. After slot 5 the step reaches 6 and the predraw
// phase is requested.
void seqOutOfKontrol::loadCar() {
  const int32_t slot = slStep;
  if (slot < 0 || slot >= kCarSlots) {
    slNextPhase = 3;
    slStep = 0;
    return;
  }
  auto nextSlot = [this] {
    if (++slStep >= kCarSlots) {
      slNextPhase = 3;
      slStep = 0;
    }
  };
  if (cCarModel* model = apModel[slot]) {
    model->update(nullptr, false);
    // Loading alone is not enough: the commands posted at creation must be used up too before the
    // slot is finished.
    if (model->isCompletedLoading() && model->getUnprocessedCommandNumber() == 0) nextSlot();
    return;
  }
  const cRivalDB* rivals = cRivalDB::getInstance();
  const int32_t index = rivals != nullptr ? rivals->findRival(scene.strCar[slot].c_str()) : -1;
  const cRivalData* rival = index >= 0 ? rivals->getRival(index) : nullptr;
  // An empty slot costs one tick and keeps a null model, which the predraw methods skip.
  if (rival == nullptr) {
    nextSlot();
    return;
  }
  if (rival->carSpec.nCarID == 0xFFFF) {  // a record without a usable car
    fail();
    return;
  }
  auto* model = new cCarModel(&rival->carSpec);
  apModel[slot] = model;
  model->create(slot, 1, true, false, false, nullptr, nullptr, 0, false);
  model->setEnableDrawShadow(false);
  model->setEnableClipShadow(false);
  model->setEnableDrawMirroredModel(false);
  model->enableCarSpecularCamera = true;
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->setEnableDrawCarSpecularMap(true);
  if (pCourse != nullptr) {
    // From 0x00120005 this reads weather 0, and the next line time 1.
    const uint32_t weather = (pCourse->ulID >> 24) & 0xFu;
    model->setTimeOfDay((pCourse->ulID >> 20) & 0xFu);
    model->setWeather(weather);
    model->postCommand(iCarModel::kCOMMAND_ID_UPDATE_ATTACHED_MATERIAL, 0, 0);
    model->postCommand(iCarModel::kCOMMAND_ID_CREATE_CONE_LIGHT, weather, 0);
  }
  // Stays -1 from init when no slot with a car has this key.
  if (scene.strCar[slot] == kSpecialRivalKey) slSpecialSlot = slot;
}

void seqOutOfKontrol::loadCharacter() { slNextPhase = slPhase + 1; }

// Places the car of the current slot where the camera looks, without rotation. Without a camera it
// stays at the origin.
void seqOutOfKontrol::updatePredrawCar() {
  if (slStep < 0 || slStep >= kCarSlots || apModel[slStep] == nullptr) return;
  cCarState state;
  state.init();
  _sSerial::_sVector3d at{0.0f, 0.0f, 0.0f};
  cCameraChannel* channel = devcamera::current();
  const cCamera* camera = channel != nullptr ? channel->getCamera(channel->slActive) : nullptr;
  if (camera != nullptr) {
    // Ten units in front of the camera: against its back axis.
    _sSerial::_sVector3d back{camera->v3Position.x - camera->v3Interest.x, camera->v3Position.y - camera->v3Interest.y,
                              camera->v3Position.z - camera->v3Interest.z};
    const float length = std::sqrt(back.x * back.x + back.y * back.y + back.z * back.z);
    // When position and interest coincide the length is 0; the division is skipped and the car
    // sits at the camera position.
    if (length > 0.0f) back = {back.x / length, back.y / length, back.z / length};
    // Camera at (0, 0, 20) looking at the origin: the back axis is (0, 0, 1) and the car goes to
    // (0, 0, 10).
    at = {camera->v3Position.x - 10.0f * back.x, camera->v3Position.y - 10.0f * back.y,
          camera->v3Position.z - 10.0f * back.z};
  }
  state.matrix = _sSerial::_sMatrix34{{{1.0f, 0.0f, 0.0f, at.x}, {0.0f, 1.0f, 0.0f, at.y}, {0.0f, 0.0f, 1.0f, at.z}}};
  apModel[slStep]->update(&state, false);
}

void seqOutOfKontrol::drawPredrawCar() {
  if (slStep >= 0 && slStep < kCarSlots && apModel[slStep] != nullptr) apModel[slStep]->draw();
  // Counts empty slots too, so the phase takes six draws. The step moves on only after drawing, so
  // that onUpdate has placed the same car.
  if (++slStep >= kCarSlots) {
    slStep = 0;
    slNextPhase = 4;
  }
}

void seqOutOfKontrol::initMixer() {
  mixer.initialize(scene.strScript.c_str(), pCourse, apModel, kCarSlots, slSpecialSlot);
  // Restarted here so that the first wait in exec does not count the loading time.
  ulFrameTimer = now();
  slNextPhase = 6;
  if (cVostManager* v = vost()) v->stopLoadingScreen();
  mixer.start();
}

void seqOutOfKontrol::exec() {
  // Spins without yielding: 20 ms after the last tick it holds the thread for 14 more. Unsigned
  // subtraction survives the clock wrapping, as 0x10 minus 0xFFFFFFF0 is 32.
  while (now() - ulFrameTimer < static_cast<uint32_t>(kTickMs)) {
  }
  ulFrameTimer = now();
  // Tested before ticking, so the sequence is killed one tick after the script has run out.
  if (mixer.isEndAll()) {
    kill();
    return;
  }
  mixer.tick();
  if (pCharacter != nullptr) {
    pCharacter->update(0L, 0.0f);
    if (pRivalScene != nullptr) pRivalScene->update();
  }
}

int32_t seqOutOfKontrol::waitFrame(int32_t rate) {
  // A rate of 30 gives 33, and the loop leaves at 34 ms. A rate of 0 or less gives 0, which still
  // waits for the clock to move.
  const uint32_t limit = rate > 0 ? static_cast<uint32_t>(1000 / rate) : 0u;
  uint32_t t = now();
  while (t - ulFrameTimer <= limit) t = now();
  // Counts from the previous frame timer, so time spent before the call is included.
  const int32_t waited = static_cast<int32_t>(t - ulFrameTimer);
  ulFrameTimer = t;
  return waited;
}

void seqOutOfKontrol::onUpdate(void*) {
  if (slPhase == 3) updatePredrawCar();
  if (slPhase == 5 || slPhase == 6) mixer.update();
}

void seqOutOfKontrol::onDraw(void*) {
  if (slPhase == 3) {
    drawPredrawCar();
  } else if (slPhase == 5 || slPhase == 6) {
    draw();
  }
}

void seqOutOfKontrol::draw() {
  mixer.draw();
  if (pRivalScene != nullptr) pRivalScene->draw(10);
}

// Only the parent may end the clip; its signal becomes the result. Signals from others are left
// unhandled.
bool seqOutOfKontrol::parentSignalHandler(long sender, long signal, void*) {
  if (sender != slParent) return false;
  slResult = static_cast<int32_t>(signal);
  kill();
  return true;
}

// Runs from onExit and again from the destructor, hence the cleared pointers. mixer.terminate runs
// both times, even if initMixer never did, and has to cope with that.
void seqOutOfKontrol::release() {
  delete pSession;
  pSession = nullptr;
  // The mixer was given the course and the car models, so it ends before they are deleted.
  mixer.terminate();
  if (bCourseCreated || pCourse != nullptr) delete pCourse;
  pCourse = nullptr;
  bCourseCreated = false;
  if (pCharacter != nullptr) {
    pCharacter->terminate();
    delete pCharacter;
    pCharacter = nullptr;
  }
  if (pRivalScene != nullptr) {
    pRivalScene->destroy();
    delete pRivalScene;
    pRivalScene = nullptr;
  }
  for (cCarModel*& m : apModel) {
    delete m;
    m = nullptr;
  }
}

void seqOutOfKontrol::onExit(void*) {
  release();
  // Moves on after a failed clip as well, so the table does not stick on one that cannot load.
  getNextCourse();
  // Needed when the clip ends before initMixer, which is otherwise what takes the loading screen
  // down.
  if (cVostManager* v = vost()) v->stopLoadingScreen();
}
