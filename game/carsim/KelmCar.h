// cKelmCar: the player's car on the game's arcade driving model, with the records it keeps:
// CAR_WORK (the driving model's state, one per car on the model, with a copy of the last safe
// pose), CAR_GEO (one car's pose for car-to-car collision and the opponent view), KelmBase (the
// one-word base the cars on the driving model share) and the course reference path
// (OtherCarPath.h) it follows. The race-mode sequences make one for the player (drive mode 0)
// with the opponent's character and hand it to the player's actor; the race starts it with
// init, which places it at rest at its start place with its course and car tables read.
//
// Units: KelmCar.cpp (construction, reset, the rest pose, standalone use, the nearest path
// record), KelmCar_init.cpp (the start-up step), KelmCar_steer.cpp (the frame's time step, the
// inputs, steering, kick, yaw, drift and path guidance of the driving model), KelmCar_contact.cpp
// (road, walls, suspension, the other car), KelmCar_feedback.cpp (the wheel's pull) and
// KelmCar_condition.cpp (race conditions and the car's end).
#pragma once

#include <cstdint>

#include "engine/math/zirn_Vector2d.h"
#include "engine/math/zirn_vector3d.h"
#include "game/app/GameSession.h"
#include "game/carsim/CarCollision.h"
#include "game/carsim/CarProgram.h"
#include "game/carsim/KelmCarTables.h"
#include "game/carsim/OtherCarPath.h"
#include "game/course/CrsColliResult.h"

class cCharacter;
class cCarState;
class cCourseCollision;
struct caPlayAudio;

enum CAR_DRIVE_MODE : int32_t {
  kCAR_DRIVE_MODE_PLAYER = 0,  // the player drives (every race sequence)
  kCAR_DRIVE_MODE_HOLD = 1,    // the player drives until the accelerator was held 300 frames
  kCAR_DRIVE_MODE_AUTO = 2,    // the car follows the reference path from the start
};

// The base of the cars on the driving model: one word, 456, that nothing reads.
struct KelmBase {
  static constexpr uint32_t kValue = 456;
  KelmBase() : ulKelmWord(kValue) {}
  uint32_t ulKelmWord;
};

// One car's pose for car-to-car collision and the opponent view.
struct CAR_GEO {
  // ucFlags bits.
  static constexpr uint8_t kFLAG_VALID = 0x1;
  static constexpr uint8_t kFLAG_BLOW_OFF = 0x2;
  // ucState bits.
  static constexpr uint8_t kSTATE_JUMP = 0x4;
  static constexpr uint8_t kSTATE_SLIPPERY = 0x8;
  static constexpr uint8_t kSTATE_GUTTER = 0x10;
  static constexpr uint8_t kSTATE_LIGHTS_OFF = 0x20;

  _sSerial::_sVector3d v3Position;
  _sSerial::_sVector3d v3Motion;    // the change of position since the previous frame
  _sSerial::_sVector3d v3Rotation;  // pitch, yaw, roll
  _sSerial::_sVector3d v3PrevPosition;
  _sSerial::_sVector3d v3PrevRotation;
  float fSteerAngle;       // steering x pi/4
  uint8_t ucCollisionID;   // low 5 bits: 0 this car, 1 the opponent view
  uint8_t ucFlags;
  uint8_t ucState;
  uint8_t aucSurface[4];   // each tyre's road surface code
  uint8_t aucSpare[5];     // cleared with the record, not read
};

// The car's place on the reference path, written every frame.
struct Yosoku {
  float fPathIndex;
  float fProgress;  // records per 1/60 s, the mean of the last 128 frames
  float fOffsetX;   // the car less the nearest point of the path, each within +-7
  float fOffsetZ;
  int32_t slWrongWay;
  int32_t slFrame;
  float fScore;
};

// The driving model's state. Wheels and tyres in the order front left, front right, rear left,
// rear right; floats unless marked.
struct CAR_WORK {
  static constexpr float kRpmMax = 10000.0f;
  static constexpr float kRpmIdle = 800.0f;

