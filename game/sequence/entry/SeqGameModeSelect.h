// seqGameModeSelect: the screen on which the player chooses what to play: the story, time
// attack, the network battle, the in-store battle or the current event. seqGame makes it
// after the entry with start mode 0 and starts the chosen mode from its result; the battle
// modes make it again with other start modes when they hand the player back. It shows the
// current event's description, refuses an event whose conditions the player does not meet,
// detects a challenger who arrives during the choice, and drives the choice itself for a
// rival challenge (start mode 16).
//
// The network battle is offered only while button bit 0x2000000 of input port 1 (the
// keyboard's F2) is held as the screen is made.
//
// Results: the chosen record's code (2 time attack, 3 story, 4 in-store battle, 5 network
// battle, 6 event), or 10 when a challenger arrived during the choice.
//
// The choice takes buttons from half a second after the screen is in (and again once an
// event's not-met dialog has closed); the flow log shows "input GameModeSelect" from that
// frame on.
//
// Phases: 1 loading, 2 choosing, 3 mode decided, 4 world map of a nationwide time-attack
// event, 5 incoming challenger, 6 event conditions not met, 7 event refused at time-out,
// 8 automatic rival-challenge choice, 9 end. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/app/Sequence.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/util/Selector.h"

class cEventInfo;
class cResourceStorage;
class cVostEffect;
class cVostGameMode;

// The event's regulation messages (kind 3), by reason 1 to 9 (reason 8's lines are formats of
// the play counts), and the notice that the play goes on without the event.
namespace rscDialogMessagesUTF8 {
constexpr int32_t kEventRegulations = 9;
extern const sDialogMsg event_regulation[kEventRegulations];
extern const sDialogMsg event_regulation_refused;
}  // namespace rscDialogMessagesUTF8

// One record of the mode table: label (debug listing only), result code, bookkeeping game-mode
// index, enabled.
struct selGameMode {
  const char* label;
  int32_t result;
  int32_t bookKeepingIndex;
  uint8_t enabled;
};

// The mode table, in cursor order; every construction rewrites the enabled bytes.
constexpr int32_t kGameModeCount = 5;
extern selGameMode sGameModeInfo[kGameModeCount];

class cGameModeSelector : public tSelector<selGameMode> {
public:
  // One item per record of the table, in order.
  cGameModeSelector();
  // The debug listing draws nothing.
  int32_t putList(long, long, const char*, bool) const override { return getSize(); }
};

class seqGameModeSelect : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_LOADING = 1,
    kPHASE_CHOOSING = 2,
    kPHASE_DECIDED = 3,
    kPHASE_WORLD_MAP = 4,
    kPHASE_CHALLENGER = 5,
    kPHASE_NOT_MET = 6,
    kPHASE_REFUSED = 7,
    kPHASE_RIVAL = 8,
    kPHASE_END = 9,
  };
  enum RECORD : int32_t { kSTORY = 0, kTIME_ATTACK = 1, kNET_BATTLE = 2, kVS_BATTLE = 3, kEVENT = 4 };
  static constexpr int32_t kRESULT_CHALLENGER = 10;
  static constexpr uint32_t kSTART_RIVAL = 0x10;
  static constexpr uint32_t kSTART_BATTLE_BITS = 0x87;
  static constexpr uint32_t kSTART_WAITING_BITS = 0x7;
  static constexpr unsigned long kNetBattleKey = 0x2000000;
  static constexpr const char* kScreen = "M010_mode_base_m_R8A";
  static constexpr const char* kWorldMap = "ET010_event_worldmap_m_R8A";
  static constexpr const char* kAreaNames = "ET010_event_area_name_m_R8A";
  static constexpr int32_t kCountdownSeconds = 20;
  static constexpr int32_t kWarningSeconds = 6;
  static constexpr int32_t kInputAfterMs = 500;
  static constexpr int32_t kDecidedMs = 1500;
  static constexpr int32_t kWorldMapMs = 4500;
  static constexpr int32_t kChallengerMs = 3000;
  static constexpr int32_t kRefusalMs = 3000;
  static constexpr int32_t kRivalFirstMs = 1000;
  static constexpr int32_t kRivalStepMs = 400;
  static constexpr int32_t kPointsMax = 999999999;
  static constexpr int32_t kReasonPoints = 9;
  static constexpr unsigned long kLoadBudget = 10;

  explicit seqGameModeSelect(unsigned long startMode);
  ~seqGameModeSelect() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onDraw(void* arg) override;
  void makeName() override;

  // Once per sequence: a storage loading the screen and the background picture; false when
  // one exists.
  bool requestLoadGameMode(const char* path);
  void updateLoadGameMode();
  bool isGameModeAvaiable() const;
  // The event panel from the current event and the player's data.
  void initEventDescription();

  // ---- Helpers the tests reach ----
  // The background index of the current event (0 without the event panel).
  static int32_t backgroundIndex(const cEventInfo* event, bool eventPanel);
  // The period text of the event's dates and hours.
  static std::string periodText(uint16_t startDate, uint16_t endDate, int32_t startHour, int32_t endHour);
  // The regulation message of a reason (1 to 9; the play-count message with both counts).
  static sDialogMsg regulationMessage(int32_t reason, int32_t required, int32_t missing, char* buffers, size_t size);
  // The points after paying cost (at most 999,999,999); -1 when the points do not reach it.
  static int32_t pointsAfterFee(int32_t points, int32_t cost);

  // ---- Fields ----
  uint32_t ulStartMode;
  bool bAllServersReady = false;
  bool bEventPanel = true;
  bool bForcedDecision = false;
  bool bRegulationFulfilled = false;
  int32_t slRegulationReason = 0;
  int32_t slBackground = 0;
  bool bPairWaiting = false;
  bool bWorldMapShown = false;
  int32_t slDeadline = 0;
  // The choice takes buttons in this visit of the choosing phase: the flow log has its
  // "input GameModeSelect" line.
  bool bTakingButtons = false;
  cResourceStorage* pStorage = nullptr;
  cVostGameMode* pScreen = nullptr;
  cGameModeSelector* pSelector = nullptr;
  cVostEffect* pWorldMap = nullptr;
  cVostEffect* pAreaNames = nullptr;
  std::string strPicture;
  int32_t slChosen = -1;
  // The regulation dialog's formatted lines.
  char szMessage[3][256] = {};

private:
  void tickLoading();
  void tickChoosing();
  void tickDecided();
  void tickWorldMap();
  void tickChallenger();
  void tickNotMet();
  void tickRefused();
  void tickRival();
  // The decision on the cursor's record; false when it was withdrawn or refused.
  bool decide();
  void finishDecision();
  void setEnabled(int32_t record, bool enabled);
  bool isEnabled(int32_t record) const;
  void systemWait();
};
