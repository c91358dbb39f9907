// The pedal calibration pages.
#include "game/testmode/MenuAdjustmentPedal.h"

#include "cabinet/jvs/InterfaceJvsManager.h"
#include "game/input/UiJVS.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclIntegerItem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclTitleItem.h"
#include "game/util/Backup_eeprom.h"

#include <algorithm>
#include <cstdio>

namespace {

// Runs a pedal calibration page that widens a lowest and highest reading tick by tick and stores
// them when the page is left. Entering loads the stored pair, or starts from the current reading
// if the pair is unusable; each tick then reads the pedal, stretches the range and rewrites the
// captions. read() also records whether a node was seen, and both the captions and the saving step
// rely on that latest answer. One class serves both pedals, with constant descriptions supplying
// the texts, channel, record offset and driver variables. The rows named here are indexes into the
// item array, so they must follow its order.
enum ROW : int {
  kRowRange = 1,
  kRowReading = 2,
  kRowMax = 4,
  kRowMaxMark = 5,
  kRowReadingMark = 6,
  kRowMinMark = 7,
  kRowMin = 8
};
// An 8-bit reading spans 0 to 255, so the scale is at most 42 columns wide before the marks' own
// offsets.
constexpr int kScale = 6;  // readings per column of the scale

}  // namespace

TclPedalAdjustmentMenu::TclPedalAdjustmentMenu(const Pedal& pedal) : m_pedal(pedal) {
  // The captions in the scale rows are placeholders that compose() replaces on each tick. RESET
  // edits the flag behind pedal.clickReset, which OnTick() polls.
  m_pItems[0] = new TCL_TITLE_ITEM(pedal.title);
  m_pItems[1] = new TCL_ITEM("(MIN xxH : MAX xxH)");
  m_pItems[2] = new TCL_ITEM(pedal.readingShown);
  m_pItems[3] = new TCL_ITEM(" ");
  m_pItems[4] = new TCL_ITEM("MAX");
  m_pItems[5] = new TCL_ITEM(" v ");
  m_pItems[6] = new TCL_ITEM("o");
  m_pItems[7] = new TCL_ITEM(" ^ ");
  m_pItems[8] = new TCL_ITEM("MIN");
  m_pItems[9] = new TCL_ITEM(" ");
  m_pItems[10] = new TCL_INTEGER_ITEM("RESET ", pedal.clickReset, 0, 1);
  m_pItems[11] = new TCL_ITEM(" ");
  m_pItems[12] = new TCL_LINK_ITEM("EXIT", nullptr);
  m_pItems[13] = new TCL_ITEM(" ");
  m_pItems[14] = new TCL_ITEM(pedal.hint);
  m_pItems[15] = new TCL_GUIDE_ITEM("SELECT WITH SERVICE BUTTON\n          AND\n     PRESS TEST BUTTON", 0);
  for (TCL_ITEM* item : m_pItems) AddItem(item);
  SetCursor(-1);
}

TclPedalAdjustmentMenu::~TclPedalAdjustmentMenu() {
  // The page owns its items. They are deleted before the base class destructor runs, so that
  // destructor must not find a use for them.
  for (int i = kItemSlots - 1; i >= 0; --i) delete m_pItems[i];
}

uint8_t TclPedalAdjustmentMenu::read() {
  *m_pedal.nodeDetect = _sInterfaceJvsManager::_nDetectNodes > 0;
  // The node count is checked before node 0 is asked for its data; 0 stands in for the reading
  // when there is none.
  if (!*m_pedal.nodeDetect) return 0;
  return _sInterfaceJvsManager::getNodeInfo(_sInterfaceJvsManager::kNODE_0)->getAnalog8(m_pedal.channel);
}

void TclPedalAdjustmentMenu::OnEnter() {
  if (g_pBackup_eeprom != nullptr) {
    const uint8_t* record = g_pBackup_eeprom->getRecord();
    m_minimum = record[m_pedal.minimumByte];
    m_maximum = record[m_pedal.minimumByte + 1];
  }
  // Also true when there is no EEPROM on the first visit, as both ends are still 0. With 0 and 0
  // stored and a reading of 25, the gas page starts at 25 and 25, the brake page at 0 and 25.
  if (m_maximum <= m_minimum) {
    const uint8_t reading = read();
    if (!m_pedal.keepMinimumOnBadRange) m_minimum = reading;
    m_maximum = reading;
  }
  *m_pedal.clickReset = 0;
  TCL_MENU::OnEnter();
}

