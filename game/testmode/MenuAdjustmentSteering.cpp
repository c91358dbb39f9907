// The steering centre adjustment page.
#include "game/testmode/MenuAdjustmentSteering.h"

#include "cabinet/jvs/InterfaceJvsManager.h"
#include "game/input/UiJVS.h"
#include "game/testmode/TclGeneralIntegerItem.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclTitleItem.h"
#include "game/util/Backup_eeprom.h"

#include <algorithm>
#include <cstdio>

namespace {

// Lets the operator shift the steering centre and shows the effect live as a marker above a fixed
// caret. The offset sits in a file-level variable that both adjusting items edit: entering loads
// it from the EEPROM object, ticks draw it together with the wheel reading, and leaving stores it
// if it changed. Each wheel reading also notes whether a node is present, which decides the
// caption and whether anything is saved.
int8_t g_nAdjValue = 0;
bool g_bNodeDetect = false;

enum ROW : int { kRowValue = 2, kRowMarker = 4 };
constexpr int kCaretColumn = 25;

// The wheel's 8-bit reading of node 0, and whether a node is there.
uint8_t readWheel() {
  g_bNodeDetect = _sInterfaceJvsManager::_nDetectNodes > 0;
  if (!g_bNodeDetect) return 0;
  return _sInterfaceJvsManager::getNodeInfo(_sInterfaceJvsManager::kNODE_0)->getAnalog8(0);
}

}  // namespace

TCL_MENU_ADJUSTMENT_STEERING_ORVO::TCL_MENU_ADJUSTMENT_STEERING_ORVO() {
  m_pItems[0] = new TCL_TITLE_ITEM("STEER ADJUSTMENTS");
  m_pItems[1] = new TCL_ITEM("(MIN -40 : MAX 40)");
  m_pItems[2] = new TCL_ITEM("STEERING =   0");
  m_pItems[3] = new TCL_ITEM(" ");
  m_pItems[4] = new TCL_ITEM("o");
  m_pItems[5] = new TCL_ITEM("                         ^");
  m_pItems[6] = new TCL_ITEM("                       CENTER");
  // RIGHT and LEFT change the same value with opposite steps, so they undo each other and share
  // one limit.
  m_pItems[7] = new TCL_GENERAL_INTEGER_ITEM("RIGHT", &g_nAdjValue, -kLimit, kLimit, 1);
  m_pItems[8] = new TCL_GENERAL_INTEGER_ITEM("LEFT", &g_nAdjValue, -kLimit, kLimit, -1);
  m_pItems[9] = new TCL_ITEM(" ");
  m_pItems[10] = new TCL_LINK_ITEM("EXIT", nullptr);
  m_pItems[11] = new TCL_GUIDE_ITEM("SELECT WITH SERVICE BUTTON\n          AND\n     PRESS TEST BUTTON", 0);
  for (TCL_ITEM* item : m_pItems) AddItem(item);
  SetCursor(-1);
}

TCL_MENU_ADJUSTMENT_STEERING_ORVO::~TCL_MENU_ADJUSTMENT_STEERING_ORVO() {
  for (int i = kItemSlots - 1; i >= 0; --i) delete m_pItems[i];
}

// A reading of 150 with offset 10 lies 32 above the centre of 128, which is 16 columns, so the
// marker stands at 41. The clamp keeps it between 5 and 45.
int TCL_MENU_ADJUSTMENT_STEERING_ORVO::markerColumn(int reading, int offset) {
  // Halved toward zero: -20 to 20 columns either side of the caret.
  return kCaretColumn + std::clamp(reading + offset - 128, -kLimit, kLimit) / 2;
}

void TCL_MENU_ADJUSTMENT_STEERING_ORVO::OnEnter() {
  // Without the EEPROM object the value from the previous visit stays, as the variable outlives
  // the page.
  if (g_pBackup_eeprom != nullptr) g_nAdjValue = g_pBackup_eeprom->getAdjSteerValue();
  TCL_MENU::OnEnter();
}

void TCL_MENU_ADJUSTMENT_STEERING_ORVO::OnTick(uint32_t flags) {
  const uint8_t wheel = readWheel();
  char line[TCL_ITEM::kCaptionSize];
  if (g_bNodeDetect) {
    std::snprintf(line, sizeof line, "STEERING = %3d", g_nAdjValue);
  } else {
    std::snprintf(line, sizeof line, "STEERING = NO DATA");
  }
  m_pItems[kRowValue]->SetCaption(line);
  // With no node the reading is 0, so the marker rests at column 5 whatever the offset.
  std::snprintf(line, sizeof line, "%*so", markerColumn(wheel, g_nAdjValue), " ");
  m_pItems[kRowMarker]->SetCaption(line);
  TCL_MENU::OnTick(flags);
}

void TCL_MENU_ADJUSTMENT_STEERING_ORVO::OnExit() {
  if (g_pBackup_eeprom != nullptr && g_bNodeDetect) {
    uint8_t* record = g_pBackup_eeprom->getRecord();
    // The record holds plain bytes, so a negative offset is compared and stored in its unsigned
    // form: -5 becomes 251.
    const uint8_t offset = static_cast<uint8_t>(g_nAdjValue);
    if (record[orvo::cBackup_eeprom::kOFS_ADJ_STEER] != offset) {
      record[orvo::cBackup_eeprom::kOFS_ADJ_STEER] = offset;
      g_pBackup_eeprom->update();
      // The input driver gets the signed value, and only when the record changed.
      cUiJVS::nSteerAdj = g_nAdjValue;
    }
  }
  TCL_MENU::OnExit();
}
