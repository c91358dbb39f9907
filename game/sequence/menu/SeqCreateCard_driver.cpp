// seqCreateCard: the new driver (avatar, name, home area) and the card confirmation that starts
// the first write.
#include <cstring>
#include <string>

#include "engine/font/fit/zirn_fit_font_manager.h"
#include "game/app/GameSession.h"
#include "game/app/seam/OnlineService.h"
#include "game/input/Ui.h"
#include "game/playerdata/Avatar.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/screens2d/VostCardInput.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostNameEntry.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/sequence/menu/SeqCreateCard.h"
#include "game/util/JobDesc.h"
#include "game/util/Utility.h"
#include "text/CodeUtils.h"

using namespace menucommon;

namespace {

constexpr int32_t kAvatarSeconds = 10;
constexpr int32_t kNameSeconds = 60;
constexpr int32_t kHomeSelectSeconds = 30;
constexpr int32_t kConfirmSeconds = 10;
constexpr int32_t kDecideWaitMs = 500;
constexpr int32_t kNameShownMs = 2000;
constexpr int32_t kHomeAreaMs = 9000;
constexpr int32_t kStepMs = 1000;
constexpr int32_t kHomeSelectWaitMs = 2000;
// The execNameEntry() result that ends the entry; any other nonzero result just refreshes the
// stored name.
constexpr int32_t kNameFinished = 3;
// Bounds the owned-parts bitmap in tickAvatar(): 50 bytes of 8 bits hold part numbers up to 399.
constexpr int32_t kOwnedPartsBytes = 50;
constexpr int32_t kSelectablePrefs = 47;
constexpr uint32_t kGenderBit = 1u;
constexpr uint32_t kDecide = cUi::kBTN_START | cUi::kBTN_ACCEL;

void headline(int32_t caption) {
  if (cVostTopBar* bar = topBar()) bar->setHeadLineString(caption);
}

// Gives the cabinet's region as a preference index. Without online values it gives 0, which a
// caller cannot tell apart from a real region 0.
int32_t cabinetArea() {
  const iOnlineValues* values = iOnlineValues::get();
  return values != nullptr ? values->getRegionNumber() : 0;
}

// Clamps the index before the table lookup. The unsigned compare catches both ends at once: -1
// becomes 4294967295, which is above kUnknownPref, so it gets the label of the unknown area just
// as a too large index does.
const char* areaLabel(int32_t area) {
  const uint32_t a = static_cast<uint32_t>(area);
  return cPrefNameDB::getAreaLabel(a > static_cast<uint32_t>(cPrefNameDB::kUnknownPref) ? cPrefNameDB::kUnknownPref
                                                                                       : static_cast<int32_t>(a));
}

void clearOutlineCache(uint16_t slot) {
  if (_sFiTFontManager::_pInstance != nullptr) _sFiTFontManager::_pInstance->clearCache(slot);
}

}  // namespace

