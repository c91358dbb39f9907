// The unlinked debug-assignments and password pages.
#include "game/testmode/MenuUnlinked.h"

#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclIntegerItem.h"
#include "game/testmode/tcl/TclIpadrItem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclTitleItem.h"
#include "game/testmode/tcl/TclToggleItem.h"
#include "game/util/Backup_eeprom.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

uint8_t debug_assign_orvo[kDebugAssignBytes] = {};

const char strchartbl[kPasswordCharacters] = {' ', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K',
                                              'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W',
                                              'X', 'Y', 'Z', '3', '4', '5', '6', '7', '8', '9'};
char passwdtbl[kPasswordCodes][kPasswordLength] = {};

namespace {

constexpr uint32_t kBlock = orvo::cBackup_eeprom::kOFS_P2P_MATCH;
constexpr char kGuide[] = "SELECT WITH SERVICE BUTTON\n          AND\n     PRESS TEST BUTTON";

// ---- Debug assignments ----
const char* const kEnable[] = {"DISABLE", "ENABLE", nullptr};
const char* const kBinding[] = {"MANUAL", "AUTO", nullptr};
const char* const kServerModes[] = {"0:EXTRA(FINAL)",     "1:EXTRA(DEBUG)",     "2:INTRA(DEBUG)",
                                    "3:INTRA(DEVELOP)",   "4:EXTRA(FINAL) EXP", "5:EXTRA(DEBUG) EXP",
                                    "6:INTRA(DEBUG) EXP", "7:INTRA(DEVELOP) EXP", nullptr};
uint8_t dummyDhcp = 0;
int dummyDhcpState = 0;
uint32_t g_storeAddress = 0;  // the octets in display order, as the record keeps them
uint32_t g_storeMask = 0;
bool g_bServerBox = false;
int g_nItemIndexServerBox = -1;
int g_nItemIndexAddress = -1;
int g_nItemIndexMask = -1;

// The copy as the page last loaded it: leaving writes the record back only after an edit, so
// that a stored value the page shows otherwise (a server mode above 7, shown as 0) is not
// rewritten by merely opening and closing the page.
uint8_t g_loadedDebug[kDebugAssignBytes] = {};

void loadDebug() {
  std::memset(debug_assign_orvo, 0, sizeof debug_assign_orvo);
  g_bServerBox = false;
  if (g_pBackup_eeprom != nullptr) {
    std::memcpy(debug_assign_orvo, g_pBackup_eeprom->getRecord() + kBlock, sizeof debug_assign_orvo);
    g_bServerBox = g_pBackup_eeprom->isUseServerBox();
  }
  // Server modes outside 0 to 7 read as 0.
  if (debug_assign_orvo[24] > 7) debug_assign_orvo[24] = 0;
  std::memcpy(&g_storeAddress, debug_assign_orvo + 28, 4);
  std::memcpy(&g_storeMask, debug_assign_orvo + 32, 4);
  std::memcpy(g_loadedDebug, debug_assign_orvo, sizeof g_loadedDebug);
}

// ---- Password ----
const char kDefaultCodes[kPasswordCodes][kPasswordLength + 1] = {
    "TORQUE36", "DRIFTK47", "APEXLN58", "BOOSTR69", "CLUTCH73", "REDZON84", "GRIPPY95",
};
uint8_t g_entries[kPasswordLength] = {};
int g_nPosition = 0;
int g_enmCurrentWork = 0;
uint8_t g_nClickPassword = 0;
uint8_t g_nClickConfirm = 0;
int g_nType = 0;
int g_nSecond = 0;
char g_cursorLine[36] = {};
int g_nRowMessage = -1;
int g_nRowEntry = -1;
int g_nRowCursor = -1;
int g_nRowResult = -1;
constexpr char kEntryCaption[] = "INPUT PASSWORD :           ";
constexpr int kEntryColumn = 17;
constexpr int kCursorColumn = 19;
constexpr int kCursorLineLength = 35;

bool inAlphabet(char c) { return (c >= 'A' && c <= 'Z') || (c >= '3' && c <= '9'); }

void resetCursorLine() {
  std::memset(g_cursorLine, ' ', kCursorLineLength);
  g_cursorLine[kCursorLineLength] = '\0';
}

}  // namespace