  // Pose.
  _sSerial::_sVector3d v3Pos;
  float fPitch, fYaw, fRoll;
  _sSerial::_sVector3d v3VelPrev;
  _sSerial::_sVector3d v3Vel;  // the velocity divided by 6
  _sSerial::_sVector3d v3VelChange;
  _sSerial::_sVector3d v3TyreOffset[4];  // each tyre's contact point less v3Pos
  float fDt;                             // the clamped time step
  // Suspension.
  float fSusStroke[4];  // -1 to 1
  float fSusTravel[4];
  float fSusRate[4];
  float fTyreHeight[4];
  float fTyreHeightChange[4];
  float fBounce, fBounceAmp, fBouncePhase;
  // Heading and drift.
  float fYawRate;  // radians per frame
  float fYawAccel, fHeading, fDriftRate, fDriftAccel, fTravelDir, fTravelDirWrapped;
  float fSlip, fSlipRatio, fKick, fKickRatio, fKickSmooth, fDrift, fKickTimer, fDriftTimer, fKickMode;
  float fLiftShare, fLiftAtFull, fSnapWeight;
  // Path.
  int32_t slPrevPathIndex;
  float fStartPathIndex;  // the path index at the start signal
  int32_t slJumpTimer;
  // Surfaces.
  uint8_t ucSurface[4];  // each tyre's surface code
  uint8_t bRough;        // a tyre on code 20
  uint8_t bRumble;       // a tyre on code 11
  uint8_t bGutterSound;
  uint8_t bGutter;    // a tyre dropped into a gutter
  uint8_t bSlippery;  // a tyre on code 32
  // Car to car.
  int32_t bCarHit;
  int32_t slCarHitTimer;
  float fCarHitAlong;
  // Brakes, 0 to 255.
  float fBrakeHeat[4];
  // Effects.
  int32_t bBlowOff;
  int32_t slBlowOffHold;  // the rival and the network opponent
  int32_t bMisfire;
  int32_t slMisfireTimer;
  int32_t slSteadyFrames;  // frames of unchanged throttle in one gear
  // Inputs.
  float fSteerOver, fAccel, fAccelPrev, fAccelSmooth, fTuneRatio;
  uint8_t bAccelFull, bAccelReleased, bAccelAtFull, bBrakeStep, bBraking;
  float fBrakeRaw, fBrake, fBrakePrev, fSteerDelayed, fSteerDelayedPrev, fSteer, fSteerSmooth;
  // Histories.
  uint8_t ucPedalRing[64];
  uint8_t ucPedalCount;
  float fLoadRing[64];
  float fLoadSum;
  uint8_t ucFullRing[8];
  uint8_t bFullHold;
  float fAccelRing[16];
  // Drive mode.
  int32_t slAutoFrames;
  float fAutoPrevIndex;
  // Speed.
  float fResistance;       // 0 to 3 per frame
  uint8_t slBattleState;   // 0, 1 catching up, 2 pushed back
  float fOpponentScore, fGap, fRevBoost, fRevHold, fVelX, fVelZ, fDrive;
  float fSpeed;  // m/s
  float fSpeedPrev;
  float fSpeedRatio;  // fSpeed / fVmax
  float fVmax;        // m/s
  uint8_t bSnapToPath;
  float fWallPushX, fWallPushZ, fCarPushX, fCarPushZ;
  // Tyres.
  _sSerial::_sVector3d v3TyrePos[4];  // world position of each tyre this frame
  // Car set-up.
  uint8_t bWet;
  uint8_t ucTune[5];  // engine, body, suspension, exhaust, electrical: 0 to 7
  uint32_t ulSpecFlags;
  float fTopRate, fTuneSum, fSizeFactor;
  // Gearbox and engine.
  int32_t slGear, slTopGear, slPrevGear, slKickDownTimer;
  float fWheelRpm, fRpmChange, fRpm, fRpmVel, fRpmSmooth, fRpmRatio, fRpmMax, fRpmSpeed, fRpmIdle, fLimiterPhase;
  int32_t slShiftFrames;
  int32_t bShiftDownQueued;
  int32_t bLimiter;
  // Engine-sound model.
  float fSndThrottle, fSndLoad, fSndPitch, fSndPhase, fSndAmp, fSndSwing, fSndBias;
  int32_t slSndHold;
  // Identity.
  int32_t slCourseNumber;  // 0 to 7
  int32_t slCarIndex;      // 0 to 31
  int32_t slDriveLayout;   // 0 rear, 1, 2 front, 3 four-wheel drive
  int32_t slRivalID;
  uint8_t bManual;
  uint8_t ucTurbo;  // 0 none, 1 turbo, 2 supercharger
  uint8_t bMuffler;
  // Walls.
  _sSerial::_sVector3d v3WallNormal[4];
  float fWallDepth[4];
  uint8_t ucWallAttr[4];
  // The rival and the network opponent.
  float fRaceGap;
  int32_t slFrameCount;
  // Evaluation.
  float fLineDistance, fDistance, fScoreLine, fScoreDrift, fScoreWall, fScoreSteer, fScoreGutter, fScoreRev, fScore,
      fScoreLead, fScoreFloor;
};

