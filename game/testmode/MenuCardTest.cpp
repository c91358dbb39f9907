// The card unit's test page and its step machines.
#include "game/testmode/MenuCardTest.h"

#include "game/playerdata/BrisaLib.h"
#include "game/playerdata/CardError.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/PrintImage.h"
#include "game/playerdata/RealCardIF.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclIntegerItem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclTitleItem.h"
#include "game/util/System.h"
#include "platform/Trace.h"

#include <cstdio>
#include <cstring>
#include <memory>

// Runs the card unit's test page: a click on a test sets g_enmCurrentWork, and OnTick then
// advances that test on each tick while the unit answers. A test is a table of Step rows that
// run() works through, with its progress kept in the shared pollCard. A posted command is polled
// with auto_wait() until it ends, and complete() then picks the next row from the code it
// returned. Rows report through pollCard.result: 1 ends the test, while -1 and 2 make OnTick show
// a result and move on to the following row.
int32_t g_enmCurrentWork = kCARD_WORK_NONE;
// The one task state for all the tests, so only one can run at a time; it is reset when a test
// starts.
cCardPollingTask pollCard;
// Scratch copy of the unit's card buffer, refilled by copyCardImage() before each use.
uint8_t _sCardImage[tclcard::kImageSize] = {};

namespace {

uint8_t g_nClickReset = 0;
uint8_t g_nClickCheckCardRead = 0;
uint8_t g_nClickCheckCardWrite = 0;
uint8_t g_nClickCheckPrinter = 0;
uint8_t g_nClickCheckStocker = 0;
uint8_t g_nClickCleanRoller = 0;
uint8_t g_nClickCleanStocker = 0;
uint8_t g_nClickErasePrint = 0;
// Entry i starts work i + 1, so the order must agree with the kCARD_WORK_ values that OnTick
// switches on, and with kTestCaptions.
uint8_t* const kRequests[TCL_MENU_CARD_TEST_ORVO::kTests] = {
    &g_nClickReset,        &g_nClickCheckCardRead, &g_nClickCheckCardWrite, &g_nClickCheckPrinter,
    &g_nClickCheckStocker, &g_nClickCleanRoller,   &g_nClickCleanStocker,   &g_nClickErasePrint,
};
const char* const kTestCaptions[TCL_MENU_CARD_TEST_ORVO::kTests] = {
    "RESET UNIT",     "CHECK CARD READ", "CHECK CARD WRITE", "CHECK PRINTER",
    "CHECK STOCKER", "CLEAN ROLLER",    "CLEAN STOCKER",    "ERASE PRINT",
};
// Entry i shows bit i of the first byte from getrps(), so the order is that of the bits.
const char* const kSensorFormats[TCL_MENU_CARD_TEST_ORVO::kSensors] = {
    "SENSOR (PT1)       : %s", "SENSOR (PT3)       : %s", "SENSOR (PT4)       : %s", "SENSOR (PT5)       : %s",
    "SENSOR (PT6)       : %s", "SENSOR (DISPENSER) : %s", "SENSOR (SHUTTER1)  : %s", "SENSOR (SHUTTER2)  : %s",
};

int g_nItemIndexFirstTest = -1;
int g_nItemIndexExit = -1;
int g_nItemIndexStatus = -1;
int g_nItemIndexResult = -1;
int g_nItemIndexSensor[TCL_MENU_CARD_TEST_ORVO::kSensors] = {};
int g_nItemIndexGuide = -1;
// Slot that backup() got for its record; the kDONE_DROP row of the write check erases it.
int32_t g_nBackupSlot = 0;

// What a step does.
enum ACTION : uint8_t {
  kPOST,       // posts command and argument
  kRESULT,     // sets the result
  kCOPY,       // the read check's classification (and 0x4109: on to the NG eject)
  kADVANCE,    // no command; the step advances
  kBACKUP,     // the write check's backup
  kDONE_DROP,  // result 1, the backup record dropped
  kPRINT_TEST, // the test pattern stored, then the post
  kERASE,      // a blank face and its area stored, then the post
};

// One row of a test. On a post, command and argument go to the unit, while mode and errorStep are
// copied to the task for complete() to use. Only kRESULT rows read the result field.
struct Step {
  const char* text;  // null: none
  ACTION action;
  uint8_t command;
  uint32_t argument;
  // How strictly a nonzero code is judged: 0 never leaves the normal order, and 1 to 3 are the
  // cases in complete().
  int32_t mode;
  // Row to go to on an error, counted from 0; -1 means none. Inserting a row shifts these numbers,
  // and also the row numbers set in run() and backup().
  int32_t errorStep;
  int32_t result;
};

constexpr uint8_t kInit = 16, kPrint = 21, kPrintArea = 22, kStocker = 25, kCleanStocker = 29, kLoad = 128,
                  kHeader = 130, kBody = 132, kWriteBody = 133, kEject = 138, kCleanRoller = 139, kWriteHeader = 142;
constexpr char kInsert[] = "INSERT THE CARD THAT REQUIRES CHECKING";
constexpr char kOkEject[] = "OK EJECTED. REMOVE THE CARD";
constexpr char kNgEject[] = "NG EJECTED. REMOVE THE CARD";

// Row 0 goes on to row 1, or to row 3 on an error. Row 3 reports -1, after which OnTick shows the
// error and steps to row 4, whose result 1 ends the test. An "ERROR" row therefore needs a row
// after it.
const Step kReset[] = {
    {"INITIALIZING", kPOST, kInit, 1, 1, 3, 0},
    {"DONE", kPOST, kEject, 0, 1, 3, 0},
    {"---", kRESULT, 0, 0, 0, -1, 1},
    {"ERROR", kRESULT, 0, 0, 0, -1, -1},
    {nullptr, kRESULT, 0, 0, 0, -1, 1},
};
// A header error goes to row 3, which still classifies the card; other errors go to row 6. Rows 4
// and 5 are the good ending. Rows 7 and 8 eject the card as NG and are reached by the step that
// OnTick adds to row 6.
const Step kRead[] = {
    {kInsert, kPOST, kLoad, 0, 2, 6, 0},
    {"READING HEADER...", kPOST, kHeader, 0, 2, 3, 0},
    {"READING BODY...", kPOST, kBody, 0x1FFF, 1, 6, 0},
    {nullptr, kCOPY, 0, 0, 0, -1, 2},
    {kOkEject, kPOST, kEject, 0, 1, 6, 0},
    {"DONE", kRESULT, 0, 0, 0, -1, 1},
    {"ERROR", kRESULT, 0, 0, 0, -1, -1},
    {kNgEject, kPOST, kEject, 0, 0, -1, 0},
    {"DONE", kRESULT, 0, 0, 0, -1, 1},
};
// The backup in row 4 comes before the writes in rows 5 and 6, and only row 9, after a good eject,
// drops the record. A test that ends through row 10 leaves it in the backup.
const Step kWrite[] = {
    {kInsert, kPOST, kLoad, 0, 2, 10, 0},
    {"READING HEADER...", kPOST, kHeader, 0, 2, 3, 0},
    {"READING BODY...", kPOST, kBody, 0x1FFF, 3, 10, 0},
    {nullptr, kADVANCE, 0, 0, 0, -1, 0},
    {"BACKUP...", kBACKUP, 0, 0, 0, -1, 0},
    {"WRITING HEADER...", kPOST, kWriteHeader, 0, 2, 7, 0},
    {"WRITING BODY...", kPOST, kWriteBody, 0xE20011, 3, 10, 0},
    {nullptr, kRESULT, 0, 0, 0, -1, 2},
    {kOkEject, kPOST, kEject, 0, 1, 10, 0},
    {"DONE", kDONE_DROP, 0, 0, 0, -1, 1},
    {"ERROR", kRESULT, 0, 0, 0, -1, -1},
    {kNgEject, kPOST, kEject, 0, 0, -1, 0},
    {"DONE", kRESULT, 0, 0, 0, -1, 1},
};
// Errors end in rows 4 and 5, and no eject is posted on that way.
const Step kPrinter[] = {
    {"INSERT THE DISPOSABLE CARD", kPOST, kLoad, 0, 2, 4, 0},
    {"MAKING IMAGE (WAIT MOMENTS) ...", kPRINT_TEST, kPrint, 0, 1, 4, 0},
    {kOkEject, kPOST, kEject, 0, 1, 4, 0},
    {"DONE", kRESULT, 0, 0, 0, -1, 1},
    {"ERROR", kRESULT, 0, 0, 0, -1, -1},
    {"DONE", kRESULT, 0, 0, 0, -1, 1},
};
const Step kErase[] = {
    {"INSERT CARD", kPOST, kLoad, 0, 2, 4, 0},
    {"ERASING ...", kERASE, kPrintArea, 3, 1, 4, 0},
    {kOkEject, kPOST, kEject, 0, 1, 4, 0},
    {"DONE", kRESULT, 0, 0, 0, -1, 1},
    {"ERROR", kRESULT, 0, 0, 0, -1, -1},
    {"DONE", kRESULT, 0, 0, 0, -1, 1},
};
const Step kStock[] = {
    {"DRAWING OUT", kPOST, kStocker, 0, 2, 3, 0},
    {"OK. REMOVE THE CARD AND PLACE BACK INTO STOCKER", kPOST, kEject, 0, 1, 3, 0},
    {"DONE", kRESULT, 0, 0, 0, -1, 1},
    {"ERROR", kRESULT, 0, 0, 0, -1, -1},
    {"DONE", kRESULT, 0, 0, 0, -1, 1},
};
// Mode 0 ignores the command's code, so the test ends with "DONE" whatever the unit returned. The
// stocker roller table works the same way.
const Step kRoller[] = {
    {"CLEANING UNIT ROLLER", kPOST, kCleanRoller, 0, 0, -1, 0},
    {"DONE", kRESULT, 0, 0, 0, -1, 1},
};
const Step kStockerRoller[] = {
    {"CLEANING STOCKER ROLLER", kPOST, kCleanStocker, 0, 0, -1, 0},
    {"DONE", kRESULT, 0, 0, 0, -1, 1},
};

// A command's end, with the error mode's redirection of the step.
void complete(cCardPollingTask* task, int code) {
  task->busy = false;
  task->pendingTicks = 0;
  // The step is moved on first; the error modes below then replace it where the code calls for
  // that.
  const int32_t advanced = task->advance ? task->step + 1 : task->step;
  task->step = advanced;
  if (code == 0) {
    task->ret = 0;
    task->retSub = 0;
    return;
  }
  _pSbrisa->getretcode(task->ret, task->retSub);
  const bool hasError = task->errorStep >= 0;
  switch (task->errorMode) {
    case 1:
      // Codes below 128 are let through. In the reset test a code of 4 on row 0 goes on to row 1,
      // while 130 goes to row 3.
      if (code >= 128 && hasError) task->step = task->errorStep;
      break;
    case 2:
      // As mode 1, but 3, 4, 5 and 7 are errors too: a load in the read check that ends with 3
      // goes to row 6.
      if ((code >= 128 || code == 3 || code == 4 || code == 5 || code == 7) && hasError) task->step = task->errorStep;
      break;
    case 3:
      // The reverse of the other modes: only these codes are accepted, and any other nonzero code
      // is an error. In the write check, 0x91 on the body write goes on to row 7 and 0x90 goes to
      // row 10.
      if (code == 0x91 || code == 0x92 || code == 0x93 || code == 4 || code == 5) {
        task->step = advanced;
      } else if (hasError) {
        task->step = task->errorStep;
      }
      break;
    default:
      break;
  }
}

// Posts; a refused post leaves the step as it is, so that the next call posts again.
void post(cCardPollingTask* task, const Step& s) {
  if (!_pSbrisa->execcmd(s.command, s.argument)) return;
  if (!task->busy) {
    // Set back for the new command before auto_wait() is first called for it.
    _pSbrisa->m_WaitState = 0;
    task->busy = true;
    task->errorMode = s.mode;
  }
  task->errorStep = s.errorStep;
  task->advance = true;
  task->pendingTicks = 0;
}

void copyCardImage() {
  // Cleared first, so that without a unit, or where the buffer is not filled, the image reads as
  // zeros and not as the card before.
  std::memset(_sCardImage, 0, sizeof _sCardImage);
  if (_pSbrisa != nullptr) _pSbrisa->getcardbuffer(_sCardImage, 0, static_cast<int>(sizeof _sCardImage));
}

void storeImage(const cPrintImage& image) {
  // The exported array is owned here and freed on return; a null export leaves the unit's image as
  // it was.
  std::unique_ptr<uint8_t[]> packed(image.exportImage());
  if (packed != nullptr) _pSbrisa->setimagebuffer(packed.get(), true);
}

void backup(cCardPollingTask* task) {
  zuvo::trace("ret=%d retsub=%d", task->ret, task->retSub);
  copyCardImage();
  if (tclcard::version(_sCardImage, sizeof _sCardImage) == tclcard::kPredecessorVersion) {
    task->result = 2;
    // OnTick adds one after showing the result, so the test goes on at row 11, the NG eject.
    // Nothing has been backed up or written by then.
    task->step = 10;
    return;
  }
  // Moved on before the early returns below, so the test continues with the writes even when no
  // record is made.
  ++task->step;
  if (task->ret == 4) return;
  cSystem* system = cSystem::_pInstance;
  if (system == nullptr) return;
  cCardBackup& cards = system->Backup.getCardBackup();
  const uint32_t uid = _pSbrisa->getuid();
  // Done while the card still holds its old data: if a later write fails, the image just read is
  // in the backup. The slot returned here is the one changed below and erased at the end of a good
  // test.
  const int32_t slot = cards.checkInAsSaveFailure(uid, tclcard::cardId(_sCardImage, sizeof _sCardImage), true,
                                                  _pSbrisa->getflag(), _pSbrisa->getupdatestamp(),
                                                  _pSbrisa->getgeneration(), _sCardImage, sizeof _sCardImage);
  g_nBackupSlot = slot;
  system->Backup.update();
  cards.changeRenewToSaveFailure(slot, uid, _sCardImage, sizeof _sCardImage);
  system->Backup.update();
}

// One call runs at most one row. When a command ends, the next row runs in the same call, but the
// status text was taken before that, so it follows one tick later. The return value is 0 on every
// path; outcomes are left in the task.
int run(const Step* table, int count, cCardPollingTask* task, const char** status) {
  if (task->step >= 0 && task->step < count && table[task->step].text != nullptr) *status = table[task->step].text;
  if (_pSbrisa == nullptr) return 0;
  if (task->busy) {
    const int code = _pSbrisa->auto_wait();
    // A negative code means the command is still running. Each such call adds to pendingTicks,
    // which OnTick checks against its limit.
    if (code < 0) {
      task->ret = 0;
      task->retSub = 0;
      ++task->pendingTicks;
      return 0;
    }
    complete(task, code);
  }
  if (task->step < 0 || task->step >= count) return 0;
  const Step& s = table[task->step];
  switch (s.action) {
    case kPOST:
      post(task, s);
      break;
    case kRESULT:
      // The step stays where it is: OnTick reads the result, then either ends the test or moves on
      // itself.
      task->result = s.result;
      break;
    case kCOPY:
      copyCardImage();
      task->result = 2;
      // OnTick adds one after showing the verdict, so 6 leads to row 7, the NG eject, and passes
      // over the "ERROR" row.
      if (tclcard::version(_sCardImage, sizeof _sCardImage) == tclcard::kPredecessorVersion) task->step = 6;
      break;
    case kADVANCE:
      ++task->step;
      break;
    case kBACKUP:
      backup(task);
      break;
    case kDONE_DROP:
      task->result = 1;
      if (cSystem* system = cSystem::_pInstance; system != nullptr) {
        system->Backup.getCardBackup().eraseAsSaveFailure(g_nBackupSlot);
        system->Backup.update();
      }
      break;
    case kPRINT_TEST: {
      // The image must be in the unit before the print is posted. If the post is refused the step
      // stays, and the next tick builds and stores the image again.
      if (!task->busy) {
        auto image = std::make_unique<cPrintImage>();
        image->setTestPattern();
        storeImage(*image);
      }
      post(task, s);
      break;
    }
    case kERASE: {
      if (!task->busy) {
        auto image = std::make_unique<cPrintImage>();
        image->clear();
        storeImage(*image);
        // The area is set after the blank image is stored and before kPrintArea is posted.
        _pSbrisa->setimagearea(0, 0, 556, 8, true);
      }
      post(task, s);
      break;
    }
  }
  return 0;
}

// The row count comes from the table's own type, so adding a row needs no second change.
template <size_t N>
int runTable(const Step (&table)[N], cCardPollingTask* task, const char** status) {
  return run(table, static_cast<int>(N), task, status);
}

}  // namespace