TCL_MENU_DEBUG_ASSIGNMENTS_ORVO::TCL_MENU_DEBUG_ASSIGNMENTS_ORVO() {
  int slot = 0;
  auto add = [&](TCL_ITEM* item) {
    m_pItems[slot++] = item;
    return AddItem(item);
  };
  add(new TCL_TITLE_ITEM("DEBUG ASSIGNMENTS"));
  add(new TCL_TOGGLE_ITEM("P2P MATCHING MODE            ", &debug_assign_orvo[0], kEnable));
  add(new TCL_TOGGLE_ITEM("UDP PORT BINDING MODE        ", &debug_assign_orvo[4], kBinding));
  add(new TCL_TOGGLE_ITEM("KICK BACK FULL MODE          ", &debug_assign_orvo[8], kEnable));
  add(new TCL_TOGGLE_ITEM("RACE TIME INFINITE           ", &debug_assign_orvo[12], kEnable));
  add(new TCL_TOGGLE_ITEM("FORCE RACE CONTROL           ", &debug_assign_orvo[16], kEnable));
  add(new TCL_TOGGLE_ITEM("TIME ATTACK MODE             ", &debug_assign_orvo[20], kEnable));
  add(new TCL_TOGGLE_ITEM("SERVER MODE                  ", &debug_assign_orvo[24], kServerModes));
  g_nItemIndexServerBox = add(new TCL_ITEM("  SERVERBOX : DUMMY"));
  loadDebug();
  g_nItemIndexAddress =
      add(new TCL_IPADR_ITEM("STORE SERVER IP ADDRESS       ", &dummyDhcp, &dummyDhcpState, &g_storeAddress));
  g_nItemIndexMask =
      add(new TCL_IPADR_ITEM("STORE SERVER SUB NETMASK      ", &dummyDhcp, &dummyDhcpState, &g_storeMask));
  add(new TCL_ITEM(" "));
  add(new TCL_LINK_ITEM("EXIT", nullptr));
  add(new TCL_GUIDE_ITEM(kGuide, 0));
  SetCursor(-1);
  TCL_MENU_DEBUG_ASSIGNMENTS_ORVO::OnEnter();
}

TCL_MENU_DEBUG_ASSIGNMENTS_ORVO::~TCL_MENU_DEBUG_ASSIGNMENTS_ORVO() {
  for (int i = kItemSlots - 1; i >= 0; --i) delete m_pItems[i];
}

void TCL_MENU_DEBUG_ASSIGNMENTS_ORVO::OnEnter() {
  loadDebug();
  TCL_MENU::OnEnter();
}

void TCL_MENU_DEBUG_ASSIGNMENTS_ORVO::OnTick(uint32_t flags) {
  char caption[TCL_ITEM::kCaptionSize];
  std::snprintf(caption, sizeof caption, "%s", g_bServerBox ? "  SERVERBOX : ENABLE" : "  SERVERBOX : DISABLE");
  GetItem(g_nItemIndexServerBox)->SetCaption(caption);
  std::snprintf(caption, sizeof caption, "%s",
                g_bServerBox ? "STORE SERVER IP ADDRESS       " : "PAIR CABINET IP ADDRESS       ");
  GetItem(g_nItemIndexAddress)->SetCaption(caption);
  std::snprintf(caption, sizeof caption, "%s",
                g_bServerBox ? "STORE SERVER SUB NETMASK        " : "STORE SERVER SUB NETMASK(NO USE)");
  GetItem(g_nItemIndexMask)->SetCaption(caption);
  TCL_MENU::OnTick(flags);
  std::memcpy(debug_assign_orvo + 28, &g_storeAddress, 4);
  std::memcpy(debug_assign_orvo + 32, &g_storeMask, 4);
}

void TCL_MENU_DEBUG_ASSIGNMENTS_ORVO::OnExit() {
  std::memcpy(debug_assign_orvo + 28, &g_storeAddress, 4);
  std::memcpy(debug_assign_orvo + 32, &g_storeMask, 4);
  if (g_pBackup_eeprom != nullptr) {
    uint8_t* record = g_pBackup_eeprom->getRecord() + kBlock;
    const bool edited = std::memcmp(g_loadedDebug, debug_assign_orvo, sizeof debug_assign_orvo) != 0;
    if (edited && std::memcmp(record, debug_assign_orvo, sizeof debug_assign_orvo) != 0) {
      std::memcpy(record, debug_assign_orvo, sizeof debug_assign_orvo);
      g_pBackup_eeprom->update();
    }
  }
  TCL_MENU::OnExit();
}

bool TCL_MENU_PASSWORD_CONFIRMATION_ORVOE::loadPasswords() {
  for (int i = 0; i < kPasswordCodes; ++i) std::memcpy(passwdtbl[i], kDefaultCodes[i], kPasswordLength);
  const char* text = std::getenv("VANTOR_TESTMODE_PASSWORDS");
  if (text == nullptr || text[0] == '\0') return false;
  char codes[kPasswordCodes][kPasswordLength] = {};
  const char* at = text;
  for (int i = 0; i < kPasswordCodes; ++i) {
    for (int c = 0; c < kPasswordLength; ++c) {
      if (!inAlphabet(at[c])) return false;
      codes[i][c] = at[c];
    }
    at += kPasswordLength;
    if (i + 1 < kPasswordCodes) {
      if (*at != ',') return false;
      ++at;
    }
  }
  if (*at != '\0') return false;
  std::memcpy(passwdtbl, codes, sizeof passwdtbl);
  return true;
}

int TCL_MENU_PASSWORD_CONFIRMATION_ORVOE::selectedType() { return g_nType; }
int TCL_MENU_PASSWORD_CONFIRMATION_ORVOE::secondResult() { return g_nSecond; }
bool TCL_MENU_PASSWORD_CONFIRMATION_ORVOE::isEditing() { return g_enmCurrentWork != 0; }