class cKelmCar : public cCarProgram, public KelmBase {
public:
  static constexpr int32_t kProgressRing = 128;
  static constexpr int32_t kSoftValues = 11;
  static constexpr int32_t kNoTick = -1000000;
  static constexpr int32_t kStoryHold = 30;
  // Spec flag bits read by the set-up.
  static constexpr uint32_t kSPEC_FLAG_TURBO = 1u << 16;
  static constexpr uint32_t kSPEC_FLAG_SUPERCHARGER = 1u << 17;
  static constexpr uint32_t kTUNE_MANUAL = 1u << 15;
  // The suspension's extension limit is kept within this when it becomes an arm angle.
  static constexpr float kExtensionLimitMax = 1.04f;

  cKelmCar(CAR_DRIVE_MODE mode, cCharacter* opponent);
  ~cKelmCar() override;

  // Places the car at rest at its start place: course, car, path and tables read (below).
  void init(unsigned long raceStart) override;
  void customDraw() override {}
  // One frame: held at the start until racing, the time step, the driving model.
  void tick(unsigned long time) override;
  // The driving-model step of one frame.
  void execKelmCar();

  // Clears the path, frame and force-feedback members, the progress ring, the four poses, both
  // collision records and both work records; the tuning factors to 1.
  void reset();
  // At rest at the start pose.
  void initKelmCar();
  // For developer tools without a race: the rival, session mode and drive mode, a start time
  // when not 0; the engine sound as init makes it.
  void supplyInitializationForStandalone(unsigned long rivalID, cGameSession::SESSION_MODE mode, CAR_DRIVE_MODE drive,
                                         long startTime);
  // The record of the path nearest to point on the ground: 50 for a path of at most 32 records
  // or without a 32-record segment within 6 of it; -1 when the search range is empty.
  static long findClosestPathPoint(const OtherCarPath* path, long count, const _sSerial::_sVector3d& point);

  // The drive layout of a spec flags word (bits 8 to 10).
  static int32_t driveLayout(uint32_t specFlags);
  // The turbo type of a spec flags word before the sound-variant bit is applied.
  static int32_t turboType(uint32_t specFlags);
  // The top-speed rate of the tuning levels (engine, body, suspension, exhaust, electrical) on
  // a course-and-direction index: 1 without a session; in the battles 1 + 0.2 x the tuning
  // bonus; else 1 + the bonus with the favoured cars' extras for a full engine; x 0.96 wet.
  // The manual gearbox's + 0.004 comes after it.
  static float calcTopRate(const uint8_t level[5], int32_t carIndex, int32_t pathFile, bool session, int32_t mode,
                           bool wet);
  // 1 - 0.5001 (1 - |(s4 + s5, s6 + s7)| / 4.256) of the first soft parameters.
  static float calcSizeFactor(const float soft[kSoftValues]);
  // A handling adjustment byte as a factor; byte 0 to 3.
  static float handlingFactor(int32_t byte, int8_t value);

