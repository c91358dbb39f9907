/*
 * Runs a small phase machine for placing the award sticker: onCreate copies the car's slots into
 * aItems and the selector, tickLoading builds the screen from them, tickChoice moves the cursor
 * until a decision or the timeout, and tickEnd writes the car and ends the sequence. The
 * selector's cursor links the phases: tickChoice sets it and tickEnd reads it back as the slot to
 * write. The car's slots and flags are written only in tickEnd, so choosing the fifth item leaves
 * them as they were.
 */
#include "game/sequence/aftergame/SeqEventSticker.h"

#include <cstring>

#include "game/app/GameSession.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Garage.h"
#include "game/playerdata/Player.h"
#include "game/screens2d/VostPutSticker.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"

const char* const seqEventSticker::kSideLayoutCars[3] = {"CLD_GALE", "DRM_ASH", "IVO_FROST"};

namespace {

cVostManager* vost() { return cVostManager::g_pVostManager; }

cVostMessageDialog* dialog() {
  cVostManager* m = vost();
  return m != nullptr ? m->getMessageDialog() : nullptr;
}

cPlayerData* playerData() {
  cGameSession* s = cGameSession::_pInstance;
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}

}  // namespace

// Covers the case where onExit has not run; onExit nulls the three pointers, so nothing is
// released twice. The sticker screen goes before the resource because it was initialised with data
// taken from it.
seqEventSticker::~seqEventSticker() {
  if (pSticker != nullptr) {
    pSticker->destroy();
    delete pSticker;
  }
  if (pResource != nullptr) {
    pResource->destroy();
    delete pResource;
  }
  delete pSelector;
}

void seqEventSticker::makeName() {
  setName("EventSticker");
}

// An exact, case-sensitive match on the model code; null counts as the standard layout.
bool seqEventSticker::isSideLayout(const char* modelCode) {
  if (modelCode == nullptr) return false;
  for (const char* name : kSideLayoutCars) {
    if (std::strcmp(name, modelCode) == 0) return true;
  }
  return false;
}

void seqEventSticker::onCreate(void*) {
  // 1.
  if (cVostManager* m = vost()) {
    if (cVostTopBar* bar = m->getTopBar()) {
      bar->setHeadLineColorBlue();
      bar->setHeadLineString(kHeadline);
    }
    if (cVostBackGround* back = m->getBackGround()) {
      back->setColorBlue();
      back->changeRewardBackAnim();
    }
  }
  // 2.
  pSelector = new cEventStickerSelector();
  cGameSession* s = cGameSession::_pInstance;
  pCar = s != nullptr && s->pPlayer != nullptr ? s->pPlayer->getCurrentCar() : nullptr;
  if (const cPlayerData* p = playerData()) ucAwardSticker = p->eventRecord.ucAwardSticker;
  // The backup is taken while the car still has its old stickers, well before tickEnd overwrites a
  // slot.
  if (s != nullptr) s->backupEventAwardStickerInfo();
  // 3. A car missing from the car table is not in the list.
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* data = pCar != nullptr && cars != nullptr ? cars->getCarByID(pCar->nCarID) : nullptr;
  // Has to be settled before step 6: resourceName() depends on it, both when the file is queued
  // here and when tickLoading fetches the data by the same name.
  bSideLayout = data != nullptr && data->pszCode != nullptr && isSideLayout(data->pszCode.get());
  // 4, 5.
  int32_t firstEmpty = -1;
  for (int32_t i = 0; i < kSlots; ++i) {
    const uint8_t id = pCar != nullptr ? pCar->EvStickerID[i] : kEmpty;
    aItems[i].ulStickerID = id;
    // Read before firstEmpty is updated, so the first empty slot itself can still be chosen and
    // only the later ones are shut. With IDs 7, 255, 255, 255, slots 0 and 1 are enabled, 2 and 3
    // are not, and the cursor starts on 1. On a full car all four are enabled, so an existing
    // sticker can be replaced.
    const bool enabled = firstEmpty < 0;
    if (id == kEmpty && firstEmpty < 0) firstEmpty = i;
    pSelector->addItem("", &aItems[i], enabled);
  }
  aItems[kSlots].ulStickerID = sEventStickerItem::kEndWithout;
  pSelector->addItem("", &aItems[kSlots], true);
  pSelector->setCursor(firstEmpty >= 0 ? firstEmpty : 0);
  // 6.
  cResourceList list;
  list.addFile(VOST_GAMEPATH(resourceName()), cResourceList::kTYPE_VELOSTRA);
  pResource = new cResourceStorage();
  pResource->initialize(&list);
  setPhase(kPHASE_LOADING);
}

