// seqRivalChallengeTest ("RivalChallengeTest"): the production in which a rival challenges the
// player, on its own. The developer steps through the rivals of "./data/GAME/RIVAL_CHALLENGE.ini"
// (steering left / right) and the challenger number and letter (up / down: (0, A) ... (1, C),
// wrapping), and start loads and opens the rival's panel with its message lines and sound, shows
// its dialog and asks the shared yes/no question; the answer has no effect. Phases: 0 choose,
// 1 load, 2 the card (3 s, then 2 s of lamps or start), 3 the question, 4 a short wait, 5 the end.
// The leave key or the window's close ends it in every phase. The selection survives the test.
//
// A rival section that lacks a key of the chosen number and letter (or holds a malformed one)
// leaves the information as constructed.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/Sequence.h"

class cResourceStorage;
class cRivalChallengeInfo;
class cSettingFile;
class cVostRivalChallenge;

class seqRivalChallengeTest : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_LOAD = 1,
    kPHASE_SHOW_CARD = 2,
    kPHASE_ACCEPT = 3,
    kPHASE_WAIT_AND_KILL = 4,
    kPHASE_KILL = 5,
  };
  static constexpr const char* kSettingPath = "./data/GAME/RIVAL_CHALLENGE.ini";

  seqRivalChallengeTest();
  ~seqRivalChallengeTest() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void*) override {}
  void makeName() override;

  // Reads the table again and fills the information from the selected rival, number and letter.
  void setChallengerInfo();
  // The same from a loaded table: false (info untouched) when the rival list is empty, the rival
  // section is missing or one of its keys is missing or malformed. The challenger type into type.
  static bool setChallengerInfo(const cSettingFile& file, int32_t rivalIndex, int32_t number, char letter,
                                cRivalChallengeInfo& info, int32_t& type);
  // The values of the "RivalList" section, in file order (empty without one).
  static std::vector<std::string> rivalNames(const cSettingFile& file);
  // One step of the selection for the pressed word, the number wrapped to 0 or 1.
  static void stepSelection(uint32_t pressedWord, int32_t nameCount);

  void requestLoad();
  bool isLoadAvaiable() const;
  void updateLoad();
  void tickShowCard();
  void tickWaitAndKill();

  // Selection, kept for the whole run of the program.
  static inline int32_t _nRivalIndex = 0;
  static inline int32_t _nRivalId = 0;
  static inline char _nRivalType = 'A';
  // The random source of a "Time" or "Dir" value 2 (std::rand); tests may script it.
  static inline int (*_pRandom)() = nullptr;
  // The table read; tests may point it elsewhere.
  static inline const char* _pszSettingPath = kSettingPath;

  // ---- Fields, in order ----
  cVostRivalChallenge* pPanel = nullptr;
  cResourceStorage* pStorage = nullptr;
  std::vector<std::string> rivalList;
  cRivalChallengeInfo* pInfo = nullptr;
  int32_t slTimer = 0;
  int32_t slPanelType = 2;

private:
  void tickInitialize();
  void tickWaitForLoad();
  void tickAcceptCheck();
  const char* pictureName() const;
  bool isLeaveKey() const;
};
