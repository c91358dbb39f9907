// seqPartReplayEdit: its cars on the driving model, the wire-frame clip cars, the course
// loading, the start of a recording and the course's drawing state of a frame.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/scene/zirn_scene_manager.h"
#include "game/app/AppModules.h"
#include "game/app/seam/CarModel.h"
#include "game/camera/XsiCamera.h"
#include "game/carmodel/CarModel.h"
#include "game/course/Course.h"
#include "game/course/CourseModel.h"
#include "game/devtests/SeqPartReplayEdit.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/RivalDB.h"
#include "game/renderer/Renderer.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/util/PathUtil.h"
#include "game/util/Primitive.h"
#include "game/util/ui/UIBasicControls.h"
#include "game/util/ui/UISlider.h"

namespace {

// Index of the scene manager that receives the line drawing of both the wire cars and the export
// trail.
constexpr unsigned long kMainSceneManager = 10;
// Base index of the projected-shadow managers; a car's shadow map index is added to it, so map 1
// uses manager 17.
constexpr unsigned long kProjShadowManager = 16;
// The depth given to a car that is absent or cannot be measured, so that any real depth below it
// counts as nearer.
constexpr float kFarDepth = 100000000.0f;
constexpr float kTwoPi = 6.28318530718f;

// Applies the 3x3 part to the point, then adds the fourth column as translation, so the local
// origin lands on (m[0][3], m[1][3], m[2][3]).
_sSerial::_sVector3d place(const _sSerial::_sMatrix34& m, float x, float y, float z) {
  return {m.m[0][0] * x + m.m[0][1] * y + m.m[0][2] * z + m.m[0][3],
          m.m[1][0] * x + m.m[1][1] * y + m.m[1][2] * z + m.m[1][3],
          m.m[2][0] * x + m.m[2][1] * y + m.m[2][2] * z + m.m[2][3]};
}

// Transforms the points on the CPU and submits them in order as one primitive. Nothing closes the
// outline here, so a caller repeats its first point at the end.
void strip(const _sSerial::_sMatrix34& m, const float (*points)[3], int32_t count, const _sSerial::_sColor8& colour,
           bool blend) {
  cPrimitive::begin(cPrimitive::kPRIM_LINE_3D);
  cPrimitive::enableAlphaBlend(blend);
  cPrimitive::setColor(colour);
  for (int32_t i = 0; i < count; ++i) {
    const _sSerial::_sVector3d p = place(m, points[i][0], points[i][1], points[i][2]);
    cPrimitive::setVertex(p.x, p.y, p.z);
  }
  cPrimitive::end(_sSceneManager::get(kMainSceneManager));
}

// A wheel: from its centre round the 17 points of a circle of radius r in its y-z plane.
void wheel(const _sSerial::_sMatrix34& m, float r, const _sSerial::_sColor8& colour, bool blend) {
  // Entry 0 stays at the hub, which gives the first segment as a spoke. With j from 0 to 16 the
  // last rim point falls on the first and closes the circle, hence 1 + 17 = 18 points. At j = 4
  // the angle is a quarter turn and the point is about (0, r, 0).
  float points[18][3] = {{0.0f, 0.0f, 0.0f}};
  for (int32_t j = 0; j <= 16; ++j) {
    const float t = static_cast<float>(j) * kTwoPi / 16.0f;
    points[j + 1][0] = 0.0f;
    points[j + 1][1] = r * std::sin(t);
    points[j + 1][2] = r * std::cos(t);
  }
  strip(m, points, 18, colour, blend);
}

// Folds a missing record and a missing table into one null, so callers need a single check before
// indexing.
const float* softParams(const cCarData* record) { return record != nullptr ? record->pSoftParam.get() : nullptr; }

}  // namespace

// ---- the car

seqPartReplayEdit::cCar::cCar() : cKelmCar(kCAR_DRIVE_MODE_PLAYER, nullptr) { carState.init(); }

// The car owns its model, and destroy() has to run while the object still exists. After
// terminate() the pointer is already null and nothing is released twice.
seqPartReplayEdit::cCar::~cCar() {
  if (pModel != nullptr) pModel->destroy();
  delete pModel;
  pModel = nullptr;
}

