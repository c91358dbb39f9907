/*
 * Plays the car track of a cut, turning a pose per frame into a body matrix, wheel offsets,
 * rolling angles and light, brake and driver state. Loading ends in createCarModel, which chooses
 * race sides, sets up a cDemoCarModel per car and fixes the ground plane from the first pose. From
 * then on tick() writes carState and moves slFrame on, update() passes carState to the drawable
 * car and draw() draws it, so a new pose shows after a tick followed by an update. The unloaded
 * flag turns those calls into no-ops; time, weather and the viewer switch are statics of
 * cDemoDatabase.
 */
#include "game/character/DemoCar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/RivalTable.h"
#include "game/carmodel/CarModel.h"
#include "game/character/DemoCharacter.h"
#include "game/character/DemoDatabase.h"
#include "game/character/DemoStoryRows.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/RivalDB.h"
#include "game/util/Arith.h"

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;

// Rows 0 to 29 follow the rival table: the rival's car code, an underscore and its key; the
// rows after the data tree's rivals are empty.
const char* const cDemoCarModel::carNameDefTbl[kRows] = {
    "ARV_KITE_Rookie", "BRN_HOUND_Drifter", "CLD_FLINT_Veteran", "BRN_OTTER_Ace", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "PLAYER_CAR", "RIVAL_CAR",
};