// Runs in three stages: set up once while slStep is 0, take input until bDecided, then hold the
// decided screen for kDecideWaitMs before the choice is stored. The set-up stage falls through, so
// input is already read in the first tick. Each use of pCardInput is guarded, so the phase still
// ends by button or countdown without the panel.
void seqCreateCard::tickAvatar() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    bDecided = false;
    headline(5);
    delete s_pAvatarSelect;
    s_pAvatarSelect = new cAvatarSelect();
    if (pCardInput != nullptr) pCardInput->startAvator();
    startCountdown(kAvatarSeconds, kWarnSeconds);
    setGuide(0x10001);
    seqcommon::setLamps(0xC080);
  }
  // The textures are handed over on each tick, not just at the start, so the panel follows the
  // current values of the two pointers.
  if (pCardInput != nullptr) {
    pCardInput->setMaleTexture(pMaleAvatar);
    pCardInput->setFemaleTexture(pFemaleAvatar);
  }
  if (!bDecided) {
    const uint32_t trg = pressed();
    int32_t step = 0;
    // Left wins when both directions arrive in the same tick.
    if ((trg & cUi::kBTN_STEP_LEFT) != 0) {
      step = -1;
    } else if ((trg & cUi::kBTN_STEP_RIGHT) != 0) {
      step = 1;
    }
    if (step != 0 && s_pAvatarSelect != nullptr && s_pAvatarSelect->move(step, false)) {
      if (pCardInput != nullptr) pCardInput->setCursor(s_pAvatarSelect->getCursor());
      seqcommon::playCue("cursol_move");
    }
    // Running out of time counts as a decision and takes whichever avatar the cursor is on.
    if ((trg & kDecide) != 0 || isCountdownExpired()) {
      seqcommon::playCue("kettei_norm");
      if (bar != nullptr) bar->pauseTimer();
      if (pCardInput != nullptr) pCardInput->decideAvator();
      slStepDeadline = seqcommon::deadlineIn(kDecideWaitMs);
      setGuide(0x10000);
      seqcommon::lampsOff();
      bDecided = true;
    } else {
      ringCountdown();
    }
    return;
  }
  // Nothing is written to the player before this wait is over; cursor 0 then means male and 1
  // female.
  if (!seqcommon::isTimeReached(slStepDeadline)) return;
  const int32_t gender = s_pAvatarSelect != nullptr ? s_pAvatarSelect->getCursor() : 0;
  if (cPlayerData* p = player()) {
    // Only the gender bit changes; the other driver flags are kept. tickHomeArea() reads this bit
    // back to pick the avatar picture.
    p->drvFlags = (p->drvFlags & ~kGenderBit) | (gender == 1 ? kGenderBit : 0u);
    const int32_t* parts = gender == 1 ? kFemaleParts : kMaleParts;
    p->avatar.setup(gender, parts, 0, kAvatarParts);
    // The bitmap is emptied first, so the driver owns just the starting parts of the chosen gender
    // and nothing left from earlier data.
    p->avatar.ownedCount = 0;
    std::memset(p->avatar.ownedItems, 0, sizeof p->avatar.ownedItems);
    for (int32_t i = 0; i < kAvatarParts; ++i) {
      const int32_t part = parts[i];
      // Part numbers of 0 or less are skipped, and so is anything from 400 up, since 400 / 8 = 50
      // would write past the bitmap.
      if (part <= 0 || part / 8 >= kOwnedPartsBytes) continue;
      // One bit per part, lowest bit first: part 13 goes to byte 13 / 8 = 1, bit 13 & 7 = 5, so
      // byte 1 gets 0x20.
      p->avatar.ownedItems[part / 8] |= static_cast<uint8_t>(1u << (part & 7));
    }
  }
  systemWait();
  // The panel leaves its avatar screen before the selection object is deleted, and the pointer is
  // cleared so that a later run of the set-up stage can delete it again without harm.
  if (pCardInput != nullptr) pCardInput->endAvator();
  delete s_pAvatarSelect;
  s_pAvatarSelect = nullptr;
  if (cVostManager* m = cVostManager::g_pVostManager) m->clearFontCacheAll();
  setPhase(kPHASE_NAME);
}