void seqEventSticker::onTick(void*) {
  switch (slPhase) {
    case kPHASE_LOADING: tickLoading(); break;
    case kPHASE_CHOICE: tickChoice(); break;
    case kPHASE_NONE: tickEnd(false); break;
    case kPHASE_PLACED: tickEnd(true); break;
    default: break;
  }
}

void seqEventSticker::onExit(void*) {
  seqcommon::lampsOff();
  if (pSticker != nullptr) {
    pSticker->destroy();
    delete pSticker;
    pSticker = nullptr;
  }
  if (pResource != nullptr) {
    pResource->destroy();
    delete pResource;
    pResource = nullptr;
  }
  delete pSelector;
  pSelector = nullptr;
  if (cVostManager* m = vost()) {
    if (cVostBackGround* back = m->getBackGround()) back->changeNormalBackAnim();
  }
}

void seqEventSticker::tickLoading() {
  // Loads one slice of kLoadBudgetMs per tick. Completion is tested again after the slice, so the
  // tick that finishes the load also builds the screen.
  if (pResource != nullptr && !pResource->isCompletedLoad()) {
    pResource->updateLoadingState(kLoadBudgetMs);
    if (!pResource->isCompletedLoad()) return;
  }
  pSticker = new cVostPutSticker();
  pSticker->initialize(pResource != nullptr ? pResource->getVelkDataInst(VOST_GAMEPATH(resourceName())) : nullptr, 0,
                       1.0f);
  pSticker->setGetStickerID(ucAwardSticker);
  for (int32_t i = 0; i < kSlots; ++i) {
    // An empty slot is 255 in the car's record but 0 for the screen.
    pSticker->setStickerID(i, aItems[i].ulStickerID == kEmpty ? 0 : static_cast<long>(aItems[i].ulStickerID));
  }
  const cPlayerData* p = playerData();
  pSticker->setNetMember(p != nullptr && (p->drvFlags & kPLAYER_NET_MEMBER) != 0);
  pSticker->open();
  pSticker->changeCursor(pSelector->getCursor());
  if (cVostManager* m = vost()) {
    m->makeVostGuide();
    if (cVostGuide* guide = m->getGuide()) guide->startGuide(0, 0x10002);
  }
  seqcommon::setLamps(0x83);
  setPhase(kPHASE_CHOICE);
}

// Returns the new position without storing it; tickChoice compares it with the selector's cursor
// to see whether anything moved. Every move is worked out from start, so with several keys pressed
// together the last matching test wins, up over down for example.
int32_t seqEventSticker::moveCursor(uint32_t pressed) const {
  const int32_t start = pSelector->getCursor();
  const int32_t n = pSelector->getSize();
  int32_t cursor = start;
  const auto step = [&](int32_t dir) {
    for (int32_t k = 1; k < n; ++k) {
      // The + n is needed because % keeps the sign in C++: going up from 0 with five items, -1 % 5
      // is -1, and adding 5 gives 4, the end item. Disabled items are passed over, so with only 0,
      // 1 and 4 enabled, down from 1 lands on 4.
      const int32_t i = ((start + dir * k) % n + n) % n;
      if (pSelector->isEnable(i)) return i;
    }
    return start;
  };
  if ((pressed & kBTN_DOWN) != 0) cursor = step(1);
  if ((pressed & kBTN_UP) != 0) cursor = step(-1);
  // The side layout pairs slot 0 with 2 and slot 1 with 3. Testing the higher slot is enough,
  // since slots open from the front and the lower one is then open too. Left and right do nothing
  // on the end item.
  if (bSideLayout) {
    if (pSelector->isEnable(2)) {
      if ((pressed & kBTN_RIGHT) != 0 && start == 0) cursor = 2;
      if ((pressed & kBTN_LEFT) != 0 && start == 2) cursor = 0;
    }
    if (pSelector->isEnable(3)) {
      if ((pressed & kBTN_RIGHT) != 0 && start == 1) cursor = 3;
      if ((pressed & kBTN_LEFT) != 0 && start == 3) cursor = 1;
    }
  }
  return cursor;
}