namespace {

_sVector3d add(const _sVector3d& a, const _sVector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
_sVector3d sub(const _sVector3d& a, const _sVector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
_sVector3d scale(const _sVector3d& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(const _sVector3d& a, const _sVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
_sVector3d column(const _sMatrix34& m, int c) { return {m.m[0][c], m.m[1][c], m.m[2][c]}; }

// A world-space vector into the car's space (the pose's rotation transposed).
_sVector3d toCar(const _sMatrix34& m, const _sVector3d& v) {
  // The transpose undoes the rotation as long as the axes are perpendicular and of unit length.
  // The translation column is not used, so this suits offsets and directions, not points.
  return {dot(column(m, 0), v), dot(column(m, 1), v), dot(column(m, 2), v)};
}

const cRace* currentRace() {
  const cGameSession* session = cGameSession::getInstance();
  return session != nullptr ? session->pRace : nullptr;
}

// The result points into the rival table's own record rather than at a copy, and is null when
// there is no table or no such row.
const cCarSpec* rivalSpec(int32_t row) {
  const iRivalTable* table = iRivalTable::get();
  const cRivalData* rival = table != nullptr ? table->getRivalRecord(row) : nullptr;
  return rival != nullptr ? &rival->carSpec : nullptr;
}

}  // namespace

// ---- One car --------------------------------------------------------------------------------------

cDemoCarModel::cDemoCarModel() { mtxPrevious = _sMatrix34::unit; }

cDemoCarModel::~cDemoCarModel() { terminate(); }

int32_t cDemoCarModel::getCarId(const char* name) {
  if (name == nullptr) return kRIVAL_CAR;
  for (int32_t i = 0; i < kRows; ++i) {
    // Empty rows are skipped, so an empty name matches none of them and falls through to
    // kRIVAL_CAR, as an unknown name does.
    if (carNameDefTbl[i][0] != '\0' && std::strcmp(carNameDefTbl[i], name) == 0) return i;
  }
  return kRIVAL_CAR;
}

bool cDemoCarModel::lookUpDimension(uint16_t carId, sDimension& out) {
  const cCarDB* cars = cCarDB::getInstance();
  const cCarData* car = cars != nullptr ? cars->getCarByID(carId) : nullptr;
  if (car == nullptr || car->pSoftParam == nullptr) return false;
  // The table keeps the wheel layout first and the tyres' radii as parameters 8 and 9.
  const float* q = car->pSoftParam.get();
  // sDimension holds diameters, hence the doubling; initialize() halves them again for afRadius. A
  // stored radius of 0.3 becomes 0.6 here and 0.3 there.
  out = {q[0], q[1], q[2], q[3], 2.0f * q[8], 2.0f * q[9]};
  return true;
}

// Keeps the pointer, so the record has to outlive its use here; the callers pass the member
// `dimension`. Null leaves the wheel positions as they were and makes calcSuspension and
// calcTireRotation return early.
void cDemoCarModel::setDimension(const sDimension* d) {
  pDimension = d;
  if (d == nullptr) return;
  // The wheel order is front +x, front -x, rear +x, rear -x, and afRadius follows it with 0 and 1
  // in front, 2 and 3 behind. Both axle distances are measured from the car's origin, so the rear
  // one is negated along z.
  carState.tirePosition[0] = {d->frontHalfTrack, 0.0f, d->frontAxle};
  carState.tirePosition[1] = {-d->frontHalfTrack, 0.0f, d->frontAxle};
  carState.tirePosition[2] = {d->rearHalfTrack, 0.0f, -d->rearAxle};
  carState.tirePosition[3] = {-d->rearHalfTrack, 0.0f, -d->rearAxle};
}

// Overwrites pCarModel without releasing an earlier one, so terminate() has to come first, as it
// does in initialize(). A null result can also mean that the car was built but has no dimension
// record; test pCarModel to learn whether there is a car.
const cDemoCarModel::sDimension* cDemoCarModel::createSpecCar(const cCarSpec* spec, long side) {
  if (spec == nullptr) return nullptr;
  const bool known = lookUpDimension(spec->nCarID, dimension);
  pCarModel = new cCarModel(spec);
  bOwned = true;
  pCarModel->create(side, 0, true, false, true, nullptr, nullptr, 0, false);
  setDimension(known ? &dimension : nullptr);
  carState.updateMatrix(spec);
  return pDimension;
}

const cDemoCarModel::sDimension* cDemoCarModel::createNormalCar(const char* name, const char* colour, long side) {
  const cCarDB* cars = cCarDB::getInstance();
  // 0xFFFF stands for "no such car" here, whether the table, the name or the entry is missing.
  const uint16_t id = cars != nullptr && name != nullptr ? cars->find(name) : 0xFFFF;
  const cCarData* car = id != 0xFFFF ? cars->getCarByID(id) : nullptr;
  if (car == nullptr || car->pDefaultSpec == nullptr) return nullptr;
  delete pOwnSpec;
  // Works on a copy, so that the id and colour written below do not alter the default spec shared
  // through the car table. A colour name without a match keeps the colour index of that default.
  pOwnSpec = new cCarSpec(*car->pDefaultSpec);
  pOwnSpec->nCarID = id;
  if (colour != nullptr) {
    for (size_t i = 0; i < car->colors.size(); ++i) {
      const char* n = car->colors[i] != nullptr ? car->colors[i]->pszName.get() : nullptr;
      if (n != nullptr && std::strcmp(n, colour) == 0) {
        pOwnSpec->nColorIdx = static_cast<uint16_t>(i);
        break;
      }
    }
  }
  return createSpecCar(pOwnSpec, side);
}

// Needs a non-null pCarModel, which initialize() checks. The shadow is drawn only for t 0 with w
// 0; the mirrored model is drawn for t 1 whatever w is, and otherwise for w 1. For example t 0 and
// w 1 give a mirrored model and no shadow.
void cDemoCarModel::setOptions(uint32_t t, uint32_t w) {
  pCarModel->updateAttachedMaterial();
  pCarModel->setEnableDrawPerson(false, false);
  pCarModel->setEnableCombinedObject(false);
  pCarModel->setEnableUnitaryShading(false);
  pCarModel->enableDrawCarSpecularMap = true;
  if (t == 0) {
    pCarModel->setEnableDrawShadow(w == 0);
    pCarModel->setEnableClipShadow(true);
    pCarModel->setEnableDrawMirroredModel(w == 1);
  } else if (t == 1) {
    pCarModel->setEnableDrawShadow(false);
    pCarModel->setEnableClipShadow(false);
    pCarModel->setEnableDrawMirroredModel(true);
  } else {
    pCarModel->setEnableDrawShadow(false);
    pCarModel->setEnableClipShadow(false);
    pCarModel->setEnableDrawMirroredModel(w == 1);
  }
}

// An identifier from 0 to 29 builds that story rival's car. Any other builds the car of
// cDemoDatabase::rivalId in the viewer, and otherwise borrows the model of the actor on the given
// race side.
void cDemoCarModel::initialize(int32_t identifier, long side) {
  terminate();
  slCarId = identifier;
  slSide = side;
  const uint32_t t = static_cast<uint32_t>(cDemoDatabase::courseTime);
  const uint32_t w = static_cast<uint32_t>(cDemoDatabase::courseWeather);
  if (identifier >= 0 && identifier < kRivalRows) {
    createSpecCar(rivalSpec(identifier), side);
    if (pCarModel != nullptr) setOptions(t, w);
  } else if ((cDemoDatabase::flags & cDemoDatabase::kFLAG_VIEWER) != 0) {
    createSpecCar(rivalSpec(cDemoDatabase::rivalId), side);
    if (pCarModel != nullptr) {
      pCarModel->updateAttachedMaterial();
      pCarModel->setEnableDrawPerson(false, false);
      pCarModel->setEnableCombinedObject(false);
      pCarModel->setEnableDrawShadow(t == 0 && w == 0);
      pCarModel->setEnableClipShadow(t == 0);
      pCarModel->setEnableUnitaryShading(false);
      pCarModel->setTimeOfDay(t);
      pCarModel->setWeather(w);
      if (t == 1) pCarModel->postCommand(iCarModel::kCOMMAND_ID_CREATE_CONE_LIGHT, w, 0);
      if (w == 1) {
        pCarModel->processAllCommands();
        pCarModel->setEnableWet(true);
      }
      pCarModel->enableDrawCarSpecularMap = true;
    }
  } else {
    const cRace* race = currentRace();
    const cActor* actor = race != nullptr ? race->getActor(static_cast<int32_t>(side)) : nullptr;
    // The cast gives null when the actor's model is of another type. This object then has no
    // drawable car, which the later calls allow for by testing pCarModel.
    if (auto* model = actor != nullptr ? dynamic_cast<cCarModel*>(actor->pCarModel) : nullptr) {
      pCarModel = model;
      // The race keeps ownership: with bOwned false, terminate() drops the pointer and does not
      // destroy the model.
      bOwned = false;
      const bool known = model->spec != nullptr && lookUpDimension(model->spec->nCarID, dimension);
      setDimension(known ? &dimension : nullptr);
      carState.updateMatrix(model->spec);
      setOptions(t, w);
    }
  }
  if (pDimension != nullptr) {
    afRadius[0] = afRadius[1] = pDimension->frontDiameter / 2.0f;
    afRadius[2] = afRadius[3] = pDimension->rearDiameter / 2.0f;
  }
  mtxPrevious = _sMatrix34::unit;
  // Makes the next calcTireRotation take its own pose as the previous one. Otherwise the wheels
  // would turn by the whole distance from the unit matrix to the car's starting place.
  bFirstFrame = true;
}

// The plane passes through the average x and z of the four tyre contact points, at the characters'
// height, with the car's up axis as its normal. It needs the wheel layout and radii from
// initialize(), and it reads the height at the time of the call, so a character loaded later does
// not move it.
void cDemoCarModel::calcGroundPlane(const _sMatrix34& m) {
  const _sVector3d U = column(m, 1);
  float x = 0.0f, z = 0.0f;
  for (int k = 0; k < 4; ++k) {
    const _sVector3d W = sub(m.transformPoint(carState.tirePosition[k]), scale(U, afRadius[k]));
    x += W.x;
    z += W.z;
  }
  vPlanePoint = {x / 4.0f, cDemoCharacter::_fCharacterHeight, z / 4.0f};
  vPlaneNormal = U;
}

void cDemoCarModel::calcSuspension() {
  // Without the car's dimensions there are no wheels to place.
  if (pDimension == nullptr) return;
  const _sMatrix34& m = carState.matrix;
  const _sVector3d U = column(m, 1);
  const cArith::cPlane plane(vPlanePoint, vPlaneNormal);
  for (int k = 0; k < 4; ++k) {
    const _sVector3d W = m.transformPoint(carState.tirePosition[k]);
    // The travel limit is a fifth of the radius. With radius 0.3 it is 0.06: a wheel centre 0.35
    // above the plane gives s = 0.05 and drops by 0.05, one at 0.40 gives s = 0.10 and is held to
    // a drop of 0.06, and one at 0.20 gives s = -0.10 and is raised by 0.06.
    const float L = kSuspensionLimit * afRadius[k];
    cArith::cLine line;
    line.vOrigin = W;
    line.vDirection = scale(U, -1.0f);
    _sVector3d I;
    // Stands when the line down from the wheel misses the plane: the wheel then hangs at its full
    // travel.
    _sVector3d offset = scale(U, -L);
    if (plane.calcIntersection(line, I)) {
      const _sVector3d o = sub(add(I, scale(U, afRadius[k])), W);
      const float s = -dot(o, U);
      if (s > L) {
        offset = scale(U, -L);
      } else if (s < -L) {
        offset = scale(U, L);
      } else {
        offset = o;
      }
    }
    carState.tireOffset[k] = toCar(m, offset);
  }
}

void cDemoCarModel::calcTireRotation() {
  if (pDimension == nullptr) return;
  if (bFirstFrame) {
    mtxPrevious = carState.matrix;
    bFirstFrame = false;
  }
  for (int k = 0; k < 4; ++k) {
    if (afRadius[k] <= 0.0f) continue;
    const _sVector3d a = mtxPrevious.transformPoint(carState.tirePosition[k]);
    const _sVector3d b = carState.matrix.transformPoint(carState.tirePosition[k]);
    const float dx = b.x - a.x, dz = b.z - a.z;
    // Horizontal distance over radius is the angle in radians: a wheel of radius 0.3 that moves
    // 0.6 turns by 2. Height changes are left out, and a distance has no sign, so the angle grows
    // in either direction of travel.
    carState.tireRotation[k] += std::sqrt(dx * dx + dz * dz) / afRadius[k];
  }
  mtxPrevious = carState.matrix;
}

// The matrix is stored first because both calculations read it from carState, and the tyre
// matrices are updated last, once the offsets and angles of this pose are in place.
void cDemoCarModel::tick(const _sMatrix34& matrix) {
  carState.matrix = matrix;
  calcSuspension();
  calcTireRotation();
  carState.updateTireMatrixSimple();
}

void cDemoCarModel::tick(const _sMatrix34& matrix, bool night, bool headLights, bool brake, bool driverVisible) {
  tick(matrix);
  // Changes bit 0 alone and keeps the other flags of the car state.
  if (night) carState.flags |= 1u; else carState.flags &= ~1u;
  if (pCarModel != nullptr) {
    pCarModel->setRetracLightOpeningRate(night ? 1.0f : 0.0f);
    pCarModel->enableHeadLight = headLights;
  }
  carState.brake = brake ? 1.0f : 0.0f;
  if (pCarModel != nullptr) pCarModel->setEnableDrawPerson(driverVisible, false);
}

void cDemoCarModel::update() {
  if (pCarModel != nullptr) pCarModel->update(&carState, false);
}

void cDemoCarModel::updateMaterial() {
  if (pCarModel != nullptr) pCarModel->postCommand(iCarModel::kCOMMAND_ID_UPDATE_ATTACHED_MATERIAL, 0, 0);
}

void cDemoCarModel::draw() {
  if (pCarModel != nullptr) pCarModel->draw();
}

void cDemoCarModel::terminate() {
  if (pCarModel != nullptr && bOwned) {
    // The model goes before pOwnSpec, the spec it may have been constructed from. Clearing the
    // pointers afterwards lets initialize(), unloadAnimation() and the destructor call this
    // repeatedly.
    pCarModel->destroy();
    delete pCarModel;
  }
  pCarModel = nullptr;
  bOwned = false;
  delete pOwnSpec;
  pOwnSpec = nullptr;
}

// ---- The track ----------------------------------------------------------------------------------

cDemoCar::~cDemoCar() { unloadAnimation(); }

// A null record still runs loadAnimationCore, while a path that fails to load returns before it
// and leaves kFLAG_UNLOADED set.
void cDemoCar::loadAnimation(const uint8_t* record, size_t size) {
  unloadAnimation();
  if (record != nullptr) cDemoCarResource::initialize(record, size);
  loadAnimationCore();
}

void cDemoCar::loadAnimation(const char* path) {
  unloadAnimation();
  if (path == nullptr || !cDemoCarResource::initialize(path)) return;
  loadAnimationCore();
}

void cDemoCar::loadAnimationCore() {
  slFrame = 0;
  ulCarFlags = 0;
  slCars = 0;
  // The iterator has to be bound before createCarModel, which reads the first pose through it.
  iterator.initialize(this, 0);
  createCarModel();
}

void cDemoCar::createCarModel() {
  slCars = getCarCount();
  int32_t ids[kMaxCars] = {cDemoCarModel::kRIVAL_CAR, cDemoCarModel::kRIVAL_CAR};
  for (int32_t i = 0; i < slCars; ++i) ids[i] = getCarId(i);
  long sides[kMaxCars] = {0, 1};
  if ((cDemoDatabase::flags & cDemoDatabase::kFLAG_VIEWER) == 0) {
    const cRace* race = currentRace();
    const long p = race != nullptr && race->slLocalSlot == 1 ? 1 : 0;
    for (int32_t i = 0; i < slCars; ++i) {
      if (ids[i] == cDemoCarModel::kPLAYER_CAR) {
        // The player's car takes the local slot and its partner the other one. With slLocalSlot 1
        // and the track order rival, player, the sides become 0 and 1. A story rival sets no side
        // itself and takes what its partner leaves, or its own index.
        sides[i] = p;
        sides[(i + 1) % 2] = 1 - p;
      } else if (ids[i] == cDemoCarModel::kRIVAL_CAR) {
        sides[i] = 1 - p;
        sides[(i + 1) % 2] = p;
      }
    }
  }
  for (int32_t i = 0; i < slCars; ++i) aModel[i].initialize(ids[i], sides[i]);
  iterator.setFrame(0);
  _sMatrix34 first;
  iterator.createMatrix(first);
  // All cars share the plane found from the first car's first pose, though each averages its own
  // wheels. This has to follow initialize(), which supplies the radii and positions.
  for (int32_t i = 0; i < slCars; ++i) aModel[i].calcGroundPlane(first);
  iterator.setFrame(0);
}

void cDemoCar::destroyCarModel() {
  for (cDemoCarModel& m : aModel) m.terminate();
  ulCarFlags |= kFLAG_UNLOADED;
}

// Returns the frame just applied, while slFrame already names the next one. With 100 frames,
// applying 99 leaves slFrame at 99 and sets the finished flag, after which calls change nothing.
long cDemoCar::tick() {
  if ((ulCarFlags & (kFLAG_FINISHED | kFLAG_UNLOADED)) != 0 || slCars <= 0) return slFrame;
  const long applied = slFrame;
  const bool night = cDemoDatabase::courseTime == 1;
  iterator.setFrame(static_cast<int32_t>(slFrame));
  for (int32_t i = 0; i < slCars; ++i) {
    _sMatrix34 m;
    iterator.createMatrix(m);
    const uint32_t state = iterator.getState();
    // The state bits are 1 for headlights, 2 for brake and 4 for the driver: a state of 5 means
    // headlights on, no brake, driver visible.
    aModel[i].tick(m, night, (state & 1u) != 0, (state & 2u) != 0, (state & 4u) != 0);
    iterator.next();
  }
  ++slFrame;
  if (slFrame >= getFrameCount()) {
    slFrame = std::max<long>(getFrameCount() - 1, 0);
    ulCarFlags |= kFLAG_FINISHED;
  }
  return applied;
}

// Brings the car to a target frame. Frames ahead are applied one by one, so the wheels roll along
// the whole path: from slFrame 10, target 12 applies 10, 11 and 12. Target 9 was the last one
// applied and does nothing.
long cDemoCar::tick(long target) {
  if ((ulCarFlags & kFLAG_UNLOADED) != 0 || slCars <= 0) return slFrame;
  if (target == slFrame) return tick();
  if (target == slFrame - 1) return target;
  long applied = slFrame;
  while (slFrame <= target && (ulCarFlags & kFLAG_FINISHED) == 0) applied = tick();
  if (slFrame == target + 1) return applied;
  // Reached for a target further back, or once the end of the track stops the loop. After a jump
  // the wheels turn by the straight distance between the old pose and the new one.
  slFrame = std::clamp<long>(target, 0, std::max<long>(getFrameCount() - 1, 0));
  ulCarFlags &= ~kFLAG_FINISHED;
  iterator.setFrame(static_cast<int32_t>(slFrame));
  return tick();
}

void cDemoCar::resetFrame() {
  ulCarFlags &= kFLAG_UNLOADED;
  if (slCars <= 0) return;
  // A slFrame of 1 means that frame 0 was the last one applied, so the cars already stand at the
  // start.
  if (slFrame == 1) return;
  if (slFrame != 0) {
    slFrame = 0;
    iterator.setFrame(0);
  }
  tick();
}

void cDemoCar::update() {
  if ((ulCarFlags & kFLAG_UNLOADED) != 0) return;
  for (int32_t i = 0; i < slCars; ++i) aModel[i].update();
}

void cDemoCar::updateMaterial() {
  if ((ulCarFlags & kFLAG_UNLOADED) != 0) return;
  for (int32_t i = 0; i < slCars; ++i) aModel[i].updateMaterial();
}

void cDemoCar::draw() {
  if ((ulCarFlags & kFLAG_UNLOADED) != 0) return;
  for (int32_t i = 0; i < slCars; ++i) aModel[i].draw();
}

cCarState* cDemoCar::getCarState(int32_t i) { return i >= 0 && i < slCars ? aModel[i].getCarState() : nullptr; }

// An index out of range falls back to car 0, unlike getCarState, which returns null; the result is
// still null when that car has no drawable.
cCarModel* cDemoCar::getCarModel(int32_t i) const { return aModel[i >= 0 && i < slCars ? i : 0].pCarModel; }

void cDemoCar::unloadAnimation() {
  // The flag starts out set, so the first load passes straight through here and a second unload
  // does nothing.
  if ((ulCarFlags & kFLAG_UNLOADED) != 0) return;
  cDemoCarResource::terminate();
  for (cDemoCarModel& m : aModel) m.terminate();
  ulCarFlags |= kFLAG_UNLOADED;
}
