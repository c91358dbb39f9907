// cVost2DRightBlock: the right-hand block of the in-race display, one effect on the shared
// block resource started on a branch of its mode: the player's and the rival's names, the
// advantage (the gap to the rival) with its ahead and behind animation and its blind-attack
// face, the story rival's face picture, the battle avatars and grades, the information lines
// that page through car, team and area texts every 180 frames, and in time attack the race
// time against up to three comparison records with the difference after each section, the
// comparison target named over its total.
//
// Every value is written in from outside (the race-mode sequences before the start, the race
// every frame, the rival monologue for the face pattern); the block writes each to its module
// once, and whoever changes a value clears its written flag so that it is written again. Times
// are milliseconds; 10000000 is a missing time; a time goes to a counter as
// minutes x 100000 + seconds x 1000 + milliseconds.
//
// Main thread only.
#pragma once

#include <climits>
#include <cstdint>

class cVostEffect;
namespace _sSerial {
class _sSceneDatabase;
class _sTexture;
}  // namespace _sSerial

class cVost2DRightBlock {
public:
  static constexpr int32_t kRecords = 5;
  static constexpr int32_t kSections = 4;
  static constexpr int32_t kNoTime = 10000000;
  static constexpr int32_t kRivalFaces = 30;
  static constexpr int32_t kMissingTimeFace = 13;
  static constexpr int32_t kAdvantageLimit = 99999;
  static constexpr int32_t kTextSize = 64;
  static constexpr const char* kResource = "RAC000_info_LR_block_m_R8";

  // The story rivals' face pictures by rival number (empty where the rival has none).
  static const char* const cFaceTable[kRivalFaces];
  // The special rival names and their display forms.
  struct sNameConversion {
    const char* stored;
    const char* shown;
  };
  static const sNameConversion kNameConversion[2];

  // The effect object on the block resource (not started); every value cleared, the times
  // missing, the shown values -1, the colour white, the last grade switch now.
  cVost2DRightBlock();
  // Ends and deletes the effect; destroys the face database.
  virtual ~cVost2DRightBlock();
  cVost2DRightBlock(const cVost2DRightBlock&) = delete;
  cVost2DRightBlock& operator=(const cVost2DRightBlock&) = delete;

  void initialize(long mode);
  // Loads the rival's face pictures once (rival numbers 0 to 29 only).
  void initRivalFace();
  void setRivalName(const char* name);
  void startRightBlock();
  void tick();
  // The player's time of section n (0 to 3; another n stores nothing and gives false); true
  // in time attack when it beats record 3 or, in an event, record 4.
  bool updateSectionTime(long ms, long n);
  void changeTATimeType(bool forward);

  void swapParam();
  void swapGrade();
  void setAdvantageAndName();
  void setInformation();
  void setTotalTime();
  void setSectionTime();
  void tickStory();
  void tickBattle();
  void tickTimeAttack();
  void tickTest();
  void updateBlindAttack();
  void updateAdvantage() {}

  // A time or signed difference as the counters show it (the sign on the encoded magnitude).
  static int32_t encodeTime(int32_t ms);

  // The comparison target's name over its total in time attack, on the block's own text key,
  // written whenever the target shown changes: the record it is (the nationwide best, the car
  // best, the store best), or in an event the event's target of that number.
  static constexpr int32_t kTargetKey = 12;
  static const char* targetName(bool event, int32_t type);

  // ---- Fields, in order ----
  cVostEffect* pEffect = nullptr;
  int32_t slMode = 0;
  float fAdvantage = 0.0f;
  int32_t slRivalNo = 0;
  int32_t slFacePattern = 0;
  bool bAhead = false;
  _sSerial::_sSceneDatabase* pRivalFaceDB = nullptr;
  char strPlayerName[kTextSize] = {};
  char strRivalName[kTextSize] = {};
  char strCarName[128] = {};
  char strTeamName[128] = {};
  char strAreaName[256] = {};
  char strRivalCarName[128] = {};
  char strRivalTeamName[128] = {};
  char strRivalAreaName[256] = {};
  int32_t slPlayerGrade = 0;
  int32_t slRivalGrade = 0;
  int32_t slInfoPage = 0;
  float fInfoFrames = 0.0f;
  int32_t slTimeType = -1;
  int32_t slShownTimeType = -1;
  bool bBlindAttack = false;
  bool bRivalLight = false;
  int32_t slTimeOfDay = 0;
  float fColorR = 1.0f;
  float fColorG = 1.0f;
  float fColorB = 1.0f;
  bool bRivalChallenge = false;
  bool bEvent = false;
  bool bTimeTypeLocked = false;
  bool bStarted = false;
  bool bEventBits02 = false;
  int32_t slSwapParamTime = 0;
  _sSerial::_sTexture* pPlayerAvatar = nullptr;
  _sSerial::_sTexture* pRivalAvatar = nullptr;
  int32_t slLastGradeSwap = 0;
  int32_t slTotal[kRecords] = {};
  int32_t slRecordSection[kRecords][kSections] = {};
  int32_t slDiff[kRecords] = {};
  int32_t slPlayerSection[kSections] = {};
  int32_t slSection = -1;
  int32_t slShownTotal[3] = {-1, -1, -1};
  int32_t slShownDiff[3] = {-1, -1, -1};
  bool bPlayerNameSet = false;
  bool bRivalNameSet = false;
  bool bPlayerGradeSet = false;
  bool bRivalGradeSet = false;
  bool bPlayerAvatarSet = false;
  bool bRivalAvatarSet = false;
  bool bFaceDBSet = false;
  bool bFacePatternSet = false;
  bool bPlayerUvSet = false;
  bool bRivalUvSet = false;
  bool bInfoSet = false;
  bool bTargetNameSet = false;  // the target's name written for slShownTimeType

private:
  struct sKeys {
    int32_t playerName, rivalName, advantage, line1, line2;
  };
  sKeys keys() const;
  void blank(int32_t key);
  // What the advantage counter holds, so that a frame writes only what changed.
  struct sShownAdvantage {
    float g = -1.0f;
    float b = -1.0f;
    int32_t value = INT32_MIN;
    int32_t blind = -1;
    bool special = false;
  };
  sShownAdvantage shownAdvantage_;
  void resetShown();
};
