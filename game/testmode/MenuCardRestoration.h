// TCL_MENU_CARD_RESTORATION_ORVO, "IC CARD RESTORATION": the card images kept in the card
// backup after a failed card write, listed by the card's access code. The operator picks one,
// inserts that player's card and the cabinet restores it: a normal record is rewritten to the
// card and the face printed anew, a renewal record has the card's counter 2 counted up to an
// even value. The record leaves the card backup once the card holds the data again.
//
// Limits the cabinet adds: an eject or a shutter close is given up after 5 failed tries, and
// a load (while a card sits in the slot), header read, rewrite or print after 30 seconds,
// each with "ERROR" and the menu usable again; a new restoration waits until the previous
// card job has ended.
#pragma once

#include "game/testmode/TclCardImage.h"
#include "game/testmode/tcl/TclItem.h"
#include "game/testmode/tcl/TclMenu.h"
#include "game/util/CardBackup.h"
#include "game/util/JobDesc.h"

#include <cstdint>

class cCardIF;

extern sCardResidentsArray aCardID;
extern cJobDesc jobDescCard;

class TCL_MENU_CARD_RESTORATION_ORVO : public TCL_MENU {
public:
  static constexpr int kItemSlots = 32;
  static constexpr int32_t kInsertWaitSeconds = 10;
  static constexpr int32_t kRetryWaitSeconds = 4;
  static constexpr int32_t kGiveUpSeconds = 30;
  static constexpr int kMaxTries = 5;

  // Wall-clock seconds; tests give their own clock.
  using SecondClock = uint32_t (*)();
  static void setSecondClock(SecondClock clock);

  TCL_MENU_CARD_RESTORATION_ORVO();
  ~TCL_MENU_CARD_RESTORATION_ORVO() override;

  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

  void initialize();
  void store_accesscode(int renew, uint32_t cardID, int index, int count);
  bool restore_rewrite();
  bool restore_clearflag();

  const char* getAccessCodeCaption() const { return accessCodeCaption; }
  int32_t getResidentCount() const { return residentCount; }
  int32_t getRestoreStep() const { return restoreStep; }
  static int32_t currentWork();

private:
  enum ERROR_KIND : int32_t {
    kERR_NONE = -1,
    kERR_DIFFERENT = 1,
    kERR_NO_RESPONSE = 2,
    kERR_WRITE = 3,
    kERR_CANCELLED = 4,
    kERR_LOAD = 5,
  };

  void status(const char* text);
  void result(const char* text);
  void fail(int32_t kind);
  // Shared steps 0 to 2 (the load and the header read); true when step 2 found the record
  // and the card matching.
  bool commonSteps();
  void resetJob();
  bool finish();
  // "ERROR" and the menu usable again.
  bool giveUp();
  void showError(bool rewrite);
  // The outcome shown and the card ejected; the eject's end is awaited at step next.
  void eject(cCardIF* card, const char* outcome, int32_t next);
  // The eject or close that ends a work: finished once it has not failed, given up after
  // kMaxTries, else asked again.
  bool awaitLastJob(cCardIF* card, bool ejecting);
  // The selected record leaves the backup's save-failure list.
  void eraseRecord();
  // What opens every tick of both works: no card unit gives up (*ended), a unit that stops
  // answering up to lastWatchedStep fails the work, step -1 shows the error, steps 0 and 1 load
  // the card. The card when the work's own step is due, else null.
  cCardIF* opening(int32_t lastWatchedStep, bool rewrite, bool* ended);
  uint32_t now() const;

  char accessCodeCaption[TCL_ITEM::kCaptionSize] = {};
  int32_t residentCount = 0;
  int32_t residentIndex = 0;
  int32_t restoreStep = 0;
  int32_t restoreError = kERR_NONE;
  uint32_t stepTime = 0;
  char restoreUserName[tclcard::kNameLength + 1] = {};
  uint32_t restoreCharaID = 0;
  bool cardIFAlive = false;
  int tries = 0;
  TCL_ITEM* m_pItems[kItemSlots] = {};
};