void cCardPollingTask::reset() {
  step = 0;
  busy = false;
  // With errorStep at -1 this mode redirects nothing; post() sets both from the row.
  errorMode = 1;
  advance = false;
  errorStep = -1;
  ret = 0;
  retSub = 0;
  result = 0;
  pendingTicks = 0;
}

// These functions only tie a table to run(). The caller reads the outcome from the task, since the
// return value is always 0.
int resetunit(cCardPollingTask* task, const char** status) { return runTable(kReset, task, status); }
int checkcardread(cCardPollingTask* task, const char** status) { return runTable(kRead, task, status); }
int checkcardwrite(cCardPollingTask* task, const char** status) { return runTable(kWrite, task, status); }
int checkprinter(cCardPollingTask* task, const char** status) { return runTable(kPrinter, task, status); }
int checkstocker(cCardPollingTask* task, const char** status) { return runTable(kStock, task, status); }
int cleanroller(cCardPollingTask* task, const char** status) { return runTable(kRoller, task, status); }
int cleanstocker(cCardPollingTask* task, const char** status) { return runTable(kStockerRoller, task, status); }
int eraseprint(cCardPollingTask* task, const char** status) { return runTable(kErase, task, status); }

int32_t TCL_MENU_CARD_TEST_ORVO::backupSlot() { return g_nBackupSlot; }

