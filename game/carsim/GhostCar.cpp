// cGhostCar: a ghost replayed as a car of the race.
#include "game/carsim/GhostCar.h"

#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/GhostResource.h"
#include "game/course/Course.h"
#include "game/course/CourseCollision.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"

using _sSerial::_sVector3d;

namespace {

// The state's collision array is shared out by these slots: body 0, wheels 1 to 4, box corners 5
// to 8. The ranges must stay apart, or one check would overwrite another's result.
constexpr int32_t kSlotBody = 0;
constexpr int32_t kSlotTyre = 1;
constexpr int32_t kSlotCorner = 5;

_sVector3d translation(const _sSerial::_sMatrix34& m) { return {m.m[0][3], m.m[1][3], m.m[2][3]}; }

}  // namespace

void cGhostCar::sBBox::initialize(unsigned short carID) {
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* car = cars != nullptr ? cars->getCarByID(carID) : nullptr;
  // Returning before the first write leaves the corners as they were, so the box still has usable
  // values.
  if (car == nullptr || car->pSoftParam == nullptr) return;
  const float* q = car->pSoftParam.get();
  const float w0 = q[4];
  const float w1 = q[5];
  const float l0 = q[6];
  const float l1 = q[7];
  const float h = -(q[9] + q[12]);
  // The lengths and widths are distances, so the signs are put on here. With widths 0.8 and 0.75,
  // lengths 2.1 and 1.9 and a height sum of 0.4, corner 0 is (0.8, -0.4, 2.1) and corner 3 is
  // (-0.75, -0.4, -1.9).
  corner[0] = {w0, h, l0};
  corner[1] = {-w0, h, l0};
  corner[2] = {w1, h, -l1};
  corner[3] = {-w1, h, -l1};
}

cGhostCar::cGhostCar(cGhostResource* resource, long index)
    : _pResource(resource), _nIndex(static_cast<int32_t>(index)) {
  slKind = kKIND_GHOST;
}

void cGhostCar::init(unsigned long time) {
  (void)time;
  _box.initialize(pCarSpec != nullptr ? pCarSpec->nCarID : cCarSpec::kEmptyCarID);
  cCarState* state = getCarState();
  if (_pResource != nullptr && state != nullptr) _pResource->get(_nIndex, 0, state);
}

// The resource is borrowed: exit drops the pointer without freeing it, and later updates stop at
// the null test.
void cGhostCar::exit() {
  _pResource = nullptr;
  _nIndex = -1;
}

void cGhostCar::customUpdate() {
  cCarState* state = getCarState();
  if (_pResource == nullptr || state == nullptr) return;
  const cGameSession* session = cGameSession::_pInstance;
  const cRace* race = session != nullptr ? session->pRace : nullptr;
  const long time = race != nullptr ? static_cast<long>(race->computeRaceTime()) : static_cast<long>(cTimer::getGameTime());
  // A false result can still mean a new pose, at either end of the ghost, so the contact is
  // refreshed whatever get returns. The order matters: updateState reads the matrices that get
  // writes.
  _pResource->get(_nIndex, time, state);
  const cCourse* course = getCourse();
  updateState(state, pCarSpec, _box, course != nullptr ? course->getCollision() : nullptr);
}

void cGhostCar::updateState(cCarState* state, const cCarSpec* spec, const sBBox& box,
                            const cCourseCollision* collision) {
  if (state == nullptr) return;
  cGhostResource::setArmAngles(state, spec != nullptr ? spec->nCarID : cCarSpec::kEmptyCarID);
  if (collision == nullptr) return;
  const _sVector3d body = translation(state->matrix);
  collision->check(state->collision[kSlotBody], body);
  for (int32_t i = 0; i < 4; ++i) {
    const _sVector3d corner = state->matrix.transformPoint(box.corner[i]);
    collision->checkWall(state->collision[kSlotCorner + i], corner, body);
  }
  for (int32_t i = 0; i < cCarState::kWheels; ++i) {
    collision->check(state->collision[kSlotTyre + i], translation(state->tireMatrix[i]));
  }
}
