// The player car's start-up step: course and car, dimensions, reference path, curvature,
// top-speed rate, rest pose, suspension, the cleared state for the start, the handling
// adjustments, five settling steps on the road, the story counters and the engine sound.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/Race.h"
#include "game/app/seam/RaceCourse.h"
#include "game/app/seam/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/KelmCarTables.h"
#include "game/course/Course.h"
#include "game/input/Feedback.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Character.h"
#include "game/sound/EngineSound.h"
#include "game/util/System.h"

namespace {

constexpr float kSoundStart = 0.3f;
constexpr float kWetTopRate = 0.96f;
constexpr float kManualTopRate = 0.004f;
constexpr int32_t kSettlingSteps = 5;

const char kPathFolder[] = "./data/PATH/";

// The first 11 soft parameters of a car's record; zeros for a car the table does not hold.
void softParameters(const cCarSpec* spec, float out[cKelmCar::kSoftValues]) {
  std::fill(out, out + cKelmCar::kSoftValues, 0.0f);
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* car = spec != nullptr && cars != nullptr ? cars->getCarByID(spec->nCarID) : nullptr;
  if (car == nullptr || car->pSoftParam == nullptr) return;
  std::copy(car->pSoftParam.get(), car->pSoftParam.get() + cKelmCar::kSoftValues, out);
}

// Soft parameter n of the car's record; 0 without one.
float softParameter(const cCarSpec* spec, int32_t n) {
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* car = spec != nullptr && cars != nullptr ? cars->getCarByID(spec->nCarID) : nullptr;
  if (car == nullptr || car->pSoftParam == nullptr || n >= cCarData::kSoftParamCount) return 0.0f;
  return car->pSoftParam[static_cast<size_t>(n)];
}

}  // namespace

void cKelmCar::init(unsigned long raceStart) {
  (void)raceStart;
  CAR_WORK& w = *pWork;
  const cGameSession* session = cGameSession::_pInstance;
  const cRace* race = session != nullptr ? session->pRace : nullptr;
  cCarState* state = getCarState();
  const cCarSpec* spec = pCarSpec;
  const uint32_t courseId = pCourse != nullptr ? pCourse->getCourseKey() : iRaceCourse::kNoCourseKey;
  const uint32_t carId = spec != nullptr ? spec->nCarID : cCarSpec::kEmptyCarID;
  const uint32_t flags = spec != nullptr ? spec->CarFlags : 0u;
  const uint32_t tune = spec != nullptr ? spec->Tune : 0u;

  // 1. Course and car; the road of a course that has one (a caller may have set another).
  if (const cCourse* course = getCourse()) pRoad = course->getCollision();
  w.bWet = iRaceCourse::weather(courseId) == 1 ? 1 : 0;
  if (state != nullptr) {
    v3Start = state->position;
    v3StartAngle = state->rotation;
  }
  w.slCarIndex = getCarIndex(carId);
  const int32_t pathFile = getPathFileIndex(courseId);
  // A course beyond the 16-entry tables has no path file and reads their first entries.
  slPathFile = std::max(pathFile, 0);
  w.slDriveLayout = driveLayout(flags);
  for (int32_t part = 0; part < 5; ++part) w.ucTune[part] = static_cast<uint8_t>((tune >> (3 * part)) & 7u);
  w.ulSpecFlags = flags;
  w.slCourseNumber = static_cast<int32_t>(courseId & 0xFFu);
  const int32_t rival = race != nullptr ? race->getRivalCharaID() : -1;
  if (rival != -1) w.slRivalID = rival & 0xFF;

  // 2. Dimensions.
  softParameters(spec, softOwn);
  if (pOpponent != nullptr) softParameters(pOpponent->getCurrentCar(), softOpponent);
  slCarID = static_cast<int32_t>(carId);
  slCourseNo = static_cast<int32_t>(courseId & 0xFFu);

  // 3. and 4. The reference path: start, end, length and curvature.
  if (pathFile >= 0) {
    const std::string file = std::string(kPathFolder) + kReferencePathName[pathFile] + ".dat";
    loadOtherCarPath(file.c_str(), pPath, OtherCarPath::kRecords);
  }
  readPath();

  // 5. The top-speed rate, 6. the size factor.
  computeTopRate(session);
  w.fSizeFactor = calcSizeFactor(softOwn);

  // 7. The rest pose; a manual gearbox adds to the rate after it.
  fSteerAssist = 1.0f;
  initKelmCar();
  w.bManual = (tune & kTUNE_MANUAL) != 0 ? 1 : 0;
  if (w.bManual != 0) w.fTopRate += kManualTopRate;

  // 8. The start pose into the own record and the car state.
  geoOwn.v3Position = v3Start;
  geoOwn.v3Rotation.y = v3StartAngle.y;
  if (state != nullptr) {
    state->position = v3Start;
    state->rotation.y = v3StartAngle.y;
  }

  // 9. Suspension, 10. the state for the start.
  setSuspension(spec);
  clearForStart();

  // 11. The wheel's servo off until the car stands; the engine-sound model's start levels.
  if (cFeedback* wheel = cFeedback::pInstance) wheel->servoOff();
  w.v3Pos = v3Start;
  v2OpponentPrev = {0.0f, 0.0f};
  w.fSndThrottle = w.fSndLoad = w.fSndPitch = kSoundStart;
  w.slSndHold = 0;

  // 12. The handling adjustments: only the first one acts, on the catch-up strength.
  const cSystem* system = cSystem::_pInstance;
  float factor[4];
  for (int32_t b = 0; b < 4; ++b) factor[b] = handlingFactor(b, system != nullptr ? system->ascHandlingAdjust[b] : 0);
  fCatchUpFactor = factor[0];

  // 13. Settle the car on its suspension at the start; the last safe pose is taken here.
  for (int32_t step = 0; step < kSettlingSteps; ++step) {
    fTickTime = 1.0f / 60.0f;
    bRacing = false;
    execKelmCar();
    execMCar();
  }
  w.v3Pos = v3Start;
  w.fPitch = v3StartAngle.x;
  w.fYaw = v3StartAngle.y;
  w.fRoll = v3StartAngle.z;
  if (cFeedback* wheel = cFeedback::pInstance) wheel->servoOn();

  // 14. Story counters.
  resetStoryCounters();
  ulStoryEvents = iRaceCourse::timeOfDay(courseId) == 1 ? kSTORY_NIGHT : 0u;

  // 15. The engine sound.
  createEngineSound();
}