TCL_MENU_CARD_TEST_ORVO::TCL_MENU_CARD_TEST_ORVO() {
  int slot = 0;
  auto add = [&](TCL_ITEM* item) {
    m_pItems[slot++] = item;
    return AddItem(item);
  };
  add(new TCL_TITLE_ITEM("IC CARD R/W & PRINTER TEST"));
  add(new TCL_ITEM(" "));
  g_nItemIndexFirstTest = -1;
  // Without a unit object the test items are left out and g_nItemIndexFirstTest stays -1, which
  // OnTick checks before it touches them.
  if (_pSbrisa != nullptr) {
    for (int i = 0; i < kTests; ++i) {
      const int index = add(new TCL_INTEGER_ITEM(kTestCaptions[i], kRequests[i], 0, 1));
      // Only the first index is kept; OnTick reaches the others by adding to it, so the tests must
      // be added one after another.
      if (i == 0) g_nItemIndexFirstTest = index;
    }
    add(new TCL_ITEM(" "));
  }
  g_nItemIndexExit = add(new TCL_LINK_ITEM("EXIT", nullptr));
  add(new TCL_ITEM(" "));
  const bool alive = _pSbrisa != nullptr && _pSbrisa->isunitalive();
  g_nItemIndexStatus = add(new TCL_ITEM(alive ? "UNIT STATUS : ---" : "UNIT STATUS : NOT FOUND"));
  g_nItemIndexResult = add(new TCL_ITEM("UNIT RESULT : ---"));
  add(new TCL_ITEM(" "));
  for (int i = 0; i < kSensors; ++i) {
    char caption[TCL_ITEM::kCaptionSize];
    std::snprintf(caption, sizeof caption, kSensorFormats[i], "---");
    g_nItemIndexSensor[i] = add(new TCL_ITEM(caption));
  }
  add(new TCL_ITEM(" "));
  g_nItemIndexGuide = add(new TCL_GUIDE_ITEM("SELECT WITH SERVICE BUTTON\n          AND\n     PRESS TEST BUTTON", 0));
  SetCursor(-1);
}

