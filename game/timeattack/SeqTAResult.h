// seqTAResult: the result of one time-attack run. It shows the section and total times with
// their differences to the player's previous personal best, counts the run's points into the
// player's total, shows the rank-in banner with the nationwide and in-store ranks the race got,
// plays a rival's comment on the run (one or two story rivals drawn in the sub window, a voice
// and speech balloons, chosen by course, rank of the time and a rival index that alternates
// from one result to the next), offers the race photo, and on exit stores the new personal
// best. Result 0.
//
// Phases: 1 result and counting, 2 rank-in decision, 3 rank-in banner, 4 its close, 5 photo
// request, 6 end. Phases 1 and 3 are paced to at most one tick per 33 ms of system time.
//
// The comment scenes: 60 character rows (key, first part's animation and face, the scene's
// voice, second part's animation and face), 48 scene records (characters A and B, voice, three
// voice lines of two text lines in Japanese and in simplified Chinese), and the course table
// (_defTbl) with each course's six scenes: rank 0 rival 0, rank 0 rival 1, rank 1 rival 0, ...
// A text line without text holds emptyString. File names follow game/timeattack/TARivalFiles.h.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/zirn_vector3d.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene.h"
#include "game/app/Sequence.h"

class cDemoAudioPlayer;
class cDemoCharacter;
class cResultCar;
class cRivalScene;
class cVostResultTA;
class cVostResultTABalloon;
class cVostScreenShotRequest;
class cVostTARankIn;

