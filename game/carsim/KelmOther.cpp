// The computer rival: set-up, the frame, the pace controller with its rubber band and push sum,
// the effects derived from the path ahead, the scripted behaviours and the contact step.
#include "game/carsim/KelmOther.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RivalChallengeInfo.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/RaceCourse.h"
#include "game/app/seam/RivalTable.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCarTables.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/RivalDB.h"
#include "game/sound/EngineSoundOtherCar.h"

namespace {

using _sSerial::_sVector3d;

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kStartSmoke = 6000.0f;
constexpr float kStartSmokeOn = 450.0f;
// Start smoke is the level divided by this: 6000 / 4500 gives 1.33 at the launch, and at the 450
// threshold only 0.1 is left. With the 0.98 decay per frame that takes about 128 frames.
constexpr float kStartSmokeScale = 4500.0f;
constexpr float kStartSmokeDecay = 0.98f;
// Under a constant push p the sum would settle at 49 * p, so 0.05 per frame already reaches the
// clamp of 2.0.
constexpr float kPushDecay = 0.98f;
constexpr float kPushMax = 2.0f;
constexpr float kDefaultPace = 0.98f;
constexpr float kPullUp = 1.8f;
constexpr float kHoldBack = 0.8f;
constexpr float kCornerEntry = 0.2f;
constexpr int32_t kAfterfireHold = 70;
constexpr int32_t kMisfireTimer = 30;
constexpr int32_t kTimerMax = 100;
constexpr int32_t kFinishSlowFrames = 120;
constexpr int32_t kPathEndMargin = 20;
constexpr int32_t kLookAhead = 10;
constexpr int32_t kStartSearchLimit = OtherCarPath::kRecords;  // 30000
constexpr int32_t kEndSearchLimit = 29000;

// The rivals with afterfire at corner entries.
constexpr int32_t kAfterfireRivals[] = {0, 4, 5, 6, 7, 9, 10, 11, 13, 17, 18, 20, 21, 23, 27, 28};
constexpr int32_t kMisfireRival = 15;

// A stretch of the path in record positions. Both ends are exclusive, as inside() tests them.
struct Window {
  float from, to;
};
constexpr Window kBrakes17[] = {{3410, 3450}, {6750, 6800}, {7940, 8040}, {8440, 8480}, {8670, 8760}, {10395, 10430}};
constexpr Window kBrakes28[] = {{8972, 9010}};
constexpr Window kDark29[] = {{10584, 12160}};
constexpr Window kDark43[] = {{6125, 6646}, {9522, 12777}};

template <size_t N>
bool inside(const Window (&windows)[N], float pos) {
  return std::any_of(std::begin(windows), std::end(windows), [pos](const Window& w) { return pos > w.from && pos < w.to; });
}

using othercarpath::isPadding;
using othercarpath::sameGround;
float wrapPi(float a) { return othercarpath::wrapHeading(a); }
float timeWord(const OtherCarPath& r) { return std::bit_cast<float>(r.ulRivalWord); }


// A time word that can give a pace: the seconds to the next record. Zero (padding), negative
// and not-a-number words of a broken file give none.
bool usableTime(float t) { return t > 0.0f && std::isfinite(t); }

}  // namespace

// The path table is allocated once at full size and refilled by each init(). The object owns it
// and the work block; contact only borrows pointers to them and to the members.
cKelmOther::cKelmOther()
    : pWork(new CAR_WORK{}),
      pPath(new OtherCarPath[OtherCarPath::kRecords]{}),
      slCarID(0),
      fCurvature(0.0f),
      fPathSpeed(0.0f),
      fStrength(0.0f),
      bStarted(false),
      bFinished(false),
      slFinishFrames(0),
      bPathEnd(false),
      ucLightsState(0),
      fPathEnd(0.0f),
      softOwn{},
      fPointTime(0.0f),
      fPathPos(0.0f),
      fFollowPos(0.0f),
      slPrevTick(0),
      fPaceSample{},
      fPaceAverage(0.0f),
      fArmLimit{},
      fKeepBehind(0.0f),
      fKeepAhead(0.0f),
      fRacePace(0.0f),
      bLightsOff(false),
      contact(cOtherCarContact::kRIVAL) {
  slKind = kKIND_RIVAL;
}