  // The time step of a tick at time after one at last (ms, unsigned 32-bit difference): 0 on
  // the first tick (last negative). The model clamps it to 1/120 .. 1 s.
  static float tickStep(unsigned long time, int32_t last);
  static float clampStep(float dt);
  // The model frames a tick of `elapsed` seconds is stepped as: the model's rates are per frame
  // of the cabinet's 60 a second, so a longer frame (a machine that draws fewer) is that many
  // model frames, each of an equal share of it (1 for a frame under 1.5 sixtieths; at most 60).
  static int modelFrames(float elapsed);
  // The pedals' bytes as throttle and brake, 0 below 48 and 64, 1 from 178 and 174 on.
  static float throttleOfByte(uint8_t byte);
  static float brakeOfByte(uint8_t byte);
  // An angle brought into [-pi, pi].
  static float wrapAngle(float a);
  // The time step the last tick published; execKelmCar reads it.
  static inline float fTickTime = 0.0f;

  // The steps of the steering and drift half of the driving model, in the order execKelmCar
  // runs them; the histories and kicks read the previous frame's pedals and steering.
  void stepSteerInput();  // steering byte and assist
  void stepHistories();
  void stepKick();
  void stepPedals();  // pedals, steering, pedal flags, speed ratio
  void stepDriveMode();
  void stepBrakes();  // brake heat and surfaces
  void stepYaw();
  void stepDrift();
  void stepPathGuidance();  // path guidance, automatic driving, snapping and curvature
  // The path record i clamped into the path.
  const OtherCarPath& pathAt(int32_t i) const;
  // The direction of the path from record i to i + 1.
  float pathDirection(int32_t i) const;
  // The grip term g shared by yaw and drift.
  float gripTerm() const;

  // The race pace, run only while a game session exists: the driving evaluation and its floor;
  // the battle boost by the race's progress difference of this car to the opponent (negative
  // behind); the pace pointer, the score and the rubber band.
  void stepEvaluation();
  void stepBoost(float progressDiff);
  void stepPace();
  // The frame's output into the car state: pose from geoOwn, pedals, speed in km/h, the gear
  // shown with its shift direction, the tachometer, the battle score and the path status.
  void writeCarState();
  // The battle score handed on: the score less the handicap of the session's win count (in-store
  // battles only).
  float battleScore() const;
  // The steps of the speed half, in the order execKelmCar runs them.
  void stepResistance();
  void stepGearbox();
  void stepEngine();  // free revving, engine speed, drive, limiter
  // The misfire of the one car that has it and the blow-off of a turbo with a custom muffler,
  // on a lift at high engine speed.
  void stepExhaust();
  void stepMotion();
  void stepPathTracking();  // nearest record, line length, progress, offset, wrong way, status
  // The car's gearbox row and its gear table row.
  const ShiftRow& shiftRow() const;
  const float* gearRow() const;
  // The mean of the progress ring: records per 1/60 s.
  float progressRate() const;

  Yosoku yosoku{};  // the path status of this frame
  bool bCatchingUp{};  // the battle boost is pulling the pace up this frame
  bool bWrongWay{};