// Wheels 0 and 1 share the half width g[0] at +g[2]; wheels 2 and 3 share g[1] at -g[3]. With g =
// {0.7, 0.75, 1.3, 1.2} they sit at x = ±0.7, z = 1.3 and x = ±0.75, z = -1.2. Without a table the
// state keeps the offsets it had.
void seqPartReplayEdit::cCar::writeWheelOffsets(const cCarData* record, cCarState& state) {
  const float* g = softParams(record);
  if (g == nullptr) return;
  state.tirePosition[0] = {g[0], 0.0f, g[2]};
  state.tirePosition[1] = {-g[0], 0.0f, g[2]};
  state.tirePosition[2] = {g[1], 0.0f, -g[3]};
  state.tirePosition[3] = {-g[1], 0.0f, -g[3]};
}

void seqPartReplayEdit::cCar::initCollision() {
  // The road's answers start from the course's empty result.
  if (pCarCourse == nullptr) return;
  for (cCrsColliResult& result : carState.collision) pCarCourse->initResult(result);
}

// Connects the inherited driving model to this object's data. The base gets the address of pState,
// not the state itself, so clearing pState in terminate() also clears what the base sees through
// the handle.
void seqPartReplayEdit::cCar::bindProgram() {
  cKelmCar::pCourse = pCarCourse;
  ppCarState = &pState;
  pCarSpec = pSpec;
  pRoad = pCarCourse != nullptr ? pCarCourse->getCollision() : nullptr;
  if (pSpec != nullptr) setEngineID(pSpec->nCarID);
  // The spec's own car record places the wheels of the state the handle points at.
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* specRecord = cars != nullptr && pSpec != nullptr ? cars->getCarByID(pSpec->nCarID) : nullptr;
  // This runs after the callers have written the offsets of pCarRecord, so the spec's record wins
  // where the two differ. If the table lacks the spec's car, the earlier offsets stay.
  if (specRecord != nullptr && pState != nullptr) writeWheelOffsets(specRecord, *pState);
  slActorIndex = static_cast<int32_t>(slStartSlot);
}

// Each lookup passes null on to the next, so one test of the car covers a missing table, rival or
// car. No member is touched before that test, and a false return leaves the object as it was. Only
// the low byte of the rival counts: 256 selects rival 0.
bool seqPartReplayEdit::cCar::initialize(cCourse* course, long rival, long slot, unsigned long ms,
                                         CAR_DRIVE_MODE mode) {
  const cRivalDB* rivals = cRivalDB::_pInstance;
  const cRivalData* record = rivals != nullptr ? rivals->getRival(static_cast<int32_t>(rival & 0xFF)) : nullptr;
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* car = record != nullptr && cars != nullptr ? cars->getCarByID(record->nCarID) : nullptr;
  if (car == nullptr) return false;
  // The spec is passed as a pointer into the rival table, which must therefore outlive the car.
  // The rival's second name is used when the first is empty.
  initialize(course, &record->carSpec, car, record->szName[0] != '\0' ? record->szName : record->szRivalName, slot, ms,
             mode);
  return true;
}

// Keeps the course, spec and record as plain pointers without owning them; only the model belongs
// to the car. The state has to be filled and bound before the driving model is reset and
// initialised at the end.
void seqPartReplayEdit::cCar::initialize(cCourse* course, const cCarSpec* spec, const cCarData* record,
                                         const char* name, long slot, unsigned long ms, CAR_DRIVE_MODE mode) {
  pCarCourse = course;
  slStartSlot = slot;
  carState.init();
  initCollision();
  pState = &carState;
  std::memset(szName, 0, sizeof szName);
  // The buffer was zeroed and at most 63 characters are copied, so a longer name is cut but still
  // terminated.
  if (name != nullptr) std::strncpy(szName, name, kNameSize - 1);
  eDriveMode = mode;
  pCarRecord = record;
  pSpec = spec;
  writeWheelOffsets(pCarRecord, carState);
  carState.updateMatrix(pSpec);
  bindProgram();
  if (pModel != nullptr) pModel->destroy();
  delete pModel;
  pModel = nullptr;
  // The model comes from a replaceable factory. Without one the car still drives, and the drawing
  // methods skip the null model.
  if (auto* make = cAppModules::get().race.newCarModel) pModel = make(pSpec);
  if (pModel != nullptr) {
    pModel->create(slot, static_cast<unsigned long>(slot), true, false, true, nullptr, nullptr, 0, false);
  }
  if (pCarCourse != nullptr) pCarCourse->getStartPosition(slot, carState.position, carState.rotation);
  // The start slot has just changed position and rotation, so the matrices computed earlier no
  // longer match the state.
  carState.updateMatrix(pSpec);
  cKelmCar::reset();
  init(ms);
  supplyInitializationForStandalone(0xFFFFFFFFu, cGameSession::kSESSION_MODE_DEVELOP, mode, 0);
}

