// cGameSession: the one object that describes the current play: the player's character and
// player data, the opponent of the coming race, the race itself and the mode it was made for,
// the match interface of a battle, the counters that decide whether a rematch may be offered,
// the result record of the last battle and the screenshot textures taken during the play. A
// singleton (tSingletonSupport<cGameSession>): the sequence that owns a play constructs it
// (which publishes it) and every other part reaches it through the instance pointer.
//
// The mode word: bits 0-7 the session mode (SESSION_MODE), bits 8-15 the flags given to
// createRace (bits 2-3 equal to 2: an event battle; bit 4 in story mode: the rival time
// tables are not used). The race-mode sequences call createRace and destroyRace around every
// race; a play's other objects (player, player data, configuration, rival scene helper, rival
// challenge info) are made when the play starts.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/app/seam/GameSessionInfo.h"
#include "game/util/SingletonSupport.h"

class cCharacter;
class cJobDesc;
struct cGameConfig;
class cRace;
class cRivalChallengeInfo;
class cRivalSceneHelper;
class cPlayer;
class cPlayerDataManager;
class iMatchInterface;
class iPlayerRecord;
class iTextureCombiner;
namespace _sSerial {
class _sTexture;
}

class cGameSession : public tSingletonSupport<cGameSession>, public iGameSessionInfo {
public:
  enum SESSION_MODE : int32_t {
    kSESSION_MODE_NONE = 0,
    kSESSION_MODE_DEVELOP = 1,  // developer race, camera and replay-camera tests
    kSESSION_MODE_TIME_ATTACK = 2,
    kSESSION_MODE_STORY = 3,
    kSESSION_MODE_STORE_BATTLE = 4,
    kSESSION_MODE_NET_BATTLE = 5,
    kSESSION_MODE_6 = 6,
    kSESSION_MODE_REPLAY = 7,  // attract replay, ghost kind 0
    kSESSION_MODE_8 = 8,
    kSESSION_MODE_LIVE_VIEW = 9,  // a linked cabinet's race; attract replay, ghost kind 1
    kSESSION_MODE_10 = 10,
    kSESSION_MODE_REPLAY_2 = 11,  // attract replay, ghost kind 2
    kSESSION_MODE_ENDING = 12,    // story ending
  };
  static constexpr uint32_t kNameSize = 32;
  static constexpr uint32_t kPathSize = 260;
  static constexpr uint32_t kNoCourseKey = 0xFFFF00FFu;

  // One side of the battle result record.
  struct sSideRecord {
    int32_t slCharaID = -1;
    int32_t slSecondID = -1;
    uint16_t usCarID = 0;
    uint16_t usValue = 0;
    char szName[kNameSize] = {};
    char szTeamName[kNameSize] = {};
  };
  // The battle data the match interfaces exchange for each side.
  struct sMatchData {
    uint32_t ulUserID = 0;
    char szName[64] = {};
    int32_t aslValue[2] = {0, 0};
  };

  // Every pointer null, counters 0, then as clear; publishes the session (also as the
  // session seam).
  cGameSession();
  // Leaves the matching, releases the play's objects and unpublishes the session.
  ~cGameSession() override;
  cGameSession(const cGameSession&) = delete;
  cGameSession& operator=(const cGameSession&) = delete;

  // Clears the play's record without releasing objects (an abandoned entry): the mode and
  // flag words, the race count, the local side, the matching-lost counters, the flags, the
  // sticker backup and the temporary ghost path. The last battle result stays.
  void clear();

  // ---- A play (GameSession_play.cpp) ----
  // Starts a play: releases an earlier play's objects, clears the record, draws a session id
  // and makes the player with its player data manager (reset to a new player's defaults), the
  // game configuration, the rival scene helper and the rival challenge info.
  void initialize();
  // Releases the screenshot textures, the rival challenge info, the rival scene helper, the
  // opponent, the game configuration, the player data manager, the player and the race; local
  // side 0.
  void destroy();

