// The card restoration page.
#include "game/testmode/MenuCardRestoration.h"

#include "game/playerdata/CardIF.h"
#include "game/playerdata/RealCardIF.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclIntegerItem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclTitleItem.h"
#include "game/util/System.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

// Lists the save-failure records of the card backup and puts a chosen one back on the player's
// card, one step per tick. A restore click picks work 1 (rewrite) or 2 (clear flag) from the
// record's renew mark, and OnTick then calls that work's function until it returns true. Both
// works go through opening() and commonSteps() to load and match the card, keep their place in
// restoreStep, and report errors by way of step -1. Card jobs run through the one jobDescCard, so
// a new job is requested only once the last has finished. When a work ends the list is read again,
// which drops an erased record from the menu.
sCardResidentsArray aCardID = {};
cJobDesc jobDescCard;

namespace {

// Click flags, handed by address to the two integer items with the range 0 to 1. OnTick treats a
// nonzero value as a click and zeroes both at the end of an idle tick.
uint8_t g_nClickSelect = 0;
uint8_t g_nClickRestore = 0;
// Private to this file: MenuCardTest.cpp defines a global of the same name, and the two hold
// unrelated values.
int32_t g_enmCurrentWork = 0;  // 0 none, 1 rewrite, 2 clear flag
// Item indexes as AddItem() returned them, -1 until the constructor has run. They are shared by
// all instances of the page, so the page built last decides them.
int g_nItemIndexSelect = -1;
int g_nItemIndexRestore = -1;
int g_nItemIndexExit = -1;
int g_nItemIndexStatus = -1;
int g_nItemIndexResult = -1;

// Cut to 32 bits. Waits are measured as an unsigned difference from stepTime, which stays right
// when the counter wraps.
uint32_t wallSeconds() { return static_cast<uint32_t>(std::time(nullptr)); }
TCL_MENU_CARD_RESTORATION_ORVO::SecondClock g_clock = wallSeconds;

cBackup* backupMemory() { return cSystem::_pInstance != nullptr ? &cSystem::_pInstance->Backup : nullptr; }

// A request the card interface refused leaves the descriptor idle: it has ended too (failed).
bool jobDone() { return jobDescCard.isFinished(); }

bool cardAlive() {
  cCardIF* card = Card();
  return card != nullptr && card->isCardIFAlive();
}

}  // namespace

// Null puts the wall clock back, so g_clock can be called without a check.
void TCL_MENU_CARD_RESTORATION_ORVO::setSecondClock(SecondClock clock) {
  g_clock = clock != nullptr ? clock : wallSeconds;
}

int32_t TCL_MENU_CARD_RESTORATION_ORVO::currentWork() { return g_enmCurrentWork; }

uint32_t TCL_MENU_CARD_RESTORATION_ORVO::now() const { return g_clock(); }

// Each item is added to the menu and also kept in m_pItems, which the destructor frees. The order
// of the add() calls is the order of the items on the page.
TCL_MENU_CARD_RESTORATION_ORVO::TCL_MENU_CARD_RESTORATION_ORVO() {
  int slot = 0;
  auto add = [&](TCL_ITEM* item) {
    m_pItems[slot++] = item;
    return AddItem(item);
  };
  add(new TCL_TITLE_ITEM("IC CARD RESTORATION"));
  add(new TCL_ITEM(" "));
  g_nItemIndexSelect =
      add(new TCL_INTEGER_ITEM("SELECT ACCESS CODE :                              ", &g_nClickSelect, 0, 1));
  // The buffer gets its text in initialize(), which OnEnter calls before the page runs.
  GetItem(g_nItemIndexSelect)->SetCaption(accessCodeCaption);
  g_nItemIndexRestore = add(new TCL_INTEGER_ITEM("RESTORE", &g_nClickRestore, 0, 1));
  g_nItemIndexExit = add(new TCL_LINK_ITEM("EXIT", nullptr));
  add(new TCL_ITEM(" "));
  g_nItemIndexStatus = add(new TCL_ITEM("STATUS : ---"));
  g_nItemIndexResult = add(new TCL_ITEM("RESULT : ---"));
  add(new TCL_GUIDE_ITEM("SELECT WITH SERVICE BUTTON\n          AND\n     PRESS TEST BUTTON", 0));
  SetCursor(-1);
}