cKelmOther::~cKelmOther() {
  delete pWork;
  delete[] pPath;
}

// ---- The path ----

const OtherCarPath& cKelmOther::pathAt(int32_t i) const {
  return othercarpath::recordAt(pPath, i);
}

// The negated test also sends a NaN to 0, and the upper test keeps a huge value out of the integer
// cast, where it would be undefined. The result can be kRecords itself, one more than the last
// array index, and callers add offsets of up to 69, so read records through pathAt() and not
// through pPath directly.
int32_t cKelmOther::recordIndex(float pos) {
  if (!(pos >= 0.0f)) return 0;
  if (pos >= static_cast<float>(OtherCarPath::kRecords)) return OtherCarPath::kRecords;
  return static_cast<int32_t>(pos);
}

// Heading 0 points along -z, and a step towards -x gives +pi/2. Both differences are negated to
// match that convention.
float cKelmOther::heading(int32_t a, int32_t b) const {
  const OtherCarPath& p = pathAt(a);
  const OtherCarPath& q = pathAt(b);
  return std::atan2(-(q.x - p.x), -(q.z - p.z));
}

// The wrap matters at the seam: headings 3.0 and -3.0 differ by 6.0, which becomes 0.283 and not
// nearly a full turn.
float cKelmOther::turn(float a, float b) { return std::fabs(wrapPi(a - b)); }

// Blends position and heading between two neighbouring records and reports whether the record ten
// further on is padding, which the caller keeps as bPathEnd.
bool cKelmOther::getPosi(float pos, OtherCarPath* out) const {
  const int32_t i = recordIndex(pos);
  const float f = std::clamp(pos - static_cast<float>(i), 0.0f, 1.0f);
  const OtherCarPath& a = pathAt(i);
  const OtherCarPath& b = pathAt(i + 1);
  out->x = a.x + f * (b.x - a.x);
  out->y = a.y + f * (b.y - a.y);
  out->z = a.z + f * (b.z - a.z);
  // The difference is wrapped before blending so that the car turns the short way round. The sum
  // itself is not wrapped, so the heading may lie slightly outside +-pi.
  out->fHeading = a.fHeading + f * wrapPi(b.fHeading - a.fHeading);
  out->fSteer = a.fSteer;
  out->fUnused = a.fUnused;
  // The time word is a float stored as raw bits, so it is taken from the lower record; blending
  // the integers would give a meaningless time.
  out->ulRivalWord = a.ulRivalWord;
  return isPadding(pathAt(i + kLookAhead));
}

// Skips the standing records at the head of the recording and returns the last one before the car
// moves. If no neighbouring pair differs, the scan stops at 30001.
int32_t cKelmOther::findStart() const {
  int32_t i = static_cast<int32_t>(kStartPathPos);
  while (i <= kStartSearchLimit && sameGround(pathAt(i), pathAt(i + 1))) ++i;
  return i;
}

// Returns the first record after the start whose successor is on the same ground, so a standstill
// in the middle of a recording would end the path there. The scan stops at 29001 at the latest.
int32_t cKelmOther::findEnd(int32_t start) const {
  int32_t i = start + 1;
  while (!sameGround(pathAt(i), pathAt(i + 1)) && i <= kEndSearchLimit) ++i;
  return i;
}

// ---- Set-up ----

