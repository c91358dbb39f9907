// The force-feedback test page.
#include "game/testmode/MenuForceFeedback.h"

#include "game/app/Application.h"
#include "game/app/Timer.h"
#include "game/input/Feedback.h"
#include "game/input/Ui.h"
#include "game/testmode/TclGeneralIntegerItem.h"
#include "game/testmode/TclLinkItemCustom.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclTitleItem.h"
#include "game/testmode/tcl/TclToggleItem.h"
#include "game/util/Backup_eeprom.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

int8_t g_nForceFeedbackValue = TCL_MENU_FORCE_FEEDBACK_ORVO::kDefaultStrength;
uint8_t g_nFFBTestCenter = 0;
uint8_t g_nFFBTestRight = 0;
uint8_t g_nFFBTestLeft = 0;
uint8_t g_nFFBTestCenterOld = 0;
uint8_t g_nFFBTestRightOld = 0;
uint8_t g_nFFBTestLeftOld = 0;
bool g_isInitializedFFB = false;
int32_t _hTimer = -1;
int32_t _nTimer = 0;
// The game time of the entry, for an entry that got no stopwatch.
int32_t s_nEntryTime = 0;
int32_t s_nCount = 0;
int s_Cursor = 0;

enum ROW : int {
  kRowChecking = 1,
  kRowForce = 3,
  kRowTest = 8,
  kRowExit = 14,
  kRowGuide = 15,
};
// Rows from this one on are disabled until the board is ready.
constexpr int kFirstLockedRow = 2;
constexpr int kDotPeriod = 30;  // frames per dot of "CHECKING"
constexpr int kDotCycle = 6;

const char* const kOffOn[] = {"OFF", "ON", nullptr};

cFeedback* driver() { return cFeedback::pInstance; }

void servoOff() {
  if (driver() != nullptr) driver()->servoOff();
}

void servoOn() {
  if (driver() != nullptr) driver()->servoOn();
}

void torque(TQ_DIR dir, int power) {
  if (driver() != nullptr) driver()->addTorque(dir, power);
}

}  // namespace

TCL_MENU_FORCE_FEEDBACK_ORVO::TCL_MENU_FORCE_FEEDBACK_ORVO() {
  struct Row {
    TCL_ITEM* item;
    bool disabled;
  };
  const Row rows[] = {
      {new TCL_TITLE_ITEM("FORCE FEEDBACK"), false},
      {new TCL_ITEM("CHECKING..."), false},
      {new TCL_ITEM("(MIN 0 : MAX 10 : DEFAULT 4)"), true},
      {new TCL_ITEM("FORCE    =  0"), true},
      {new TCL_ITEM(" "), true},
      {new TCL_GENERAL_INTEGER_ITEM("UP", &g_nForceFeedbackValue, 0, 10, 1), true},
      {new TCL_GENERAL_INTEGER_ITEM("DOWN", &g_nForceFeedbackValue, 0, 10, -1), true},
      {new TCL_ITEM(" "), false},
      {new TCL_ITEM("FORCE TEST (FORCE =  4)"), true},
      {new TCL_ITEM(" "), false},
      {new TCL_TOGGLE_ITEM("CENTER   ", &g_nFFBTestCenter, kOffOn), true},
      {new TCL_TOGGLE_ITEM("RIGHT    ", &g_nFFBTestRight, kOffOn), true},
      {new TCL_TOGGLE_ITEM("LEFT     ", &g_nFFBTestLeft, kOffOn), true},
      {new TCL_ITEM(" "), false},
      {new TCL_LINK_ITEM_CUSTOM("EXIT", nullptr), true},
      {new TCL_GUIDE_ITEM("SELECT WITH SERVICE BUTTON\n          AND\n     PRESS TEST BUTTON", 0), false},
  };
  int slot = 0;
  for (const Row& row : rows) {
    row.item->SetDisabled(row.disabled ? 1 : 0);
    m_pItems[slot++] = row.item;
    AddItem(row.item);
  }
  showGuide(false);
  SetCursor(-1);
}

TCL_MENU_FORCE_FEEDBACK_ORVO::~TCL_MENU_FORCE_FEEDBACK_ORVO() {
  for (int i = kItemSlots - 1; i >= 0; --i) delete m_pItems[i];
}

int8_t TCL_MENU_FORCE_FEEDBACK_ORVO::getStrength() { return g_nForceFeedbackValue; }
bool TCL_MENU_FORCE_FEEDBACK_ORVO::isReady() { return g_isInitializedFFB; }
int32_t TCL_MENU_FORCE_FEEDBACK_ORVO::getTimerHandle() { return _hTimer; }

void TCL_MENU_FORCE_FEEDBACK_ORVO::setRowsDisabled(int32_t disabled) {
  for (int i = disabled != 0 ? kFirstLockedRow : 0; i < kItemSlots; ++i) {
    if (m_pItems[i] != nullptr) m_pItems[i]->SetDisabled(disabled);
  }
}

void TCL_MENU_FORCE_FEEDBACK_ORVO::showGuide(bool shown) {
  auto* guide = static_cast<TCL_GUIDE_ITEM*>(m_pItems[kRowGuide]);
  guide->SetExitOnDecide(0);
  guide->SetVisible(shown ? 1 : 0);
}

