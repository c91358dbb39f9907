// seqLoopAllCourseAndCar: the variant and car counters, the loads and the drive along the path.
#include "game/devtests/SeqLoopAllCourseAndCar.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <set>

#include "engine/system/Interface.h"
#include "game/camera/XsiCamera.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/TextureCombiner.h"
#include "game/course/Course.h"
#include "game/devtests/DevCamera.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/renderer/Renderer.h"
#include "game/util/PathUtil.h"

namespace {

using Vec = _sSerial::_sVector3d;

// Cycles through course variants and cars with a phase machine that onTick advances: choose a
// code, load the course, wait, build the car, wait, combine its textures, drive, destroy, start
// again. The course code carries direction, weather and time of day through all these phases, so
// the car's lighting and the driving direction follow from it. onUpdate and onDraw work on
// whatever course and car exist, which lets the asynchronous loads progress between ticks. Course,
// car model and combiner are owned here, while the spec is borrowed from the car table.
Vec sub(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec add(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec scale(const Vec& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec cross(const Vec& a, const Vec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector stays zero.
Vec normalise(const Vec& a) {
  const float n = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return n > 0.0f ? scale(a, 1.0f / n) : a;
}

}  // namespace

// Repeats the cleanup of onExit for a sequence destroyed without it. Deleted pointers are set to
// null, so running both frees nothing twice.
seqLoopAllCourseAndCar::~seqLoopAllCourseAndCar() {
  deleteCourseAndCar();
  delete pCombiner;
  pCombiner = nullptr;
}

// Example: n = 13 is binary 1101, so the direction bit is set, weather is 0, time of day is 1 and
// the course index is 13 >> 3 = 1, giving 0x10100001.
uint32_t seqLoopAllCourseAndCar::variantCode(int32_t n) {
  const auto u = static_cast<uint32_t>(n);
  return ((u & 1u) << 28) | (((u >> 1) & 1u) << 24) | (((u >> 2) & 1u) << 20) | ((u >> 3) & 0xFFu);
}

void seqLoopAllCourseAndCar::onCreate(void*) {
  pCamera = new cXsiCamera;
  slCameraSlot = devcamera::addActive(devcamera::current(), pCamera);
  // With no slot the sequence runs on without a camera; driveStep and onDraw test the pointer for
  // this.
  if (slCameraSlot < 0) pCamera = nullptr;
  pCourse = nullptr;
  slVariant = 0;
  ulCourseCode = 0;
  slCurrent = slStart = slEnd = 0;
  slMaker = slModel = 0;
  usCarId = 0;
  pCarModel = nullptr;
  pCombiner = nullptr;
  carState.init();
  setPhase(kPHASE_INIT);
}

// Packs the id from the counters first and steps them afterwards, so they already point at the
// following car. Maker 2, model 5 gives 2 * 256 + 5 = 517. Past a maker's last model the next
// maker starts at model 0, and past the last maker the count returns to 0. Without a car table
// both counts are 0 and the counters stay at 0.
void seqLoopAllCourseAndCar::advanceCar() {
  usCarId = static_cast<uint16_t>(slMaker * 256 + slModel);
  const cCarDB* cars = cCarDB::_pInstance;
  const int32_t makers = cars != nullptr ? cars->getMakerCount() : 0;
  const int32_t models = cars != nullptr && slMaker < makers ? cars->getModelCount(slMaker) : 0;
  ++slModel;
  if (slModel >= models) {
    slModel = 0;
    ++slMaker;
    if (slMaker >= makers) slMaker = 0;
  }
}

// Not const, because asking also polls the asynchronous model creation. A missing course counts as
// settled, so the kill phase cannot wait for something that was never loaded.
bool seqLoopAllCourseAndCar::courseSettled() { return pCourse == nullptr || pCourse->waitCreateAsyncModel(); }

// Loading alone is not enough: commands posted by buildCar must have been processed too before the
// shapes are combined or the model is deleted by the kill phase.
bool seqLoopAllCourseAndCar::carSettled() const {
  return pCarModel == nullptr || (pCarModel->isCompletedLoading() && pCarModel->getUnprocessedCommandNumber() == 0);
}

void seqLoopAllCourseAndCar::buildCar() {
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* car = cars != nullptr ? cars->getCarByID(usCarId) : nullptr;
  if (car == nullptr) {
    // A car the table does not hold: nothing to show on this variant.
    setPhase(kPHASE_DESTROY);
    return;
  }
  // Borrowed from the car table, which keeps ownership; it is used again for the tyre matrices on
  // each driven frame.
  pSpec = car->pDefaultSpec.get();
  pCarModel = new (std::nothrow) cCarModel(pSpec);
  if (pCarModel == nullptr) {
    strMessage = kCarFailed;
    setPhase(kPHASE_ERROR);
    return;
  }
  pCarModel->create(0, 0, true, false, true, nullptr, nullptr, 0, false);
  pCarModel->setTimeOfDay((ulCourseCode >> 20) & 0xFu);
  const uint32_t weather = (ulCourseCode >> 24) & 0xFu;
  pCarModel->setWeather(weather);
  pCarModel->postCommand(iCarModel::kCOMMAND_ID_UPDATE_ATTACHED_MATERIAL, 0, 0);
  pCarModel->postCommand(iCarModel::kCOMMAND_ID_CREATE_CONE_LIGHT, weather, 0);
  pCarModel->setEnableDrawShadow(true);
  carState.init();
  float g[4] = {};
  // Wheels are laid out in mirrored pairs: g[0] and g[2] give the sideways and forward distance of
  // the first pair, g[1] and g[3] those of the pair behind. Without geometry the positions from
  // init() stay.
  if (cars->getWheelGeometry(usCarId, g)) {
    carState.tirePosition[0] = {g[0], 0.0f, g[2]};
    carState.tirePosition[1] = {-g[0], 0.0f, g[2]};
    carState.tirePosition[2] = {g[1], 0.0f, -g[3]};
    carState.tirePosition[3] = {-g[1], 0.0f, -g[3]};
  }
  carState.updateMatrix(pSpec);
  setPhase(kPHASE_CAR_WAIT);
}

void seqLoopAllCourseAndCar::combineTextures() {
  pCombiner = new (std::nothrow) cTextureCombiner;
  if (pCombiner == nullptr) {
    // The car goes on without combined textures.
    strMessage = kCombinerFailed;
    return;
  }
  pCombiner->initialize();
  // A set, so a shape reported more than once is appended only once.
  std::set<_sSerial::_sShape*> shapes;
  pCarModel->enumShape(shapes);
  for (_sSerial::_sShape* shape : shapes) pCombiner->appendShape(shape);
  pCombiner->combine(kAtlasWidth, kAtlasHeight, kAtlasMargin);
  pCarModel->combineCarObject(pCombiner);
  pCarModel->cacheCombinedShapes();
  pCarModel->updateAttachedMaterial();
  pCarModel->setEnableDrawPerson(false, false);
  pCarModel->setEnableCombinedObject(true);
  // Time of day 1 switches off the car's shadow, overriding the setting made in buildCar.
  if (((ulCourseCode >> 20) & 0xFu) == 1u) {
    pCarModel->setEnableDrawShadow(false);
    pCarModel->setEnableClipShadow(false);
  }
  pCarModel->enableDrawCarSpecularMap = true;
}

void seqLoopAllCourseAndCar::driveStep() {
  const cPathUtil* path = pCourse != nullptr ? pCourse->getCenterPath() : nullptr;
  if (path == nullptr || path->getCount() < 2) {
    // One step beyond the end point makes the range test in onTick end the show phase.
    slCurrent = slEnd + step();
    return;
  }
  const int32_t s = step();
  const Vec p = path->getPoint(slCurrent);
  const Vec q = path->getPoint(slCurrent + s);
  // The car's axes come from the direction to the next point. For f = (0, 0, 1), side is (1, 0, 0)
  // and t is (0, 1, 0). On a slope t tilts with the path, while side stays level.
  const Vec f = normalise(sub(q, p));
  const Vec side = normalise(cross(Vec{0.0f, 1.0f, 0.0f}, f));
  const Vec t = normalise(cross(f, side));
  _sSerial::_sMatrix34& m = carState.matrix;
  const Vec columns[3] = {side, t, f};
  for (int c = 0; c < 3; ++c) {
    m.m[0][c] = columns[c].x;
    m.m[1][c] = columns[c].y;
    m.m[2][c] = columns[c].z;
  }
  m.m[0][3] = p.x;
  m.m[1][3] = p.y + kRideHeight;
  m.m[2][3] = p.z;
  carState.updateTireMatrix(pSpec);
  if (pCamera != nullptr) {
    pCamera->v3Interest = add(p, scale(f, kLookAhead));
    pCamera->v3Position = add(sub(p, scale(f, kChaseDistance)), Vec{0.0f, kChaseHeight, 0.0f});
  }
  slCurrent += s;
}

void seqLoopAllCourseAndCar::deleteCourseAndCar() {
  delete pCourse;
  pCourse = nullptr;
  delete pCarModel;
  pCarModel = nullptr;
  // Only forgotten, not deleted, since the car table owns it.
  pSpec = nullptr;
}

void seqLoopAllCourseAndCar::onTick(void*) {
  // Escape does not end the sequence at once: the kill phase first waits for running loads, so
  // that neither object is deleted halfway through its creation. It is also the one way out of the
  // error phase, which no case below handles.
  if (_sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE) && slPhase != kPHASE_KILL) {
    setPhase(kPHASE_KILL);
    return;
  }
  switch (slPhase) {
    case kPHASE_INIT:
      ulCourseCode = variantCode(slVariant);
      if (++slVariant >= kVariants) {
        slVariant = 0;
        advanceCar();
      }
      setPhase(kPHASE_COURSE_LOAD);
      break;
    case kPHASE_COURSE_LOAD:
      pCourse = new (std::nothrow) cCourse;
      if (pCourse == nullptr) {
        strMessage = kCourseFailed;
        setPhase(kPHASE_ERROR);
        break;
      }
      pCourse->create(ulCourseCode, true);
      setPhase(kPHASE_COURSE_WAIT);
      break;
    case kPHASE_COURSE_WAIT: {
      if (!courseSettled()) break;
      const cPathUtil* path = pCourse->getCenterPath();
      const int32_t count = path != nullptr ? path->getCount() : 0;
      if (count < 2) {
        // No path to drive along: the variant is shown for no frame.
        setPhase(kPHASE_DESTROY);
        break;
      }
      // Reverse variants swap the ends: with 100 points, forward runs from 0 to 99 and reverse
      // from 99 to 0.
      if (step() > 0) {
        slStart = 0;
        slEnd = count - 1;
      } else {
        slStart = count - 1;
        slEnd = 0;
      }
      slCurrent = slStart;
      setPhase(kPHASE_CAR_LOAD);
      break;
    }
    case kPHASE_CAR_LOAD:
      buildCar();
      break;
    case kPHASE_CAR_WAIT:
      if (!carSettled()) break;
      combineTextures();
      setPhase(kPHASE_SHOW);
      break;
    case kPHASE_SHOW:
      driveStep();
      // Covers both directions: with 100 points, forward leaves the range at 100 and reverse at
      // -1.
      if (slCurrent < std::min(slStart, slEnd) || slCurrent > std::max(slStart, slEnd)) setPhase(kPHASE_DESTROY);
      break;
    case kPHASE_DESTROY:
      deleteCourseAndCar();
      // Deleted after the car model, which was given a pointer to it in combineCarObject.
      delete pCombiner;
      pCombiner = nullptr;
      setPhase(kPHASE_INIT);
      break;
    case kPHASE_KILL:
      if (courseSettled() && carSettled()) kill();
      break;
    default:
      break;
  }
}

void seqLoopAllCourseAndCar::onUpdate(void*) {
  if (pCourse != nullptr) pCourse->updateModel();
  if (pCarModel != nullptr) pCarModel->update(&carState, false);
}

void seqLoopAllCourseAndCar::onDraw(void*) {
  // For time of day 1 the light follows the camera: the negated third row of the view matrix is
  // the viewing direction, tipped down by 0.2 before it is normalised.
  if (slPhase == kPHASE_SHOW && ((ulCourseCode >> 20) & 0xFu) == 1u && pCamera != nullptr) {
    if (cRenderer* renderer = cRenderer::getInstance()) {
      const _sSerial::_sMatrix34& v = pCamera->mtxView;
      renderer->setLightDirection(cRenderer::kLIGHT_0, normalise(Vec{-v.m[2][0], -0.2f - v.m[2][1], -v.m[2][2]}));
    }
  }
  if (pCourse != nullptr) pCourse->drawModel();
  if (pCarModel != nullptr) pCarModel->draw();
}

void seqLoopAllCourseAndCar::onExit(void*) {
  devcamera::remove(devcamera::current(), slCameraSlot);
  // Only cleared, because the camera channel owns the camera.
  pCamera = nullptr;
  deleteCourseAndCar();
  delete pCombiner;
  pCombiner = nullptr;
}