void cKelmOther::init(unsigned long raceStart) {
  (void)raceStart;
  CAR_WORK& w = *pWork;
  const cGameSession* session = cGameSession::_pInstance;
  const cRace* race = session != nullptr ? session->pRace : nullptr;
  cCarState* state = getCarState();

  // 1. Course.
  const uint32_t courseId = pCourse != nullptr ? pCourse->getCourseKey() : iRaceCourse::kNoCourseKey;
  w.bWet = pCourse != nullptr && iRaceCourse::weather(courseId) == 1 ? 1 : 0;
  w.slCourseNumber = pCourse != nullptr ? static_cast<int32_t>(courseId & 0xFFu) : w.slCourseNumber;

  // 2. The rival, with its race parameters.
  if (session != nullptr && session->bRivalChallenge && session->pRivalChallengeInfo != nullptr) {
    w.slRivalID = static_cast<int32_t>(session->pRivalChallengeInfo->ulRivalID & 0xFFu);
  } else if (race != nullptr) {
    // The rival number is the low byte of the story rival's id (-1 without a story rival).
    const int32_t id = race->getRivalCharaID();
    // The -1 has to be kept apart before masking, since -1 & 0xFF would become the valid number
    // 255.
    w.slRivalID = id != -1 ? id & 0xFF : -1;
  }
  // Needs slRivalID from the step above, as the table is searched by it.
  readRivalParameters();

  // 3. The car.
  const cCarSpec* spec = pCarSpec;
  if (spec != nullptr) {
    slCarID = static_cast<int32_t>(spec->nCarID);
    w.slDriveLayout = cKelmCar::driveLayout(spec->CarFlags);
    w.ulSpecFlags = spec->CarFlags;
  }
  w.slCarIndex = getCarIndex(static_cast<uint32_t>(slCarID));

  // 4. The recording; without a file the path stays zero.
  std::fill(pPath, pPath + OtherCarPath::kRecords, OtherCarPath{});
  const char* file = rivalPathFile(w.slRivalID);
  // The table was cleared first, so nothing of an earlier, longer recording can remain behind the
  // new one.
  if (file[0] != '\0') loadOtherCarPath(file, pPath, OtherCarPath::kRecords);

  // 5. to 7.
  slPrevTick = kNoTick;
  float soft[cCarData::kSoftParamCount];
  softParameters(spec, soft, cCarData::kSoftParamCount);
  std::copy(soft, soft + kSoftValues, softOwn);
  fPointTime = kStartPointTime;
  fPathPos = kStartPathPos;
  bStarted = bFinished = false;
  slFinishFrames = 0;
  ucLightsState = 0;
  fPathSpeed = 0.0f;

  // 8., 9. The usable part of the recording.
  const int32_t start = findStart();
  // The follower starts on the same record as the pace position. Otherwise the car would begin by
  // sliding along the path to catch up.
  fPathPos = fFollowPos = static_cast<float>(start);
  fPathEnd = static_cast<float>(findEnd(start));

  // 10.
  createOtherCarEngineSound();

  // 11., 12.
  if (state != nullptr) std::fill(std::begin(state->tireSmoke), std::end(state->tireSmoke), 0.0f);
  // Clears most of the work block, so it runs after the course, rival and car numbers are set;
  // those are carried over.
  initOtherCar();
  bPathEnd = false;
  if (state != nullptr) {
    const float glow = std::clamp(w.fBrakeHeat[0] / 255.0f, 0.0f, 1.0f);
    std::fill(std::begin(state->brakeHeat), std::end(state->brakeHeat), glow);
  }

  // 13. Stage and retry factor.
  if (session != nullptr) {
    // The round is the high nibble of the configuration byte: 0x35 gives 3.
    const int32_t round = session->pGameConfig != nullptr ? (session->pGameConfig->ucData[1] >> 4) & 0xF : 0;
    fStrength = strength(round, session->slStoryRetryCount);
  }

  // 14.
  std::fill(std::begin(fPaceSample), std::end(fPaceSample), 1.0f);
  // The history starts at one record per frame. With zeros the average, and with it the normal
  // target pace, would start near zero and build up only as samples arrive.
  fPaceAverage = 1.0f;

  contact.pWork = pWork;
  contact.pSoft = softOwn;
  contact.pArmLimit = fArmLimit;
}