// Restarts the car at a given place while keeping its course, spec, record and model, so no model
// is rebuilt. Clearing the state also wipes the wheel offsets and collision results, which are
// written again before the driving model starts.
void seqPartReplayEdit::cCar::reset(_sSerial::_sVector3d& position, float yaw, unsigned long ms,
                                    CAR_DRIVE_MODE mode) {
  carState.init();
  initCollision();
  pState = &carState;
  eDriveMode = mode;
  writeWheelOffsets(pCarRecord, carState);
  carState.updateMatrix(pSpec);
  exit();
  bindProgram();
  // The pose is set after carState.init(), which would otherwise erase it, and before the driving
  // model's reset and init, so that they start from the new place.
  carState.position = position;
  carState.rotation = {0.0f, yaw, 0.0f};
  carState.updateMatrix(pSpec);
  cKelmCar::reset();
  init(ms);
  supplyInitializationForStandalone(0xFFFFFFFFu, cGameSession::kSESSION_MODE_DEVELOP, mode, 0);
}

void seqPartReplayEdit::cCar::startReplay(_sSerial::_sVector3d& position, float yaw, float speed, unsigned long ms,
                                          CAR_DRIVE_MODE mode) {
  reset(position, yaw, ms, mode);
  // The speed arrives in km/h and is stored in m/s: 90 becomes 25. It is written after reset(), so
  // that the restart cannot overwrite it.
  if (pWork != nullptr) pWork->fSpeed = speed / 3.6f;
  changeCondition(9);
}

void seqPartReplayEdit::cCar::tick(unsigned long ms, bool headlights) {
  cKelmCar::tick(ms);
  if (pState != nullptr) {
    // Only bit 0 is replaced, after the simulation step, so the caller's headlight choice wins for
    // this frame. Flags 0x6 become 0x7 with the lights on.
    pState->flags = (pState->flags & ~1u) | (headlights ? 1u : 0u);
  }
}

// Rebuilds the matrices from the state that tick() moved before handing that state to the model,
// so the drawn car matches the simulated one.
void seqPartReplayEdit::cCar::update() {
  if (ppCarState != nullptr && *ppCarState != nullptr) (*ppCarState)->updateMatrix(pSpec);
  customUpdate();
  bFrameFlag = false;
  if (pModel != nullptr && pState != nullptr) pModel->update(pState, false);
}

void seqPartReplayEdit::cCar::draw() {
  if (pModel != nullptr) pModel->draw();
}

// exit() runs while the handle still leads to the state; only then is pState cleared, after which
// tick() and update() skip their work on the state.
void seqPartReplayEdit::cCar::terminate() {
  exit();
  pState = nullptr;
  if (pModel != nullptr) pModel->destroy();
  delete pModel;
  pModel = nullptr;
}

// ---- the wire car

void seqPartReplayEdit::cWireCar::initialize() {
  fFramePos = 0.0f;
  fFrameStep = 0.0f;
  clip.terminate();
  state.init();
}

void seqPartReplayEdit::cWireCar::terminate() { clip.terminate(); }

bool seqPartReplayEdit::cWireCar::load(const char* path) {
  // The old clip goes before the new one is opened, so a failed load does not bring it back.
  clip.terminate();
  return clip.initialize(path);
}

// Samples first and advances afterwards, so the position set from outside is itself shown. The
// limit is applied before sampling: with 960 frames, a position of 959.5 is pulled back to 959,
// and a forward step then holds the last frame.
void seqPartReplayEdit::cWireCar::update() {
  if (!clip.isLoaded()) return;
  const auto last = static_cast<float>(clip.getFrameCount() - 1);
  if (fFramePos > last) fFramePos = last;
  clip.update(fFramePos, &state);
  fFramePos += fFrameStep;
}