TCL_MENU_CARD_TEST_ORVO::~TCL_MENU_CARD_TEST_ORVO() {
  for (int i = kItemSlots - 1; i >= 0; --i) delete m_pItems[i];
}

void TCL_MENU_CARD_TEST_ORVO::OnEnter() {
  g_enmCurrentWork = kCARD_WORK_NONE;
  // Drops clicks left from an earlier visit, which would otherwise start a test on the first tick.
  for (uint8_t* request : kRequests) *request = 0;
  TCL_MENU::OnEnter();
}

void TCL_MENU_CARD_TEST_ORVO::OnExit() { TCL_MENU::OnExit(); }

// Result -1 shows the error text alone. Result 2 classifies the card, but the error text still
// wins when the unit's code is 128 or more.
void TCL_MENU_CARD_TEST_ORVO::showResult() {
  char text[TCL_ITEM::kCaptionSize];
  char error[TCL_ITEM::kCaptionSize];
  // Codes 3 and 7 are given their numbers here; all others go through translateCardErrorCode().
  const int code = pollCard.ret == 3 ? 426 : pollCard.ret == 7 ? 400 : translateCardErrorCode(pollCard.ret);
  sErrorMsg message{};
  searchCardErrorMsg(message, code);
  std::snprintf(error, sizeof error, "UNIT RESULT : [ERROR:%03d] %s", code,
                message.pName != nullptr ? message.pName : "");
  if (pollCard.result == -1) {
    GetItem(g_nItemIndexResult)->SetCaption(error);
    return;
  }
  // Read again at this point, because commands may have run since the last copy.
  copyCardImage();
  cCardIF* card = Card();
  const int left = card != nullptr ? card->getLeftCount() : 0;
  const char* verdict = tclcard::classify(pollCard.ret, left, _sCardImage, sizeof _sCardImage, nullptr);
  // Mode 3 lets a test go on after codes such as 0x91, which is 145, so such a code can arrive
  // with result 2 and is shown as an error here.
  if (pollCard.ret >= 128) {
    GetItem(g_nItemIndexResult)->SetCaption(error);
    return;
  }
  std::snprintf(text, sizeof text, "UNIT RESULT : %s", verdict);
  GetItem(g_nItemIndexResult)->SetCaption(text);
}

