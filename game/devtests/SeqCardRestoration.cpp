// seqCardRestoration: the slot list, the menu and the two card procedures.
#include "game/devtests/SeqCardRestoration.h"

#include <sys/time.h>

#include <cstdio>
#include <cstring>

#include "engine/system/Fix.h"
#include "game/devviewers/DevExit.h"
#include "game/input/Ui.h"
#include "game/playerdata/CardIF.h"
#include "game/testmode/MenuCardRestoration.h"
#include "game/testmode/TclCardImage.h"
#include "game/util/Backup.h"
#include "game/util/CardBackup.h"
#include "game/util/JobDesc.h"
#include "game/util/System.h"

namespace {

// Reads whole seconds and drops the microseconds. The procedures only subtract two such readings,
// so the absolute value does not matter to them.
int32_t wallSeconds() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  return static_cast<int32_t>(tv.tv_sec);
}
// One clock for the program, not one per tool object: a clock set through setSecondClock stays in
// force until it is set again.
seqCardRestoration::SecondClock g_clock = wallSeconds;

// Null while no system object exists, so callers test the result before using the backup.
cBackup* backupMemory() { return cSystem::_pInstance != nullptr ? &cSystem::_pInstance->Backup : nullptr; }

bool cardAlive() {
  cCardIF* card = Card();
  return card != nullptr && card->isCardIFAlive();
}

// Assembles four bytes, lowest first, whatever the host's byte order: 34 12 00 00 gives 0x1234.
// The casts come before the shifts so that a top byte of 0x80 or more is not shifted into the sign
// bit of an int.
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The overlay's place of the tool's lines.
constexpr int32_t kColumn = 3;
constexpr int32_t kRow = 3;
// Indexed by the CURSOR values, so the order here must match that enum. Entry 0 is null because
// onDraw puts the access-code line in that row.
const char* const kMenu[] = {nullptr, "RESTORE", "CLEAR DATA", "EXIT"};

}  // namespace

void seqCardRestoration::setSecondClock(SecondClock clock) { g_clock = clock != nullptr ? clock : wallSeconds; }

int32_t seqCardRestoration::now() { return g_clock(); }

sCardResidentsArray& seqCardRestoration::residents() { return aCardID; }
cJobDesc& seqCardRestoration::job() { return jobDescCard; }

// Frees the earlier name first, so strName must be null or come from new[]. The text has 18
// characters, which leaves room for the terminator in 20 bytes.
void seqCardRestoration::makeName() {
  constexpr size_t kSize = 20;
  delete[] strName;
  strName = new char[kSize];
  std::snprintf(strName, kSize, "seqCardRestoration");
}

// A negative renewal stands for an empty list and makes the other arguments irrelevant. Otherwise
// index counts from 0 and is shown from 1: index 1 of 3 gives "( 2/ 3)". A count of 0 leaves the
// counter out, and a positive renewal adds the star mark.
void seqCardRestoration::store_accesscode(int renewal, unsigned long cardId, int index, int count) {
  if (renewal < 0) {
    std::snprintf(szAccessCode, sizeof szAccessCode, "SELECT ACCESS CODE : [NO DATA]");
    return;
  }
  char grouped[tclcard::kGroupedCodeSize] = {};
  tclcard::groupedAccessCode(static_cast<uint32_t>(cardId), grouped);
  char counter[12] = {};
  if (count > 0) {
    // At most ten slots: two digits each.
    std::snprintf(counter, sizeof counter, "(%2u/%2u)", static_cast<unsigned>(index + 1) % 100u,
                  static_cast<unsigned>(count) % 100u);
  }
  std::snprintf(szAccessCode, sizeof szAccessCode, "SELECT ACCESS CODE : %s %s%s", grouped, counter,
                renewal > 0 ? " [*]" : "");
}