void TCL_MENU_FORCE_FEEDBACK_ORVO::OnEnter() {
  if (g_pBackup_eeprom != nullptr) g_nForceFeedbackValue = g_pBackup_eeprom->getForceFeedBackValue();
  g_nFFBTestCenter = g_nFFBTestRight = g_nFFBTestLeft = 0;
  g_nFFBTestCenterOld = g_nFFBTestRightOld = g_nFFBTestLeftOld = 0;
  g_isInitializedFFB = false;

  // The board starts from the beginning with a driver of its own: the application owns the
  // driver, so it makes the new one.
  if (cApplication::pInst != nullptr) cApplication::pInst->replaceFeedback();

  _hTimer = cTimer::_pInstance != nullptr ? cTimer::_pInstance->createTimer() : -1;
  s_nEntryTime = cTimer::getGameTime();
  _nTimer = 0;

  m_pItems[kRowExit]->SetDisabled(1);
  showGuide(false);
  SetCursor(-1);
  TCL_MENU::OnEnter();
}

void TCL_MENU_FORCE_FEEDBACK_ORVO::OnTick(uint32_t flags) {
  TCL_MENU::OnTick(flags);

  ++s_nCount;
  const sTimerData* timer =
      _hTimer >= 0 && cTimer::_pInstance != nullptr ? cTimer::_pInstance->getTimer(_hTimer) : nullptr;
  _nTimer = cTimer::getGameTime() - (timer != nullptr ? timer->start : s_nEntryTime);

  char line[TCL_ITEM::kCaptionSize];
  if (!g_isInitializedFFB) {
    const int dots = s_nCount / kDotPeriod % kDotCycle;
    std::snprintf(line, sizeof line, "CHECKING%.*s", dots, ".....");
    m_pItems[kRowChecking]->SetCaption(line);
    if (driver() == nullptr || driver()->initPolling(_nTimer)) {
      g_isInitializedFFB = true;
      m_pItems[kRowChecking]->SetCaption("");
      setRowsDisabled(0);
      showGuide(true);
      SetCursor(-1);
    }
  }

  std::snprintf(line, sizeof line, "FORCE = %2d", g_nForceFeedbackValue);
  m_pItems[kRowForce]->SetCaption(line);
  std::snprintf(line, sizeof line, "FORCE TEST (FORCE = %2d)", g_nForceFeedbackValue);
  m_pItems[kRowTest]->SetCaption(line);

  if (GetCursor() != s_Cursor) {
    servoOff();
    s_Cursor = GetCursor();
    g_nFFBTestCenter = g_nFFBTestRight = g_nFFBTestLeft = 0;
  }

  const int limit = 2 * g_nForceFeedbackValue + 16;
  if (g_nFFBTestCenter != g_nFFBTestCenterOld) {
    if (g_nFFBTestCenter != 0) {
      servoOn();
    } else {
      servoOff();
    }
    g_nFFBTestCenterOld = g_nFFBTestCenter;
    g_nFFBTestRight = g_nFFBTestLeft = g_nFFBTestRightOld = g_nFFBTestLeftOld = 0;
  } else if (g_nFFBTestRight != g_nFFBTestRightOld) {
    if (g_nFFBTestRight != 0) {
      servoOn();
      torque(TQ_DIR_NEGATIVE, limit);
    } else {
      servoOff();
    }
    g_nFFBTestRightOld = g_nFFBTestRight;
    g_nFFBTestCenter = g_nFFBTestLeft = g_nFFBTestCenterOld = g_nFFBTestLeftOld = 0;
    return;
  } else if (g_nFFBTestLeft != g_nFFBTestLeftOld) {
    if (g_nFFBTestLeft != 0) {
      servoOn();
      torque(TQ_DIR_POSITIVE, limit);
    } else {
      servoOff();
    }
    g_nFFBTestLeftOld = g_nFFBTestLeft;
    g_nFFBTestCenter = g_nFFBTestRight = g_nFFBTestCenterOld = g_nFFBTestRightOld = 0;
    return;
  }

  if (g_nFFBTestCenter != 0) {
    // The pull follows the wheel: towards the centre, harder the farther out it is.
    const int position = cUi::pInstance != nullptr ? cUi::pInstance->scSteer : 0;
    const int power = std::min(std::abs(position) / 4, limit);
    torque(position > 0 ? TQ_DIR_POSITIVE : TQ_DIR_NEGATIVE, power);
  }
}

void TCL_MENU_FORCE_FEEDBACK_ORVO::OnExit() {
  if (g_pBackup_eeprom != nullptr) {
    uint8_t* record = g_pBackup_eeprom->getRecord();
    const uint8_t strength = static_cast<uint8_t>(g_nForceFeedbackValue);
    if (record[orvo::cBackup_eeprom::kOFS_FORCE_FEEDBACK] != strength) {
      record[orvo::cBackup_eeprom::kOFS_FORCE_FEEDBACK] = strength;
      g_pBackup_eeprom->update();
    }
  }
  servoOff();
  if (_hTimer >= 0 && cTimer::_pInstance != nullptr) cTimer::_pInstance->deleteTimer(_hTimer);
  _hTimer = -1;
  g_isInitializedFFB = false;
  setRowsDisabled(1);
  showGuide(false);
  TCL_MENU::OnExit();
}
