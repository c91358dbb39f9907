// cKelmOther: the computer rival of story races and rival challenges. It does not steer or
// accelerate: it replays a recorded run of the rival along the course (a rival path file of
// OtherCarPath records, the time-per-record word at offset 24 as a float) and chooses each
// frame how many records to advance: the recording's own pace scaled by the rival's strength
// tables (rival, weather, course section, story round, retry count) and its race pace, with a
// rubber band that pulls it up when the player runs far ahead and holds it back when the player
// falls far behind. Its ground position follows the path point less the decayed sum of the
// pushes the player's car wrote into its state, its height, pitch, roll and suspension come
// from the road under its wheels (cOtherCarContact), and brake lights, brake-disc glow, tyre
// smoke, afterfire, wheel spin and steering are derived from the path ahead. A few rivals
// carry scripted behaviour: braking points, a run without lights, a misfiring exhaust.
//
// Without a race the gap stays as set and without a session the rival number, the rival-table
// parameters and the strength set before init stay: developer tools and tests drive it so.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/OtherCarBase.h"
#include "game/carsim/OtherCarContact.h"
#include "game/carsim/OtherCarPath.h"
#include "game/carsim/seam/RivalLights.h"

class cKelmOther : public cOtherCarBase, private KelmBase, public iRivalLights {
public:
  static constexpr int32_t kRivals = 50;
  static constexpr int32_t kSections = 18;
  static constexpr int32_t kRounds = 16;
  static constexpr int32_t kRetries = 16;
  static constexpr int32_t kPaceSamples = 32;
  static constexpr int32_t kSoftValues = cOtherCarContact::kSoftValues;
  static constexpr int32_t kNoTick = -1000000;
  static constexpr float kStartPathPos = 50.0f;
  static constexpr float kStartPointTime = 0.04f;
  static constexpr float kScore = -34.8f;
  // The car state's flag bits the rival sets.
  static constexpr uint32_t kFLAG_LIGHTS = 0x1u;
  static constexpr uint32_t kFLAG_MISFIRE_A = 0x20u;  // bit 5
  static constexpr uint32_t kFLAG_MISFIRE_B = 0x40u;  // bit 6: the misfire cue

  // The file number of each rival's path; -1 without one.
  static const int32_t kRivalPathFileNumber[kRivals];
  static const float RivalLevel[kRivals];
  static const float RivalLevelRain[kRivals];
  static const float RivalSectionLevel[kRivals][kSections];
  static const float StageRoundLevel[kRounds];
  static const float RivalRetryLevel[kRetries];
  // The path file of a rival number ("./data/PATH/....dat"); empty for a rival without one or a
  // number outside 0 to 49.
  static const char* rivalPathFile(int32_t rival);
  // The table factors; rival numbers outside 0 to 49 get 1.0.
  static float rivalLevel(int32_t rival, bool wet);
  static float sectionLevel(int32_t rival, float pathPos);
  static float strength(int32_t round, int32_t retries);

  cKelmOther();
  ~cKelmOther() override;

  void init(unsigned long raceStart) override;
  void tick(unsigned long raceTime) override;
  void exit() override;
  void customDraw() override {}
  void changeCondition(long condition) override;
  bool isLightsOff() const override { return bLightsOff; }

  // The pace step of one frame: the push sum, the target pace, the path position, the
  // look-ahead effects, smoke, following the path, the move and the wheels.
  void OtherCarTest();
  // The contact step (cOtherCarContact as the rival) and the pace sample.
  void execOtherCar();
  cVector calcTireColli(unsigned char tyre, cVector position, cVector carPosition);
  // The path point at a fractional record index; true when the record 10 ahead is padding.
  bool getPosi(float pos, OtherCarPath* out) const;
  // The work record at rest at the car state's pose.
  void initOtherCar();

  // Record i of the path; records outside the buffer read as padding (zero).
  const OtherCarPath& pathAt(int32_t i) const;
  // The record index of a path position: truncated, 0 for negative or not-a-number positions,
  // at most the buffer's size.
  static int32_t recordIndex(float pos);
  // The direction of travel from record a to record b.
  float heading(int32_t a, int32_t b) const;
  // The heading difference of two path steps, wrapped into [-pi, pi], as a magnitude.
  static float turn(float a, float b);
  // The rival's own searches: the start (from 50 on, at most past 30000) and the end.
  int32_t findStart() const;
  int32_t findEnd(int32_t start) const;

  CAR_WORK* pWork;      // owned, zero-filled
  OtherCarPath* pPath;  // OtherCarPath::kRecords, owned, zero-filled
  int32_t slCarID;
  float fCurvature;
  float fPathSpeed;
  float fStrength;
  bool bStarted;
  bool bFinished;
  int32_t slFinishFrames;
  bool bPathEnd;
  uint8_t ucLightsState;
  float fPathEnd;
  float softOwn[kSoftValues];
  float fPointTime;
  float fPathPos;
  float fFollowPos;
  int32_t slPrevTick;
  float fPaceSample[kPaceSamples];
  float fPaceAverage;
  float fArmLimit[8];  // extension limits of the four wheels, then their compression limits
  // The rival-table parameters.
  float fKeepBehind;
  float fKeepAhead;
  float fRacePace;
  bool bLightsOff;  // the scripted run has the lights off this frame
  cOtherCarContact contact;

private:
  void readRivalParameters();
  void stepLookAhead(cCarState& state);
  void stepExhaust(cCarState& state, float c);
  void stepScript(cCarState& state);
  void stepLights(cCarState& state, bool inside);
  void stepSmoke(cCarState* state);
};