// Writes the letter under the name cursor to the flow log, once per move: the last cell is kept in
// slLoggedCell and an unchanged cell is dropped. It does nothing unless the panel is in its entry
// state.
void seqCreateCard::logNameCursor() {
  const cVostNameEntry* entry = pCardInput != nullptr ? pCardInput->pNameEntry : nullptr;
  if (entry == nullptr || entry->slState != cVostNameEntry::kSTATE_ENTRY) return;
  // Packs page, row and column into one number to compare: page 1, row 2, column 3 gives 0x010203.
  // Row and column need to stay below 256 to keep out of each other's bits.
  const int32_t cell = (entry->slPage << 16) | (entry->slCursorY << 8) | entry->slCursorX;
  if (cell == slLoggedCell) return;
  slLoggedCell = cell;
  // The cell's character in UTF-8 (the grid's characters are all in the basic plane).
  const uint16_t ucs2 = dastel::CodeUtils::convertCharSJIStoUCS2(
      cVostNameEntry::cellCode(entry->slPage, entry->slCursorX, entry->slCursorY));
  std::string letter;
  // One, two or three bytes by the size of the code. U+3042 takes the last branch and becomes E3
  // 81 82.
  if (ucs2 < 0x80) {
    letter += static_cast<char>(ucs2);
  } else if (ucs2 < 0x800) {
    letter += static_cast<char>(0xC0 | (ucs2 >> 6));
    letter += static_cast<char>(0x80 | (ucs2 & 0x3F));
  } else {
    letter += static_cast<char>(0xE0 | (ucs2 >> 12));
    letter += static_cast<char>(0x80 | ((ucs2 >> 6) & 0x3F));
    letter += static_cast<char>(0x80 | (ucs2 & 0x3F));
  }
  logFlowStep(("row Letter: " + letter).c_str());
}

// The panel does the editing and this method polls it, keeps the countdown in step and copies the
// name out. The name stays in szEnteredName until the closing wait is over and then goes to the
// player.
void seqCreateCard::tickNameEntry() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    bDecided = false;
    headline(6);
    if (pCardInput != nullptr) pCardInput->startNameEntry();
    startCountdown(kNameSeconds, kWarnSeconds);
    setGuide(0x10003);
    seqcommon::setLamps(0xC0C3);
    if (isLanguageJapanese() && pCardInput != nullptr) pCardInput->startPrivacyPolicy();
  }
  if (pCardInput != nullptr) pCardInput->drawNameEntry();
  if (!bDecided && flowLogOn()) logNameCursor();
  if (!bDecided) {
    // Without a panel the entry counts as finished at once, so the phase cannot hang.
    const int32_t state = pCardInput != nullptr ? pCardInput->execNameEntry() : kNameFinished;
    if (state != 0 && pCardInput != nullptr) copyText(szEnteredName, kNameBytes, pCardInput->getEnteredName());
    if (bar != nullptr) {
      // The panel can ask for the clock to stand still, so the timer is paused or resumed on each
      // tick to match.
      if (pCardInput != nullptr && pCardInput->isPauseTime()) {
        bar->pauseTimer();
      } else {
        bar->resumeTimer();
      }
    }
    // Expiry does not end the phase here. It tells the panel, and the phase goes on when
    // execNameEntry() returns kNameFinished, in the next tick at the earliest because this tick's
    // state was already read.
    if (isCountdownExpired() && pCardInput != nullptr) pCardInput->setTimeup();
    if (state == kNameFinished) {
      bDecided = true;
      setGuide(0x10000);
      seqcommon::lampsOff();
      if (pCardInput != nullptr) {
        // The final name is taken before endNameEntry() closes the entry.
        copyText(szEnteredName, kNameBytes, pCardInput->getEnteredName());
        pCardInput->endNameEntry();
      }
      slStepDeadline = seqcommon::deadlineIn(kNameShownMs);
      if (bar != nullptr) bar->pauseTimer();
      seqcommon::playCue("kettei_norm");
    } else {
      ringCountdown();
    }
    return;
  }
  // The finished name stays up for two seconds; START cuts that short.
  if (!seqcommon::isTimeReached(slStepDeadline) && (pressed() & cUi::kBTN_START) == 0) return;
  if (cPlayerData* p = player()) copyText(p->driverName, cPlayerData::kNameSize, szEnteredName);
  systemWait();
  setPhase(kPHASE_HOME_AREA);
}