TCL_MENU_CARD_RESTORATION_ORVO::~TCL_MENU_CARD_RESTORATION_ORVO() {
  // Slots the constructor did not fill are null, and deleting null does nothing.
  for (int i = kItemSlots - 1; i >= 0; --i) delete m_pItems[i];
}

void TCL_MENU_CARD_RESTORATION_ORVO::OnEnter() {
  initialize();
  g_enmCurrentWork = 0;
  TCL_MENU::OnEnter();
}

void TCL_MENU_CARD_RESTORATION_ORVO::OnExit() { TCL_MENU::OnExit(); }

void TCL_MENU_CARD_RESTORATION_ORVO::status(const char* text) {
  char line[TCL_ITEM::kCaptionSize];
  std::snprintf(line, sizeof line, "STATUS : %s", text);
  GetItem(g_nItemIndexStatus)->SetCaption(line);
}

void TCL_MENU_CARD_RESTORATION_ORVO::result(const char* text) {
  char line[TCL_ITEM::kCaptionSize];
  std::snprintf(line, sizeof line, "RESULT : %s", text);
  GetItem(g_nItemIndexResult)->SetCaption(line);
}

// Runs on entering the page and again at the end of each work. It rebuilds the list from the
// backup, puts the selection back on the first record and sets which items can be used.
void TCL_MENU_CARD_RESTORATION_ORVO::initialize() {
  std::memset(&aCardID, 0, sizeof aCardID);
  cBackup* backup = backupMemory();
  residentCount = backup != nullptr ? backup->getCardBackup().getQueryResidentsAsSaveFailure(&aCardID) : 0;
  // The count bounds every index into aCardID, so a value outside 0 to kSlots is treated as an
  // empty list.
  if (residentCount < 0 || residentCount > cCardBackup::kSlots) residentCount = 0;
  residentIndex = 0;
  TCL_ITEM* select = GetItem(g_nItemIndexSelect);
  if (residentCount == 0) {
    store_accesscode(-1, 0, 0, 0);
    select->SetDisabled(1);
  } else {
    store_accesscode(aCardID.aucRenew[0], aCardID.aulCardId[0], 0, residentCount);
    select->SetDisabled(0);
  }
  select->SetCaption(accessCodeCaption);
  cardIFAlive = cardAlive();
  GetItem(g_nItemIndexRestore)->SetDisabled(cardIFAlive && residentCount > 0 ? 0 : 1);
}

// A negative renew means there is no record, and the other arguments are then ignored. Otherwise a
// nonzero renew adds the " [*]" mark, the same value that later selects the clear-flag work.
void TCL_MENU_CARD_RESTORATION_ORVO::store_accesscode(int renew, uint32_t cardID, int index, int count) {
  if (renew < 0) {
    std::snprintf(accessCodeCaption, sizeof accessCodeCaption, "SELECT ACCESS CODE : [NO DATA]");
    return;
  }
  char grouped[tclcard::kGroupedCodeSize] = {};
  tclcard::groupedAccessCode(cardID, grouped);
  // The caption is its item's format: a '%' from the code would be taken as a conversion.
  for (char& c : grouped) {
    if (c == '%') c = '?';
  }
  // At most ten records: two digits each.
  char counter[8] = {};
  if (count > 0) {
    // The remainder by 100 holds each number to two digits, so the text is 7 characters plus the
    // terminator and just fits the 8 bytes. Index 2 of 7 records gives "( 3/ 7)".
    std::snprintf(counter, sizeof counter, "(%2u/%2u)", static_cast<unsigned>(index + 1) % 100u,
                  static_cast<unsigned>(count) % 100u);
  }
  std::snprintf(accessCodeCaption, sizeof accessCodeCaption, "SELECT ACCESS CODE : %s %s%s", grouped, counter,
                renew != 0 ? " [*]" : "");
}

