/*
 * Moves a network opponent's car by running it along the course's reference path at a predicted
 * pace, which the peer's messages keep correcting. init loads and measures the path and attaches
 * the message watcher; after that each tick takes the messages that are due into yRemote, lets
 * OtherCarTest choose the pace and move the work record, runs the contact step and copies the
 * result to the car state. A snap requested by the contact step is carried out by OtherCarTest on
 * the next tick. The car is held at the reported position until changeCondition reports the start,
 * and after the finish it glides to rest.
 */
#include "game/carsim/NetKelmCarReceiver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/RaceCourse.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCarTables.h"
#include "game/carsim/OtherCarContact.h"
#include "game/carsim/VehicleSenders.h"
#include "game/playerdata/CarSpec.h"
#include "game/sound/EngineSoundOtherCar.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
const char kPathFolder[] = "./data/PATH/";

using othercarpath::isPadding;
using othercarpath::sameGround;
float wrapPi(float a) { return othercarpath::wrapHeading(a); }

// v held to [lo, hi]; NaN becomes fallback.
float limit(float v, float lo, float hi, float fallback) {
  // std::clamp hands a NaN straight back, so without this test a bad offset from the network would
  // reach the car's position. Infinities are caught by the clamp.
  if (std::isnan(v)) return fallback;
  return std::clamp(v, lo, hi);
}

// The word holds the bits of a float, so they are copied as they are; an integer conversion would
// give a different number.
float timeWord(const OtherCarPath& r) {
  float t = 0.0f;
  std::memcpy(&t, &r.ulRivalWord, sizeof t);
  return t;
}

}  // namespace

// The pace, in path records per frame, that the prediction drifts to when reports stay away.
// OtherCarTest picks the entry by path file number.
const float cNetKelmCarReceiver::COMPaceTable[16] = {0.88f, 0.88f, 0.88f, 0.88f, 0.88f, 0.88f, 0.88f, 0.88f,
                                                     0.88f, 0.88f, 0.88f, 0.88f, 0.88f, 0.88f, 0.88f, 0.88f};

cNetKelmCarReceiver::cNetKelmCarReceiver(unsigned long peer)
    : ulPeer(static_cast<uint32_t>(peer)), pWork(new CAR_WORK{}), pPath(new OtherCarPath[OtherCarPath::kRecords]{}) {
  slKind = kKIND_NETWORK;
}

cNetKelmCarReceiver::~cNetKelmCarReceiver() {
  delete pWatcher;  // leaves the UDP client's table first
  delete pWork;
  delete[] pPath;
}

// Callers look up to 30 records past the path position without a bounds check of their own and
// leave such indexes to recordAt.
const OtherCarPath& cNetKelmCarReceiver::record(int32_t i) const {
  return othercarpath::recordAt(pPath, i);
}

// Both differences are negated, so travel towards negative z is heading 0 and travel towards
// negative x is pi/2.
float cNetKelmCarReceiver::heading(int32_t a, int32_t b) const {
  const OtherCarPath& p = record(a);
  const OtherCarPath& q = record(b);
  return std::atan2(-(q.x - p.x), -(q.z - p.z));
}

void cNetKelmCarReceiver::setPathPos(float pos) {
  // A NaN report leaves the car where it is. The inner max below keeps the upper bound from
  // falling under the lower one, which std::clamp requires.
  if (std::isnan(pos)) return;
  fPathPos = std::clamp(pos, 0.0f, std::max(fPathEnd, 0.0f));
}

bool cNetKelmCarReceiver::getPosi(float pos, OtherCarPath* out) const {
  const float whole = std::isnan(pos) ? 0.0f : std::clamp(pos, 0.0f, static_cast<float>(OtherCarPath::kRecords));
  const auto i = static_cast<int32_t>(whole);
  const float f = whole - static_cast<float>(i);
  const OtherCarPath& a = record(i);
  const OtherCarPath& b = record(i + 1);
  if (out != nullptr) {
    out->x = a.x + (b.x - a.x) * f;
    out->y = a.y + (b.y - a.y) * f;
    out->z = a.z + (b.z - a.z) * f;
    out->fHeading = a.fHeading + f * wrapPi(b.fHeading - a.fHeading);
    out->fSteer = a.fSteer;
    out->fUnused = a.fUnused;
    out->ulRivalWord = a.ulRivalWord;
  }
  // Reports the end 8 records early, while there are still real points to follow.
  return isPadding(record(i + 8));
}