// Shows the home area taken from the cabinet's region, with no choice by the player. This needs a
// usable network and a session that is not offline; otherwise the area becomes unknown and the
// phase is left in its first tick.
void seqCreateCard::tickHomeArea() {
  cPlayerData* p = player();
  if (slStep == 0) {
    if (seqcommon::isNetworkUsable() && !bOffline) {
      slStep = 1;
      bDecided = false;
      headline(7);
      slStepDeadline = seqcommon::deadlineIn(kHomeAreaMs);
      // Stored before the panel is filled, because the label below is made from p->homeAreaID.
      if (p != nullptr) p->homeAreaID = static_cast<uint8_t>(cabinetArea());
      if (pCardInput != nullptr) {
        if (p != nullptr) {
          const bool female = (p->drvFlags & kGenderBit) != 0;
          pCardInput->setTexture(female ? pFemaleAvatar : pMaleAvatar);
          pCardInput->setHomeAreaName(areaLabel(p->homeAreaID));
          pCardInput->setDrivarName(p->driverName);
        }
        pCardInput->startYourHomeArea();
        pCardInput->endPrivacyPolicy();
      }
      seqcommon::setLamps(seqcommon::kLAMP_START);
      return;
    }
    goOfflineIfDown();
    if (p != nullptr) p->homeAreaID = static_cast<uint8_t>(cPrefNameDB::kUnknownPref);
    setPhase(kPHASE_CONFIRM);
    if (pCardInput != nullptr) pCardInput->endPrivacyPolicy();
    seqcommon::setLamps(seqcommon::kLAMP_START);
    return;
  }
  if (!bDecided) {
    if (pCardInput != nullptr && p != nullptr) {
      // The connection can drop while the panel is up. The session may then go offline, but the
      // phase carries on with the area already stored.
      if (seqcommon::isNetworkUsable()) {
        pCardInput->setDrivarName(p->driverName);
      } else {
        goOfflineIfDown();
      }
      pCardInput->setHomeAreaName(areaLabel(p->homeAreaID));
    }
    // Closes after nine seconds or on START, then waits one more second before the confirmation.
    if (!seqcommon::isTimeReached(slStepDeadline) && (pressed() & cUi::kBTN_START) == 0) return;
    seqcommon::lampsOff();
    if (pCardInput != nullptr) pCardInput->endYourHomeArea();
    seqcommon::playCue("complete");
    slStepDeadline = seqcommon::deadlineIn(kStepMs);
    bDecided = true;
    return;
  }
  if (seqcommon::isTimeReached(slStepDeadline)) setPhase(kPHASE_CONFIRM);
}