void cKelmCar::readPath() {
  CAR_WORK& w = *pWork;
  const int32_t start = findOtherCarPathStart(pPath, OtherCarPath::kRecords);
  fPathIndex = static_cast<float>(start);
  w.fAutoPrevIndex = fPathIndex;
  fPacePointer = fPathIndex;
  float length = 0.0f;
  const int32_t end = findOtherCarPathEnd(pPath, OtherCarPath::kRecords, start, length);
  fPathLength = length;
  fPathEnd = static_cast<float>(end);
  fPathRatio = fPathIndex / fPathEnd;
  // A car without a race keeps pace rate 1, or it would never move.
  fPaceRate = fPaceRateSmooth = bStandalone ? 1.0f : 0.0f;
  fCurveLimit = calcOtherCarPathCurveLimit(pPath, OtherCarPath::kRecords, start, end);
}

void cKelmCar::computeTopRate(const cGameSession* session) {
  CAR_WORK& w = *pWork;
  const uint8_t* level = w.ucTune;
  w.fTuneSum = TuneEngine[level[0]] + TuneBody[level[1]] + TuneSus[level[2]] + TuneExhaust[level[3]] +
               TuneElectrical[level[4]];
  w.fVmax = SetMaxV[slPathFile] * R8SetCarMaxVRate[w.slCarIndex] / 3.6f;
  slSessionMode = session != nullptr ? session->getSessionMode() : 0;
  w.fTopRate = calcTopRate(level, w.slCarIndex, slPathFile, session != nullptr, slSessionMode, w.bWet != 0);
}

float cKelmCar::calcTopRate(const uint8_t level[5], int32_t carIndex, int32_t pathFile, bool session, int32_t mode,
                            bool wet) {
  const float sum = TuneEngine[level[0] & 15] + TuneBody[level[1] & 15] + TuneSus[level[2] & 15] +
                    TuneExhaust[level[3] & 15] + TuneElectrical[level[4] & 15];
  const int32_t course = pathFile >= 0 && pathFile < kCourseTableSize ? pathFile : 0;
  float rate = 1.0f;
  if (session) {
    if (mode == cGameSession::kSESSION_MODE_STORE_BATTLE || mode == cGameSession::kSESSION_MODE_NET_BATTLE) {
      rate = 1.0f + 0.2f * sum;
    } else {
      rate = 1.0f + sum;
      // The course's favoured cars with a full engine, less what the other parts lack.
      if (level[0] == 7) {
        if (carIndex == BancyoID[course]) {
          rate += 0.009f;
          if (carIndex == 11) {
            rate += 0.004f;
          } else if (carIndex == 12 || carIndex == 13 || carIndex == 26) {
            rate += 0.003f;
          }
        }
        if (carIndex == FukuBancyoID[course]) rate += 0.006f;
        const int32_t levels = level[0] + level[1] + level[2] + level[3] + level[4];
        rate -= 0.0003f * static_cast<float>(35 - levels);
      }
    }
  }
  if (wet) rate *= kWetTopRate;
  return rate;
}

