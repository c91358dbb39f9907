// seqRivalChallenge: offers a carded player a challenge by a story rival. It picks a rival from
// the settings file "./data/GAME/RIVAL_CHALLENGE.ini" (a missing or partial rival refuses the
// challenge), shows the rival's card and messages and asks whether the player accepts.
// Accepting makes the rival-challenge flag the whole race-flags byte, which turns the mode
// select to the network battle; declining (or the countdown) sets the challenge counter back.
// Its own result stays 0. Nothing in the game starts it yet.
//
// File format: category "RivalList" names the rivals (keys free); one category per rival with
// "RivalBaseID", "ChallengerType", "VostFaceIndex" (two signed decimals) and, for the variants
// d = 0 and 1, "Course<d>", "Dir<d>", "Time<d>", "Weather<d>" (0, 1, or 2 for a draw),
// "RacePace<d>", "KeepUpLength<d>" (two floats), "MlgRangeFar<d>", "MlgRangeMid<d>",
// "Comment<d><A-C>" and "Message<d><A-C><0-3>". Whole numbers are read in C notation (decimal,
// 0x hexadecimal, leading-0 octal).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/util/Selector.h"

class cPlayerData;
class cResourceStorage;
class cRivalChallengeInfo;
class cSettingFile;
class cVostRivalChallenge;

class seqRivalChallenge : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_LOAD = 1,
    kPHASE_CARD = 2,
    kPHASE_ACCEPT = 3,
    kPHASE_WAIT = 4,
    kPHASE_END = 5,
  };
  static constexpr uint8_t kOfferCounter = 20;
  static constexpr uint8_t kDeclinedCounter = 10;
  static constexpr uint8_t kCounterMax = 99;
  static constexpr uint32_t kRaceFlagChallenge = 0x10;
  static constexpr int32_t kAcceptSeconds = 20;
  static constexpr int32_t kWarnSeconds = 6;
  static constexpr const char* kSettingPath = "./data/GAME/RIVAL_CHALLENGE.ini";

  // Yes (0) and no (1), both enabled, the cursor on yes.
  class AcceptYNSelector : public tSelector<long> {
  public:
    AcceptYNSelector();
  };

  seqRivalChallenge();
  ~seqRivalChallenge() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  // Picks the rival from the settings file and fills the session's challenge information;
  // true on success.
  bool setChallengerInfo();
  // The same from a loaded file, for the player's data, into info; the challenger type into
  // type. False (info partly written) when a key the choice reaches is missing or malformed,
  // no rival qualifies or the rival's category is missing.
  static bool setChallengerInfo(const cSettingFile& file, cPlayerData& player, cRivalChallengeInfo& info,
                                int32_t& type);
  // Starts loading the panel's resources unless a storage exists.
  void requestLoad();

  // The random source of the choice (std::rand); tests may put a scripted one in its place.
  static inline int (*_pRandom)() = nullptr;
  // The settings file read by setChallengerInfo; tests may point it elsewhere.
  static inline const char* _pszSettingPath = kSettingPath;

  // ---- Members ----
  cVostRivalChallenge* pPanel = nullptr;
  cResourceStorage* pStorage = nullptr;
  int32_t slDeadline = 0;
  int32_t slChallengeType = 2;
  static inline AcceptYNSelector* s_pYNSelector = nullptr;

private:
  void tickInitialize();
  void tickWaitForLoad();
  void tickCard();
  void tickAcceptCheck();
  void tickWait();
  // The rival database's resource key of the chosen rival.
  const char* resourceKey() const;
};