void TCL_MENU_CARD_RESTORATION_ORVO::resetJob() { jobDescCard.reset(); }

// Only notes the error; showing it is left to opening(), which sees step -1. That is on the next
// tick, or in the same one when opening() itself called this.
void TCL_MENU_CARD_RESTORATION_ORVO::fail(int32_t kind) {
  restoreError = kind;
  restoreStep = -1;
}

// Clears both lines, so an outcome such as "FINISHED NORMALLY" stays up only until the eject has
// ended. The constant true lets a step end its work with "return finish()".
bool TCL_MENU_CARD_RESTORATION_ORVO::finish() {
  result("----");
  status("----");
  GetItem(g_nItemIndexSelect)->SetDisabled(residentCount > 0 ? 0 : 1);
  GetItem(g_nItemIndexExit)->SetDisabled(0);
  return true;
}

bool TCL_MENU_CARD_RESTORATION_ORVO::giveUp() {
  // Has to come first, since finish() overwrites the result line.
  finish();
  result("ERROR");
  return true;
}

bool TCL_MENU_CARD_RESTORATION_ORVO::commonSteps() {
  cCardIF* card = Card();
  switch (restoreStep) {
    case 0:
      card->_wait_insert = true;
      card->reqLoad(&jobDescCard);
      status("INSERT THE CARD REQUIRES RESTORING");
      stepTime = now();
      restoreStep = 1;
      return false;
    case 1:
      if (!jobDone()) {
        // Two limits apply. With no card in the slot the load is cancelled after 10 seconds; with
        // a card inserted it may go on to 30. At 12 seconds an empty slot therefore ends as
        // cancelled, while an inserted card is still waited for.
        const uint32_t waited = now() - stepTime;
        if (waited >= static_cast<uint32_t>(kInsertWaitSeconds) && !card->isInserted()) {
          card->reqCancel();
          fail(kERR_CANCELLED);
        } else if (waited >= static_cast<uint32_t>(kGiveUpSeconds)) {
          card->reqCancel();
          fail(kERR_LOAD);
        }
        return false;
      }
      // A load that took no card in has ended without failing, but holds no card either.
      if (card->_status == cCardIF::kSTATUS_FAILED || jobDescCard.slResult != kCARD_JOB_OK) {
        // Codes 423 and 417 count as a unit that does not answer, for which showError() makes no
        // further card request. Other failures count as a load error, which ends with a close.
        fail(card->_error_code == 423 || card->_error_code == 417 ? kERR_NO_RESPONSE : kERR_LOAD);
        return false;
      }
      status("READING");
      card->_wait_insert = false;
      card->readHeader();
      stepTime = now();
      restoreStep = 2;
      return false;
    case 2: {
      // Zero means the header read is still running, and it has its own 30 seconds because
      // stepTime was set again when it was started.
      if (card->pollingCard() == 0) {
        if (now() - stepTime >= static_cast<uint32_t>(kGiveUpSeconds)) fail(kERR_LOAD);
        return false;
      }
      cBackup* backup = backupMemory();
      uint32_t id = 0, value = 0, length = 0;
      const int32_t slot = aCardID.aucSlot[residentIndex];
      // The slot must still hold a record, and its ID must be that of the inserted card. This
      // keeps one player's image from being written to another player's card.
      if (backup == nullptr || !backup->getCardBackup().isResidentAsSaveFailure(slot, &id, &value, &length) ||
          id != static_cast<uint32_t>(card->getCardID())) {
        fail(kERR_DIFFERENT);
        return false;
      }
      return true;
    }
    default:
      return false;
  }
}