float cKelmCar::calcSizeFactor(const float soft[kSoftValues]) {
  const float front = soft[4] + soft[5];
  const float length = soft[6] + soft[7];
  return 1.0f - 0.5001f * (1.0f - std::sqrt(front * front + length * length) / 4.256f);
}

void cKelmCar::setSuspension(const cCarSpec* spec) {
  static constexpr int32_t kExtension[4] = {10, 10, 12, 12};
  static constexpr int32_t kCompression[4] = {11, 11, 13, 13};
  cCarState* state = getCarState();
  for (int32_t wheel = 0; wheel < 4; ++wheel) {
    fSpring[wheel] = softParameter(spec, kExtension[wheel]);
    fSpring[4 + wheel] = softParameter(spec, kCompression[wheel]);
    if (state == nullptr) continue;
    state->strokeFactor[wheel][0] = std::atan2(fSpring[4 + wheel], cCarState::s_fSuspensionPitchRadius);
    state->strokeFactor[wheel][1] =
        std::atan2(std::min(fSpring[wheel], kExtensionLimitMax), cCarState::s_fSuspensionPitchRadius);
  }
}

void cKelmCar::clearForStart() {
  CAR_WORK& w = *pWork;
  cCarState* state = getCarState();
  if (state != nullptr) {
    std::fill(std::begin(state->susStrokeCoefficient), std::end(state->susStrokeCoefficient), 0.0f);
    std::fill(std::begin(state->tireSmoke), std::end(state->tireSmoke), 0.0f);
    // Shown at least in first gear; the shift direction says which way it moved there.
    state->slShiftDir = state->slGear < 1 ? 1 : state->slGear == 1 ? 0 : -1;
    state->slGear = 1;
  }
  std::fill(std::begin(w.fSusStroke), std::end(w.fSusStroke), 0.0f);
  bRacing = false;
  bInputOff = true;
  w.fStartPathIndex = 0.0f;
  w.fKick = w.fKickRatio = w.fKickSmooth = w.fKickTimer = w.fKickMode = 0.0f;
  for (int32_t c = 0; c < 4; ++c) {
    w.v3WallNormal[c] = {0.0f, 0.0f, 0.0f};
    w.fWallDepth[c] = 0.0f;
    w.ucWallAttr[c] = 0;
  }
  w.fWallPushX = w.fWallPushZ = 0.0f;
  w.slBattleState = 0;
  w.fOpponentScore = 0.0f;
  w.fGap = 0.0f;
  std::fill(std::begin(fProgressRing), std::end(fProgressRing), 1.0f);
  std::fill(std::begin(w.ucPedalRing), std::end(w.ucPedalRing), uint8_t{0});
  w.ucPedalCount = 0;
  std::fill(std::begin(w.fLoadRing), std::end(w.fLoadRing), 0.0f);
  w.fLoadSum = 0.0f;
  std::fill(std::begin(w.ucFullRing), std::end(w.ucFullRing), uint8_t{0});
  w.bFullHold = 0;
  std::fill(std::begin(w.fAccelRing), std::end(w.fAccelRing), 0.0f);
  slFrame = 0;
  fRaceFrames = 0.0f;
  slCurveFrames = 0;
  w.slAutoFrames = 0;
  slFFTorque = 0;
  slFFVibration = 0;
  pWindVoice = nullptr;
  pTyreInVoice = nullptr;
  pTyreOutVoice = nullptr;
}

void cKelmCar::createEngineSound() {
  CAR_WORK& w = *pWork;
  w.ucTurbo = 0;
  const cGameSession* session = cGameSession::_pInstance;
  if (session == nullptr || !bSoundEnabled) return;
  const cRace* race = session->pRace;
  const cActor* actor = race != nullptr ? race->getActor(slActorIndex) : nullptr;
  w.bMuffler = actor != nullptr && actor->pCarModel != nullptr && actor->pCarModel->isCustomMufflerEquipped() ? 1 : 0;
  // The engine sound takes the turbo type before the sound-variant bit silences the model's.
  const int32_t turbo = turboType(w.ulSpecFlags);
  w.ucTurbo = (w.ulSpecFlags & kSPEC_FLAG_SOUND_VARIANT) != 0 ? 0 : static_cast<uint8_t>(turbo);
  delete pEngineSound;
  pEngineSound = nullptr;
  cApplication* app = cApplication::pInst;
  if (app == nullptr || app->pSoundManager == nullptr) return;
  const uint32_t mode = app->ulGameMode;
  const bool modeFlag = cApplication::getSceneKind(mode) == 2 && cApplication::getSubMode(mode) == 2;
  pEngineSound = new EngineSound(*app->pSoundManager, slEngineID, w.bMuffler != 0, w.bWet != 0, false, turbo, modeFlag);
  pEngineSound->fGain = 1.0f;
}