class seqTAResult : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_RESULT = 1,
    kPHASE_RANKIN_DECISION = 2,
    kPHASE_RANKIN = 3,
    kPHASE_RANKIN_CLOSE = 4,
    kPHASE_PHOTO = 5,
    kPHASE_END = 6,
  };
  static constexpr int32_t kPacingMs = 33;
  static constexpr int32_t kPacingBeforeCreateMs = 16;
  static constexpr int32_t kCountingDelayMs = 4000;
  static constexpr int32_t kPointsPerMs = 50;
  static constexpr int32_t kPointsMax = 999999999;
  static constexpr int32_t kWaitMs = 500;
  static constexpr int32_t kRankInMs = 7000;
  static constexpr uint16_t kNoRank = 0xFFFF;
  static constexpr int32_t kSubWindow = 8;
  static constexpr float kFovY = 0.43633232f;
  static constexpr int32_t kCourseRows = 8;
  static constexpr int32_t kStartFrameCounter = -30;
  // The game session's flags word: race photos offered, a photo asked for in this play, the
  // race photos taken.
  static constexpr uint32_t kFLAG_PHOTO_WANTED = 1u << 0;
  static constexpr uint32_t kFLAG_SCREENSHOT_REQUESTED = 1u << 1;
  static constexpr uint32_t kFLAG_PHOTO_TAKEN = 1u << 3;

  struct sCharaRow {
    const char* key;
    const char* anim1;
    const char* face1;
    const char* voice;
    const char* anim2;
    const char* face2;
  };
  struct sSceneDef {
    const sCharaRow* a;
    const sCharaRow* b;  // null: a one-character scene
    const char* voice;
    const char* jp[3][2];
    const char* cn[3][2];
  };
  struct sCourseRow {
    const char* name;
    const sSceneDef* scene[6];
  };

  static const sCharaRow TA001_SURDEL, TA002_SURDEL, TA003_SURDEL, TA004_DUBLOT, TA004_DUBLOK, TA005_DUBLOT, TA005_DUBLOK, TA006_DUBLOT, TA006_DUBLOK, TA007_PRUNEL, TA008_PRUNEL, TA009_PRUNEL, TA010_HALVERN, TA011_HALVERN, TA012_HALVERN, TA013_NARISE, TA014_NARISE, TA015_NARISE, TA016_ZENTOR, TA017_ZENTOR, TA018_ZENTOR, TA019_DRAVIK, TA020_DRAVIK, TA021_DRAVIK, TA022_BRAVEL, TA023_BRAVEL, TA024_BRAVEL, TA025_HARBO, TA026_HARBO, TA027_HARBO, TA028_LUNVAR, TA029_LUNVAR, TA030_LUNVAR, TA031_BLUSKO, TA031_QUORRIN, TA032_BLUSKO, TA032_QUORRIN, TA033_BLUSKO, TA033_QUORRIN, TA034_PENDRA, TA034_FERROW, TA035_PENDRA, TA035_FERROW, TA036_PENDRA, TA036_FERROW, TA037_TREVOL, TA037_KRANDT, TA038_TREVOL, TA038_KRANDT, TA039_TREVOL, TA039_KRANDT, TA040_GASPIN, TA041_GASPIN, TA042_GASPIN, TA043_OZMAR, TA044_OZMAR, TA045_OZMAR, TA046_CORTAIN, TA047_CORTAIN, TA048_CORTAIN;
  static const sSceneDef TA001, TA002, TA003, TA004, TA005, TA006, TA007, TA008, TA009, TA010, TA011, TA012, TA013, TA014, TA015, TA016, TA017, TA018, TA019, TA020, TA021, TA022, TA023, TA024, TA025, TA026, TA027, TA028, TA029, TA030, TA031, TA032, TA033, TA034, TA035, TA036, TA037, TA038, TA039, TA040, TA041, TA042, TA043, TA044, TA045, TA046, TA047, TA048;
  static const sCourseRow _defTbl[kCourseRows];
  static const char emptyString[];
  static int32_t _rivalSelectIndex;
  static const _sSerial::_sVector3d _defaultCamPos;
  static const _sSerial::_sVector3d _defaultCamIntPos;
  static bool _bChinese;
  static const char _voicePath[];
  static float _sOffsetX;
  static float _sOffsetY;
  // The system clock the pacing reads (_sSystem::getTime); tests put a scripted one in its place.
  static inline uint32_t (*_pSystemTime)() = nullptr;

  seqTAResult();
  ~seqTAResult() override;

  void makeName() override;
  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void onExit(void* arg) override;

  void onTickResult();
  void onTickRankin();
  void onTickRankinVelostra();
  // The result screen object's tick by dt and the balloons' (opened while a voice line with
  // text plays, then their fades).
  void tickVelostra(float dt);
  void tickTAResultVelostra();
  void createVelostra();
  // The run's rank for the comment: 0 at or below S seconds, 1 at or below A, else 2 (and 2
  // for a total of 0 or less), S and A the course's borders of the race's direction and weather.
  int32_t evaluateRank(long totalMs) const;
  void initRivalCharacter();
  void tickRivalCharacter();
  void drawRivalCharacter();
  void termRivalCharacter();

  // The rank text of the banner: rank r + 1 in the rank format, 0xFFFF in the blank one.
  static void rankText(uint16_t rank, bool chinese, char* out, size_t size);
  // The flow log's line of the ranks the banner shows ("ranks online 5 store 3"; the nationwide
  // rank only in the banner of both, "-" for none): a play driven from outside reads them there.
  static std::string rankInLine(int32_t kind, uint16_t online, uint16_t store);
  // The scene of a course section name, rank and rival index; null when the course has no row.
  static const sSceneDef* findScene(const char* courseName, int32_t rank, int32_t rival);
  // What the balloons show while voice line `playing` plays (another answer keeps the lines and
  // the balloon): its lines in the language, balloon 2, 1, 2 for lines 0, 1, 2; a one-character
  // scene's balloon is 0; a two-character scene whose first line is empty swaps 1 and 2.
  static void chooseBalloon(const sSceneDef& scene, int32_t playing, bool chinese, const char* lines[2],
                            int32_t& balloon);
  // The same line as emptyString (by content).
  static bool isEmptyLine(const char* line);
  // Points kept within 0..999,999,999.
  static int32_t clampPoints(int64_t points);
  // The busy wait before a paced tick.
  void pace();

  // ---- Fields, in order ----
  int32_t slMusicVolume = 0;
  int32_t slPacingMs = kPacingBeforeCreateMs;
  uint32_t ulLastTick = 0;
  bool bRecordUpdated = false;
  bool bCountingDone = false;
  int32_t slRunPoint = 0;
  int32_t slFinishBonus = 0;
  int32_t slRecordBonus = 0;
  int64_t sllPointsToCount = 0;
  int64_t sllPointsShown = 0;
  int64_t sllPointsTarget = 0;
  int32_t slPrevTick = 0;
  int32_t slCountingStart = 0;
  uint32_t ulTickCounter = 0;
  int32_t slTotalShown = 0;
  bool bTimeLogged = false;  // the shown total went to the flow log
  uint16_t usOnlineRank = kNoRank;
  uint16_t usStoreRank = kNoRank;
  int32_t slRankInKind = 0;
  int32_t slWaitEnd = -1;
  int32_t slRankInEnd = -1;
  cVostResultTA* pResult = nullptr;
  cVostResultTABalloon* pBalloon = nullptr;
  cVostTARankIn* pRankIn = nullptr;
  cVostScreenShotRequest* pRequest = nullptr;
  // The comment scene.
  int32_t slRank = 2;
  const sSceneDef* pScene = nullptr;
  cRivalScene* pRivalScene = nullptr;
  cDemoCharacter* pCharaA = nullptr;
  cDemoCharacter* pCharaB = nullptr;
  cDemoAudioPlayer* pVoice = nullptr;
  const char* pszLine[2] = {emptyString, emptyString};
  int32_t slBalloonNo = 0;
  int32_t slFrameCounter = kStartFrameCounter;
  int32_t slFrameCount = 0;
  int32_t slPartState = 0;
  cResultCar* pResultCar = nullptr;
  int32_t slCameraSlot = -1;
  // Scene manager 8 as it was.
  _sCamera* pSavedCamera = nullptr;
  bool bSavedClearDepth = true;
  bool bSavedClearColor = true;
  bool bSavedClearStencil = true;
  _sScreenCoord savedViewport{};
  bool bViewportSaved = false;
  _sCamera ownCamera;

private:
  uint32_t systemTime() const;
  // The screen objects, the comment scene and the result car destroyed.
  void releaseObjects();
  void placeResultCar();
  void refreshRankTexts();
  void saveSubWindow();
  void restoreSubWindow();
  void updateProjection();
};
