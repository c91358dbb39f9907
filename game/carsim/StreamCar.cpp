/*
 * Shows a car from timed state frames instead of simulating it. tick drives everything:
 * getNextFrameTime looks at the oldest queued frame, getNextFrame takes it into workState, and
 * takeFrame turns that into position, velocity and yaw histories. The newest entry is then carried
 * forward to the tick's time and copied to the car state. The derived cars supply the frames, one
 * from a UDP watcher and one from a packet ring, and both unpack them through applyMessage.
 * cNetworkCar has no source until init creates its watcher.
 */
#include "game/carsim/StreamCar.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/CarModel.h"
#include "game/carsim/VehicleMessage.h"
#include "game/carsim/VehicleSenders.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "game/sound/EngineSoundOtherCar.h"
#include "game/util/LittleEndian.h"
#include "game/util/RingQueueBuffer.h"

namespace {

using _sSerial::_sVector3d;

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
// The smallest normal float. A step between frames must exceed it, so equal or backward frame
// times are not divided by.
constexpr float kTinyStep = 1.1754944e-38f;

_sVector3d add(const _sVector3d& a, const _sVector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
_sVector3d sub(const _sVector3d& a, const _sVector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
_sVector3d scale(const _sVector3d& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

// The cue sheet's engine sound of the other cars is the only kind these programs make.
cEngineSoundOtherCar* otherSound(EngineSound* sound) { return static_cast<cEngineSoundOtherCar*>(sound); }

}  // namespace

// ---- cStreamCar ------------------------------------------------------------------------------

cStreamCar::cStreamCar()
    : v3Pos{}, v3Vel{}, v3Acc{0.0f, 0.0f, 0.0f}, fYaw{}, fYawRate{}, slFrameTime{}, slPendingTime(0), slLastTick(0),
      bReset(true) {
  // Derived constructors run after this body and may replace the kind, as cLiveNetCar does. The
  // first frame cannot be fetched here, because getNextFrame is pure virtual; bReset leaves that
  // to the first tick.
  slKind = kKIND_STREAM;
  workState.init();
}

cStreamCar::~cStreamCar() = default;

void cStreamCar::init(unsigned long raceStart) {
  (void)raceStart;
  initCollyAndEffect();
  createOtherCarEngineSound();
}

void cStreamCar::exit() {
  if (pEngineSound != nullptr) pEngineSound->stop();
}

void cStreamCar::changeCondition(long condition) {
  if (condition == 3 && pEngineSound != nullptr) pEngineSound->start();
}

// Each angle is atan2 of a travel over the arm length: entry 0 holds compression, entry 1
// extension, with extension capped at 1.04 first. Wheels 0 and 1 read q[10] and q[11], wheels 2
// and 3 read q[12] and q[13].
void cStreamCar::setArmAngles(cCarState& state, const cCarSpec* spec) {
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* car = spec != nullptr && cars != nullptr ? cars->getCarByID(static_cast<uint16_t>(spec->nCarID)) : nullptr;
  if (car == nullptr || car->pSoftParam == nullptr) return;
  const float* q = car->pSoftParam.get();
  constexpr float kArm = cCarState::s_fSuspensionPitchRadius;
  for (int32_t w = 0; w < cCarState::kWheels; ++w) {
    const float extension = w < 2 ? q[10] : q[12];
    const float compression = w < 2 ? q[11] : q[13];
    state.strokeFactor[w][0] = std::atan2(compression, kArm);
    state.strokeFactor[w][1] = std::atan2(std::min(extension, 1.04f), kArm);
  }
}

// Speed and arm angles are not copied, so tick writes the speed to the car state itself. Strokes
// are read through getSusStrokeCoefficient with the spec, not from the raw array.
void cStreamCar::copyShown(const cCarState& from, cCarState& to, const cCarSpec* spec) {
  to.accel = from.accel;
  to.brake = from.brake;
  to.position = from.position;
  to.rotation = from.rotation;
  to.flags = from.flags;
  to.steer = from.steer;
  std::copy(std::begin(from.tireRotation), std::end(from.tireRotation), std::begin(to.tireRotation));
  to.simValue = from.simValue;
  for (int32_t w = 0; w < cCarState::kWheels; ++w) {
    const float c = from.getSusStrokeCoefficient(static_cast<unsigned long>(w), spec);
    to.susStrokeCoefficient[w] = std::clamp(c, -1.0f, 1.0f);
  }
}

// The flag belongs to the derived car, whose init clears it so that a new source sets the angles
// again. It is set even when state is null, so a later call does nothing.
void cStreamCar::armOnce(bool& armsSet, cCarState* state) const {
  if (armsSet) return;
  armsSet = true;
  if (state != nullptr) setArmAngles(*state, pCarSpec);
}

// Takes one frame and fills all history slots with it, so the next takeFrame has a predecessor and
// motion starts from zero velocity. With an empty source t0 is -1 and the pose is the one
// workState.init left.
void cStreamCar::resetStream(int32_t now) {
  cCarState* state = getCarState();
  workState.init();
  const int32_t t0 = getNextFrame(&workState);
  for (int32_t k = 0; k < kHistory; ++k) {
    v3Pos[k] = workState.position;
    v3Vel[k] = {0.0f, 0.0f, 0.0f};
    fYaw[k] = workState.rotation.y;
    fYawRate[k] = 0.0f;
    slFrameTime[k] = t0;
  }
  v3Acc = {0.0f, 0.0f, 0.0f};
  slPendingTime = t0;
  slLastTick = now;
  if (state != nullptr) {
    setArmAngles(*state, pCarSpec);
    copyShown(workState, *state, pCarSpec);
  }
  bReset = false;
}

// Shifts the histories down one slot and puts workState's pose in the last. Velocity is the
// position difference over the frame step, acceleration the velocity difference over the same
// step.
void cStreamCar::takeFrame(int32_t t) {
  for (int32_t k = 0; k + 1 < kHistory; ++k) {
    v3Pos[k] = v3Pos[k + 1];
    v3Vel[k] = v3Vel[k + 1];
    fYaw[k] = fYaw[k + 1];
    fYawRate[k] = fYawRate[k + 1];
    slFrameTime[k] = slFrameTime[k + 1];
  }
  constexpr int32_t n = kHistory - 1;
  v3Pos[n] = workState.position;
  fYaw[n] = workState.rotation.y;
  slFrameTime[n] = t;
  const int32_t ms = static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(slFrameTime[n - 1]));
  const float dt = static_cast<float>(ms) / 1000.0f;
  // The shift left the last velocity and yaw rate in place, so a zero or negative step keeps the
  // previous motion with the new pose.
  if (!(dt > kTinyStep)) return;
  v3Vel[n] = scale(sub(v3Pos[n], v3Pos[n - 1]), 1.0f / dt);
  v3Acc = scale(sub(v3Vel[n], v3Vel[n - 1]), 1.0f / dt);
  // Takes the short way round: from 6.2 to 0.1 the raw difference is -6.1, which becomes about
  // +0.18 instead of almost a full turn backwards.
  float d = fYaw[n] - fYaw[n - 1];
  if (d > kPi) {
    d -= kTwoPi;
  } else if (d < -kPi) {
    d += kTwoPi;
  }
  fYawRate[n] = d / dt;
}

void cStreamCar::tick(unsigned long time) {
  cCarProgram::tick(time);
  const auto now = static_cast<int32_t>(time);
  if (bReset) {
    resetStream(now);
    return;
  }
  cCarState* state = getCarState();
  const int32_t prevTick = slLastTick;
  slLastTick = now;
  // Start from what is shown now, so that fields a frame does not carry keep their values. The
  // position is saved before frames overwrite it, because the speed below is measured between
  // shown poses.
  if (state != nullptr) workState = *state;
  const _sVector3d oldPos = workState.position;

  int32_t t = getNextFrameTime();
  while (t != -1 && t < now) {
    // The queue can run dry between the look and the take; the time is then asked again so that
    // slPendingTime gets a current answer.
    if (getNextFrame(&workState) == -1) {
      t = getNextFrameTime();
      break;
    }
    takeFrame(t);
    t = getNextFrameTime();
  }

  if (state != nullptr) {
    constexpr int32_t n = kHistory - 1;
    // The age is unsigned: a pending time of -1 counts as now + 1, and one later than now wraps to
    // a huge age and passes as well. This branch shows the frame's raw pose without extrapolation.
    if (static_cast<uint32_t>(now) - static_cast<uint32_t>(slPendingTime) > kFreshPose) {
      state->accel = workState.accel;
      state->brake = workState.brake;
      state->position = workState.position;
      state->rotation = workState.rotation;
      state->flags = workState.flags;
    }
    // A frame time ahead of now also wraps to a huge age, so the pose is held rather than run
    // backwards.
    const float s = static_cast<float>(static_cast<uint32_t>(now) - static_cast<uint32_t>(slFrameTime[n])) / 1000.0f;
    if (s < kExtrapolate) {
      // Computed from the newest history entry, not from the last shown pose, so errors do not add
      // up over ticks. At s = 0.05 the acceleration is weighted by 0.00125.
      workState.position = add(add(v3Pos[n], scale(v3Vel[n], s)), scale(v3Acc, 0.5f * s * s));
      float yaw = fYaw[n] + fYawRate[n] * s;
      if (yaw >= kTwoPi) {
        yaw -= kTwoPi;
      } else if (yaw < 0.0f) {
        yaw += kTwoPi;
      }
      workState.rotation.y = yaw;
      // Two ticks with the same time would divide by zero; the old speed stays. Moving 0.5 units
      // in 20 ms is 25 per second, stored as 90.
      if (now != prevTick) {
        const _sVector3d d = sub(workState.position, oldPos);
        const float seconds = static_cast<float>(static_cast<uint32_t>(now) - static_cast<uint32_t>(prevTick)) / 1000.0f;
        state->speed = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / seconds * 3.6f;
      }
      copyShown(workState, *state, pCarSpec);
      slPendingTime = t;
    }
    state->updateMatrix(pCarSpec);
  }
  tickCollyAndEffect();
  soundStep();
  tickSE();
}

// Does nothing without a session, a sound, a race or this car's actor, so it can run on each tick
// of a car that has no engine sound.
void cStreamCar::soundStep() {
  const cGameSession* session = cGameSession::_pInstance;
  if (session == nullptr || pEngineSound == nullptr) return;
  const cRace* race = session->pRace;
  const cActor* actor = race != nullptr ? race->getActor(slActorIndex) : nullptr;
  if (race == nullptr || actor == nullptr) return;
  otherSound(pEngineSound)->execute(race->getSoundView(), actor->getSoundView()->getCurrentState());
}

// ---- cNetworkCar -----------------------------------------------------------------------------

cNetworkCar::cNetworkCar(unsigned long peer) : ulPeer(static_cast<uint32_t>(peer)), pWatcher(nullptr), bArmsSet(false) {}

cNetworkCar::~cNetworkCar() { delete pWatcher; }

// May be called again: the old watcher is deleted first, which releases its place in the UDP
// client before the new one tries to attach with the same tag.
void cNetworkCar::init(unsigned long raceStart) {
  cStreamCar::init(raceStart);
  delete pWatcher;
  pWatcher = new cUDPVehicleWatcher(ulPeer);
  // A watcher the client refuses leaves the car an empty source.
  pWatcher->attach();
  bArmsSet = false;
}

int32_t cNetworkCar::getNextFrameTime() { return pWatcher != nullptr ? pWatcher->nextFrameTime() : -1; }

// Shared with cLiveNetCar, which passes withScore as false because its block decoder leaves fScore
// at 0 and would wipe the state's score.
void cNetworkCar::applyMessage(const pktVehicleKelm& m, cCarState& state, bool withScore) {
  state.position = m.v3Pos;
  state.rotation = m.v3Angle;
  state.accel = vehicle_message::pedalOfByte(m.ucAccel);
  state.brake = vehicle_message::pedalOfByte(m.ucBrake);
  state.flags = m.ulFlags;
  state.steer = m.fSteer;
  for (int32_t w = 0; w < cCarState::kWheels; ++w) {
    state.tireRotation[w] = vehicle_message::wheelAngleOfByte(m.aucWheel[w]);
    // NaN is not a stroke: it shows as the rest position.
    state.susStrokeCoefficient[w] = std::isnan(m.afStroke[w]) ? 0.0f : std::clamp(m.afStroke[w], -1.0f, 1.0f);
  }
  if (withScore) state.simValue = m.fScore;
}

// A null state still consumes the message. When none is left the state is untouched, arm angles
// included.
int32_t cNetworkCar::getNextFrame(cCarState* state) {
  pktVehicleKelm m;
  if (pWatcher == nullptr || !pWatcher->takeMessage(m)) return -1;
  armOnce(bArmsSet, state);
  if (state != nullptr) applyMessage(m, *state, true);
  return m.slRaceTime;
}

// ---- cLiveNetCar -----------------------------------------------------------------------------

cLiveNetCar::cLiveNetCar(long slot)
    : slSlot(slot == 1 ? 1 : 0), pRing(new cRingQueueBuffer(kPacketSize, kSlots)), bArmsSet(false) {
  slKind = kKIND_LIVE_CAST;
}

cLiveNetCar::~cLiveNetCar() { delete pRing; }

void cLiveNetCar::init(unsigned long raceStart) {
  (void)raceStart;
  initCollyAndEffect();
  bArmsSet = false;
}

// read leaves the packet in the ring, while get in getNextFrame removes it. Both take the race
// time from offset 16, so the look and the take agree.
int32_t cLiveNetCar::getNextFrameTime() {
  uint8_t packet[kPacketSize];
  if (!pRing->read(packet)) return -1;
  return static_cast<int32_t>(le::get32(packet + 16));
}

int32_t cLiveNetCar::getNextFrame(cCarState* state) {
  uint8_t packet[kPacketSize];
  if (!pRing->get(packet)) return -1;
  armOnce(bArmsSet, state);
  pktVehicleKelm m;
  // Slot 0 starts at byte 20 and slot 1 at 84; the 60 bytes read for slot 1 end at 143, inside the
  // 160-byte packet.
  m.decodeCarBlock(packet + kBlockOffset + kBlockStride * slSlot);
  if (state != nullptr) cNetworkCar::applyMessage(m, *state, false);
  return static_cast<int32_t>(le::get32(packet + 16));
}
