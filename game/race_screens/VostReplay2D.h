// cVostReplay2D: the overlay over the attract loop's races (a linked cabinet's live race, or a
// recorded super-play race): the replay or live title with the game mode, the logo, the status
// panel with both drivers' prefecture, class, name, avatar and (live) win streaks, the event
// panel for event races, and a place for the in-store challenger notice.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/race_screens/RaceText.h"
#include "game/screens2d/VostEffect.h"

class cActor;
class cReplayCharacterBase;

namespace rscMessagesUTF8::nscVostReplay2D {
extern const sMsgOne modeVODI;
extern const sMsgOne modeTA;
extern const sMsgOne modeVS;
extern const sMsgOne modeNET;
extern const sMsgOne modeEVENT;
extern const sMsgOne scaleAllJapan;
extern const sMsgOne scaleRegion;
extern const sMsgOne scalePref;
extern const sMsgOne ruleTA;
extern const sMsgOne ruleVS;
extern const sMsgOne ruleONE;
}  // namespace rscMessagesUTF8::nscVostReplay2D
namespace rscMessagesUTF8::nscVostReplayStatus {
extern const sMsgOne winCount;
}

class cVostReplayStatus : public cVostEffect {
public:
  static constexpr int32_t kStreakMax = 99;
  explicit cVostReplayStatus(const char* path) : cVostEffect(path) {}
  void tick(float step) override;
  // Shows the panel (the race core never reaches this screen object through its seam).
  void start() override;
  // The actor's character when it is a replay character (kinds 4 and 5), else null.
  static cReplayCharacterBase* extractGhostCharacter(cActor* actor);
  void updateContents();
  void updateContentsCore(cReplayCharacterBase* chara, long key);

  int32_t slDriverCount = 1;
  cActor* pActor1 = nullptr;
  cActor* pActor2 = nullptr;
  cReplayCharacterBase* pChara1 = nullptr;
  cReplayCharacterBase* pChara2 = nullptr;
  uint32_t ulRaceType = 0;
  int32_t slStage = 0;
  int32_t slWins1 = -1;
  int32_t slWins2 = -1;
  bool bShowWins = false;
  bool bStarted = false;
  bool bWinsAsCounter = false;
};

class cVostReplayChallenger : public cVostEffect {
public:
  static constexpr uint32_t kMessageSize = 256;
  explicit cVostReplayChallenger(const char* path) : cVostEffect(path) {}
  void tick(float step) override;
  void createMessage(cActor* actor);

  char strMessage[kMessageSize] = {};
};

class cVostReplay2D {
public:
  enum DISPTYPE : int32_t {
    kDISPTYPE_REPLAY = 0,
    kDISPTYPE_LIVE = 2,
  };

  void initialize(cActor* actor1, cActor* actor2, unsigned long raceType, DISPTYPE type);
  void startDisp();
  void stopDisp();
  void draw() {}
  void terminate();

  cVostEffect* pTitle = nullptr;
  cVostEffect* pLogo = nullptr;
  cVostReplayStatus* pStatus = nullptr;
  cVostReplayChallenger* pChallenger = nullptr;
  cVostEffect* pEventPanel = nullptr;
};