// Null shows as dashes, here and in setresult. Text too long for the line is cut by snprintf and
// still terminated.
void seqCardRestoration::setstatus(const char* text) {
  std::snprintf(szStatus, sizeof szStatus, "STATUS : %s", text != nullptr ? text : "----");
}

void seqCardRestoration::setresult(const char* text) {
  std::snprintf(szResult, sizeof szResult, "RESULT : %s", text != nullptr ? text : "----");
}

// Must run before a procedure starts. tickInitialize leaves slStep alone, so without this a second
// restoration would resume at the step where the last one ended, with that job's result still in
// the descriptor.
void seqCardRestoration::initrestore() {
  jobDescCard.reset();
  slStep = 0;
  slErrorKind = kERR_NONE;
}

void seqCardRestoration::onCreate(void*) {
  // Everything is set by the list step; the buffers start terminated for a draw before it.
  szAccessCode[0] = szStatus[0] = szResult[0] = szUserName[0] = '\0';
  slCount = slSelected = slStep = slCursor = slCharaId = slStartTime = 0;
  slErrorKind = kERR_NONE;
  bUnitAlive = false;
  pData = nullptr;
  setPhase(kPHASE_LIST);
}

// Serves both as the first phase and as the end of every procedure. Reading the slots again makes
// an erased one disappear, and since positions in the list may have shifted, the selection goes
// back to the first entry.
void seqCardRestoration::tickInitialize() {
  std::memset(&aCardID, 0, sizeof aCardID);
  cBackup* backup = backupMemory();
  slCount = backup != nullptr ? backup->getCardBackup().getQueryResidentsAsSaveFailure(&aCardID) : 0;
  // slSelected is kept below slCount and indexes the list's arrays, so the count must not exceed
  // the number of slots.
  if (slCount > cCardBackup::kSlots) slCount = cCardBackup::kSlots;
  slSelected = 0;
  if (slCount <= 0) {
    store_accesscode(-1, 0, 0, 0);
  } else {
    store_accesscode(aCardID.aucRenew[0], aCardID.aulCardId[0], 0, slCount);
  }
  // Sampled here and not on each menu tick. RESTORE goes by this value until the list is built
  // again.
  bUnitAlive = cardAlive();
  slCursor = kCURSOR_SELECT;
  setstatus("----");
  setresult("----");
  setPhase(kPHASE_MENU);
}

// Moves the cursor first and then handles start, so both keys in one tick act on the new row. Up
// wins over down, and the cursor stops at either end instead of wrapping.
void seqCardRestoration::tickSelect() {
  const cUi* ui = tInterfaceSupport<cUi>::pInstance;
  const uint32_t pressed = ui != nullptr ? ui->ulTrg : 0u;
  if ((pressed & kKEY_UP) != 0) {
    if (slCursor > kCURSOR_SELECT) --slCursor;
  } else if ((pressed & kKEY_DOWN) != 0) {
    if (slCursor < kCURSOR_EXIT) ++slCursor;
  }
  if ((pressed & kKEY_START) == 0) return;
  switch (slCursor) {
    case kCURSOR_SELECT:
      if (slCount > 0) {
        // Wraps after the last slot: with three slots, position 2 is followed by 0.
        slSelected = (slSelected + 1) % slCount;
        store_accesscode(aCardID.aucRenew[slSelected], aCardID.aulCardId[slSelected], slSelected, slCount);
      } else {
        store_accesscode(-1, 0, 0, 0);
      }
      break;
    case kCURSOR_RESTORE:
      if (bUnitAlive && slCount > 0) {
        // The slot's renewal mark decides the procedure: nonzero clears the flag on the card, zero
        // writes the kept data back. One choice never runs both.
        setPhase(aCardID.aucRenew[slSelected] != 0 ? kPHASE_CLEAR_FLAG : kPHASE_REWRITE);
        initrestore();
      }
      break;
    case kCURSOR_CLEAR_DATA:
      setPhase(kPHASE_CLEAR_DATA);
      break;
    case kCURSOR_EXIT:
      setPhase(kPHASE_END);
      break;
    default:
      break;
  }
}