// Fills the race pace and the two gap limits, from the challenge words if a challenge is on and
// otherwise from the first table record with a matching number. When nothing matches, the fields
// keep their values; a rival of -1 never matches, because the masked id lies in 0 to 255.
void cKelmOther::readRivalParameters() {
  const cGameSession* session = cGameSession::_pInstance;
  if (session != nullptr && session->bRivalChallenge && session->pRivalChallengeInfo != nullptr) {
    const cRivalChallengeInfo& info = *session->pRivalChallengeInfo;
    // The words hold the bit patterns of floats, so they are reinterpreted; a numeric conversion
    // would give huge or senseless values.
    fRacePace = std::bit_cast<float>(info.aslWord[cRivalChallengeInfo::kWordRacePace]);
    fKeepBehind = std::bit_cast<float>(info.aslWord[cRivalChallengeInfo::kWordKeepUp]);
    fKeepAhead = std::bit_cast<float>(info.aslWord[cRivalChallengeInfo::kWordKeepUp + 1]);
    return;
  }
  const iRivalTable* table = iRivalTable::get();
  if (session == nullptr || table == nullptr) return;
  // The rival number is the low byte of the record's id.
  const int32_t rival = pWork->slRivalID;
  for (int32_t i = 0; i < table->getRivalCount(); ++i) {
    const cRivalData* r = table->getRivalRecord(i);
    if (r == nullptr || static_cast<int32_t>(r->ulRivalID & 0xFFu) != rival) continue;
    fKeepBehind = r->fKeepUpLength[0];
    fKeepAhead = r->fKeepUpLength[1];
    fRacePace = r->fRacePace;
    return;
  }
}

// Resets the motion state from the current car state. A new CAR_WORK field that must survive the
// reset has to be added to the list copied back from keep.
void cKelmOther::initOtherCar() {
  CAR_WORK& w = *pWork;
  cCarState* state = getCarState();
  // 1. The pose; 2. the motion state cleared (identity, set-up and contact geometry stay).
  const CAR_WORK keep = w;
  w = CAR_WORK{};
  w.bWet = keep.bWet;
  w.slCourseNumber = keep.slCourseNumber;
  w.slCarIndex = keep.slCarIndex;
  w.slDriveLayout = keep.slDriveLayout;
  w.slRivalID = keep.slRivalID;
  w.ulSpecFlags = keep.ulSpecFlags;
  if (state != nullptr) {
    w.v3Pos = state->position;
    w.fPitch = state->rotation.x;
    w.fYaw = state->rotation.y;
    w.fRoll = state->rotation.z;
  }
  w.fHeading = w.fTravelDir = w.fTravelDirWrapped = w.fYaw;

  // 3. Suspension limits and the arm angles; 4. strokes and spin.
  static constexpr int32_t kExtension[4] = {10, 10, 12, 12};
  static constexpr int32_t kCompression[4] = {11, 11, 13, 13};
  float soft[cCarData::kSoftParamCount];
  softParameters(pCarSpec, soft, cCarData::kSoftParamCount);
  // fArmLimit holds the four extension limits in 0 to 3 and the four compression limits in 4 to 7.
  // Tyres 0 and 1 are the front pair, 2 and 3 the rear pair.
  for (int32_t t = 0; t < 4; ++t) {
    fArmLimit[t] = soft[kExtension[t]];
    fArmLimit[4 + t] = soft[kCompression[t]];
  }
  if (state != nullptr) {
    // A car the table does not hold keeps the default arm angles.
    if (pCarSpec != nullptr && cCarDB::_pInstance != nullptr &&
        cCarDB::_pInstance->getCarByID(static_cast<uint16_t>(pCarSpec->nCarID)) != nullptr) {
      for (int32_t t = 0; t < 4; ++t) {
        state->strokeFactor[t][0] = std::atan2(fArmLimit[4 + t], cCarState::s_fSuspensionPitchRadius);
        // The cap applies only to this angle; fArmLimit keeps the uncapped value for the contact
        // step.
        state->strokeFactor[t][1] = std::atan2(std::min(fArmLimit[t], cKelmCar::kExtensionLimitMax),
                                               cCarState::s_fSuspensionPitchRadius);
      }
    }
    std::fill(std::begin(state->susStrokeCoefficient), std::end(state->susStrokeCoefficient), 0.0f);
    std::fill(std::begin(state->tireRotation), std::end(state->tireRotation), 0.0f);
  }
  // 5.
  bFinished = false;
  w.bBlowOff = w.bMisfire = 0;
  w.slBlowOffHold = w.slMisfireTimer = 0;
  std::fill(std::begin(w.fBrakeHeat), std::end(w.fBrakeHeat), 0.0f);
}

