// The player car: construction, reset, the rest pose, standalone use and the nearest path
// record.
#include "game/carsim/KelmCar.h"

#include <algorithm>
#include <cmath>

#include "game/app/Application.h"
#include "game/input/Feedback.h"
#include "game/util/System.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr long kSegment = 32;
constexpr float kSegmentNear = 6.0f;
constexpr long kDefaultPathPoint = 50;

// The ground-plane distance from (x, z) to the segment a-b.
float segmentDistance(const OtherCarPath& a, const OtherCarPath& b, float x, float z) {
  const float ex = b.x - a.x, ez = b.z - a.z;
  const float lengthSq = ex * ex + ez * ez;
  float t = lengthSq > 0.0f ? ((x - a.x) * ex + (z - a.z) * ez) / lengthSq : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float dx = a.x + t * ex - x, dz = a.z + t * ez - z;
  return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

cKelmCar::cKelmCar(CAR_DRIVE_MODE mode, cCharacter* opponent) {
  slKind = kKIND_PLAYER;
  resetStoryCounters();
  pWork = new CAR_WORK{};
  pPath = new OtherCarPath[OtherCarPath::kRecords]{};
  slDriveMode = mode;
  pOpponent = opponent;
  const cSystem* system = cSystem::_pInstance;
  bFFEnabled = system != nullptr && system->ucForceFeedbackSwitch != 0;
  bFFFailed = false;
  reset();
  if (cApplication::pInst != nullptr) cApplication::pInst->setAllCarSE_WetDrySendOff();
}

cKelmCar::~cKelmCar() {
  delete[] pPath;
  pPath = nullptr;
  delete pWork;
  pWork = nullptr;
  if (cFeedback* wheel = cFeedback::pInstance) {
    wheel->setViscosity(0, 0);
    wheel->addVibration(0, 0);
  }
}

void cKelmCar::resetStoryCounters() {
  slWallHitHold = kStoryHold;
  slWallHitTimer = kStoryHold;
  slWallHitCount = 0;
  slRivalHitHold = kStoryHold;
  slRivalHitTimer = kStoryHold;
  slRivalHitCount = 0;
}

void cKelmCar::reset() {
  fPathIndex = fPathEnd = fPathRatio = fPathLength = 0.0f;
  fPacePointer = fPaceRate = fPaceRateSmooth = 0.0f;
  fCurve = 0.0f;
  slCurveFrames = 0;
  slWrongWayTimer = 0;
  slFrame = 0;
  fRaceFrames = 0.0f;
  slFFTorque = 0;
  slFFVibration = 0;
  std::fill(std::begin(fProgressRing), std::end(fProgressRing), 0.0f);
  geoOwn = geoShared = geoOpponent = geoSafe = CAR_GEO{};
  ccOwn = ccOpponent = CC_Param{};
  *pWork = CAR_WORK{};
  workSafe = CAR_WORK{};
  slLastTick = kNoTick;
  fSteerGain = kPi / 6.0f;
  v2OpponentPrev = {0.0f, 0.0f};
  v2WallNormal = {0.0f, 0.0f};
  slWallTurnFrames = 0;
  fYawGain = fDriftGain = fFFTorqueOffset = fFFTorqueGain = fCatchUpGain = 1.0f;
}

void cKelmCar::initKelmCar() {
  CAR_WORK& w = *pWork;
  geoOwn.ucFlags |= CAR_GEO::kFLAG_VALID;
  w.v3Pos = v3Start;
  w.fPitch = v3StartAngle.x;
  w.fYaw = v3StartAngle.y;
  w.fRoll = v3StartAngle.z;
  // Speeds and pushes.
  w.v3VelPrev = w.v3Vel = w.v3VelChange = {0.0f, 0.0f, 0.0f};
  w.fSpeed = w.fSpeedPrev = w.fSpeedRatio = 0.0f;
  w.fVelX = w.fVelZ = w.fDrive = 0.0f;
  w.fWallPushX = w.fWallPushZ = w.fCarPushX = w.fCarPushZ = 0.0f;
  // Yaw, drift and kick.
  w.fYawRate = w.fYawAccel = 0.0f;
  w.fDriftRate = w.fDriftAccel = w.fSlip = w.fSlipRatio = w.fDrift = w.fDriftTimer = 0.0f;
  w.fKick = w.fKickRatio = w.fKickSmooth = w.fKickTimer = w.fKickMode = 0.0f;
  w.fHeading = w.fTravelDir = w.fTravelDirWrapped = v3StartAngle.y;
  // Gears, shifting and the engine.
  w.slGear = 1;
  w.slPrevGear = 0;
  w.slKickDownTimer = 0;
  w.slShiftFrames = 0;
  w.bShiftDownQueued = 0;
  w.fWheelRpm = w.fRpmChange = w.fRpm = w.fRpmVel = w.fRpmSmooth = w.fRpmRatio = w.fRpmSpeed = w.fLimiterPhase = 0.0f;
  w.bLimiter = 0;
  w.fRpmMax = CAR_WORK::kRpmMax;
  w.fRpmIdle = CAR_WORK::kRpmIdle;
  std::fill(std::begin(w.fBrakeHeat), std::end(w.fBrakeHeat), 0.0f);
  w.fBounce = w.fBounceAmp = w.fBouncePhase = 0.0f;
  w.fLineDistance = w.fDistance = 0.0f;
  w.fScoreLine = w.fScoreDrift = w.fScoreWall = w.fScoreSteer = w.fScoreGutter = w.fScoreRev = 0.0f;
  w.fScore = w.fScoreLead = w.fScoreFloor = 0.0f;
  bLanded = true;
}

void cKelmCar::supplyInitializationForStandalone(unsigned long rivalID, cGameSession::SESSION_MODE mode,
                                                 CAR_DRIVE_MODE drive, long startTime) {
  pWork->slRivalID = static_cast<int32_t>(rivalID & 0xFFu);
  slSessionMode = mode;
  slDriveMode = drive;
  // Without a race nothing keeps the pace: the car runs at the plain rate.
  bStandalone = true;
  fPaceRate = fPaceRateSmooth = 1.0f;
  if (startTime != 0) slLastTick = static_cast<int32_t>(startTime);
  createEngineSound();
}

long cKelmCar::findClosestPathPoint(const OtherCarPath* path, long count, const _sSerial::_sVector3d& point) {
  if (path == nullptr || count <= kSegment) return kDefaultPathPoint;
  bool found = false;
  float nearest = kSegmentNear;
  long stop = 0;
  for (; stop + kSegment < count; stop += kSegment) {
    const float d = segmentDistance(path[stop], path[stop + kSegment], point.x, point.z);
    if (d < kSegmentNear) {
      nearest = std::min(nearest, d);
      found = true;
    } else if (found) {
      break;
    }
  }
  if (!found) return kDefaultPathPoint;
  const long from = std::max(0L, stop - 2 * kSegment);
  const long to = std::min(count - 1, stop + kSegment);
  long best = -1;
  float bestSq = 0.0f;
  for (long i = from; i <= to; ++i) {
    const float dx = path[i].x - point.x, dz = path[i].z - point.z;
    const float sq = dx * dx + dz * dz;
    if (best < 0 || sq < bestSq) {
      best = i;
      bestSq = sq;
    }
  }
  return best;
}

int32_t cKelmCar::driveLayout(uint32_t flags) {
  const bool b8 = (flags >> 8) & 1u;
  const bool b9 = (flags >> 9) & 1u;
  const bool b10 = (flags >> 10) & 1u;
  const bool four = b9 && b10;
  // Each rule that applies overrides the ones before it.
  int32_t layout = 0;
  if (four) layout = 3;
  if (b9 && !b8 && !four) layout = 2;
  if (b8) layout = 1;
  if (b10 && !four) layout = 0;
  return layout;
}

int32_t cKelmCar::turboType(uint32_t flags) {
  if ((flags & kSPEC_FLAG_TURBO) != 0) return 1;
  if ((flags & kSPEC_FLAG_SUPERCHARGER) != 0) return 2;
  return 0;
}

float cKelmCar::handlingFactor(int32_t byte, int8_t value) {
  static constexpr float kScale[4] = {3.5f, 0.1f, 1.5f, 3.5f};
  const float b = static_cast<float>(value);
  if (value > 0) return 1.0f + b / 127.0f * kScale[byte & 3];
  return 1.0f + b / (byte == 1 ? 256.0f : 128.0f);
}
