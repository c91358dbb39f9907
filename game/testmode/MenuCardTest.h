// TCL_MENU_CARD_TEST_ORVO, "IC CARD R/W & PRINTER TEST": eight maintenance operations on the
// card unit (reset, read check, write check, printer check, stocker check, the two roller
// cleanings, erasing the print) and a live view of the unit's status, the last result and its
// eight sensors. Each operation is a step machine over a table that posts unit commands
// through the unit client and polls their end once per tick; nothing waits. While one runs
// EXIT is disabled and further requests are dropped.
//
// A post the client refuses (its block held by the service) is posted again at the next
// tick; a command still pending after 1800 ticks (30 s) while the unit answers ends the
// operation with "ERROR" and enables EXIT again.
#pragma once

#include "game/testmode/TclCardImage.h"
#include "game/testmode/tcl/TclMenu.h"

#include <cstdint>

struct cCardPollingTask {
  int32_t step = 0;
  bool busy = false;
  int32_t errorMode = 1;
  bool advance = false;
  int32_t errorStep = -1;
  uint8_t ret = 0;
  uint8_t retSub = 0;
  int32_t result = 0;  // 0 running, 1 finished, -1 an error to show, 2 a classification
  int32_t pendingTicks = 0;

  void reset();
};

enum TCL_CARD_WORK : int32_t {
  kCARD_WORK_NONE = 0,
  kCARD_WORK_RESET = 1,
  kCARD_WORK_CHECK_READ = 2,
  kCARD_WORK_CHECK_WRITE = 3,
  kCARD_WORK_CHECK_PRINTER = 4,
  kCARD_WORK_CHECK_STOCKER = 5,
  kCARD_WORK_CLEAN_ROLLER = 6,
  kCARD_WORK_CLEAN_STOCKER = 7,
  kCARD_WORK_ERASE_PRINT = 8,
};

extern int32_t g_enmCurrentWork;
extern cCardPollingTask pollCard;
extern uint8_t _sCardImage[tclcard::kImageSize];

// The step functions: one step of the operation each; the status text of the step, if it has
// one, in *status.
int resetunit(cCardPollingTask* task, const char** status);
int checkcardread(cCardPollingTask* task, const char** status);
int checkcardwrite(cCardPollingTask* task, const char** status);
int checkprinter(cCardPollingTask* task, const char** status);
int checkstocker(cCardPollingTask* task, const char** status);
int cleanroller(cCardPollingTask* task, const char** status);
int cleanstocker(cCardPollingTask* task, const char** status);
int eraseprint(cCardPollingTask* task, const char** status);

class TCL_MENU_CARD_TEST_ORVO : public TCL_MENU {
public:
  static constexpr int kItemSlots = 32;
  static constexpr int kTests = 8;
  static constexpr int kSensors = 8;
  static constexpr int32_t kPendingLimitTicks = 1800;

  TCL_MENU_CARD_TEST_ORVO();
  ~TCL_MENU_CARD_TEST_ORVO() override;

  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

  // The card backup slot of the latest write check (0 before one).
  static int32_t backupSlot();

private:
  void showResult();

  TCL_ITEM* m_pItems[kItemSlots] = {};
};