// Called on each tick spent in step -1, and leaves that step once the pending job has ended. The
// two works number their closing steps differently, hence the pairs: the eject is awaited at 6 or
// 4, and the pause after no response is 8 or 5.
void TCL_MENU_CARD_RESTORATION_ORVO::showError(bool rewrite) {
  cCardIF* card = Card();
  // A load that was cancelled or gave up may still be ending: the error waits for it, and
  // cancels again (a cancel that reached the unit before the load itself is dropped there).
  if (!jobDescCard.isFinished()) {
    if (restoreError == kERR_CANCELLED || restoreError == kERR_LOAD) card->reqCancel();
    return;
  }
  switch (restoreError) {
    case kERR_DIFFERENT:
      eject(card, "DIFFERENT ACCESS CODE", rewrite ? 6 : 4);
      break;
    case kERR_NO_RESPONSE:
      result("CARD R/W UNIT NO RESPONSES");
      status("----");
      GetItem(g_nItemIndexSelect)->SetDisabled(residentCount > 0 ? 0 : 1);
      GetItem(g_nItemIndexExit)->SetDisabled(0);
      // No eject is asked of a unit that does not answer; the next step only holds the message for
      // 4 seconds before finish().
      stepTime = now();
      restoreStep = rewrite ? 8 : 5;
      break;
    case kERR_WRITE:
      eject(card, "WRITE ERROR", rewrite ? 6 : 4);
      break;
    case kERR_CANCELLED:
      eject(card, "CANCELLED", rewrite ? 6 : 4);
      break;
    default:
      result("ERROR");
      status("----");
      // A rewrite waits 4 seconds in step 9 before it asks for the close, while the clear-flag
      // work asks at once and awaits it in step 6.
      if (rewrite) {
        stepTime = now();
        restoreStep = 9;
      } else {
        resetJob();
        card->reqClose(&jobDescCard);
        restoreStep = 6;
      }
      break;
  }
  tries = 0;
}

void TCL_MENU_CARD_RESTORATION_ORVO::eject(cCardIF* card, const char* outcome, int32_t next) {
  result(outcome);
  status("EJECT");
  // The descriptor is emptied first so that the step awaiting the eject does not read the result
  // of the job before it.
  resetJob();
  card->reqEject(&jobDescCard);
  tries = 0;
  restoreStep = next;
}

bool TCL_MENU_CARD_RESTORATION_ORVO::awaitLastJob(cCardIF* card, bool ejecting) {
  if (!jobDone()) return false;
  if (card->_status != cCardIF::kSTATUS_FAILED) return finish();
  // The first request was made before this step, so the fifth failure in a row gives up: five
  // requests in all, four of them repeats made here.
  if (++tries >= kMaxTries) return giveUp();
  resetJob();
  if (ejecting) {
    card->reqEject(&jobDescCard);
  } else {
    card->reqClose(&jobDescCard);
  }
  return false;
}

// Called only after the card has taken the data or its counter is even. aCardID keeps the old
// entry until initialize() runs at the end of the work.
void TCL_MENU_CARD_RESTORATION_ORVO::eraseRecord() {
  if (cBackup* backup = backupMemory()) {
    backup->getCardBackup().eraseAsSaveFailure(aCardID.aucSlot[residentIndex]);
    backup->update();
  }
}

cCardIF* TCL_MENU_CARD_RESTORATION_ORVO::opening(int32_t lastWatchedStep, bool rewrite, bool* ended) {
  cCardIF* card = Card();
  *ended = false;
  if (card == nullptr) {
    *ended = giveUp();
    return nullptr;
  }
  // Steps past lastWatchedStep are ejects, closes and pauses, which have their own retries and
  // time limits. The lower bound keeps an error already waiting in step -1 from being replaced.
  if (!card->isCardIFAlive() && restoreStep >= 0 && restoreStep <= lastWatchedStep) fail(kERR_NO_RESPONSE);
  if (restoreStep == -1) {
    showError(rewrite);
    return nullptr;
  }
  // Steps 0 and 1 are the same for both works. Step 2 is left to the caller, because what follows
  // a matching card differs.
  if (restoreStep <= 1) {
    commonSteps();
    return nullptr;
  }
  return card;
}