void TclPedalAdjustmentMenu::compose(uint8_t reading) {
  char line[TCL_ITEM::kCaptionSize];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // The page's own constant format.
  if (*m_pedal.nodeDetect) {
    std::snprintf(line, sizeof line, m_pedal.readingFormat, reading);
  } else {
    std::snprintf(line, sizeof line, "%s", m_pedal.noData);
  }
#pragma GCC diagnostic pop
  m_pItems[kRowReading]->SetCaption(line);
  std::snprintf(line, sizeof line, "(MIN %02XH : MAX %02XH)", m_minimum, m_maximum);
  m_pItems[kRowRange]->SetCaption(line);
  // The width pads a single space, so the word starts at column maximum / 6: 200 gives column 33.
  // The mark below lands one further, at 34, under the middle letter.
  std::snprintf(line, sizeof line, "%*sMAX", m_maximum / kScale, " ");
  m_pItems[kRowMax]->SetCaption(line);
  std::snprintf(line, sizeof line, "%*s v", m_maximum / kScale, " ");
  m_pItems[kRowMaxMark]->SetCaption(line);
  // The extra 1 matches the space in front of "v" and "^", so from a reading of 6 upwards equal
  // values share a column: 200 puts all of them at 34.
  std::snprintf(line, sizeof line, "%*so", reading / kScale + 1, " ");
  m_pItems[kRowReadingMark]->SetCaption(line);
  std::snprintf(line, sizeof line, "%*s ^", m_minimum / kScale, " ");
  m_pItems[kRowMinMark]->SetCaption(line);
  std::snprintf(line, sizeof line, "%*sMIN", m_minimum / kScale, " ");
  m_pItems[kRowMin]->SetCaption(line);
}

void TclPedalAdjustmentMenu::OnTick(uint32_t flags) {
  const uint8_t reading = read();
  if (*m_pedal.clickReset != 0) {
    // Besides OnEnter(), this is the one place where the range can shrink; the lines below only
    // widen it.
    m_minimum = m_maximum = reading;
    *m_pedal.clickReset = 0;
  }
  m_minimum = std::min<int>(m_minimum, reading);
  m_maximum = std::max<int>(m_maximum, reading);
  compose(reading);
  TCL_MENU::OnTick(flags);
}

void TclPedalAdjustmentMenu::OnExit() {
  // Uses the node state of the last read() and does not read again.
  if (g_pBackup_eeprom != nullptr && *m_pedal.nodeDetect) {
    uint8_t* record = g_pBackup_eeprom->getRecord();
    bool changed = false;
    const uint8_t ends[2] = {static_cast<uint8_t>(m_minimum), static_cast<uint8_t>(m_maximum)};
    for (uint32_t i = 0; i < 2; ++i) {
      if (record[m_pedal.minimumByte + i] == ends[i]) continue;
      record[m_pedal.minimumByte + i] = ends[i];
      changed = true;
    }
    // The driver's limits are touched only along with a changed record. Ends of 30 and 200 reach
    // the driver as 38 and 192, while the record keeps the full range.
    if (changed) {
      g_pBackup_eeprom->update();
      *m_pedal.driverMinimum = static_cast<uint8_t>(ends[0] + kDriverMargin);
      *m_pedal.driverMaximum = static_cast<uint8_t>(ends[1] - kDriverMargin);
    }
  }
  TCL_MENU::OnExit();
}

namespace {

// Each pedal has its own flag pair at file scope, because the constant descriptions below point to
// them and outlive any page.
uint8_t g_nClickResetAccel = 0;
bool g_bNodeDetectAccel = false;
uint8_t g_nClickResetBrake = 0;
bool g_bNodeDetectBrake = false;

// The page keeps a reference to this description, not a copy, so it must stay a static object.
const TclPedalAdjustmentMenu::Pedal kAccel = {
    "GAS ADJUSTMENTS",
    "GAS = xxH",
    "GAS = %02XH",
    "GAS = NO DATA",
    "    FIRST, STEP ON THE GAS PEDAL FULLY, AND RELEASE IT",
    1,
    orvo::cBackup_eeprom::kOFS_ADJ_ACC_MIN,
    &cUiJVS::nAccAdjMin,
    &cUiJVS::nAccAdjMax,
    false,
    &g_nClickResetAccel,
    &g_bNodeDetectAccel,
};

const TclPedalAdjustmentMenu::Pedal kBrake = {
    "BRAKE ADJUSTMENTS",
    "BRAKE = xxH",
    "BRAKE = %02XH",
    "BRAKE = NO DATA",
    "    FIRST, STEP ON THE BRAKE PEDAL FULLY, AND RELEASE IT",
    2,
    orvo::cBackup_eeprom::kOFS_ADJ_BRK_MIN,
    &cUiJVS::nBrkAdjMin,
    &cUiJVS::nBrkAdjMax,
    true,
    &g_nClickResetBrake,
    &g_bNodeDetectBrake,
};

}  // namespace

TCL_MENU_ADJUSTMENT_ACCEL_ORVO::TCL_MENU_ADJUSTMENT_ACCEL_ORVO() : TclPedalAdjustmentMenu(kAccel) {}
TCL_MENU_ADJUSTMENT_BRAKE_ORVO::TCL_MENU_ADJUSTMENT_BRAKE_ORVO() : TclPedalAdjustmentMenu(kBrake) {}
