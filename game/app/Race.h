// cRace: one race on one course with one or two racers (cActor). The game session makes it
// (cGameSession::createRace) and a race-mode sequence builds it (course, actors, texture atlas,
// car programs, effects, ghost recording), arms its clock, sets the start-ready state and then
// calls tick, update, draw, tickVost2D and drawVost2D once per frame until the goal, the
// time-out or an abort; exit ends it and the session destroys it.
//
// Race time = game time - start base - clock offset. init and reset put the offset at
// 9,000,000 ms, so the race time stays far below zero until a sequence arms the start (start
// base and offset so that the race time reaches 0 at the start signal) and sets state 2.
// Actors are ticked with game time - start base.
//
// The two actor slots are indexed by the slot given to addActor, not by the order of the
// calls. The race owns its course, actors, section tables, texture combiner (also one passed
// in by the creator), lighter and lighting scene, effect manager, screen objects, live-cast
// address and socket, small-task manager and logger; the ghost record is the application's.
//
// Units: Race.cpp (construction, set-up, ready, reset, exit), Race_states.cpp (the per-frame
// work: states, clock, checkpoints, time limit, rank, wrong way, lights, the display values),
// Race_ghost.cpp (ghost recording, replay stock and the live-cast packet).
#pragma once

#include <cstdint>
#include <memory>

#include "game/app/RaceLogger.h"
#include "game/app/RecordData.h"
#include "game/app/seam/RaceEffects.h"
#include "game/course/CourseProgress.h"
#include "game/sound/seam/RaceView.h"

class cActor;
class cHostEntry;
class cPetitTaskManager;
class iCarModel;
class iGhostResource;
class iLiveCastSocket;
class iRaceCourse;
class iTextureCombiner;
class iVostEffect;
struct cNetLiveRaceInfo;

class cRace {
public:
  enum RACE_STATE : int32_t {
    kRACE_STATE_CREATED = 0,
    kRACE_STATE_UNUSED = 1,
    kRACE_STATE_START_READY = 2,
    kRACE_STATE_START_WAIT = 3,
    kRACE_STATE_RACING = 4,
    kRACE_STATE_GOAL = 5,
    kRACE_STATE_END = 6,
  };
  enum ABORT_REASON : int32_t {
    kABORT_REASON_NONE = -1,
    kABORT_REASON_GOAL = 0,
    kABORT_REASON_TIME_UP = 1,
    kABORT_REASON_INCOMING = 3,  // an incoming challenger ended a time attack
    kABORT_REASON_PARTNER_ENDED = 4,  // the in-store partner's race ended early (its abort packet)
    kABORT_REASON_BATTLE_5 = 5,  // the battle sequences' own aborts
    kABORT_REASON_BATTLE_6 = 6,
  };

  static constexpr int32_t kSlots = 2;
  static constexpr int32_t kSections = 8;
  static constexpr int32_t kClockOffsetUnarmed = 9000000;
  static constexpr int32_t kWarningSeconds = 10;
  static constexpr int32_t kGhostFiles = 8;
  static constexpr int32_t kLiveCastPacketSize = 160;
  static constexpr uint16_t kLiveCastTag = 0x564C;
  static constexpr uint16_t kLiveCastPort = 19999;
  static constexpr int32_t kMusicNone = -1;
  static constexpr int32_t kMusicDefault = -2;
  static constexpr uint32_t kAtlasWidth = 960;
  static constexpr uint32_t kAtlasHeight = 728;
  static constexpr uint32_t kAtlasLevels = 2;
  static constexpr uint32_t kSessionFlagRaceInit = 1u << 16;

  // The record the race sequences keep in the race; reset by reset.
  struct sSequenceRecord {
    int16_t swValue = -1;
    uint8_t ucValue = 0;
    int32_t aslWord[4] = {0, 0, 0, 0};
    int16_t aswValue[2] = {-1, -1};
  };
  // The result record the update message sends (course key, one value, four bytes, twelve
  // values), written by its sequences.
  struct sResultRecord {
    uint32_t ulCourseKey = 0xFFFF00FFu;
    int32_t slValue = 0;
    uint8_t aucByte[4] = {0, 0, 0, 0};
    int32_t aslValue[12] = {};
  };