void cNetKelmCarReceiver::initOtherCar() {
  CAR_WORK& w = *pWork;
  const CAR_WORK identity = w;
  w = CAR_WORK{};
  // The identity of the car stays; the motion, pushes, brakes, suspension, walls, surfaces and
  // the frame counter start over.
  w.slCourseNumber = identity.slCourseNumber;
  w.slCarIndex = identity.slCarIndex;
  w.slDriveLayout = identity.slDriveLayout;
  w.slRivalID = identity.slRivalID;
  w.bWet = identity.bWet;
  w.ulSpecFlags = identity.ulSpecFlags;
  // Without a car state the pose stays as the cleared record has it.
  cCarState* state = getCarState();
  if (state != nullptr) {
    w.v3Pos = state->position;
    w.fPitch = state->rotation.x;
    w.fYaw = state->rotation.y;
    w.fRoll = state->rotation.z;
    std::fill(std::begin(state->susStrokeCoefficient), std::end(state->susStrokeCoefficient), 0.0f);
    std::fill(std::begin(state->tireRotation), std::end(state->tireRotation), 0.0f);
  }
  w.fHeading = w.fTravelDir = w.fTravelDirWrapped = w.fYaw;
  bFinished = false;
}

void cNetKelmCarReceiver::init(unsigned long raceStart) {
  (void)raceStart;
  CAR_WORK& w = *pWork;
  cCarState* state = getCarState();
  // 1. The remote record and the prediction start over.
  yRemote = Yosoku{0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0.0f};
  fPace = 1.0f;
  fBlend = fCurvature = 0.0f;
  slLostFrames = 0;
  bPathEnd = bSnap = false;

  // 2. Car and course.
  const cCarSpec* spec = pCarSpec;
  const uint32_t carId = spec != nullptr ? spec->nCarID : cCarSpec::kEmptyCarID;
  const uint32_t flags = spec != nullptr ? spec->CarFlags : 0u;
  const uint32_t courseId = pCourse != nullptr ? pCourse->getCourseKey() : iRaceCourse::kNoCourseKey;
  slCarID = static_cast<int32_t>(carId);
  w.slCarIndex = getCarIndex(carId);
  w.slDriveLayout = cKelmCar::driveLayout(flags);
  w.ulSpecFlags = flags;
  // The course number is the low byte of the key.
  slCourseNo = static_cast<int32_t>(courseId & 0xFFu);
  w.slCourseNumber = slCourseNo;
  const int32_t pathFile = getPathFileIndex(courseId);
  // Held at 0 or above because it later selects a COMPaceTable entry; the load below tests the
  // unclamped index, so an unknown course loads no file.
  slPathFile = std::max(pathFile, 0);

  // 3. The course reference path; a missing file leaves it zero.
  if (pathFile >= 0) {
    const std::string file = std::string(kPathFolder) + kReferencePathName[pathFile] + ".dat";
    loadOtherCarPath(file.c_str(), pPath, OtherCarPath::kRecords);
  }
  // 4. Dimensions.
  softParameters(spec, softOwn, kSoftValues);

  // 5. Start and end of the usable path.
  fPointTime = 0.04f;
  bStarted = false;
  fFinishGain = 0.1f;
  // Needs the loaded path, so it has to follow the load.
  measurePath();

  // 6. At rest at the start pose.
  if (state != nullptr) std::fill(std::begin(state->tireSmoke), std::end(state->tireSmoke), 0.0f);
  // Comes after the car and course fields are filled in, since these are what it carries over the
  // reset. The brake heat below is read from the record it leaves.
  initOtherCar();
  if (state != nullptr) std::fill(std::begin(state->brakeHeat), std::end(state->brakeHeat), w.fBrakeHeat[0] / 255.0f);

  // 7. The other-car engine sound.
  createOtherCarEngineSound();

  // 8. The watcher of the peer's messages; one the client refuses leaves an empty source.
  delete pWatcher;
  // The previous watcher is deleted first, so after a repeated init its entry is gone before the
  // new one attaches.
  pWatcher = new cUDPVehicleWatcher(ulPeer);
  pWatcher->attach();
}

void cNetKelmCarReceiver::measurePath() {
  // Skips leading records that stay on one spot, so the search for the end begins where the
  // recording starts to move.
  auto start = static_cast<int32_t>(kStartPathPos);
  while (start <= OtherCarPath::kRecords && sameGround(record(start), record(start + 1))) ++start;
  float length = 0.0f;
  fPathEnd = static_cast<float>(findOtherCarPathEnd(pPath, OtherCarPath::kRecords, start, length));
  fPathPos = kStartPathPos;
  fPathRatio = static_cast<float>(start) / fPathEnd;
}