void seqEventSticker::tickChoice() {
  cVostTopBar* bar = vost() != nullptr ? vost()->getTopBar() : nullptr;
  // Step 0 runs on into step 1 in the same tick. The 30 seconds start only when the opening wait
  // is over, and keys are first read on the tick after that.
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(kOpenWaitMs);
  }
  if (slStep == 1) {
    if (pSticker != nullptr) pSticker->setData();
    if (!seqcommon::isTimeReached(slDeadline)) return;
    slDeadline = seqcommon::deadlineIn(kChoiceSeconds * 1000);
    if (bar != nullptr) {
      bar->startTimer(kChoiceSeconds, kWarningSeconds);
      bar->setTopBar_DispTimeLeft();
    }
    slStep = 2;
    return;
  }
  if (pSticker != nullptr) pSticker->setData();
  const int32_t left = slDeadline - seqcommon::now();
  // Whole seconds, rounded down and held at 0: 29999 ms shows 29, 999 ms shows 0.
  if (bar != nullptr) bar->setTopBar_TimeLeft(left > 0 ? left / 1000 : 0);
  const cUi* ui = seqcommon::ui();
  const uint32_t keys = ui != nullptr ? ui->ulTrg : 0u;
  const bool expired = seqcommon::isTimeReached(slDeadline);
  // On timeout the keys are skipped and the item under the cursor is decided, which may be a slot
  // and not the end item.
  if (!expired) {
    const int32_t cursor = moveCursor(keys);
    // A move ends the tick, so a decision key pressed together with it does not decide.
    if (cursor != pSelector->getCursor()) {
      pSelector->setCursor(cursor);
      seqcommon::playCue("cursol_move");
      if (pSticker != nullptr) pSticker->changeCursor(cursor);
      return;
    }
    if ((keys & (kBTN_ACCEL | cUi::kBTN_START)) == 0) return;
  }
  if (pSticker != nullptr) pSticker->decide();
  if (bar != nullptr) bar->setTopBar_DispSystemWait();
  if (cVostManager* m = vost()) {
    if (cVostGuide* guide = m->getGuide()) guide->setGuidePattern(0x10000);
  }
  seqcommon::lampsOff();
  // The end item has index 4, past slots 0 to 3, so tickEnd(true) runs only with a cursor that is
  // a valid slot index.
  if (pSelector->getCursor() == kSlots) {
    seqcommon::playCue("cancel");
    setPhase(kPHASE_NONE);
  } else {
    seqcommon::playCue("kettei_norm");
    setPhase(kPHASE_PLACED);
  }
}

void seqEventSticker::tickEnd(bool placed) {
  const bool start = seqcommon::isStartPressed();
  switch (slStep) {
    case 0:
      slDeadline = seqcommon::deadlineIn(1000);
      slStep = 1;
      return;
    case 1: {
      if (!seqcommon::isTimeReached(slDeadline)) return;
      if (placed && pCar != nullptr) {
        const int32_t slot = pSelector->getCursor();
        // Each slot has its own bit in OptionFlags, from bit 4 up: slot 2 gives 0x10 << 2 = 0x40.
        // The bit is cleared when ucAwardSticker is 255, so the flag and the slot's ID agree.
        const uint16_t bit = static_cast<uint16_t>(kSLOT_BIT << slot);
        pCar->OptionFlags = static_cast<uint16_t>(ucAwardSticker == kEmpty ? (pCar->OptionFlags & ~bit)
                                                                           : (pCar->OptionFlags | bit));
        pCar->EvStickerID[slot] = ucAwardSticker;
        if (cGameSession* s = cGameSession::_pInstance) s->flagsWord() |= kSESSION_STICKER_PLACED;
      }
      if (cVostManager* m = vost()) {
        m->createMessageDialog();
        if (cVostMessageDialog* d = m->getMessageDialog()) {
          d->set(placed ? rscDialogMessagesUTF8::put_event_sticker_net_member
                        : rscDialogMessagesUTF8::abandon_event_sticker_net_member);
          d->start();
        }
      }
      slDeadline = seqcommon::deadlineIn(1000);
      slStep = 2;
      return;
    }
    case 2:
      if (!seqcommon::isTimeReached(slDeadline)) return;
      seqcommon::setLamps(0x80);
      slDeadline = seqcommon::deadlineIn(3000);
      slStep = 3;
      return;
    case 3:
      // START drops the message at once and leaves out the 500 ms closing step.
      if (start) {
        if (cVostMessageDialog* d = dialog()) d->forceEnd();
        break;
      }
      if (!seqcommon::isTimeReached(slDeadline)) return;
      if (cVostMessageDialog* d = dialog(); d != nullptr && d->isStart()) d->end();
      if (pSticker != nullptr) pSticker->close();
      slDeadline = seqcommon::deadlineIn(500);
      slStep = 4;
      return;
    default:
      if (!start && !seqcommon::isTimeReached(slDeadline)) return;
      break;
  }
  slResult = placed ? 1 : 0;
  kill();
}