  // The next replay ghost (0..7); -1 until the first race picks one at random.
  static int32_t _idxGhostFile;
  // The replay ghosts shipped with the data: course, '_', direction F/B, weather D/W, time
  // D/N, ".gst".
  static const char* const _szGhostFileName[kGhostFiles];

  explicit cRace(long tag);
  virtual ~cRace();
  cRace(const cRace&) = delete;
  cRace& operator=(const cRace&) = delete;

  virtual void tick();
  virtual void tickVost2D();
  virtual void update();
  virtual void draw();
  virtual void drawVost2D();

  // ---- Set-up (Race.cpp) ----
  void init(iTextureCombiner* combiner);
  void createCourse(unsigned long courseKey, bool flag);
  void createCourseCore();
  // slot or -1: a slot outside 0..1, an occupied slot or a third actor is refused and the race
  // left unchanged.
  long addActor(long slot, cActor* actor);
  void combineTexture();
  void combineCarObject();
  void splitTexture();
  void buildScene(iRaceLighter::sScene* scene);
  void initCarProgram();
  void initEffect(bool mode);
  void raceReady();
  void reset();
  void exit();
  // The story ending's hand-over: the course, both slots' car models and the texture combiner
  // leave the race, which then destroys none of them (each null when the race had none).
  struct sHandOver {
    iRaceCourse* pCourse = nullptr;
    iCarModel* apCarModel[kSlots] = {nullptr, nullptr};
    iTextureCombiner* pCombiner = nullptr;
  };
  sHandOver handOver();
  void drawPlayerName() {}

  // ---- States and clock (Race_states.cpp) ----
  void onStartReady();
  void onStartWait();
  void checkSection();
  void checkTimeLeft();
  void checkTimeExtension(long slot, long checkpoint);
  // Milliseconds of entry index of the time table (0 the start, k + 1 the extension at
  // checkpoint k); 0 for an entry outside the table's four or where no table applies.
  int32_t getExtendTime(long index) const;
  void checkRank();
  void checkWrongWay();
  bool checkIncomingMatch();
  void abort(ABORT_REASON reason, RACE_STATE state);
  void raceOver();
  void setSecScore();
  // The checkpoint notice's caption for the crossing just handled (slPassedSlot...): line 0
  // what was passed ("LAP 2" or "SECTION 1") with its time, line 1 the time the crossing adds
  // ("TIME +20"; blank when none). Another car's crossing blanks both.
  void captionCheckpoint(long checkpoint);
  static void checkpointCaption(bool lap, int32_t number, int32_t ms, char* out, size_t size);
  int32_t getRivalCharaID() const;
  bool isEventNetBattleRace() const;
  void onSwitchCamera();
  void lightOnEndUpdate(bool force);

  // ---- Ghosts and live cast (Race_ghost.cpp) ----
  void initGhostPlay();
  void initGhostRecord();
  void termGhost();
  // The live-cast packet of this frame (kLiveCastPacketSize bytes, little-endian).
  void buildLiveCastPacket(uint8_t* out) const;
  void buildLiveRaceInfo(cNetLiveRaceInfo& info) const;
  // Copies the shipped replay ghosts of sourceDir (ending in '/') into targetDir as
  // "NN_name"; the number of files copied.
  static int32_t copyReplayStock(const char* sourceDir, const char* targetDir);

  // ---- Reads ----
  // Game time - start base - clock offset, now.
  int32_t computeRaceTime() const;
  cActor* getActor(int32_t slot) const { return slot >= 0 && slot < kSlots ? apActor[slot] : nullptr; }
  cActor* getLocalActor() const { return getActor(slLocalSlot); }
  cActor* getOtherActor() const { return getActor(1 - slLocalSlot); }
  uint32_t getCourseKey() const;
  const iSoundRace* getSoundView() const { return &soundView_; }

  RACE_STATE slState;
  int32_t slTag;
  int32_t slStartBase;
  int32_t slClockOffset;
  float fGap;
  int32_t slRaceTime;
  int32_t slPrevRaceTime;
  iRaceCourse* pCourse;
  cActor* apActor[kSlots];
  int32_t slActorCount;
  int32_t slLocalSlot;
  int32_t slFinishTime;
  int32_t slRestartCount;
  int32_t slBGMIndex;
  ABORT_REASON slAbortReason;

