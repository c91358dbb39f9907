// seqInitCard: the card unit's start-up in the start-up chain (its initialise and eject jobs,
// with the card-eject screen when the eject takes longer than 3000 ms), followed by the
// operator's cleaning reminders: the printer rollers when their countdown is at 0, else the
// card stocker when its countdown is at 0 (never under "-t"). A cleaning that cannot start or
// fails ends the step normally; its countdown is then kept, so the reminder comes again.
//
// Phases: 0 initialise, 1 stocker cleaning, 2 printer cleaning, 3 cleaning error, 4 end; the
// sequence's step counter counts within a phase. Main thread only.
#pragma once

#include <cstdint>

#include "game/app/Sequence.h"

class cBookKeeping;
class cVostCardEject;
struct sDialogMsg;

class seqInitCard : public cSequence {
public:
  enum PHASE : int32_t { kPHASE_INIT = 0, kPHASE_STOCKER = 1, kPHASE_PRINTER = 2, kPHASE_ERROR = 3, kPHASE_END = 4 };
  enum STEP : int32_t { kSTEP_CHOOSE = 9 };
  static constexpr int32_t kEjectScreenAfterMs = 3000;
  static constexpr int32_t kEjectShownMs = 1000;
  static constexpr int32_t kStockerInputAfterMs = 500;
  static constexpr int32_t kStockerDoneMs = 5000;
  static constexpr int32_t kPrinterDoneMs = 1000;
  static constexpr int32_t kErrorMs = 1000;

  seqInitCard() = default;
  ~seqInitCard() override;

  void onCreate(void* arg) override;
  void onTick(void* arg) override;
  void onExit(void* arg) override;
  void makeName() override;

  cVostCardEject* pEject = nullptr;
  int32_t slStoredTime = 0;
  // The error dialog's title, formatted with the unit's error code.
  char szErrorTitle[64] = {};

private:
  void tickInit();
  void tickStocker();
  void tickPrinter();
  // The end of a cleaning (steps 2 and 3): the unit's answer, the done message, the count
  // reset, the backup, then the message held for doneMs.
  void tickCleaningEnd(const sDialogMsg& done, void (cBookKeeping::*reset)(), int32_t doneMs);
  void tickError();
  void finish();
  void releaseEject();
};