  int32_t slSteerInput{};  // -127 to 127
  int32_t slCurveFrames{};
  float fCurve{};       // heading change of the path over the next 220 records
  float fCurveLimit{};  // curvature below which 40 % of the path lies
  int32_t slFrame{};
  float fRaceFrames{};
  int32_t slWrongWayTimer{};
  float fPathIndex{};  // on the reference path, in records
  float fPathEnd{};
  float fPathRatio{};
  float fPathLength{};
  float fPacePointer{};
  float fPaceRate{};
  float fPaceRateSmooth{};
  float fSteerAssist{};
  int32_t slFFTorque{};
  int32_t slFFVibration{};
  bool bFFEnabled{};
  bool bFFFailed{};
  float fProgressRing[kProgressRing]{};
  int32_t slDriveMode{};  // CAR_DRIVE_MODE
  cCharacter* pOpponent{};
  int32_t slLastTick{};  // ms; kNoTick before the first
  float fCatchUpFactor{};
  CAR_GEO geoOwn{};
  CAR_GEO geoShared{};
  CAR_GEO geoOpponent{};
  CAR_GEO geoSafe{};
  CC_Param ccOwn{};
  CC_Param ccOpponent{};
  _sSerial::_sVector3d v3Start{};
  OtherCarPath* pPath{};  // OtherCarPath::kRecords, owned
  CAR_WORK* pWork{};      // owned
  CAR_WORK workSafe{};
  float softOwn[kSoftValues]{};
  float softOpponent[kSoftValues]{};
  int32_t slCarID{};
  int32_t slCourseNo{};
  int32_t slPathFile{};  // 0 to 15
  bool bRacing{};
  bool bFinished{};
  bool bInputOff{};
  bool bLanded{};
  float fSteerGain{};  // front-wheel angle at full lock
  float fSpring[8]{};  // extension limits of the four wheels, then their compression limits
  _sSerial::_sVector2d v2OpponentPrev{};
  float fYawGain{}, fDriftGain{}, fFFTorqueOffset{}, fFFTorqueGain{}, fCatchUpGain{};

  // Sound and event state.
  float fTurboLevel{};
  int32_t slWindLevel{};
  int32_t slTyreOutLevel{}, slTyreInLevel{};
  float fSkidRight[3]{}, fSkidLeft[3]{};
  uint32_t ulRoadCuesPrev{};
  int32_t slCollisionHold{};
  uint32_t ulCarCues{}, ulCarCuesPrev{};
  int32_t slRevAlertFrames{};
  uint8_t ucArea{}, ucAreaPrev{};
  uint8_t bHardWall{};
  int32_t slHardWallState{};
  uint8_t bWetSend{};
  int32_t slWetLevel{};
  caPlayAudio* pWindVoice{};
  caPlayAudio* pTyreInVoice{};
  caPlayAudio* pTyreOutVoice{};
  int32_t slWallHitHold{}, slWallHitTimer{}, slWallHitCount{};
  int32_t slRivalHitHold{}, slRivalHitTimer{}, slRivalHitCount{};
  // The story event bits are the program's ulStoryEvents.

  // The sound step at the end of a frame: the engine sound's voices (only when the car has
  // one), the blow-off latch, the road, wall and car cues, the area, scrape, wind, tyre and
  // rev-alert loops, the previous-frame copies, the wet send and, in story mode, the story
  // counters. Loops play on the application's player slots (kSlot...), cues on its car
  // sound-effect ring; every volume is a mode volume of the application.
  static constexpr int32_t kSlotArea = 8;
  static constexpr int32_t kSlotScrape = 10;
  static constexpr int32_t kSlotRevAlert = 11;
  static constexpr int32_t kSlotTyresIn = 13;
  static constexpr int32_t kSlotTyresOut = 14;
  static constexpr int32_t kSlotWind = 15;
  void stepSound();
  void stepEngineVoices();
  void stepSqueal();
  // The road and collision flag word of this frame from the road results.
  uint32_t roadCueWord();
  void stepRoadCues(uint32_t word);
  void stepAreaAndScrape();
  // The car-cue flag word of this frame, with its cues and the rev alert.
  void stepCarCues();
  void stepWindAndTyres();
  void stepWetSend();
  void stepStoryCounters();
  int32_t getWallHitCount() const override { return slWallHitCount; }
  int32_t getCollidedRivalCount() const override { return slRivalHitCount; }
  uint32_t getConditionFlags() const override { return ulStoryEvents & 0xFu; }

