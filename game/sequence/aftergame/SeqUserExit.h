// seqUserExit: the end of every play. With a card it waits for the card work still running,
// stores the play in the player's server record (online) or tells the player that the play
// goes on the card only (offline), writes the card back, brings its penalty counters up to
// date, prints the card face when needed, ejects the card while showing the plays it has left,
// then shows the game-over screen and closes the play in the bookkeeping. A play without a card
// goes straight to the game over. It ends with kill() and result 0.
//
// Phases (the numbers the sequence uses): 0 initialise, 1 wait for the card, 3 server update,
// 4 offline notice, 6 card write, 7 write error, 8 resume after it, 9 penalty counters,
// 10 print, 11 print error, 12 eject, 13 eject error, 14 game over, 15 close. Phase 7 with a
// display kind of 0 is final. Every job is polled once per frame; a descriptor is reset before
// it is reused.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"
#include "game/screens2d/VostMsg.h"
#include "game/util/JobDesc.h"

class cVostCardEject;
class cVostEffect;
class cVostErrorDialog;
class cVostProgressBar;
class cVostTips;
struct sDialogMsg;

class seqUserExit : public cSequence {
public:
  enum PHASE : int32_t {
    kPHASE_INITIALIZE = 0,
    kPHASE_WAIT_CARD = 1,
    kPHASE_SERVER_UPDATE = 3,
    kPHASE_OFFLINE = 4,
    kPHASE_WRITE = 6,
    kPHASE_WRITE_ERROR = 7,
    kPHASE_WRITE_RESUME = 8,
    kPHASE_PENALTY = 9,
    kPHASE_PRINT = 10,
    kPHASE_PRINT_ERROR = 11,
    kPHASE_EJECT = 12,
    kPHASE_EJECT_ERROR = 13,
    kPHASE_GAME_OVER = 14,
    kPHASE_CLOSE = 15,
  };
  static constexpr int32_t kServerPaceMs = 2000;
  static constexpr int32_t kServerAttempts = 3;
  static constexpr int32_t kOfflineNoticeMs = 5000;
  static constexpr int32_t kWriteErrorMs = 3000;
  static constexpr int32_t kErrorInputDelayMs = 500;
  static constexpr int32_t kBellMs = 1130;
  static constexpr int32_t kEjectCloseMs = 1000;
  static constexpr int32_t kGameOverMs = 4000;
  static constexpr int32_t kMusicFadeMs = 1000;
  static constexpr int32_t kCloseTicks = 6;
  static constexpr int32_t kTipsPlayLimit = 150;
  static constexpr int32_t kPrinterError = 416;
  static constexpr int32_t kNetErrorClass = 5;
  static constexpr int32_t kCardErrorClass = 1;
  static constexpr uint32_t kWriteModeFull = 4;
  // The remaining plays above which the full write mode is used, online and not.
  static constexpr int32_t kFullWriteLeftOnline = 0;
  static constexpr int32_t kFullWriteLeftOffline = 11;
  static constexpr uint32_t kPrintLeftCount = 3;
  // The bell of the eject: a cue of the menu sound class.
  static constexpr const char* kBellCue = "card_eject_bell";
  static constexpr const char* kGameOverResource = "GOV020_gameover_n_R8";
  // The network message screen's line (its text key), from the server update to the eject:
  // the card is being written and must stay in the unit.
  static constexpr int32_t kNetMessageLineKey = 2;
  static const sMsgOne kCardWritingLine;
  static constexpr const char* kNetMessageResource = "G_005_net_msg_n_R8";
  static constexpr const char* kGameOverSong = "SONG:GAME_OVER";
  // The volume settings (the application's extra volume bytes) of the songs.
  static constexpr int32_t kMusicVolumeByte = 0;
  static constexpr int32_t kGameOverVolumeByte = 0;
  // Session status word.
  static constexpr uint32_t kSTATUS_USER_EXIT = 1u << 15;
  static constexpr uint32_t kSTATUS_MERGED = 1u << 26;
  static constexpr uint32_t kSTATUS_NET_CUT_RECOVERED = 1u << 27;
  static constexpr uint32_t kSTATUS_PENALTY = 1u << 28;
  static constexpr uint32_t kSTATUS_MATCHING = 1u << 29;
  static constexpr uint32_t kSTATUS_NET_RACE = 1u << 30;
  static constexpr uint32_t kSTATUS_OFFLINE = 1u << 31;
  // Award word bits.
  static constexpr uint32_t kAWARD_TOP_CLASS = 1u << 26;
  static constexpr uint32_t kAWARD_TEAM_STATUS = 1u << 27;
  static constexpr uint32_t kAWARD_TEAM = 1u << 28;
  static constexpr uint32_t kAWARD_TEAM_FLAG = 1u << 29;
  // Card flag word bit 0: the server record is not up to date.
  static constexpr uint32_t kCARD_FLAG_UNSENT = 1u << 0;
  // Input bits.
  static constexpr uint32_t kBTN_UP = 0x2000;
  static constexpr uint32_t kBTN_DOWN = 0x4000;

  explicit seqUserExit(cJobDesc* cardJob);
  ~seqUserExit() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void onUpdate(void*) override {}
  void onDraw(void*) override {}
  void makeName() override;

  // The write mode of the card write for the plays left on the card.
  static uint32_t writeMode(int32_t leftCount, bool online);
  // The print rule: the request flag, the record's bit 16, up and down held, a changed area
  // beyond bit 0, or at most three plays left (a count of -1 never prints).
  static bool needsPrint(bool requested, uint32_t playerFlags, uint32_t held, uint32_t changedAreas, int32_t leftCount);
  // The award bits of the player record.
  static uint32_t awardBits(int32_t driverClass, uint16_t teamStatus, int32_t teamId);

  // ---- Members ----
  cJobDesc* pCardJob = nullptr;
  cJobDesc serverJob;
  cJobDesc penaltyJob;
  int32_t slDeadline = 0;
  int32_t slMusicFadeEnd = 0;
  int32_t slPhaseStart = 0;
  int32_t slServerAttempts = 0;
  int32_t slLeftCount = -1;
  int32_t slCardError = 0;
  int32_t slErrorKind = -1;
  int32_t slBellCount = 0;
  int32_t slBellStart = 0;
  int32_t slCloseFrames = 0;
  bool bServerFailed = false;
  bool bPrinting = false;
  cVostProgressBar* pProgressBar = nullptr;
  cVostCardEject* pCardEject = nullptr;
  cVostEffect* pGameOver = nullptr;
  cVostEffect* pNetMessage = nullptr;
  cVostErrorDialog* pErrorDialog = nullptr;
  cVostTips* pTips = nullptr;

private:
  void tickInitialize();
  void tickWaitCard();
  void tickServerUpdate();
  void tickOffline();
  void tickWrite();
  void tickWriteError();
  void tickWriteResume();
  void tickPenalty();
  void tickPrint();
  void tickPrintError();
  void tickEject();
  void tickEjectError();
  void tickGameOver();
  void tickClose();

  void startGameOver();
  void startServerUpdate();
  void showNetMessage();
  void makeTips();
  void closeTopBar();
  bool isCardJobDone() const;
  void resetCardJob();
  // START and VIEW together, from 500 ms after the phase began.
  bool isResumePressed() const;
  static bool isOnline(bool checkOffline);
  static bool isCardFailed();
  static int32_t cardErrorCode();
  static void openDialog(const sDialogMsg& msg);
  static void closeDialog();
  static bool isDialogClosed();
  static void setServerAlive(bool alive);
  void releaseScreens();
};