// Condition 3 starts the engine sound and holds the car, 4 releases it, 5 marks the finish and 6
// holds it again. None of them clears bFinished; only init() and initOtherCar() do.
void cKelmOther::changeCondition(long condition) {
  switch (condition) {
    case 3:
      if (pEngineSound != nullptr) pEngineSound->start();
      bStarted = false;
      break;
    case 4:
      bStarted = true;
      break;
    case 5:
      bFinished = true;
      break;
    case 6:
      bStarted = false;
      break;
    default:
      break;
  }
}

void cKelmOther::exit() {
  if (pEngineSound != nullptr) pEngineSound->stop();
}

// ---- The frame ----

void cKelmOther::tick(unsigned long raceTime) {
  CAR_WORK& w = *pWork;
  const cGameSession* session = cGameSession::_pInstance;
  const cRace* race = session != nullptr ? session->pRace : nullptr;
  cCarState* state = getCarState();

  // 1. The time step; race times are 32-bit and wrap.
  const uint32_t now = static_cast<uint32_t>(raceTime);
  // A negative value marks the first frame: elapsed becomes 0 and fDt takes its lower limit of
  // 1/120 s.
  if (slPrevTick < 0) slPrevTick = static_cast<int32_t>(now);
  const int32_t elapsed = static_cast<int32_t>(now - static_cast<uint32_t>(slPrevTick));
  // The limits keep fDt above zero and stop a long pause from giving a step of more than one
  // second.
  w.fDt = std::clamp(static_cast<float>(elapsed) / 1000.0f, 1.0f / 120.0f, 1.0f);
  slPrevTick = static_cast<int32_t>(now);

  // 2. How far the player leads.
  if (race != nullptr) w.fRaceGap = race->fGap;

  // 3.
  const _sVector3d before = w.v3Pos;
  if (state != nullptr) {
    // The path step comes first: it moves the car and sets fPointTime, which execOtherCar() then
    // uses for the contact step and the pace sample. Both need a car state, hence the test around
    // them.
    OtherCarTest();
    execOtherCar();
  }
  if (state == nullptr) return;

  // 4. The car state.
  state->position = w.v3Pos;
  state->rotation.x = w.fPitch;
  // The car state's yaw is half a turn away from the path heading. A heading of 3.0 becomes 6.14
  // and wraps to -0.14.
  float yaw = w.fYaw + kPi;
  if (yaw > kPi) {
    yaw -= kTwoPi;
  } else if (yaw < -kPi) {
    yaw += kTwoPi;
  }
  state->rotation.y = yaw;
  state->rotation.z = w.fRoll;
  state->simValue = kScore;
  // Speed uses the real elapsed time, not the clamped fDt. With no time passed the last speed
  // stays, which avoids a division by zero. A move of 0.5 units in 16 ms gives 31.25 per second,
  // times 3.6 = 112.5.
  if (elapsed > 0) {
    const float dx = w.v3Pos.x - before.x, dy = w.v3Pos.y - before.y, dz = w.v3Pos.z - before.z;
    state->speed = std::sqrt(dx * dx + dy * dy + dz * dz) / (static_cast<float>(elapsed) / 1000.0f) * 3.6f;
  }

  // 5. Sound.
  if (session != nullptr && pEngineSound != nullptr && race != nullptr) {
    if (auto* other = dynamic_cast<cEngineSoundOtherCar*>(pEngineSound)) {
      const cActor* actor = race->getActor(slActorIndex);
      other->execute(race->getSoundView(), actor != nullptr ? actor->getSoundView()->getCurrentState() : nullptr);
    }
  }
  tickSE();
}

// Refreshes the pointers itself, so it does not depend on execOtherCar() having run in this frame.
cVector cKelmOther::calcTireColli(unsigned char tyre, cVector position, cVector carPosition) {
  contact.pWork = pWork;
  contact.pState = getCarState();
  contact.pRoad = road();
  return contact.calcTireColli(tyre, position, carPosition);
}

