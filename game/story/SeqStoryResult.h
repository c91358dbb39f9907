// seqStoryResult: the result of a story race: outcome, section times and advantage, and the
// driver points it awards (battle points, win points, advantage bonus), counted up on screen
// and written into the player data; it offers the end-of-race photo.
//
// Result: 0.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

struct cGameSetting;
class cRivalData;
class cVostResult;
class cVostScreenShotRequest;

class seqStoryResult : public cSequence {
public:
  enum PHASE : int32_t { kPHASE_INIT = 0, kPHASE_COUNT = 1, kPHASE_PHOTO = 2, kPHASE_END = 3 };
  static constexpr int32_t kPointsMax = 999999999;
  static constexpr int32_t kCountDelayMs = 3000;
  static constexpr int32_t kShowMs = 10000;
  static constexpr int32_t kAfterCountMs = 5000;
  static constexpr int32_t kPointsPerMs = 50;
  static constexpr int32_t kResultType = 3;

  // The points of one race.
  struct sPoints {
    int32_t battle = 0;
    int32_t win = 0;
    int32_t advantageBonus = 0;
    int32_t gained = 0;
  };
  // The settings' point values a race's points are made of ("PointAssignment").
  struct sPointSettings {
    int64_t battlePoint = 0;
    int64_t secondWinBonus = 0;
    double thirdBonusRate = 1.0;
    double advantageBonusMax = 0.0;
  };
  // A real amount of points as a whole number: truncated; NaN and negatives 0, beyond the
  // 32-bit range the largest 32-bit value.
  static int32_t toPoints(double value);
  // The race's points from the settings, the rival's win points and advantage-bonus rate, the
  // outcome, the rival's result before the race (2: a second win, 3: a third or later) and the
  // advantage.
  static sPoints computePoints(const sPointSettings& settings, int64_t rivalWinPoints, double rivalBonusRate, bool won,
                               int32_t resultBefore, double advantage);
  // The settings from the game database's record (defaults without one).
  static sPointSettings pointSettings(const cGameSetting* setting);
  // The new driver points: points + gained, within 0..999999999.
  static int32_t addPoints(int64_t points, int64_t gained);
  // "%2ld'%02ld\"%03ld" of a time in ms, the dashed text for 0.
  static void formatTime(int32_t ms, char* out, int32_t size);

  seqStoryResult() = default;
  ~seqStoryResult() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;

  // ---- Fields, in order ----
  int32_t slLastTick = 0;
  int32_t slCountStart = 0;
  int32_t slEndTime = 0;
  int32_t slTickCounter = 0;
  bool bWon = false;
  bool bCounted = false;
  bool bClosing = false;
  float fAdvantage = 0.0f;
  sPoints points;
  int64_t slToCount = 0;
  int64_t slShown = 0;
  int64_t slTarget = 0;
  cVostResult* pResult = nullptr;
  cVostScreenShotRequest* pRequest = nullptr;

private:
  void initialize();
  void tickCount();
  void fillScreen();
  void placeCar();
  void finishCount(int32_t now);
};