// Lets the player pick the home area from a list. The list is built in slOrder order, and the code
// relies on the cursor position being equal to slOrder, both to place the cursor and to find the
// choice again.
void seqCreateCard::tickHomeSelect() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    bDecided = false;
    delete pHomeAreaSelect;
    pHomeAreaSelect = new cHomeAreaSelect();
    // Looks up the entry for each position in turn and takes the first match. Each position from 0
    // to 46 needs an entry: a gap would shift all later items up by one, and the cursor would no
    // longer equal slOrder.
    for (int32_t pos = 0; pos < kSelectablePrefs; ++pos) {
      for (int32_t i = 0; i < cPrefNameDB::kPrefCount; ++i) {
        const sPrefInfo& info = cPrefNameDB::getPrefInfo(i);
        if (info.slOrder != pos) continue;
        pHomeAreaSelect->addItem(info.pszPrefName, &info, true);
        break;
      }
    }
    const int32_t area = cabinetArea();
    // The region is a table index, not a list position, so it is translated through slOrder. A
    // region outside 0 to 46 starts at the top of the list.
    pHomeAreaSelect->setCursor(area >= 0 && area < kSelectablePrefs ? cPrefNameDB::getPrefInfo(area).slOrder : 0);
    startCountdown(kHomeSelectSeconds, kWarnSeconds);
    if (pCardInput != nullptr) pCardInput->startHomeSelect();
    setGuide(0x10002);
    seqcommon::setLamps(0x83);
  }
  if (pCardInput != nullptr) pCardInput->setCursor(pHomeAreaSelect->getCursor());
  if (!bDecided) {
    const uint32_t trg = pressed();
    int32_t step = 0;
    if ((trg & cUi::kBTN_UP2) != 0) {
      step = -1;
    } else if ((trg & cUi::kBTN_DOWN2) != 0) {
      step = 1;
    }
    if (step != 0 && pHomeAreaSelect->move(step, false)) {
      clearOutlineCache(2);
      seqcommon::playCue("cursol_move");
    }
    if ((trg & kDecide) != 0 || isCountdownExpired()) {
      seqcommon::playCue("kettei_norm");
      slStepDeadline = seqcommon::deadlineIn(kHomeSelectWaitMs);
      if (bar != nullptr) bar->pauseTimer();
      setGuide(0x10000);
      seqcommon::lampsOff();
      if (pCardInput != nullptr) pCardInput->decideHomeSelect();
      bDecided = true;
    } else {
      ringCountdown();
    }
    return;
  }
  if (!seqcommon::isTimeReached(slStepDeadline)) return;
  // Turns the list position back into a table index; 255 remains if no entry has that order.
  uint8_t chosen = 255;
  for (int32_t i = 0; i < cPrefNameDB::kPrefCount; ++i) {
    if (cPrefNameDB::getPrefInfo(i).slOrder == pHomeAreaSelect->getCursor()) {
      chosen = static_cast<uint8_t>(i);
      break;
    }
  }
  if (cPlayerData* p = player()) p->homeAreaID = chosen;
  if (pCardInput != nullptr) {
    pCardInput->endHomeSelect();
    if (isLanguageJapanese()) pCardInput->endPrivacyPolicy();
  }
  delete pHomeAreaSelect;
  pHomeAreaSelect = nullptr;
  systemWait();
  setPhase(kPHASE_CONFIRM);
}

// Step 0 opens the reminder and fills the top bar, step 1 waits for START or the countdown, and
// step 2 starts the card write after a one-second pause.
void seqCreateCard::tickConfirm() {
  cVostTopBar* bar = topBar();
  cPlayerData* p = player();
  if (slStep == 0) {
    slStep = 1;
    headline(0);
    openDialog(rscDialogMessagesUTF8::cardmsg_notforget);
    seqcommon::setLamps(seqcommon::kLAMP_START);
    startCountdown(kConfirmSeconds, kWarnSeconds);
    if (bar != nullptr && p != nullptr) {
      bar->setTopBar_DriverName(p->driverName, 0);
      bar->setTopBar_HomeArea(p->homeAreaID, 0);
      bar->setTopBar_RacerClass(p->getRacerClass(), 0);
    }
    return;
  }
  if (slStep == 1) {
    if ((pressed() & cUi::kBTN_START) == 0 && !isCountdownExpired()) {
      ringCountdown();
      return;
    }
    seqcommon::playCue("kettei_norm");
    systemWait();
    seqcommon::lampsOff();
    closeDialog();
    slStepDeadline = seqcommon::deadlineIn(kStepMs);
    slStep = 2;
    return;
  }
  if (!seqcommon::isTimeReached(slStepDeadline)) return;
  headline(0);
  if (cPlayerDataManager* pdm = dataManager()) {
    // The card data is synchronised and the cheat counters are cleared before writeCardData(), so
    // both come ahead of the first write.
    pdm->syncCardData(0);
    if (cCardIF* card = Card()) {
      card->clearCheatCounter0();
      card->clearCheatCounter1();
      card->clearCheatCounter2();
    }
    // The descriptor is reset first so that no state of an earlier job is taken for this write.
    // The phase then ends without waiting for it, so pCardJob has to stay alive until the write is
    // over.
    if (pCardJob != nullptr) seqcommon::resetJob(*pCardJob);
    pdm->writeCardData(pCardJob, kFirstWriteMode);
  }
  slResult = kRESULT_NEW_CARD;
  setPhase(kPHASE_END);
}