  int32_t slSessionMode{};
  _sSerial::_sVector3d v3StartAngle{};  // the start rotation init found in the car state

  // ---- Road, wall and car contact; race conditions; force feedback ----
  static constexpr int32_t kKickBackForces = 11;
  // The torque cap of the wheel by the player's option and the cabinet's strength.
  static constexpr int32_t KickBackForce[kKickBackForces] = {5, 10, 20, 30, 40, 45, 50, 55, 60, 65, 72};
  static constexpr uint32_t kSPEC_FLAG_LOW_RIDE = 1u << 21;
  // The result slots of the car state: under the body, then the tyres, then the corners.
  static constexpr int32_t kSlotBody = 0;
  static constexpr int32_t kSlotTyre = 1;
  static constexpr int32_t kSlotCorner = 5;

  // The contact step: tyres on the road, gutters, walls, suspension, height and attitude, wall
  // push, smoke, the poses for the opponent view and the last safe state.
  void execMCar();
  // The push of the other car from the car-to-car collision of both boxes.
  void CommonCarCollision();
  // The road query of one tyre at to (from is not used): the result slot of the tyre is
  // filled and its surface code kept; (normal x, chosen height, normal z), or (0, 1, 0) when
  // the query found no road.
  cVector calcTireColli(unsigned char tyre, cVector from, cVector to);
  // The wall query of one body corner from from to to: normal, attribute and depth (0 and 0
  // when no wall was crossed).
  void calcBodyColli(unsigned char corner, cVector from, cVector to);
  // The blow of a wall the car is in, (nx, nz) the unit normal out of the wall: the speed into
  // the wall is taken away and the speed along it less a scrape kept, the travel turned along
  // the wall; a nose that points into the wall turns along it over this and the next frames.
  void wallBlow(float nx, float nz);
  // The nose of a moving car that points into the wall of normal (nx, nz) turned one frame's
  // step toward the nearer way along it; a yaw further into the wall is stopped.
  void turnNoseFromWall(float nx, float nz);
  // The opponent view from the other actor's car state; our push into its push slot.
  void makeCommonCG();
  void CAR_GEO2CC_Param(CC_Param* out, CAR_GEO* geo);
  void CAR_GEO2CC_ParamOther(CC_Param* out, CAR_GEO* geo);
  void RecCarPosi() {}
  void SaveCarPosi() {}
  // The other actor's car state (slot 1 - actor mod 2 of the race's table), or null.
  cCarState* opponentCarState() const;
  // The push of car p as the other car's state holds it in its push slot.
  static void writePushSlot(cCarState& state, float x, float y, float z);
  static _sSerial::_sVector3d readPushSlot(const cCarState& state);
  // The wheel spin of the car state for the frame's distance.
  void stepWheelSpin();
  // The steering wheel's torque and vibration, and the board's fault report.
  void stepForceFeedback();
  // The torque cap of the player's steering-force option a and the cabinet's strength b.
  static int32_t kickBackCap(int32_t option, int32_t strength);

  // Race conditions: inputs, motion and voices; the scores to the race at the goal.
  void changeCondition(long condition) override;
  // Stops the engine sound and empties the application's player slots.
  void exit() override;

  cCourseCollision* pRoad{};  // the course's road collision; null: no road under the car
  bool bStandalone{};         // set up for a developer tool without a race
  _sSerial::_sVector3d v3TyrePosPrev[4]{};
  bool bTyreHit[4]{};  // each tyre's road query found the road this frame
  // The last wall met and the frames for which its nose turn goes on once the car is out of it.
  _sSerial::_sVector2d v2WallNormal{};
  int32_t slWallTurnFrames = 0;

private:
  void resetStoryCounters();
  void readPath();
  void readDimensions(const cCarSpec* spec);
  void computeTopRate(const cGameSession* session);
  void setSuspension(const cCarSpec* spec);
  void clearForStart();
  // Makes the engine sound again (the old one deleted) when sound is on and a session exists.
  void createEngineSound();
};