// Step 2 posts the rewrite, 3 awaits it and erases the record, 4 and 5 print, and 6 awaits the
// eject. Step 7 pauses before another eject, 8 holds the no-response message, and 9 and 10 close
// the unit.
bool TCL_MENU_CARD_RESTORATION_ORVO::restore_rewrite() {
  bool ended = false;
  cCardIF* card = opening(5, true, &ended);
  if (card == nullptr) return ended;
  switch (restoreStep) {
    case 2: {
      if (!commonSteps()) return false;
      // No null check is needed: commonSteps() returns true only when the backup exists and the
      // slot's record matches the card.
      cBackup* backup = backupMemory();
      const int32_t slot = aCardID.aucSlot[residentIndex];
      uint32_t id = 0, value = 0, length = 0;
      backup->getCardBackup().isResidentAsSaveFailure(slot, &id, &value, &length);
      auto image = std::make_unique<uint8_t[]>(cCardBackup::kDataSize);
      std::memset(image.get(), 0, cCardBackup::kDataSize);
      uint32_t flag = 0, stamp = 0, generation = 0;
      backup->getCardBackup().checkOutAsSaveFailure(slot, id, image.get(), &flag, &stamp, &generation);
      // rewriteCard() is given only the image, so the stamp, flag and generation are set on the
      // card object before it is called.
      card->_update_stamp = stamp;
      card->_flag = flag;
      card->_generation = tclcard::restoredGeneration(generation);
      // The record's stored length is capped at the buffer size, so that reading the name and ID
      // stays inside the image.
      const size_t kept = length < cCardBackup::kDataSize ? length : cCardBackup::kDataSize;
      // Name and character ID are kept in members because the image is freed at the end of this
      // step and printing needs them two steps later.
      tclcard::restoredName(image.get(), kept, restoreUserName);
      restoreCharaID = tclcard::cardId(image.get(), kept);
      const bool posted = card->rewriteCard(image.get());
      status("WRITING");
      stepTime = now();
      if (posted) {
        restoreStep = 3;
      } else {
        fail(kERR_WRITE);
      }
      return false;
    }
    case 3: {
      const int polled = card->pollingCard();
      if (polled == 0) {
        if (now() - stepTime >= static_cast<uint32_t>(kGiveUpSeconds)) fail(kERR_WRITE);
        return false;
      }
      if (polled < 0) {
        fail(kERR_WRITE);
        return false;
      }
      // Erased only after the write is reported done. A write that fails or runs out of time keeps
      // its record, and the operator can try again.
      eraseRecord();
      restoreStep = 4;
      return false;
    }
    case 4: {
      card->clearBmp();
      char issuer[] = " (Data will be printed at the next play.)";
      card->setIssuerName(issuer);
      card->setCharaID(static_cast<int>(restoreCharaID));
      card->setUserName(restoreUserName);
      resetJob();
      card->reqPrint(&jobDescCard, 0);
      status("PRINTING");
      stepTime = now();
      restoreStep = 5;
      return false;
    }
    case 5:
      if (!jobDone()) {
        // The card already holds its data: a print that never ends only costs the face.
        if (now() - stepTime >= static_cast<uint32_t>(kGiveUpSeconds)) return giveUp();
        return false;
      }
      eject(card, "FINISHED NORMALLY", 6);
      return false;
    case 6:
      if (!jobDone()) return false;
      if (card->_status != cCardIF::kSTATUS_FAILED) return finish();
      if (++tries >= kMaxTries) return giveUp();
      stepTime = now();
      // An eject that ended with kCARD_JOB_EJECT_FAILED goes on to closing the unit; any other
      // failure is tried again after the pause in step 7.
      restoreStep = static_cast<uint32_t>(jobDescCard.slResult) == kCARD_JOB_EJECT_FAILED ? 9 : 7;
      return false;
    case 7:
      if (now() - stepTime < static_cast<uint32_t>(kRetryWaitSeconds)) return false;
      resetJob();
      card->reqEject(&jobDescCard);
      // tries is left alone here, so the count of failed ejects carries on over the pauses.
      restoreStep = 6;
      return false;
    case 8:
      return now() - stepTime >= static_cast<uint32_t>(kRetryWaitSeconds) ? finish() : false;
    case 9:
      if (now() - stepTime < static_cast<uint32_t>(kRetryWaitSeconds)) return false;
      resetJob();
      card->reqClose(&jobDescCard);
      stepTime = now();
      // The close gets its own five tries, whatever the ejects before it used up.
      tries = 0;
      restoreStep = 10;
      return false;
    case 10:
      return awaitLastJob(card, false);
    default:
      return giveUp();
  }
}