TCL_MENU_PASSWORD_CONFIRMATION_ORVOE::TCL_MENU_PASSWORD_CONFIRMATION_ORVOE() {
  loadPasswords();
  resetCursorLine();
  int slot = 0;
  auto add = [&](TCL_ITEM* item) {
    m_pItems[slot++] = item;
    return AddItem(item);
  };
  add(new TCL_TITLE_ITEM("PASSWORD CONFIRMATION"));
  add(new TCL_ITEM(" "));
  g_nRowMessage = add(new TCL_ITEM(" "));
  add(new TCL_ITEM(" "));
  g_nRowEntry = add(new TCL_INTEGER_ITEM(kEntryCaption, &g_nClickPassword, 0, 1));
  g_nRowCursor = add(new TCL_ITEM(g_cursorLine));
  add(new TCL_INTEGER_ITEM("CONFIRM", &g_nClickConfirm, 0, 1));
  add(new TCL_LINK_ITEM("EXIT", nullptr));
  add(new TCL_ITEM(" "));
  g_nRowResult = add(new TCL_ITEM("RESULT : ---"));
  add(new TCL_GUIDE_ITEM(kGuide, 0));
  SetCursor(-1);
}

TCL_MENU_PASSWORD_CONFIRMATION_ORVOE::~TCL_MENU_PASSWORD_CONFIRMATION_ORVOE() {
  for (int i = kItemSlots - 1; i >= 0; --i) delete m_pItems[i];
}

void TCL_MENU_PASSWORD_CONFIRMATION_ORVOE::OnEnter() {
  g_nType = 0;
  g_nSecond = 0;
  g_enmCurrentWork = 0;
  g_nPosition = 0;
  std::memset(g_entries, 0, sizeof g_entries);
  TCL_MENU::OnEnter();
}

void TCL_MENU_PASSWORD_CONFIRMATION_ORVOE::OnExit() { TCL_MENU::OnExit(); }

void TCL_MENU_PASSWORD_CONFIRMATION_ORVOE::confirm() {
  char typed[kPasswordLength];
  for (int i = 0; i < kPasswordLength; ++i) typed[i] = strchartbl[g_entries[i] % kPasswordCharacters];
  for (int code = 0; code < kPasswordCodes; ++code) {
    if (std::memcmp(typed, passwdtbl[code], kPasswordLength) != 0) continue;
    // Codes 1 and 7 select type 0, codes 2 to 6 types 1 to 5; code 6 also the second byte.
    g_nType = code == 0 || code == 6 ? 0 : code;
    g_nSecond = code == 5 ? 255 : 0;
    GetItem(g_nRowResult)->SetCaption("RESULT : PASSWORD APPLIED ");
    char message[TCL_ITEM::kCaptionSize];
    std::snprintf(message, sizeof message, "Character Parts - type%02d", g_nType);
    GetItem(g_nRowMessage)->SetCaption(message);
    return;
  }
  GetItem(g_nRowMessage)->SetCaption("This input password is incorrect.");
}

void TCL_MENU_PASSWORD_CONFIRMATION_ORVOE::OnTick(uint32_t flags) {
  if (g_enmCurrentWork == 0) {
    if (g_nClickPassword != 0) {
      GetItem(g_nRowMessage)->SetCaption(" ");
      g_enmCurrentWork = 1;
      g_nPosition = 0;
      std::memset(g_entries, 0, sizeof g_entries);
      resetCursorLine();
    } else if (g_nClickConfirm != 0) {
      confirm();
    }
    g_nClickPassword = 0;
    g_nClickConfirm = 0;
    TCL_MENU::OnTick(flags);
    return;
  }

  // Editing: the menu is not ticked, so its cursor stays on the entry line.
  if ((flags & TCL_FLAG_NEXT) != 0) {
    if (++g_nPosition >= kPasswordLength) {
      g_enmCurrentWork = 0;
      g_nPosition = 0;
    }
  } else if ((flags & TCL_FLAG_PREVIOUS) != 0) {
    g_nPosition = g_nPosition == 0 ? kPasswordLength - 1 : g_nPosition - 1;
  }
  resetCursorLine();
  if (g_enmCurrentWork != 0) g_cursorLine[kCursorColumn + g_nPosition] = '^';
  GetItem(g_nRowCursor)->SetCaption(g_cursorLine);
  if (g_enmCurrentWork != 0 && (flags & TCL_FLAG_DECIDE) != 0) {
    uint8_t& entry = g_entries[g_nPosition];
    entry = static_cast<uint8_t>(entry >= kPasswordCharacters - 1 ? 1 : entry + 1);
  }
  char line[TCL_ITEM::kCaptionSize];
  std::snprintf(line, sizeof line, "%s", kEntryCaption);
  for (int i = 0; i < kPasswordLength; ++i) line[kEntryColumn + i] = strchartbl[g_entries[i] % kPasswordCharacters];
  GetItem(g_nRowEntry)->SetCaption(line);
}
