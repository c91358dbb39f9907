// The game assignments page.
#include "game/testmode/MenuGameAssignments.h"

#include "game/playerdata/CardIF.h"
#include "game/testmode/tcl/TclGuideItem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclTitleItem.h"
#include "game/testmode/tcl/TclToggleItem.h"
#include "game/util/Backup_eeprom.h"
#include "game/util/Config.h"
#include "game/util/System.h"

#include <cstdio>
#include <cstring>

uint8_t game_assign_orvo[kGameAssignBytes] = {};

const char* const strSeatName[kSeatNames] = {
    "SINGLE", "A1", "A2", "B1", "B2", "C1", "C2", "D1", "D2", "SINGLE", "1P", "2P", "1P", "2P", "1P", "2P", "1P", "2P",
};

namespace {

enum COPY : int { kAdvertise, kDifficulty, kView, kSeat, kCardRW, kContinue, kInShopVS, kOstravVS };
constexpr uint32_t kBlock = orvo::cBackup_eeprom::kOFS_ADVERTISE_SOUND;
constexpr uint8_t kNoServerBox = 0x80;
constexpr uint8_t kSeatBits = 0x7F;
constexpr int kSeatsWithBox = 9;     // values 0 to 8
constexpr int kSeatsWithoutBox = 3;  // values 9 to 11
constexpr int kDotCycle = 6;

uint8_t g_bIsUseServerBox = 1;
uint8_t g_nSeatNumber = 0;
uint8_t g_bIsUseContinue = 0;
bool g_bIsRecover = false;
bool g_bIsDHCP = false;
int32_t g_nRetry = -1;
int32_t s_nCount = 0;
int g_nItemIndexServerBox = -1;
int g_nItemIndexSeat = -1;
int g_nItemIndexInShopVS = -1;

const char* const kOffOn[] = {"OFF", "ON", nullptr};
const char* const kDifficultyNames[] = {"VERY EASY", "EASY", "NORMAL", "HARD", "VERY HARD", nullptr};
const char* const kViewNames[] = {"REAR", "DRIVER", nullptr};
const char* const kCardAlive[] = {"OFF", "ON", nullptr};
const char* const kCardDead[] = {"OFF", "OUT OF SERVICE", nullptr};
const char* const kWinLimit[] = {" 1 TIME", " 3 TIMES", " 5 TIMES", "INFINITY", nullptr};
// The toggles whose caption the page writes itself: the label comes with it.
const char* const kTwoBlanks[] = {"", "", nullptr};
const char* const kEighteenBlanks[] = {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", nullptr};

constexpr char kServerBoxCaption[] = "SERVER BOX                   ";
constexpr char kSeatCaption[] = "SEAT NUMBER                  ";

bool copyHasServerBox() { return (game_assign_orvo[kSeat] & kNoServerBox) == 0; }
int copySeat() { return game_assign_orvo[kSeat] & kSeatBits; }

void disableNetwork(int seat) {
  if (g_pBackup_eeprom != nullptr) g_pBackup_eeprom->setServerBoxDisableNetework(seat);
}

}  // namespace

TCL_MENU_GAME_ASSIGNMENTS_ORVO::TCL_MENU_GAME_ASSIGNMENTS_ORVO() {
  cCardIF* card = Card();
  const bool cardAlive = card != nullptr && card->isCardIFAlive();
  int slot = 0;
  auto add = [&](TCL_ITEM* item) {
    m_pItems[slot++] = item;
    return AddItem(item);
  };
  add(new TCL_TITLE_ITEM("GAME ASSIGNMENTS"));
  add(new TCL_TOGGLE_ITEM("ADVERTISE SOUND              ", &game_assign_orvo[kAdvertise], kOffOn));
  add(new TCL_TOGGLE_ITEM("GAME DIFFICULTY              ", &game_assign_orvo[kDifficulty], kDifficultyNames));
  add(new TCL_TOGGLE_ITEM("DEFAULT VIEW                 ", &game_assign_orvo[kView], kViewNames));
  add(new TCL_ITEM(" "));
  g_nItemIndexServerBox = add(new TCL_TOGGLE_ITEM(kServerBoxCaption, &g_bIsUseServerBox, kTwoBlanks));
  g_nItemIndexSeat = add(new TCL_TOGGLE_ITEM(kSeatCaption, &g_nSeatNumber, kEighteenBlanks));
  add(new TCL_TOGGLE_ITEM("CARD R/W USE                 ", &game_assign_orvo[kCardRW],
                          cardAlive ? kCardAlive : kCardDead));
  add(new TCL_TOGGLE_ITEM("CONTINUE                     ", &game_assign_orvo[kContinue], kOffOn));
  add(new TCL_ITEM(" "));
  g_nItemIndexInShopVS =
      add(new TCL_TOGGLE_ITEM("IN-SHOP VS LIMIT OF WIN      ", &game_assign_orvo[kInShopVS], kWinLimit));
  add(new TCL_ITEM(" "));
  add(new TCL_LINK_ITEM("EXIT", nullptr));
  add(new TCL_GUIDE_ITEM("SELECT WITH SERVICE BUTTON\n          AND\n     PRESS TEST BUTTON", 0));
  SetCursor(-1);
  TCL_MENU_GAME_ASSIGNMENTS_ORVO::OnEnter();
}

TCL_MENU_GAME_ASSIGNMENTS_ORVO::~TCL_MENU_GAME_ASSIGNMENTS_ORVO() {
  for (int i = kItemSlots - 1; i >= 0; --i) delete m_pItems[i];
}

int TCL_MENU_GAME_ASSIGNMENTS_ORVO::getSeatValue() { return g_nSeatNumber; }
bool TCL_MENU_GAME_ASSIGNMENTS_ORVO::isUseServerBox() { return g_bIsUseServerBox != 0; }
bool TCL_MENU_GAME_ASSIGNMENTS_ORVO::isRestoring() { return g_bIsDHCP; }

void TCL_MENU_GAME_ASSIGNMENTS_ORVO::OnEnter() {
  std::memset(game_assign_orvo, 0, sizeof game_assign_orvo);
  if (g_pBackup_eeprom != nullptr) {
    std::memcpy(game_assign_orvo, g_pBackup_eeprom->getRecord() + kBlock, sizeof game_assign_orvo);
  }
  g_bIsUseContinue = game_assign_orvo[kContinue];

  int seat = copySeat();
  const bool box = copyHasServerBox();
  bool rewrite = false;
  if (seat >= kSeatsWithBox) {
    seat = 0;
    rewrite = true;
  }
  int value = box ? seat : seat + kSeatsWithBox;
  if (value > kSeatsWithBox + kSeatsWithoutBox - 1) {
    value = (value - kSeatsWithBox) % 2 != 0 ? 10 : 11;
    rewrite = true;
  }
  if (rewrite) {
    const int bits = box ? value : value - kSeatsWithBox;
    game_assign_orvo[kSeat] = static_cast<uint8_t>((game_assign_orvo[kSeat] & kNoServerBox) | bits);
  }
  g_nSeatNumber = static_cast<uint8_t>(value);
  g_bIsUseServerBox = box ? 1 : 0;
  if (!box) disableNetwork(copySeat());

  g_bIsRecover = false;
  g_nRetry = -1;
  g_bIsDHCP = false;
  TCL_MENU::OnEnter();
}

void TCL_MENU_GAME_ASSIGNMENTS_ORVO::serverBoxAndSeat() {
  const int b = copySeat();
  int value = g_nSeatNumber;
  const bool box = g_bIsUseServerBox != 0;
  if (box == copyHasServerBox()) {
    if (box) {
      // After "D2" comes "SINGLE".
      if (value > kSeatsWithBox - 1) value -= kSeatsWithBox;
      if (value != b) game_assign_orvo[kSeat] = static_cast<uint8_t>(value);
    } else {
      // After "2P" comes "SINGLE".
      if (value < kSeatsWithBox) value += kSeatsWithBox;
      value = kSeatsWithBox + (value - kSeatsWithBox) % kSeatsWithoutBox;
      if (value != b + kSeatsWithBox) {
        game_assign_orvo[kSeat] = static_cast<uint8_t>(kNoServerBox | (value - kSeatsWithBox));
        disableNetwork(value - kSeatsWithBox);
      }
    }
  } else if (!box) {
    // Switched off: a seat of a pair becomes that pair's first or second cabinet.
    const int seat = b < kSeatsWithoutBox ? b : (b % 2 != 0 ? 1 : 2);
    value = seat + kSeatsWithBox;
    game_assign_orvo[kSeat] = static_cast<uint8_t>(kNoServerBox | seat);
    disableNetwork(seat);
  } else {
    game_assign_orvo[kSeat] = static_cast<uint8_t>(b);
    value = b;
    g_bIsRecover = true;
  }
  g_nSeatNumber = static_cast<uint8_t>(value);
}

void TCL_MENU_GAME_ASSIGNMENTS_ORVO::OnTick(uint32_t flags) {
  // A CONTINUE changed on the page resets the win limit, which counts only with continues.
  TCL_ITEM* inShop = GetItem(g_nItemIndexInShopVS);
  if (game_assign_orvo[kContinue] != g_bIsUseContinue && inShop != nullptr) {
    static_cast<TCL_TOGGLE_ITEM*>(inShop)->SetValue(0);
    inShop->SetDisabled(game_assign_orvo[kContinue] == 0 ? 1 : 0);
    g_bIsUseContinue = game_assign_orvo[kContinue];
  }

  serverBoxAndSeat();

  char caption[TCL_ITEM::kCaptionSize];
  if (TCL_ITEM* seat = GetItem(g_nItemIndexSeat); seat != nullptr) {
    std::snprintf(caption, sizeof caption, "%s%s", kSeatCaption, strSeatName[g_nSeatNumber % kSeatNames]);
    seat->SetCaption(caption);
  }

  if (g_bIsRecover && g_bIsUseServerBox != 0) {
    if (!g_bIsDHCP) {
      g_nRetry = kRestoreAttempts;
      g_bIsDHCP = true;
      s_nCount = 0;
    }
    g_nRetry = g_pBackup_eeprom != nullptr ? g_pBackup_eeprom->setServerBoxEnableNetework(g_nRetry) : -1;
  }

  if (TCL_ITEM* serverBox = GetItem(g_nItemIndexServerBox); serverBox != nullptr) {
    const char* label = kOffOn[g_bIsUseServerBox != 0 ? 1 : 0];
    if (g_bIsDHCP && s_nCount != 0 && g_nRetry >= 0) {
      const int dots = s_nCount % kDotCycle;
      // "PLEASE WAIT" with n dots and 6 - n spaces.
      std::snprintf(caption, sizeof caption, "%s%s        %s%.*s%*s", kServerBoxCaption, label, "PLEASE WAIT", dots,
                    ".....", kDotCycle - dots, "");
    } else {
      std::snprintf(caption, sizeof caption, "%s%s", kServerBoxCaption, label);
    }
    serverBox->SetCaption(caption);
  }

  if (g_bIsDHCP) {
    ++s_nCount;
    // The page takes no input until the restore is over.
    if (g_nRetry >= 0) return;
    g_bIsDHCP = false;
    g_nRetry = -1;
    g_bIsRecover = false;
    s_nCount = 0;
  }

  TCL_MENU::OnTick(flags);
}

void TCL_MENU_GAME_ASSIGNMENTS_ORVO::OnExit() {
  if (g_pBackup_eeprom != nullptr) {
    uint8_t* record = g_pBackup_eeprom->getRecord() + kBlock;
    if (std::memcmp(record, game_assign_orvo, sizeof game_assign_orvo) != 0) {
      std::memcpy(record, game_assign_orvo, sizeof game_assign_orvo);
      g_pBackup_eeprom->update();
    }
  }
  if (cConfig* config = cSystem::getConfig(); config != nullptr) config->checkServerBoxFlag();
  TCL_MENU::OnExit();
}