  // ---- Card penalty counters (GameSession_penalty.cpp) ----
  // The card's penalty word counts a player's leaving battles: bits 16-18 the recover counter
  // (0..7), 19-23 network cuts (0..31), 24-27 power-offs (0..15), each changed one saturating
  // step at a time. The requests change the word, count in the bookkeeping where they say so,
  // and queue the card write with the caller's descriptor; each refuses a null descriptor
  // (false, nothing changed).
  bool reqIncrementWanDisconnectCheatCounter(cJobDesc* job);
  // With the opponent-disconnected flag: recover counter raised towards the recover-due count
  // and session flag bit 27 set; otherwise one network cut taken back.
  bool reqDecrementWanDisconnectCheatCounter(cJobDesc* job);
  bool reqIncrementPowerOffCheatCounter(cJobDesc* job);
  bool reqDecrementPowerOffCheatCounter(cJobDesc* job);
  // The after-game recovery, once per play; in 21 of 100 plays without a write.
  bool reqRecoverCardCheatCounter(cJobDesc* job);
  // Both penalty counters to 0, recover counter raised, one conviction counted.
  bool reqAllClearCardCheatCounter(cJobDesc* job);
  // Raises the recover counter to the record's recover-due count (at most 7); never lowers it.
  // No write.
  void resetRecoverCounter();

  static constexpr uint32_t kFLAG_NETWORK_CUT_RECOVERED = 1u << 27;
  // The random source of the session id and of the penalty recovery (std::rand); tests may put
  // a scripted one in its place.
  static inline int (*_pRandom)() = [] { return std::rand(); };

  void detachMatchInterface();
  bool isIncomingMatch() const;
  bool isEnableRematching() const;
  bool incMatchingLostCounterForeground();
  bool incMatchingLostCounterBackground();
  void resetMatchingLostCounter();

  _sSerial::_sTexture* createSSTexture(unsigned long width, unsigned long height);
  // Null for an index not below the number made.
  _sSerial::_sTexture* getSSTexture(unsigned long index) const;
  void destroySSTextures();
  uint32_t getSSTextureCount() const { return static_cast<uint32_t>(screenshots.size()); }

  void backupEventAwardStickerInfo();
  void restoreEventAwardStickerInfo();
  void incShopExecDisparity();

  // iGameSessionInfo: a player whose card was read (the record holds the card's id), and that
  // player's record.
  bool hasPlayerWithCard() const override;
  iPlayerRecord* getCurrentPlayerRecord() const override;

  // ---- Races (GameSession_race.cpp) ----
  long createRace(long tag, SESSION_MODE mode, unsigned long flags, iTextureCombiner* combiner);
  void destroyRace();
  void updateRaceResult();

  int32_t getSessionMode() const { return static_cast<int32_t>(ulModeWord & 0xFFu); }
  uint32_t getModeFlags() const { return (ulModeWord >> 8) & 0xFFu; }
  // The live-play rule of a session mode: its own cues and the mode's bookkeeping.
  static bool isLivePlayMode(int32_t mode) { return mode < 7 || mode > 12; }

  uint32_t ulSessionID;
  uint32_t ulModeWord;
  uint32_t ulFlags;
  uint32_t aulSpare[2];
  int32_t slRaceCount;
  cPlayer* pPlayer;                      // owned
  cGameConfig* pGameConfig;              // owned
  cCharacter* pOpponent;                 // owned; null when none
  cRivalSceneHelper* pRivalSceneHelper;  // made and released with the play
  // The player data manager bound to the player's data, owned.
  cPlayerDataManager* pPlayerDataManager;
  uint32_t ulSpare;
  int32_t slLocalSide;  // the local player's actor slot in a two-cabinet battle
  int32_t slSpare;
  cRace* pRace;  // owned; null between races

  // The battle result record (updateRaceResult).
  uint32_t ulResultCourseKey;
  int32_t slInStore;  // 1 in-store battle, 0 network battle
  int32_t slResult;   // -1 none, 0 won, 1 lost, 2 time-out
  sSideRecord localRecord;
  sSideRecord opponentRecord;
  uint8_t ucCourseResult;
  int32_t slOpponentCharaID;