  // Wrong way.
  float fWrongWayStart;
  int32_t slWrongWayCounter;  // -1 idle
  int32_t slRightWayCounter;
  int32_t slWrongWaySpare;
  int32_t slLastBlinkTime;
  bool bWrongWayShown;
  bool bBattle;  // session mode 4 or 5
  bool bCueToggle;

  bool bExtensionCounting;
  uint8_t aucSpare[2];
  uint8_t ucFirstTry;
  uint8_t ucCourseResult;
  sSequenceRecord sequenceRecord;
  int32_t slLastExtendedCheckpoint;
  int32_t slExtensionFrame;
  int32_t slTimeLeft;
  int32_t slPendingExtension;
  int32_t slExtraStartTime;
  int32_t slWarningSecond;

  cCourseProgress aProgress[kSlots];
  int32_t aslLastCrossing[kSlots];
  std::unique_ptr<int32_t[]> apSectionTime[kSlots];  // kSections each
  int32_t aslSinceCrossing[kSlots];
  int32_t aslSectionScore[kSections];
  int32_t slSectionScoreTotal;

  bool bMirrorWarmUpPending;
  bool bMirrorWarmUpDone;
  bool bCourseRelight;
  bool bUseLighting;
  bool bMirrorModel;

  iTextureCombiner* pTextureCombiner;
  iRaceLighter* pRaceLighter;
  iRaceLighter::sScene* pLightingScene;
  cHostEntry* pLiveCastAddress;
  iLiveCastSocket* pLiveCastSocket;
  std::unique_ptr<cPetitTaskManager> pTaskManager;
  iEffectManager* pEffectManager;
  iGhostResource* pGhost;
  int32_t slGhostFrame;
  uint32_t ulLightButtonTime;  // system clock
  bool bLivePlay;
  bool bWarningArmed;
  cRaceLogger logger;

  iVostEffect* pCountdown;
  iVostEffect* pExtendNotice;
  iVostEffect* pSectionScore;
  int32_t slNoticeHideTime;
  int32_t slCountdownStart;
  int32_t slLastSectionScore;
  int32_t slScoreSwitchTime;
  int32_t slScoreHideTime;
  // The crossing the checkpoint notice names: its slot, whether it ended a lap, and the time
  // of what it ended (the lap, else the section); set for each crossing before the time
  // extension is checked. The race time at which each slot's lap began.
  int32_t slPassedSlot = -1;
  bool bPassedLap = false;
  int32_t slPassedTime = 0;
  int32_t aslLapStart[kSlots] = {0, 0};

  // Read and written by the car and battle code.
  bool bBoostEnable;
  float afDrivingEvaluation[6];  // score, lead, line, wall, steering, drift
  float fElapsedTime;            // seconds
  sResultRecord resultRecord;

  // The time-attack run's record (the ranking queries write its ranks) and whether a run of
  // this race set a new personal best: in the last run, and in any run since the race was
  // made. reset() clears neither flag, so a rerun of the same race still knows it.
  cRecordData record;
  bool bRecordUpdated = false;
  bool bRecordUpdatedEarlier = false;
  // The battle race's: the link to the opponent was lost and the own car raced on alone; the
  // goal's arbitrated result (both cabinets' mean) of car 0's and car 1's total time and of
  // the race value in car 0's sense.
  bool bLinkLost = false;
  int32_t aslBattleTotal[kSlots] = {0, 0};
  float fBattleRaceValue = 0.0f;

private:
  class cSoundView final : public iSoundRace {
  public:
    explicit cSoundView(const cRace& race) : race_(race) {}
    uint32_t getCourseId() const override { return race_.getCourseKey(); }
    const cPathUtil* getCenterPath() const override;
    const iSoundActor* getActor(int32_t index) const override;

  private:
    const cRace& race_;
  };

  int32_t sessionMode() const;
  uint32_t modeFlags() const;
  bool isNightOrWet() const;
  void playCue(const char* cue, int32_t category) const;
  void startMusic();
  void fadeRain(int32_t e) const;
  void updateBackMirrorCamera();
  void checkLightSwitch();
  void drawWrongWay();
  void sendLiveCast();
  void copyGhostName(const char* name);
  static void show(iVostEffect* effect);
  static void hide(iVostEffect* effect);
  void initSlot(int32_t slot);
  void ensureLightingScene();

  cSoundView soundView_{*this};
};