// Runs one phase per tick. The list phase leads to the menu, the menu to a procedure, and a
// finished procedure back to the menu through tickInitialize. A phase set during a tick takes
// effect on the next one.
void seqCardRestoration::onTick(void*) {
  switch (slPhase) {
    case kPHASE_LIST:
      tickInitialize();
      break;
    case kPHASE_MENU:
      if (devexit::requested()) kill();
      tickSelect();
      break;
    case kPHASE_REWRITE:
      tickRestration();
      break;
    case kPHASE_CLEAR_DATA:
      tickClearData();
      break;
    case kPHASE_CLEAR_FLAG:
      tickClearFlag();
      break;
    case kPHASE_END:
      kill();
      break;
    default:
      break;
  }
}

// The procedure is entered once per tick and returns false while it has work left. True means it
// is over, whether it succeeded or failed.
void seqCardRestoration::tickRestration() {
  if (restore_rewrite()) tickInitialize();
}

void seqCardRestoration::tickClearFlag() {
  if (restore_clearflag()) tickInitialize();
}

void seqCardRestoration::tickClearData() {
  restore_cleardata();
  tickInitialize();
}

void seqCardRestoration::restore_cleardata() {
  cBackup* backup = backupMemory();
  if (backup == nullptr || slCount <= 0 || slSelected < 0 || slSelected >= slCount) return;
  // The list position is not the slot number. The entry's aucSlot value names the slot in the
  // backup, and the same mapping is used by both card procedures.
  backup->getCardBackup().eraseAsSaveFailure(aCardID.aucSlot[slSelected]);
  backup->update();
}

// ---- The card procedures ----

bool seqCardRestoration::jobDone() const { return jobDescCard.getState() == cJobDesc::kSTATE_DONE; }

// Tells how a finished job ended, so callers ask jobDone first. A missing card object counts as an
// error.
bool seqCardRestoration::inError() const {
  const cCardIF* card = Card();
  return card == nullptr || card->_status == cCardIF::kSTATUS_FAILED;
}

// A request still running (a cancelled load ending) is waited for before the next one; a
// cancel that reached the unit before the load itself was dropped there, so it is sent again.
bool seqCardRestoration::reportable() {
  if (jobDescCard.isFinished()) return true;
  // Card() is not tested here because both procedures return before their steps when it is null.
  if (slErrorKind == kERR_CANCELLED) Card()->reqCancel();
  return false;
}

// Records the error and sends the procedure to step -1, which reports it. It does not stop the
// caller, which has to return or go on to its switch by itself.
void seqCardRestoration::fail(int32_t kind) {
  slErrorKind = kind;
  slStep = -1;
}

bool seqCardRestoration::finish() {
  setresult("----");
  setstatus("----");
  return true;
}

// The descriptor is reset and used again, so the previous request must have ended before this is
// called. The next argument is the caller's step that waits for the ejection: 6 in
// restore_rewrite, 4 in restore_clearflag.
void seqCardRestoration::eject(const char* result, int32_t next) {
  setresult(result);
  setstatus("EJECT");
  jobDescCard.reset();
  Card()->reqEject(&jobDescCard);
  slStep = next;
}

// Steps 0 and 1 of both procedures: ask for the card, then wait for it to be loaded (ten
// seconds without a card cancels the request).
bool seqCardRestoration::loadSteps() {
  cCardIF* card = Card();
  if (slStep == 0) {
    card->_wait_insert = true;
    card->reqLoad(&jobDescCard);
    setstatus("INSERT THE CARD REQUIRES RESTORING");
    slStartTime = now();
    slStep = 1;
    return true;
  }
  if (slStep != 1) return false;
  // Checked before the time limit, so a load that ends just as the ten seconds run out still
  // counts.
  if (jobDone()) {
    if (!inError()) {
      setstatus("READING");
      card->_wait_insert = false;
      card->readHeader();
      slStep = 2;
    } else {
      fail(card->_error_code == kCARD_ERR_NO_UNIT_A || card->_error_code == kCARD_ERR_NO_UNIT_B ? kERR_NO_RESPONSE
                                                                                                 : kERR_OTHER);
    }
    return true;
  }
  // An inserted card stops the limit from applying, however long its load takes. With a start at
  // 100 and no card, the cancel goes out at 110. The job may still be running then, which is why
  // step -1 waits for it.
  if (now() - slStartTime >= kInsertWaitSeconds && !card->isInserted()) {
    card->reqCancel();
    fail(kERR_CANCELLED);
  }
  return true;
}