void cNetKelmCarReceiver::changeCondition(long condition) {
  switch (condition) {
    case 3:
      if (pEngineSound != nullptr) pEngineSound->start();
      break;
    case 4:
      // Releases the car: until this is set OtherCarTest pins it to the reported position.
      bStarted = true;
      break;
    case 5:
    case 6:
      // Both conditions end the race for this car; OtherCarTest then stops updating the yaw and
      // lets the movement die away.
      bFinished = true;
      break;
    default:
      break;
  }
}

void cNetKelmCarReceiver::exit() {
  if (pEngineSound != nullptr) pEngineSound->stop();
}

int32_t cNetKelmCarReceiver::getNextFrameTime() { return pWatcher != nullptr ? pWatcher->nextFrameTime() : -1; }

int32_t cNetKelmCarReceiver::getNextFrame(pktVehicleKelm& msg) {
  // Read into a local first, so a failed take leaves the caller's last message intact.
  pktVehicleKelm m;
  if (pWatcher == nullptr || !pWatcher->takeMessage(m)) return -1;
  msg = m;
  return m.slRaceTime;
}

void cNetKelmCarReceiver::tick(unsigned long time) {
  cCarProgram::tick(time);
  CAR_WORK& w = *pWork;
  cCarState* state = getCarState();
  const auto raceTime = static_cast<int32_t>(time);

  // 2. Elapsed milliseconds; the first tick has none.
  if (slPrevTick < 0) slPrevTick = raceTime;
  // Subtracted as unsigned so that a wrap of the clock is not a signed overflow.
  const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(raceTime) - static_cast<uint32_t>(slPrevTick));
  slPrevTick = raceTime;

  // 3. The frames that are due by the local race clock.
  for (int32_t n = 0; n < kMaxFramesPerTick; ++n) {
    const int32_t t = getNextFrameTime();
    // Messages stamped later than the local race clock stay queued for a later tick.
    if (t < 0 || t > raceTime) break;
    if (getNextFrame(pktLast) < 0) break;
    // A message without this block still updates pedals and flags, but yRemote keeps its old frame
    // number, so OtherCarTest counts the frame as lost.
    if (pktLast.hasRaceBlock()) {
      yRemote.fPathIndex = pktLast.fPathIndex;
      yRemote.fProgress = pktLast.fSyncOffset;
      yRemote.fOffsetX = pktLast.fOffsetX;
      yRemote.fOffsetZ = pktLast.fOffsetZ;
      yRemote.slWrongWay = pktLast.wrongWay();
      yRemote.slFrame = pktLast.slFrameNo;
      yRemote.fScore = pktLast.fScore;
    }
    if (state != nullptr) state->simValue = yRemote.fScore;
  }
  // 4. The gap the peer sees; the own sender reads it.
  fRemoteGap = pktLast.fRaceGap;

  // 5. Prediction and contact.
  const _sSerial::_sVector3d before = w.v3Pos;
  OtherCarTest(&yRemote);
  execOtherCar();

  // 6. The car state's pose, speed and wheel spin.
  if (state != nullptr) {
    state->position = w.v3Pos;
    state->rotation = {w.fPitch, wrapPi(w.fYaw + kPi), w.fRoll};
    // A repeated time would divide by zero; speed and wheel spin then keep their values. Moving
    // 0.5 units in 20 ms gives 0.5 / 0.02 * 3.6 = 90.
    if (elapsed > 0) {
      const float dx = w.v3Pos.x - before.x;
      const float dz = w.v3Pos.z - before.z;
      const float seconds = static_cast<float>(elapsed) / 1000.0f;
      const float v = std::sqrt(dx * dx + dz * dz) / seconds * 3.6f;
      state->speed = v;
      const float d = seconds * v * 3.6f;
      // A car the table does not hold has no tyre radius: its wheels stand.
      for (int32_t wheel = 0; wheel < cCarState::kWheels; ++wheel) {
        const float radius = wheel < 2 ? softOwn[8] : softOwn[9];
        if (radius > 0.0f) state->tireRotation[wheel] += d / (kTwoPi * radius);
      }
    }
    // 7. Pedals and flags of the last message.
    state->accel = vehicle_message::pedalOfByte(pktLast.ucAccel);
    // Applied every tick from the stored message, so the pedals hold between messages.
    state->brake = vehicle_message::pedalOfByte(pktLast.ucBrake);
    state->flags = pktLast.ulFlags;
    w.fBrake = std::clamp(state->brake, 0.0f, 1.0f);
  }

  // 8. Engine sound and the exhaust cues.
  const cGameSession* session = cGameSession::_pInstance;
  // Each link may be null, and without a race or an actor the engine sound is not updated.
  const cRace* race = session != nullptr ? session->pRace : nullptr;
  const cActor* actor = race != nullptr ? race->getActor(slActorIndex) : nullptr;
  if (pEngineSound != nullptr && race != nullptr && actor != nullptr) {
    static_cast<cEngineSoundOtherCar*>(pEngineSound)
        ->execute(race->getSoundView(), actor->getSoundView()->getCurrentState());
  }
  tickSE();
}