void seqPartReplayEdit::cWireCar::draw(const _sSerial::_sColor8& colour) {
  if (!clip.isLoaded()) return;
  // Draws the body as two closed rectangles, at heights 0 and 0.8, with fixed dimensions that
  // don't depend on a car record. The colour argument affects the body only; the wheels stay
  // white.
  for (const float h : {0.0f, 0.8f}) {
    const float body[5][3] = {
        {0.8088f, h, 2.0975f}, {-0.8088f, h, 2.0975f}, {-0.8088f, h, -2.0453f}, {0.8088f, h, -2.0453f},
        {0.8088f, h, 2.0975f}};
    strip(state.matrix, body, 5, colour, false);
  }
  for (const _sSerial::_sMatrix34& m : state.tireMatrix) wheel(m, 0.285f, _sSerial::_sColor8::white, false);
}

// ---- the editor's course and cars

void seqPartReplayEdit::setCourse(cCourse* course) {
  // The camera is redirected before the delete so that it never holds a freed course. It is
  // changed only if it was on the editor's current course, which includes the case where both were
  // null.
  if (pCamera != nullptr && pCamera->pCourse == pCourse) pCamera->pCourse = course;
  delete pCourse;
  pCourse = course;
}

// The index is not checked here; callers limit it to 0 or 1. The camera may point at the state
// stored inside car 0, so that pointer is cleared before the car is freed.
void seqPartReplayEdit::destroyCar(long i) {
  cCar*& car = apCar[i];
  if (car == nullptr) return;
  car->terminate();
  if (i == 0 && pCamera != nullptr && pCamera->pCarState == &car->getState()) pCamera->pCarState = nullptr;
  delete car;
  car = nullptr;
}

// Ownership passes in every case: with an index out of range the car is deleted at once. The
// camera follows car 0 only.
void seqPartReplayEdit::setCar(long i, cCar* car) {
  if (i < 0 || i > 1) {
    delete car;
    return;
  }
  destroyCar(i);
  apCar[i] = car;
  if (i == 0 && pCamera != nullptr && car != nullptr) pCamera->pCarState = &car->getState();
}

CAR_DRIVE_MODE seqPartReplayEdit::autoDriveMode() const {
  return gui.pAutoDrive != nullptr && gui.pAutoDrive->isChecked() ? kCAR_DRIVE_MODE_AUTO : kCAR_DRIVE_MODE_PLAYER;
}