// The selected slot's kept data, when it belongs to the inserted card and its length holds
// what the face prints; the error otherwise (nothing is taken out then).
bool seqCardRestoration::takeSlot(uint32_t* length) {
  cCardIF* card = Card();
  cBackup* backup = backupMemory();
  uint32_t id = 0, value = 0;
  const int32_t slot = aCardID.aucSlot[slSelected];
  // The card in the unit must be the one the slot was kept for. Otherwise one player's data would
  // be written onto another's card.
  if (backup == nullptr || !backup->getCardBackup().isResidentAsSaveFailure(slot, &id, &value, length) ||
      id != static_cast<uint32_t>(card->getCardID())) {
    fail(kERR_DIFFERENT);
    return false;
  }
  // The lower bound is 160 + 31 = 191 bytes, so the name read later lies wholly inside the kept
  // data.
  if (*length > cCardBackup::kDataSize || *length < kMinDataLength) {
    fail(kERR_OTHER);
    return false;
  }
  return true;
}

// Steps 0 and 1 load the card, 2 posts the write, 3 waits for it, 4 prints, 5 waits for the print
// and ejects, and 6 waits for the ejection. Step 7 delays another ejection, 8 holds the
// no-response message, and 9 and 10 close. Step -1 reports an error and chooses where to go on.
bool seqCardRestoration::restore_rewrite() {
  cCardIF* card = Card();
  if (card == nullptr) {
    setresult("ERROR");
    setstatus("----");
    return true;
  }
  // Later steps and step -1 are left out on purpose. Failing again there would replace the
  // recorded error, or restart the wait of step 8 on each tick while the unit stays silent.
  if (!card->isCardIFAlive() && slStep >= 0 && slStep <= 5) fail(kERR_NO_RESPONSE);
  switch (slStep) {
    case 0:
    case 1:
      loadSteps();
      return false;
    case 2: {
      if (card->pollingCard() == 0) return false;
      uint32_t length = 0;
      if (!takeSlot(&length)) return false;
      const int32_t slot = aCardID.aucSlot[slSelected];
      // The copy is a whole slot's size, zero beyond the kept length: the card record the
      // rewrite sends is read in full.
      pData = new uint8_t[cCardBackup::kDataSize]();
      uint32_t flag = 0, stamp = 0, generation = 0;
      uint32_t id = 0;
      // takeSlot keeps the id to itself, so it is read again here, because checking the slot out
      // takes it as an argument.
      backupMemory()->getCardBackup().isResidentAsSaveFailure(slot, &id, nullptr, nullptr);
      if (!backupMemory()->getCardBackup().checkOutAsSaveFailure(slot, id, pData, &flag, &stamp, &generation)) {
        delete[] pData;
        pData = nullptr;
        fail(kERR_OTHER);
        return false;
      }
      card->_update_stamp = stamp;
      card->_flag = flag;
      // Keeps the low 14 bits and sets bit 14: 0x9234 becomes 0x1234, then 0x5234.
      card->_generation = (generation & 0x3FFFu) | 0x4000u;
      // The id and the name are copied out now because pData is freed within this step, while the
      // face is printed in step 4.
      slCharaId = static_cast<int32_t>(le32(pData + kCharaIdOffset));
      size_t n = 0;
      // Stops at a zero byte or after 31 characters, so the terminator fits in the 32 bytes of
      // szUserName.
      while (n < kNameLength && pData[kNameOffset + n] != 0) {
        szUserName[n] = static_cast<char>(pData[kNameOffset + n]);
        ++n;
      }
      szUserName[n] = '\0';
      const bool posted = card->rewriteCard(pData);
      delete[] pData;
      pData = nullptr;
      setstatus("WRITING");
      if (posted) {
        slStep = 3;
      } else {
        fail(kERR_WRITE);
      }
      return false;
    }
    case 3: {
      // Zero means the write is still running, a positive value that it is done, and a negative
      // one that it failed.
      const int polled = card->pollingCard();
      if (polled > 0) {
        slStep = 4;
      } else if (polled < 0) {
        fail(kERR_WRITE);
      }
      return false;
    }
    case 4: {
      card->clearBmp();
      char issuer[] = " (Data will be printed at the next play.)";
      card->setIssuerName(issuer);
      card->setCharaID(slCharaId);
      card->setUserName(szUserName);
      jobDescCard.reset();
      card->reqPrint(&jobDescCard, 0);
      setstatus("PRINTING");
      slStep = 5;
      return false;
    }
    case 5:
      if (!jobDone()) return false;
      setresult("FINISHED NORMALLY");
      setstatus("EJECT");
      jobDescCard.reset();
      card->reqEject(&jobDescCard);
      slStep = 6;
      return false;
    case 6:
      if (!jobDone()) return false;
      if (!inError()) return finish();
      slStartTime = now();
      // A job that reports a failed ejection goes to the close in step 9. Other errors go through
      // step 7 and try the ejection again. Both waits count from the start time set just above.
      slStep = static_cast<uint32_t>(jobDescCard.slResult) == kCARD_JOB_EJECT_FAILED ? 9 : 7;
      return false;
    case 7:
      if (now() - slStartTime < kRetrySeconds) return false;
      jobDescCard.reset();
      card->reqEject(&jobDescCard);
      slStep = 6;
      return false;
    case 8:
      return now() - slStartTime >= kRetrySeconds ? finish() : false;
    case 9:
      // With whole seconds and this comparison, a start at 100 still waits at 103 and goes on at
      // 104.
      if (now() - slStartTime <= kCloseWaitSeconds) return false;
      jobDescCard.reset();
      card->reqClose(&jobDescCard);
      slStartTime = now();
      slStep = 10;
      return false;
    case 10:
      if (!jobDone()) return false;
      if (!inError()) return finish();
      // Closing is asked for again after each failure, and the procedure stays in this step until
      // a close ends without error.
      jobDescCard.reset();
      card->reqClose(&jobDescCard);
      return false;
    case -1:
      if (!reportable()) return false;
      switch (slErrorKind) {
        case kERR_READ:
          eject("READ ERROR", 6);
          break;
        case kERR_DIFFERENT:
          eject("DIFFERENT ACCESS CODE", 6);
          break;
        case kERR_WRITE:
          eject("WRITE ERROR", 6);
          break;
        case kERR_CANCELLED:
          eject("CANCELLED", 6);
          break;
        // No ejection is asked of a unit that does not answer. The message stays for kRetrySeconds
        // in step 8, which needs the start time set here.
        case kERR_NO_RESPONSE:
          setresult("CARD R/W UNIT NO RESPONSES");
          setstatus("----");
          slStartTime = now();
          slStep = 8;
          break;
        default:
          setresult("ERROR");
          setstatus("----");
          slStep = 10;
          break;
      }
      return false;
    default:
      return finish();
  }
}