void cKelmOther::execOtherCar() {
  CAR_WORK& w = *pWork;
  contact.pWork = pWork;
  contact.pState = getCarState();
  contact.pRoad = road();
  contact.pSoft = softOwn;
  contact.pArmLimit = fArmLimit;
  contact.exec();
  // The recording's pace over the last 32 frames. A zero (padding) or broken time word keeps
  // the previous sample, where the division would throw the rival to the end of its path; the
  // mean is summed wide, so that no finite samples give an infinite one.
  if (usableTime(fPointTime)) {
    // Frame time over the recorded time to the next record is the pace in records per frame: 1/30
    // s against 1/60 s gives 2.
    const float sample = w.fDt / fPointTime;
    // A tiny but positive time word can still overflow the division, so the quotient is tested
    // too. The unsigned cast keeps the ring index from going negative.
    if (std::isfinite(sample)) fPaceSample[static_cast<uint32_t>(w.slFrameCount) % kPaceSamples] = sample;
  }
  fPaceAverage =
      static_cast<float>(std::accumulate(std::begin(fPaceSample), std::end(fPaceSample), 0.0) / kPaceSamples);
  if (bFinished) fPaceAverage = 1.0f;
}

// Chooses a target pace, eases fPathSpeed towards it, advances fPathPos, and then pulls the car
// towards a point that trails that position. The pace average it reads is the one execOtherCar()
// left in the previous frame.
void cKelmOther::OtherCarTest() {
  CAR_WORK& w = *pWork;
  cCarState& state = *getCarState();
  const int32_t rival = w.slRivalID;

  // 1. The section factor and the decayed sum of the player's pushes.
  const float section = sectionLevel(rival, fPathPos);
  const _sVector3d push = cKelmCar::readPushSlot(state);
  w.fCarPushX = std::clamp((w.fCarPushX + push.x) * kPushDecay, -kPushMax, kPushMax);
  w.fCarPushZ = std::clamp((w.fCarPushZ + push.z) * kPushDecay, -kPushMax, kPushMax);

  if (bPathEnd || !bStarted) {
    // 2. Held with the brakes on.
    state.brake = 1.0f;
  } else {
    // 3. The target pace in records per frame.
    float target = kDefaultPace;
    if (usableTime(fPointTime)) {
      const float level = rivalLevel(rival, w.bWet != 0);
      // A positive gap means that the player leads. Beyond fKeepAhead the rival runs at 1.8 times
      // the recorded pace, leaving out the average and all the strength factors.
      if (w.fRaceGap > fKeepAhead) {
        target = w.fDt / fPointTime * kPullUp;
      } else {
        target = fPaceAverage * level * fRacePace * section * fStrength;
      }
      // Tested last, so holding back wins if both limits apply. With equal frame and record times
      // the target is 0.8 records per frame.
      if (fKeepBehind > w.fRaceGap) target = w.fDt / fPointTime * kHoldBack;
    }
    if (bFinished) {
      state.brake = 1.0f;
      const int32_t frames = slFinishFrames++;
      // The target is relative to the current speed, so the car coasts down. Above 0.8 the slow
      // easing makes this gentle: a factor of 0.785 takes only about 0.24% off per frame, while
      // below 0.8 it takes about 18%.
      target = fPathSpeed * (frames <= kFinishSlowFrames ? 0.985f : 0.785f);
    }
    // 4., 5.
    fPathSpeed += (target - fPathSpeed) * (fPathSpeed > 0.8f ? 0.011f : 0.85f);
    fPathPos += fPathSpeed;
    const float last = fPathEnd - static_cast<float>(kPathEndMargin);
    // Stops the pace position 20 records short of the end and clears the speed, so it cannot keep
    // building up against the limit.
    if (fPathPos > last) {
      fPathPos = last;
      fPathSpeed = 0.0f;
    }
    // 6., 7.
    if (!bFinished) stepLookAhead(state);
  }

  // 8., 9. Smoke and the start-smoke level.
  stepSmoke(&state);
  // The held frames load the level and the start lets it fall. stepSmoke() has just read the
  // previous value, and it shows no smoke before the start however high the level is.
  w.fRevBoost = bStarted ? w.fRevBoost * kStartSmokeDecay : kStartSmoke;

  // 10. Follow the path.
  fFollowPos += (fPathPos - fFollowPos) * 0.5f;
  OtherCarPath p{};
  bPathEnd = getPosi(fFollowPos, &p);
  const int32_t i = recordIndex(fPathPos);
  w.fTravelDirWrapped = heading(i, i + 1);
  // Used twice: for this frame's pace sample in execOtherCar() and for the next frame's target
  // pace.
  fPointTime = timeWord(p);

  // 11. Move towards the path point, less the car push, plus the wall push.
  const float dx = (p.x - w.fCarPushX + w.fWallPushX - w.v3Pos.x) * 0.2f;
  const float dz = (p.z - w.fCarPushZ + w.fWallPushZ - w.v3Pos.z) * 0.2f;
  w.fVelX = dx;
  w.fVelZ = dz;
  w.v3Vel = {dx * 0.166667f, 0.0f, dz * 0.166667f};
  w.v3Pos.x += dx;
  w.v3Pos.z += dz;
  w.fYaw = p.fHeading;

  // 12. Wheels and steering.
  const float v = std::sqrt(dx * dx + dz * dz) * 3.6f;
  // Distance over circumference, with softOwn[8] as the front radius and softOwn[9] as the rear. A
  // zero radius leaves the wheels still instead of dividing by zero.
  const float front = softOwn[8] != 0.0f ? v / (kTwoPi * softOwn[8]) : 0.0f;
  const float rear = softOwn[9] != 0.0f ? v / (kTwoPi * softOwn[9]) : 0.0f;
  state.tireRotation[0] += front;
  state.tireRotation[1] += front;
  state.tireRotation[2] += rear;
  state.tireRotation[3] += rear;
  // A recorded steer of 1.0 becomes a quarter of pi, about 0.785 rad.
  state.steer = p.fSteer * 3.141592f * 0.25f;
}