void TCL_MENU_CARD_TEST_ORVO::OnTick(uint32_t flags) {
  const bool alive = _pSbrisa != nullptr && _pSbrisa->isunitalive();
  TCL_ITEM* exitItem = GetItem(g_nItemIndexExit);
  if (g_nItemIndexFirstTest >= 0) {
    for (int i = 0; i < 4; ++i) GetItem(g_nItemIndexFirstTest + i)->SetDisabled(alive ? 0 : 1);
  }

  if (g_enmCurrentWork == kCARD_WORK_NONE) {
    // The first flag set in table order starts its test, and any others are dropped below.
    for (int i = 0; i < kTests; ++i) {
      if (*kRequests[i] == 0) continue;
      g_enmCurrentWork = i + 1;
      if (exitItem != nullptr) exitItem->SetDisabled(1);
      pollCard.reset();
      GetItem(g_nItemIndexResult)->SetCaption("UNIT RESULT : ---");
      break;
    }
  }
  // Cleared on every tick, also during a test, so clicks made meanwhile do not queue up.
  for (uint8_t* request : kRequests) *request = 0;

  char text[TCL_ITEM::kCaptionSize];
  // The running work is neither advanced nor ended, and goes on if the unit answers again. Exit is
  // opened so the operator can leave; OnEnter clears the work on the next visit.
  if (!alive) {
    GetItem(g_nItemIndexStatus)->SetCaption("UNIT STATUS : UNIT NOT FOUND");
    if (exitItem != nullptr) exitItem->SetDisabled(0);
  } else if (g_enmCurrentWork != kCARD_WORK_NONE) {
    const char* status = nullptr;
    switch (g_enmCurrentWork) {
      case kCARD_WORK_RESET: resetunit(&pollCard, &status); break;
      case kCARD_WORK_CHECK_READ: checkcardread(&pollCard, &status); break;
      case kCARD_WORK_CHECK_WRITE: checkcardwrite(&pollCard, &status); break;
      case kCARD_WORK_CHECK_PRINTER: checkprinter(&pollCard, &status); break;
      case kCARD_WORK_CHECK_STOCKER: checkstocker(&pollCard, &status); break;
      case kCARD_WORK_CLEAN_ROLLER: cleanroller(&pollCard, &status); break;
      case kCARD_WORK_CLEAN_STOCKER: cleanstocker(&pollCard, &status); break;
      case kCARD_WORK_ERASE_PRINT: eraseprint(&pollCard, &status); break;
      default: break;
    }
    // pendingTicks starts from 0 at each post, so the limit applies to a single command and not to
    // the whole test.
    if (pollCard.busy && pollCard.pendingTicks >= kPendingLimitTicks) {
      // The unit answers but never finishes the command: the operation ends.
      _pSbrisa->cancel();
      pollCard.reset();
      g_enmCurrentWork = kCARD_WORK_NONE;
      GetItem(g_nItemIndexStatus)->SetCaption("UNIT STATUS : ERROR");
      if (exitItem != nullptr) exitItem->SetDisabled(0);
    } else {
      std::snprintf(text, sizeof text, "UNIT STATUS : %s", status != nullptr ? status : "---");
      GetItem(g_nItemIndexStatus)->SetCaption(text);
      // A final "DONE" row. The result line keeps what showResult() wrote earlier in the test.
      if (pollCard.result == 1) {
        if (exitItem != nullptr) exitItem->SetDisabled(0);
        g_enmCurrentWork = kCARD_WORK_NONE;
      } else if (pollCard.result == -1 || pollCard.result == 2) {
        zuvo::trace("ret=%d retsub=%d", pollCard.ret, pollCard.retSub);
        showResult();
        // The result is cleared and the step moved off its row, or the same row would report again
        // on the next tick. In the read check this leads from the verdict in row 3 to the eject in
        // row 4.
        pollCard.result = 0;
        if (!pollCard.busy) ++pollCard.step;
      }
    }
  }

  if (alive) {
    uint8_t rps1 = 0, rps2 = 0, rps3 = 0;
    _pSbrisa->getrps(rps1, rps2, rps3);
    for (int i = 0; i < kSensors; ++i) {
      // Updated on every tick while the unit answers. A first byte of 0x05 has bits 0 and 2 set,
      // so PT1 and PT4 show ON and the rest OFF.
      std::snprintf(text, sizeof text, kSensorFormats[i], (rps1 & (1u << i)) != 0 ? "ON" : "OFF");
      GetItem(g_nItemIndexSensor[i])->SetCaption(text);
    }
  }
  // The menu gets its flags during a test as well, so the test relies on the disabled exit item
  // and the cleared clicks to run undisturbed.
  TCL_MENU::OnTick(flags);
}