// Loads the card as restore_rewrite does, but changes only a counter on it and prints nothing. Its
// step numbers after 2 have their own meaning: 4 waits for the ejection, 5 holds the no-response
// message and 6 waits for a close.
bool seqCardRestoration::restore_clearflag() {
  cCardIF* card = Card();
  if (card == nullptr) {
    setresult("ERROR");
    setstatus("----");
    return true;
  }
  if (!card->isCardIFAlive() && slStep >= 0 && slStep <= 3) fail(kERR_NO_RESPONSE);
  switch (slStep) {
    case 0:
    case 1:
      loadSteps();
      return false;
    case 2: {
      if (card->pollingCard() == 0) return false;
      cBackup* backup = backupMemory();
      uint32_t id = 0, value = 0, length = 0;
      // The test on the card's id is the same as in takeSlot, but the kept length is not limited
      // here because no kept data is written.
      if (backup == nullptr ||
          !backup->getCardBackup().isResidentAsSaveFailure(aCardID.aucSlot[slSelected], &id, &value, &length) ||
          id != static_cast<uint32_t>(card->getCardID())) {
        fail(kERR_DIFFERENT);
        return false;
      }
      // The lowest bit of counter 2 is the flag, so an even count needs no write. If it reads 5
      // and setCounter brings it to 4, the loop ends. If it still reads 5, the step fails.
      while ((card->getCounter(2) & 1) != 0) {
        const int before = card->getCounter(2);
        card->setCounter(2);
        // A counter the unit does not move is a failed write, not a reason to spin.
        if (card->getCounter(2) == before) {
          fail(kERR_WRITE);
          return false;
        }
      }
      setstatus("WRITING");
      slStep = 3;
      return false;
    }
    case 3:
      eject("FINISHED NORMALLY", 4);
      return false;
    case 4:
      if (!jobDone()) return false;
      if (!inError()) return finish();
      // A failed ejection is repeated at once, without the pause that restore_rewrite makes in its
      // step 7.
      jobDescCard.reset();
      card->reqEject(&jobDescCard);
      return false;
    case 5:
      return now() - slStartTime > kCloseWaitSeconds ? finish() : false;
    case 6:
      if (!jobDone()) return false;
      if (!inError()) return finish();
      jobDescCard.reset();
      card->reqClose(&jobDescCard);
      return false;
    case -1:
      if (!reportable()) return false;
      switch (slErrorKind) {
        case kERR_READ:
          eject("READ ERROR", 4);
          break;
        case kERR_DIFFERENT:
          eject("DIFFERENT ACCESS CODE", 4);
          break;
        case kERR_WRITE:
          eject("WRITE ERROR", 4);
          break;
        case kERR_CANCELLED:
          eject("CANCELLED", 4);
          break;
        case kERR_NO_RESPONSE:
          setresult("CARD R/W UNIT NO RESPONSES");
          setstatus("----");
          slStartTime = now();
          slStep = 5;
          break;
        default:
          setresult("ERROR");
          setstatus("----");
          // The close is posted here, so that step 6 has a request of its own to wait for.
          jobDescCard.reset();
          card->reqClose(&jobDescCard);
          slStep = 6;
          break;
      }
      return false;
    default:
      return finish();
  }
}

// While a procedure runs the menu stays on screen without its cursor, since the keys are not read
// then. The four menu rows start at kRow, and the status and result lines follow after one empty
// row.
void seqCardRestoration::onDraw(void*) {
  if (slPhase == kPHASE_LIST || slPhase == kPHASE_END) return;
  const bool menu = slPhase == kPHASE_MENU;
  for (int32_t i = 0; i < 4; ++i) {
    const bool here = menu && i == slCursor;
    _sFix::put(kColumn, kRow + i, here ? _sFix::kFIX_COLOR_YELLOW : _sFix::kFIX_COLOR_WHITE, "%s%s",
               here ? "> " : "  ", i == 0 ? szAccessCode : kMenu[i]);
  }
  _sFix::put(kColumn, kRow + 5, _sFix::kFIX_COLOR_WHITE, "  %s", szStatus);
  _sFix::put(kColumn, kRow + 6, _sFix::kFIX_COLOR_WHITE, "  %s", szResult);
}