// Derives brakes, exhaust and scripted effects from the bend some 50 to 69 records ahead. The
// order matters: the exhaust step needs the old fCurvature, and the script comes last so that it
// can override the brake.
void cKelmOther::stepLookAhead(cCarState& state) {
  CAR_WORK& w = *pWork;
  const int32_t i = recordIndex(fPathPos);
  // 7.1 The curvature ahead.
  const float c = turn(heading(i + 68, i + 69), heading(i + 50, i + 51));
  // 7.2 Exhaust, against the previous frame's curvature.
  stepExhaust(state, c);
  // 7.3, 7.4 Brake lights and discs.
  fCurvature = c;
  // The lights begin at a curvature of 0.29 and are full at 0.39; 0.34 gives 0.5.
  state.brake = std::clamp((c - 0.29f) * 10.0f, 0.0f, 1.0f);
  // Element 0 alone is the heat counter for all discs. It rises or falls by one per frame, so a
  // full glow takes 255 frames of hard bend.
  w.fBrakeHeat[0] = std::clamp(w.fBrakeHeat[0] + (c > 0.38f ? 1.0f : -1.0f), 0.0f, 255.0f);
  const float glow = std::clamp(w.fBrakeHeat[0] / 255.0f, 0.0f, 1.0f);
  std::fill(std::begin(state.brakeHeat), std::end(state.brakeHeat), glow);
  // 7.5
  stepScript(state);
}

void cKelmOther::stepExhaust(cCarState& state, float c) {
  CAR_WORK& w = *pWork;
  const int32_t rival = w.slRivalID;
  // True only in the frame where the curvature rises past 0.2, because fCurvature still holds the
  // previous frame's value. A long bend therefore triggers once.
  const bool entry = c > kCornerEntry && fCurvature <= kCornerEntry;
  if (std::find(std::begin(kAfterfireRivals), std::end(kAfterfireRivals), rival) != std::end(kAfterfireRivals)) {
    // Afterfire lasts a single frame. The hold of 70 then counts down in the other branch, and
    // corner entries during that time are ignored.
    if (entry && w.slBlowOffHold == 0) {
      state.flags |= cOtherCarBase::kFLAG_AFTERFIRE;
      w.bBlowOff = 1;
      w.slBlowOffHold = kAfterfireHold;
    } else {
      state.flags &= ~cOtherCarBase::kFLAG_AFTERFIRE;
      w.bBlowOff = 0;
      w.slBlowOffHold = std::clamp(w.slBlowOffHold - 1, 0, kTimerMax);
    }
  }
  if (rival == kMisfireRival) {
    if (entry) {
      state.flags |= kFLAG_MISFIRE_A | kFLAG_MISFIRE_B;
      w.bMisfire = 1;
      w.slMisfireTimer = kMisfireTimer;
    } else {
      state.flags &= ~(kFLAG_MISFIRE_A | kFLAG_MISFIRE_B);
      w.bMisfire = 0;
    }
    // The misfire comes back once or twice by the tenths of the path position.
    const int32_t k = recordIndex(fPathPos * 10.0f);
    const bool odd = (k & 1) != 0;
    // The timer is set to 30 on entry and falls at the end of each frame, so these tests come 10
    // and 29 frames after the entry. They bring back flag B without A.
    if ((w.slMisfireTimer == 20 && odd) || (w.slMisfireTimer == 1 && !odd)) {
      state.flags &= ~kFLAG_MISFIRE_A;
      state.flags |= kFLAG_MISFIRE_B;
      w.bMisfire = 1;
    }
    w.slMisfireTimer = std::clamp(w.slMisfireTimer - 1, 0, kTimerMax);
  }
}