  uint32_t ulSpare2;
  int32_t slRivalWord;  // the story rival chosen last, -1 none
  int32_t slNewCard;    // a new card was made in this play
  uint32_t aulSpare3[2];
  uint8_t aucSpare[4];
  int32_t slMatchingLostForeground;
  int32_t slMatchingLostBackground;
  iMatchInterface* pMatchInterface;  // owned; null when none
  uint16_t ausWord[2];
  bool bOpponentDisconnected;
  bool bRematchForbidden;
  bool bEventBattle;
  bool bStickerBackupValid;
  uint32_t ulWord;
  uint8_t aucStickerBackup[4];
  std::vector<_sSerial::_sTexture*> screenshots;  // owned
  char szTempGhostPath[kPathSize];
  cRivalChallengeInfo* pRivalChallengeInfo;  // made and released with the play

  // Read and written by the sequences, the player data and the network code.
  uint16_t usSubMode;
  int32_t slContinueCount;
  int32_t slPendingBattleValue;  // -1 none
  uint8_t ucServerUpdateNeeded;
  uint32_t ulFlags2;
  uint8_t ucRaceMark;
  int32_t slStoreWinCount;    // in-store battle wins
  int32_t slStoryRetryCount;  // retries of the current story rival
  bool bRivalChallenge;
  uint8_t ucBoost;
  bool bNetworkTrouble;
  // The player's options: byte 0 bits 4-7 race volume, 0-3 steering force (0 to 10); byte 1
  // bits 4-7 story difficulty, 0-3 rival voice; byte 2 bit 0-1 course navigation, bit 4 forced
  // race end.
  uint8_t aucPlayerOptions[3] = {0, 0, 0};
  sMatchData playerMatchData;
  sMatchData opponentMatchData;

  // ---- The play words by the names the sequences use ----
  // Status word: bit 0 card in use, 16 avatar slot ended, 26 set by the data merge, 27
  // network-cut recovery applied, 31 the play went offline or met a network or database error.
  static constexpr uint32_t kSTATUS_CARD = 1u << 0;
  static constexpr uint32_t kSTATUS_OFFLINE = 1u << 31;
  uint32_t& statusWord() { return ulFlags; }
  // Flags word (photos, screenshot, event entry bits; the database update sends 0x04, 0x10, 0x20).
  uint32_t& flagsWord() { return ulFlags2; }
  uint16_t& modeCode() { return usSubMode; }
  int32_t& playCounter() { return slContinueCount; }
  int32_t& startedRaces() { return slRaceCount; }
  int32_t& rivalKey() { return slRivalWord; }
  int32_t& retryCounter() { return slStoryRetryCount; }
  uint8_t* optionsRecord() { return aucPlayerOptions; }
  // The first and the second game mode chosen in the play (0 none).
  uint16_t& firstGameMode() { return ausWord[0]; }
  uint16_t& secondGameMode() { return ausWord[1]; }

  // Card kinds.
  enum CARD_KIND : int32_t { kCARD_NONE = 0, kCARD_ISSUED = 1, kCARD_READ = 2 };
  // New play words; clear resets them.
  uint32_t ulAwardWord = 0;        // the play-log flags sent with the server record
  int32_t slCardKind = kCARD_NONE;
  uint8_t ucDatabaseState = 0;     // 1: the player's record is registered with the database
  uint8_t ucOnlineRecord = 0;      // 1: the play's server record is in use
  uint8_t ucCardMaster = 0;        // 1: the player's data came from the card alone
  uint8_t ucNewCardIssued = 0;     // set beside slNewCard
  uint8_t ucInterimCard = 0;
  uint8_t ucVersionUp = 0;
  uint32_t ulUpdateTime = 0;       // seconds
  uint32_t ulEventPlayWord = 0;    // bit 5: an event play
  int32_t slStraightWinCount = 0;
  uint8_t ucRivalResultBefore = 0;  // the rival's battle result before the race, 0 to 3
  uint8_t ucBilling = 0;
};