// Finds the course by comparing the selected item's text with the record names, so the order of
// the list need not match the table. The first equal name wins.
void seqPartReplayEdit::loadCourse() {
  if (gui.pTab == nullptr) return;
  const cCourseDB* courses = cCourseDB::_pInstance;
  int32_t index = -1;
  if (courses != nullptr && gui.pSelCourse != nullptr && gui.pSelCourse->getItemNumber() != 0) {
    cRadioButtonUI::sItem item;
    gui.pSelCourse->getItem(gui.pSelCourse->getSelectedItemIndex(), item);
    for (int32_t i = 0; i < courses->getCourseCount(); ++i) {
      const cCourseData* record = courses->getCourse(i);
      if (record != nullptr && item.strText == record->szName) {
        index = i;
        break;
      }
    }
  }
  // Without its record the course word would name course 255: nothing is loaded then.
  if (index < 0) {
    addMessage("コースが見つかりません");
    return;
  }
  // The lookup has succeeded by now, so a failed search keeps the current course. Releasing the
  // old course first avoids having two loaded at once.
  setCourse(nullptr);
  const auto direction = static_cast<uint32_t>(selectedParam(gui.pDirection));
  const auto weather = static_cast<uint32_t>(selectedParam(gui.pWeather));
  const auto time = static_cast<uint32_t>(selectedParam(gui.pDayNight));
  const auto variant = static_cast<uint32_t>(courses->getCourse(index)->slCourseType);
  // Packs the index in bits 0-7, the variant in 16-19, time in 20-23, weather in 24-27 and
  // direction from 28. Index 3, variant 1, time 1, weather 2 and direction 1 give 0x12110003.
  // updateCourseDrawingState() reads the time back from the same bits.
  const uint32_t id = (static_cast<uint32_t>(index) & 0xFFu) | (variant & 0xFu) << 16 | (time & 0xFu) << 20 |
                      (weather & 0xFu) << 24 | direction << 28;
  auto* course = new cCourse;
  course->create(id, true);
  setCourse(course);
  _sSerial::_sVector3d p{0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d angles{0.0f, 0.0f, 0.0f};
  course->getStartPosition(0, p, angles);
  if (pCamera != nullptr) {
    pCamera->v3Interest = p;
    pCamera->v3Position = {p.x, p.y + 5.0f, p.z + 10.0f};
    // setCourse() redirects the camera only if it held the previous course; here it gets the new
    // one in any case.
    pCamera->pCourse = course;
  }
  slCameraPathIndex = 0;
  abHeadlight[0] = abHeadlight[1] = time == 1;
}

void seqPartReplayEdit::loadCar(long i) {
  if (i < 0 || i > 1) return;
  if (pCourse == nullptr) {
    addMessage("クルマより先にコースをロードしてください");
    return;
  }
  // The old car goes before the new one is tried, so an unknown rival leaves the place empty.
  destroyCar(i);
  auto* car = new cCar;
  if (!car->initialize(pCourse, selectedParam(gui.apCarList[i]), i, ulClock, autoDriveMode())) {
    delete car;
    addMessage("クルマが見つかりません");
    return;
  }
  setCar(i, car);
}

// Derives the start pose from two points of the centre path, stores it in the header and restarts
// car 0 there in the recording state. Without a path, its points or car 0 nothing changes, and an
// existing recording stays.
void seqPartReplayEdit::startReplay() {
  const cPathUtil* path = pCourse != nullptr ? pCourse->getCenterPath() : nullptr;
  cCar* car = apCar[0];
  if (path == nullptr || path->getCount() <= 0 || car == nullptr) return;
  const float v = gui.pInitialVelocity != nullptr ? gui.pInitialVelocity->getValue() : 0.0f;
  const long d = gui.pInitialDir != nullptr ? selectedParam(gui.pInitialDir) : 1;
  // The two points are 16 path entries apart, and the sign of the direction decides which way the
  // car faces. A parameter of 0 counts as 1, since a zero step would give two equal points and no
  // heading.
  const int32_t s = 16 * static_cast<int32_t>(d == 0 ? 1 : d);
  const int32_t n = path->getCount();
  int32_t i0 = slReplayPathIndex;
  int32_t i1 = i0 + s;
  if (i1 < 0) {
    i1 = s + 1;
    i0 = 1;
  } else if (i1 >= n) {
    // Moves both points back from the end and keeps their distance. With 1000 points, index 990
    // and s = 16, the far point would be 1006; instead i1 becomes 982 and i0 966.
    i1 = n - s - 2;
    i0 = i1 - s;
  }
  const _sSerial::_sVector3d p0 = path->getPoint(i0);
  const _sSerial::_sVector3d p1 = path->getPoint(i1);
  const float dx = p0.x - p1.x;
  const float dz = p0.z - p1.z;
  const float length = std::sqrt(dx * dx + dz * dz);
  // The heading uses the vector from p1 back to p0, so driving toward -z gives yaw 0. acos yields
  // only 0 to pi, and the sign of dx supplies the other half: driving toward -x gives +pi/2,
  // toward +x -pi/2. Coinciding points give 0 instead of a division by zero.
  float yaw = length > 0.0f ? std::acos(dz / length) : 0.0f;
  if (dx < 0.0f) yaw = -yaw;
  _sSerial::_sVector3d dir{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
  const float dl = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
  if (dl > 0.0f) dir = {dir.x / dl, dir.y / dl, dir.z / dl};
  // Up x direction: the side to offset along.
  _sSerial::_sVector3d side{dir.z, 0.0f, -dir.x};
  // On a slope the horizontal part of dir is shorter than 1, so it is scaled again to keep
  // fStartOffset a true sideways distance. For dir = (0.6, 0.8, 0) the side vector has length 0.6
  // before this. Driving toward -z, a positive offset moves the start toward -x.
  const float sl = std::sqrt(side.x * side.x + side.z * side.z);
  if (sl > 0.0f) side = {side.x / sl, 0.0f, side.z / sl};
  _sSerial::_sVector3d start{p0.x + fStartOffset * side.x, p0.y + fStartOffset * side.y, p0.z + fStartOffset * side.z};
  if (gui.apControl[0] != nullptr) gui.apControl[0]->setCheck(true);
  if (pCamera != nullptr) {
    pCamera->slMode = cMultiViewCamera::kMODE_GAME_ONBOARD;
    pCamera->bModeChanged = true;
  }
  // The header takes the position after the sideways offset, the same one the car is started from
  // below.
  header.afStart[0] = start.x;
  header.afStart[1] = start.y;
  header.afStart[2] = start.z;
  header.fYaw = yaw;
  header.fSpeed = v;
  header.ulSeed = kSeed;
  slReplayState = kREPLAY_RECORDING;
  slFrameCounter = 0;
  // Seeding comes before the car restarts, so any rand() calls made during the restart already
  // draw from the fixed sequence.
  std::srand(kSeed);
  car->startReplay(start, yaw, v, ulClock, autoDriveMode());
}

// ---- drawing state of the course

void seqPartReplayEdit::sortGroups(bool car0, float depth0, bool car1, float depth1, uint32_t& group0,
                                   uint32_t& group1) {
  // Not below the far depth, or not a number: as far as an absent car.
  if (!car0 || !(depth0 < kFarDepth)) depth0 = kFarDepth;
  // The comparison is strict, so equal depths leave car 0 in group 1, and so does a depth1 that is
  // not a number. Depths 12 and 8 give groups 0 and 1. One car always gets 1 and the other 0.
  const bool nearer1 = car1 && depth1 < depth0;
  group0 = nearer1 ? 0u : 1u;
  group1 = nearer1 ? 1u : 0u;
}

uint8_t seqPartReplayEdit::nightGreen0(uint8_t green, float& k) {
  k = (static_cast<float>(green) * 0.84f) / 255.0f;
  return static_cast<uint8_t>(static_cast<int32_t>(k * 255.0f));
}

// Adds 16 percent of car 0's factor to car 1's own 84 percent. Green 255 with k = 0.84 gives about
// 0.974 and returns 248; with k = 0 it returns 214. The limits keep the narrowing to a byte from
// wrapping.
uint8_t seqPartReplayEdit::nightGreen1(uint8_t green, float k) {
  const float v = (static_cast<float>(green) * 0.84f) / 255.0f + 0.16f * k;
  const auto g = static_cast<int32_t>(v * 255.0f);
  return static_cast<uint8_t>(g < 0 ? 0 : g > 255 ? 255 : g);
}

namespace {

void setGreen(unsigned long manager, uint8_t green) {
  _sSceneManager* m = _sSceneManager::get(manager);
  if (m == nullptr) return;
  const uint32_t c = m->getBackgroundColor().ulColor;
  // Replaces bits 8-15 only: 0x11223344 with green 0xFF becomes 0x1122FF44.
  m->setBackgroundColor(_sSerial::_sColor8{(c & 0xFFFF00FFu) | (uint32_t{green} << 8)});
}

uint8_t getGreen(unsigned long manager) {
  const _sSceneManager* m = _sSceneManager::get(manager);
  return m != nullptr ? m->getBackgroundColor().getGreen() : 0;
}

}  // namespace

void seqPartReplayEdit::updateCourseDrawingState() {
  if (pCourse == nullptr) return;
  const uint32_t time = (pCourse->getCourseKey() >> 20) & 0xFu;
  // A model of another type gives null here. Its car then falls back to shadow map 0 and to its
  // own state matrix for the depth.
  auto* model0 = apCar[0] != nullptr ? dynamic_cast<cCarModel*>(apCar[0]->getModel()) : nullptr;
  auto* model1 = apCar[1] != nullptr ? dynamic_cast<cCarModel*>(apCar[1]->getModel()) : nullptr;
  if (time == 0) {
    setGreen(kProjShadowManager, 255);
    setGreen(kProjShadowManager + 1, 255);
  } else {
    if (cRenderer* renderer = cRenderer::getInstance()) renderer->setLightDirection(cRenderer::kLIGHT_0, v3ViewDir);
    auto* courseModel = dynamic_cast<cCourseModel*>(pCourse->pModel);
    SerialShaderConfig::cShaderConfigBlender* blender =
        courseModel != nullptr ? courseModel->getShaderConfigBlender() : nullptr;
    const SerialPathEvent::cPathEvent* track = blender != nullptr ? blender->getPathEvent(0) : nullptr;
    if (blender != nullptr && track != nullptr && blender->getConfigNumber() >= 1 && track->getEventNumber() >= 1) {
      const SerialPathEvent::sEvent* e0 = track->getEvent(0);
      // With a single event both ends of the blend are that event, so no second one is read.
      const SerialPathEvent::sEvent* e1 = track->getEventNumber() > 1 ? track->getEvent(1) : e0;
      blender->update(e0->ulValue, e1->ulValue, 1.0f);
      blender->load(true);
    }
    // Car 0 has to be handled first because it fills k for car 1; the zero stands when car 0 is
    // absent.
    float k = 0.0f;
    if (apCar[0] != nullptr) {
      const unsigned long m = kProjShadowManager + (model0 != nullptr ? model0->getShadowMapIndex() : 0u);
      setGreen(m, nightGreen0(getGreen(m), k));
    }
    if (apCar[1] != nullptr) {
      const unsigned long m = kProjShadowManager + (model1 != nullptr ? model1->getShadowMapIndex() : 0u);
      setGreen(m, nightGreen1(getGreen(m), k));
    }
  }
  // The nearer car draws over the farther one.
  float depth[2] = {kFarDepth, kFarDepth};
  if (pCamera != nullptr) {
    const _sSerial::_sVector3d& e = pCamera->v3Position;
    const _sSerial::_sMatrix34& view = pCamera->mtxView;
    // The negated third row of the view matrix is the viewing direction, and the dot product with
    // the offset from the eye is the depth. With the eye at z = 10, looking along -z, a car at z =
    // 0 has depth 10. A car behind the eye gets a negative depth and counts as nearer.
    const _sSerial::_sVector3d v{-view.m[2][0], -view.m[2][1], -view.m[2][2]};
    for (int32_t i = 0; i < 2; ++i) {
      if (apCar[i] == nullptr) continue;
      const auto* model = i == 0 ? model0 : model1;
      const _sSerial::_sMatrix34& m = model != nullptr ? model->matrix : apCar[i]->getState().matrix;
      depth[i] = (m.m[0][3] - e.x) * v.x + (m.m[1][3] - e.y) * v.y + (m.m[2][3] - e.z) * v.z;
    }
  }
  uint32_t g0 = 0;
  uint32_t g1 = 0;
  sortGroups(apCar[0] != nullptr, depth[0], apCar[1] != nullptr, depth[1], g0, g1);
  if (model0 != nullptr) model0->raisedSortGroup = g0;
  if (model1 != nullptr) model1->raisedSortGroup = g1;
}

// ---- the export trail

int32_t seqPartReplayEdit::exportTrailFrames(int32_t start, int32_t frames, int32_t (&out)[64]) {
  int32_t n = 0;
  // Walks back four frames at a time while the brightness a falls from 256 to 132, so at most 32
  // entries are written. Start 10 gives 10, 6, 2; a start outside the clip gives none.
  for (int32_t i = start, a = 256; i >= 0 && i < frames && a > 128 && n < 64; i -= 4, a -= 4) out[n++] = i;
  return n;
}

void seqPartReplayEdit::setLoadedExport(cAdvClip* clip) {
  // The editor owns the clip, so the previous one is freed; passing null just drops it.
  delete pLoadedExport;
  pLoadedExport = clip;
}

void seqPartReplayEdit::drawExportData() {
  if (!bDrawExport || apCar[0] == nullptr || pLoadedExport == nullptr || !pLoadedExport->isLoaded()) return;
  const float* g = softParams(apCar[0]->getRecord());
  if (g == nullptr) return;
  const float w = g[5];
  const float zf = g[6];
  const float zr = -g[7];
  const float r = g[8] * 0.25f;
  const auto start = static_cast<int32_t>(gui.pDrawExportIndex != nullptr ? gui.pDrawExportIndex->getValue() : 0.0f);
  int32_t frames[64];
  const int32_t n = exportTrailFrames(start, pLoadedExport->getFrameCount(), frames);
  cCarState sample;
  sample.init();
  for (int32_t k = 0; k < n; ++k) {
    // Repeats the brightness steps of exportTrailFrames(), so the two must change together. The
    // newest frame has 256, limited to 255 to fit a byte; the next has 252 and the 32nd 132.
    const int32_t a = 256 - 4 * k;
    const auto c = static_cast<uint8_t>(a > 255 ? 255 : a);
    const _sSerial::_sColor8 colour = _sSerial::_sColor8::fromARGB(c, c, c, 255);
    pLoadedExport->update(frames[k], &sample);
    const float body[5][3] = {{w, 0.0f, zf}, {-w, 0.0f, zf}, {-w, 0.0f, zr}, {w, 0.0f, zr}, {w, 0.0f, zf}};
    strip(sample.matrix, body, 5, colour, true);
    for (const _sSerial::_sMatrix34& m : sample.tireMatrix) wheel(m, r, colour, true);
  }
}