void cNetKelmCarReceiver::execOtherCar() {
  // Built anew each tick around the members it works on; only the snap request is copied back, the
  // rest of its result lands in the shared work record.
  cOtherCarContact contact(cOtherCarContact::kOPPONENT);
  contact.pWork = pWork;
  contact.pState = getCarState();
  contact.pRoad = road();
  contact.pSoft = softOwn;
  contact.fSusTravelMax = fSusTravelMax;
  contact.bRaceStarted = bStarted;
  contact.exec();
  bSnap = contact.bSnap;
}

void cNetKelmCarReceiver::OtherCarTest(Yosoku* y) {
  CAR_WORK& w = *pWork;
  cCarState* state = getCarState();
  // A null report stands for a neutral one at position 0.
  const Yosoku r = y != nullptr ? *y : Yosoku{0.0f, 1.0f, 0.0f, 0.0f, 0, 0, 0.0f};
  const auto i = static_cast<int32_t>(fPathPos);

  // 1. The bend ahead.
  fCurvature = std::clamp(std::fabs(wrapPi(heading(i + 29, i + 30) - heading(i, i + 1))), 0.0f, kHalfPi);
  const float bend = std::cos(fCurvature);

  if (bPathEnd || !bStarted) {
    // 2. Held at the reported position.
    setPathPos(r.fPathIndex);
    fLateralX = limit(r.fOffsetX, -kLateralMax, kLateralMax, 0.0f);
    fLateralZ = limit(r.fOffsetZ, -kLateralMax, kLateralMax, 0.0f);
    // The pace the car sets off with once it is released.
    fPace = 1.1f;
  } else {
    // 3. The pace towards the reported position.
    fPathRatio = fPathPos / fPathEnd;
    // Positive when the peer is ahead of the predicted position.
    const float d = r.fPathIndex - fPathPos;
    float pace = fPace;
    if (r.slFrame > slLastFrameNo) {
      slLostFrames = 0;
      fBlend = 0.0f;
      if (std::fabs(d) <= 120.0f) {
        // The last fifth of the path is corrected harder. With lead 2 and d 1 the target is 3 *
        // 0.25 + 1 = 1.75, and a pace of 1.1 goes halfway there, to 1.425.
        if (fPathRatio >= 0.8f) {
          const float lead = std::clamp(r.fProgress, -3.0f, 50.0f);
          const float target = std::clamp((lead + d) * 0.25f + 1.0f, 0.3f, 2.0f);
          pace += (target - pace) * 0.5f;
        } else {
          const float lead = std::clamp(r.fProgress, -100.0f, 100.0f);
          const float target = std::clamp((lead + d) * 0.15f + 1.0f, 0.3f, 2.0f);
          // Gentler before that: targets above 1 are approached by 7 percent per report, others by
          // 14. With lead 0 and d 2 the target is 1.3 and a pace of 1.1 becomes 1.114.
          pace += (target - pace) * (target > 1.0f ? 0.07f : 0.14f);
        }
      } else {
        // More than 120 records apart the target always sits at a limit, 2.5 to catch up or 0.001
        // to wait almost still without reversing. A NaN distance also lands here, as it fails the
        // comparison above.
        const float target = std::clamp(d * 0.3f + 1.0f, 0.001f, 2.5f);
        pace += (target - pace) * 0.5f;
      }
      // A report that is not a number leaves the pace as it was.
      if (std::isfinite(pace)) fPace = pace;
      setPathPos(fPathPos + fPace);
      const float distance = std::fabs(r.fPathIndex - fPathPos);
      // The peer's offset counts less the further the prediction is from the report: 0.75 at 25
      // records, nothing from 100 on.
      const float k = distance <= 100.0f ? (100.0f - distance) / 100.0f : 0.0f;
      fLateralX = limit(bend * k * r.fOffsetX, -kLateralMax, kLateralMax, 0.0f);
      fLateralZ = limit(bend * k * r.fOffsetZ, -kLateralMax, kLateralMax, 0.0f);
    } else {
      slLostFrames += 1;
      // Short gaps keep the last pace; after the grace frames it eases towards the table's pace by
      // a share that grows with each lost frame.
      if (slLostFrames > kLostFrameGrace) fPace += (COMPaceTable[slPathFile & 15] - fPace) * fBlend;
      setPathPos(fPathPos + fPace);
      fLateralX *= (1.0f - fBlend) * bend;
      fLateralZ *= (1.0f - fBlend) * bend;
      fBlend = std::min(fBlend + kBlendStep, kBlendMax);
      // Tick writes the message's brake back later, so this zero holds only for the steps in
      // between, the brake glow below among them.
      if (fBlend > 0.004f) w.fBrake = 0.0f;
    }
  }

  // 4. Put back on the reported position after a wall or a tyre off the road.
  if (bSnap) {
    setPathPos(r.fPathIndex);
    fLateralX = fLateralZ = 0.0f;
  }
  // 5.
  slLastFrameNo = r.slFrame;

  // 6. The followed point.
  OtherCarPath p{};
  bPathEnd = getPosi(fPathPos, &p);
  // Taken again because the position has moved since i was computed.
  const auto at = static_cast<int32_t>(fPathPos);
  w.fTravelDirWrapped = heading(at, at + 1);
  fPointTime = timeWord(p);

  // 7. and 8. Follow it.
  const float tx = p.x + 0.95f * fLateralX;
  const float tz = p.z + 0.95f * fLateralZ;
  if (!bFinished) {
    // Before the start the car is put exactly on the point; afterwards it closes a tenth of the
    // gap per frame, so 2 units off becomes 1.8 and corrections do not show as jumps.
    const float gain = bStarted ? 0.1f : 1.0f;
    w.fVelX = (tx - w.v3Pos.x) * gain;
    w.fVelZ = (tz - w.v3Pos.z) * gain;
    w.fYaw = p.fHeading;
    fFinishGain = 0.1f;
  } else {
    // The share shrinks by 5 percent per frame, 0.095 then 0.09025, so the car eases to a stop.
    fFinishGain *= 0.95f;
    w.fVelX = fFinishGain * (tx - w.v3Pos.x);
    w.fVelZ = fFinishGain * (tz - w.v3Pos.z);
  }
  w.v3Pos.x += w.fVelX;
  w.v3Pos.z += w.fVelZ;
  w.v3Vel = {w.fVelX * 0.0166667f, 0.0f, w.fVelZ * 0.0166667f};

  // The movement is complete here; what follows only affects the visible state.
  if (state == nullptr) return;
  // 9. Steering.
  state->steer = p.fSteer * kPi * 0.235f;

  // 10. Tyre smoke in bends.
  const float c2 = std::fabs(wrapPi(heading(i + 14, i + 15) - heading(i, i + 1)));
  // Smoke begins at a turn of 0.18 radians and is full at 0.28. At 0.23 s is 0.5, giving 0.25 on
  // driven wheels and 0.04 on the others.
  float s = std::clamp((c2 - 0.18f) * 10.0f, 0.0f, 1.0f);
  if (bPathEnd || !bStarted) s = 0.0f;
  const float driven = s * 0.5f;
  const float other = s * 0.08f;
  const int32_t layout = w.slDriveLayout;
  for (int32_t t = 0; t < cCarState::kWheels; ++t) {
    const bool front = t < 2;
    // Layout 3 drives all four wheels, 2 the front pair and any other value the rear pair.
    const bool isDriven = layout == 3 || (layout == 2 ? front : !front);
    state->tireSmoke[t] = isDriven ? driven : other;
  }

  // 11. Brake glow while racing.
  if (bStarted && !bPathEnd) {
    // Heat moves one step of 255 per frame, so full glow takes 255 braking frames; braking at a
    // pace of 0.8 or less cools.
    const float step = w.fBrake > 0.3f && fPace > 0.8f ? 1.0f : -1.0f;
    w.fBrakeHeat[0] = std::clamp(w.fBrakeHeat[0] + step, 0.0f, 255.0f);
    std::fill(std::begin(state->brakeHeat), std::end(state->brakeHeat), w.fBrakeHeat[0] / 255.0f);
  }
}
