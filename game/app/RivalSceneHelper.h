// cRivalSceneHelper: the conditions the story's rival scenes branch on (the rival's talk before
// and after a battle): the player's gender, story results and conquered courses, how far the
// car is tuned and what it carries, and what the last race showed (wall hits, collisions with
// rivals, the gap to the rival, four conditions the player's car program noted). The story
// sequences refresh it with update before a scene; the scene scripts call its predicates by
// name. The game session owns one for each play.
//
// It keeps copies: of the session player's record (with its rival battle status; until the
// first update none, which reads as a zeroed record) and of the player's current car.
#pragma once

#include <cstdint>

#include "game/playerdata/CarSpec.h"

class cRivalBattleStatus;
class iPlayerRecord;

class cRivalSceneHelper {
public:
  static constexpr int32_t kTuningCounters = 5;
  static constexpr uint32_t kTuningMax = 7;
  static constexpr uint32_t kCHARGER_TURBO = 1u << 16;
  static constexpr uint32_t kCHARGER_SUPERCHARGER = 1u << 17;
  static constexpr int32_t kAeroTypeFirst = 5;
  static constexpr int32_t kAeroTypeLast = 8;
  static constexpr char kJumpPrefix[] = "JUMP_";
  static constexpr char kAttackGutter[] = "ATTACK_GUTTER";
  static constexpr char kAttackPlayer[] = "ATTACK_PLAYER";
  static constexpr char kAttackRival[] = "ATTACK_RIVAL";

  // No record copy, a zeroed car, counts and flags 0, no last stage.
  cRivalSceneHelper();
  // Drops the record copy and zeroes the car copy.
  virtual ~cRivalSceneHelper();
  cRivalSceneHelper(const cRivalSceneHelper&) = delete;
  cRivalSceneHelper& operator=(const cRivalSceneHelper&) = delete;

  // Copies the session player's record and current car and keeps sceneFlag. With withRace and
  // a race whose local car is driven by the player's car program, takes that program's counts
  // and condition bits and the race's gap; otherwise they become 0.
  void update(bool withRace, bool sceneFlag);
  // The record copy (null before the first update with a session record); the car copy.
  const iPlayerRecord* getPlayerData() const { return pPlayerData; }
  const cCarSpec& getCurrentCarSpec() const { return currentCar; }

  // The index word of the last story stage (-1 none); its result is read from the copied
  // battle status.
  void setLastStage(int32_t indexWord);
  int32_t getLastStage() const { return slLastStage; }
  int32_t getLastStageResult() const { return slLastStageResult; }
  bool getSceneFlag() const { return bSceneFlag; }

  bool isPlayerFemale() const;
  bool isTuningCourseComplete() const;
  int32_t getTuneCount() const;
  bool isPartsEquipped(unsigned short part);
  bool isPlayerCarTurbo() const;
  bool isPlayerCarSuperCharged();
  int32_t getAeroPartCount() const;
  float getRivalDistance() const { return fRivalDistance; }
  bool isInDistanceRange(float low, float high) const;
  int32_t getWallHitCount() const { return slWallHitCount; }
  int32_t getCollidedRivalCount() const { return slCollidedRivalCount; }
  bool isSucceeded(const char* name) const;
  bool haveBattledStage(const char* key) const;
  bool haveNotBattledStage(const char* key) const;
  bool haveLostStage(const char* key) const;
  bool haveNotWonStage(const char* key) const;
  bool haveWonStage(const char* key) const;
  int32_t getWonRivalCount() const;
  bool isConqueredCourse(const char* name) const;
  int32_t getConqueredCourseCount();
  int32_t getUnconqueredCourseCount();

private:
  // The copied battle status, or a cleared one without a copy (or a copy without one).
  const cRivalBattleStatus& status() const;
  uint32_t tuningCounter(int32_t index) const;

  iPlayerRecord* pPlayerData;  // owned
  cCarSpec currentCar;
  int32_t slWallHitCount;
  int32_t slLastStage;
  int32_t slCollidedRivalCount;
  float fRivalDistance;
  uint32_t ulConditionFlags;
  bool bSceneFlag;
  int32_t slLastStageResult;
};