// Writes no image to the card. Step 2 makes counter 2 even and erases the record, 3 and 4 eject, 5
// holds the no-response message and 6 awaits the close after a load error.
bool TCL_MENU_CARD_RESTORATION_ORVO::restore_clearflag() {
  bool ended = false;
  cCardIF* card = opening(3, false, &ended);
  if (card == nullptr) return ended;
  switch (restoreStep) {
    case 2: {
      if (!commonSteps()) return false;
      // Each count-up waits for the unit; a counter that does not move ends with an error.
      for (int attempt = 0; attempt < 2 && (card->getCounter(2) & 1) != 0; ++attempt) card->setCounter(2);
      status("WRITING");
      // Only the lowest bit matters. A counter at 6 is left as it is, one at 5 needs a single
      // count-up, and one still odd after two attempts is a write error, with the record kept.
      if ((card->getCounter(2) & 1) != 0) {
        fail(kERR_WRITE);
        return false;
      }
      eraseRecord();
      restoreStep = 3;
      return false;
    }
    case 3:
      eject(card, "FINISHED NORMALLY", 4);
      return false;
    case 4:
      return awaitLastJob(card, true);
    case 5:
      return now() - stepTime >= static_cast<uint32_t>(kRetryWaitSeconds) ? finish() : false;
    case 6:
      return awaitLastJob(card, false);
    default:
      return giveUp();
  }
}

void TCL_MENU_CARD_RESTORATION_ORVO::OnTick(uint32_t flags) {
  cCardIF* card = Card();
  TCL_ITEM* restore = GetItem(g_nItemIndexRestore);
  if (card != nullptr) {
    const bool alive = card->isCardIFAlive();
    // The item is switched only when the unit comes back or goes away, so the state set by
    // initialize() stands in between.
    if (alive && !cardIFAlive) restore->SetDisabled(residentCount > 0 ? 0 : 1);
    if (!alive && cardIFAlive) restore->SetDisabled(1);
    cardIFAlive = alive;
  } else {
    cardIFAlive = false;
  }

  if (g_enmCurrentWork != 0) {
    const bool ended = g_enmCurrentWork == 1 ? restore_rewrite() : restore_clearflag();
    if (ended) {
      // Reads the backup again, so a record the work erased leaves the list and the selection
      // returns to the first one.
      initialize();
      g_enmCurrentWork = 0;
    }
    // The menu is given 0 in place of the tick's flags for as long as a work runs.
    TCL_MENU::OnTick(0);
    return;
  }

  TCL_ITEM* select = GetItem(g_nItemIndexSelect);
  if (g_nClickSelect != 0) {
    if (residentCount == 0) {
      store_accesscode(-1, 0, 0, 0);
    } else {
      // Goes round the list: with three records the clicks give 1, 2, 0. The count is known not to
      // be zero here.
      residentIndex = (residentIndex + 1) % residentCount;
      store_accesscode(aCardID.aucRenew[residentIndex], aCardID.aulCardId[residentIndex], residentIndex,
                       residentCount);
    }
    select->SetCaption(accessCodeCaption);
  } else if (g_nClickRestore != 0 && cardIFAlive && residentCount > 0 && jobDescCard.isFinished()) {
    g_enmCurrentWork = aCardID.aucRenew[residentIndex] != 0 ? 2 : 1;
    resetJob();
    // With selection disabled, residentIndex keeps pointing at the same record for the whole work.
    // Step 0 runs on the next tick.
    select->SetDisabled(1);
    GetItem(g_nItemIndexExit)->SetDisabled(1);
    restoreStep = 0;
    restoreError = kERR_NONE;
    tries = 0;
  }
  // Cleared even when the click was not acted on, so a restore refused now does not start by
  // itself later.
  g_nClickSelect = 0;
  g_nClickRestore = 0;
  TCL_MENU::OnTick(flags);
}