// Runs after the curvature brake, so inside a window the brake is full even on a straight. For
// rival 43 the dark windows also need the course's time of day to be 1.
void cKelmOther::stepScript(cCarState& state) {
  const int32_t rival = pWork->slRivalID;
  if ((rival == 17 && inside(kBrakes17, fPathPos)) || (rival == 28 && inside(kBrakes28, fPathPos))) {
    state.brake = 1.0f;
  }
  if (rival == 29) {
    stepLights(state, inside(kDark29, fPathPos));
  } else if (rival == 43) {
    const bool night = pCourse != nullptr && iRaceCourse::timeOfDay(pCourse->getCourseKey()) == 1;
    stepLights(state, night && inside(kDark43, fPathPos));
  }
}

// State 0 waits, 1 has the lights off, 2 means the rival has had its turn. A gap of 5 moves 0 to
// 1; at -5 it moves to 2 and the lights return. Coming back to 5 does not darken them again; that
// needs a gap above 21 or leaving the window first.
void cKelmOther::stepLights(cCarState& state, bool window) {
  const float gap = pWork->fRaceGap;
  bLightsOff = false;
  if (!window) {
    ucLightsState = 0;
  } else if (gap > 4.0f && gap < 20.0f && ucLightsState == 0) {
    ucLightsState = 1;
  } else if (gap < -4.2f && ucLightsState == 1) {
    ucLightsState = 2;
  } else if (gap > 21.0f) {
    ucLightsState = 0;
  }
  bLightsOff = window && ucLightsState == 1;
  if (bLightsOff) {
    state.flags &= ~kFLAG_LIGHTS;
  } else {
    state.flags |= kFLAG_LIGHTS;
  }
}

// Uses a nearer bend than the brakes: the heading 14 records ahead against the current one. Smoke
// starts at 0.18 and is full at 0.28, so 0.23 gives 0.25 on driven wheels and 0.04 on the others.
void cKelmOther::stepSmoke(cCarState* state) {
  const CAR_WORK& w = *pWork;
  const int32_t i = recordIndex(fPathPos);
  const float c2 = turn(heading(i + 14, i + 15), heading(i, i + 1));
  float s = std::clamp((c2 - 0.18f) * 10.0f, 0.0f, 1.0f);
  // Start smoke replaces the corner value and is not clamped: 1.33 at the launch gives 0.67 on the
  // driven wheels.
  if (w.fRevBoost > kStartSmokeOn) s = w.fRevBoost / kStartSmokeScale;
  if (bFinished || !bStarted) s = 0.0f;
  float driven = s * 0.5f, other = s * 0.08f;
  // bPathEnd is still the previous frame's result here, because the path is sampled after the
  // smoke step.
  if (bPathEnd) driven = other = 0.0f;
  bool drive[4] = {false, false, true, true};  // rear-wheel drive
  // Layout 2 drives the front wheels and 3 all four; any other value keeps the rear-wheel default.
  if (w.slDriveLayout == 2) {
    drive[0] = drive[1] = true;
    drive[2] = drive[3] = false;
  } else if (w.slDriveLayout == 3) {
    drive[0] = drive[1] = true;
  }
  for (int32_t t = 0; t < 4; ++t) state->tireSmoke[t] = drive[t] ? driven : other;
}
