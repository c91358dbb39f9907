/*
 * Draws three candidate frames, shows them with the option to keep the current one, and stores the
 * pick in the player's avatar. onCreate fixes the candidates and starts the resource load; onTick
 * then runs one phase per tick, from loading through a wait to the choice and the confirmation.
 * The choice only fills ucChosenFrame and bChosen, and onExit carries it over to the player data.
 * slDeadline is shared by the phases, each of which expects the one before to have set it or sets
 * it at its own first step. The avatar textures pass to the frame screen, so the pointers kept
 * here are only borrowed.
 */
#include "game/sequence/aftergame/SeqMyFrame.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "game/app/GameSession.h"
#include "game/input/Ui.h"
#include "game/playerdata/Avatar.h"
#include "game/playerdata/Player.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostMyFrame.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/aftergame/FrameCalendar.h"
#include "game/util/DelayCallbackManager.h"
#include "game/util/LittleEndian.h"
#include "game/util/WallClock.h"

// A row gives the places of the three draws: with {2, 0, 1} the first draw goes to place 2, the
// second to place 0 and the third to place 1.
const int32_t seqMyFrame::kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

namespace {

cPlayerData* playerData() {
  cGameSession* s = cGameSession::_pInstance;
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}

cVostManager* vost() { return cVostManager::g_pVostManager; }

cVostTopBar* topBar() {
  cVostManager* m = vost();
  return m != nullptr ? m->getTopBar() : nullptr;
}

cVostMessageDialog* dialog() {
  cVostManager* m = vost();
  return m != nullptr ? m->getMessageDialog() : nullptr;
}

// Uses none of its arguments, so the delayed call doesn't depend on the sequence still being
// alive.
void playFrameCue(void*, int32_t, const char*) { seqcommon::playCue("event_myframe"); }

}  // namespace

// Covers a sequence destroyed without onExit; after onExit the pointers are null and nothing is
// released twice. The screen goes before the resource storage whose data it was initialized with.
seqMyFrame::~seqMyFrame() {
  if (pMyFrame != nullptr) {
    pMyFrame->destroy();
    delete pMyFrame;
  }
  if (pResource != nullptr) {
    pResource->destroy();
    delete pResource;
  }
  delete pSelector;
  releaseTextures();
}

void seqMyFrame::makeName() {
  setName("MyFrame");
}

void seqMyFrame::offerMonth(const std::tm& local, int32_t& year, int32_t& month) {
  // std::tm counts years from 1900 and months from 0. March 14 gives month 3, March 15 gives month
  // 4, and December 20, 2010 gives month 1 of 2011.
  year = local.tm_year + 1900;
  month = local.tm_mon + 1;
  if (local.tm_mday >= 15) ++month;
  if (month > 12) {
    month = 1;
    ++year;
  }
}

void seqMyFrame::markCollected(uint8_t* collection, uint8_t id) {
  if (collection == nullptr || id == 0) return;
  // One bit per frame, lowest bit first: id 10 sets bit 2 of byte 1. Ids go up to 255, so the
  // collection must have 32 bytes.
  collection[id / 8] = static_cast<uint8_t>(collection[id / 8] | (1u << (id % 8)));
}

int32_t seqMyFrame::frameDesign(uint8_t id) {
  uint8_t header[24];
  // Walks the headers until getMyFrameDataHeader reports no more. The id is the little-endian word
  // at the start of a header, and a design has the same number as its id.
  for (int n = 0; getMyFrameDataHeader(n, header); ++n) {
    if (static_cast<int32_t>(le::get32(header)) == id) return id;
  }
  return 0;
}

const char* seqMyFrame::designName(int32_t design) {
  const char* name = design > 0 && design < cVostMyFrame::kDesigns ? cVostMyFrame::_pTextureName[design].pick() : "";
  // Never returns null, so the result can go straight into a format string.
  return name != nullptr ? name : "";
}

uint8_t seqMyFrame::getNewMyFrameID(int32_t year, int32_t month, int32_t kind) {
  std::vector<char> bytes;
  // The order of the two reads matters: the fallback year's file is opened only when the wanted
  // year's file can't be read.
  if (!framecalendar::readFile(framecalendar::fileName(year, _pDataDir), bytes) &&
      !framecalendar::readFile(framecalendar::fileName(kFallbackYear, _pDataDir), bytes)) {
    return framecalendar::kNoFrame;
  }
  const std::vector<uint8_t> ids = framecalendar::candidates(bytes.data(), bytes.size(), month, kind);
  // A file that was read but has no frame of this kind for the month gives 0, unlike the 255 for
  // unreadable files. Both returns come before the random draw, so they leave the generator where
  // it was for the next candidate.
  if (ids.empty()) return 0;
  return framecalendar::pick(ids, _sRandom::getRandMT_U32());
}

void seqMyFrame::getNewMyFrameID() {
  // 1. The offer month of the cabinet's local date.
  const std::tm local = cWallClock::localTime(cWallClock::getSeconds());
  int32_t year = 0;
  int32_t month = 0;
  offerMonth(local, year, month);
  // 2, 3.
  const cPlayerData* p = playerData();
  const uint32_t stamps = p != nullptr ? (p->eventRecord.usStampWord & sPlayerEventRecord::kSTAMP_COUNT) : 0u;
  const uint32_t card = p != nullptr ? static_cast<uint32_t>(p->cardID) : 0u;
  // Seeding from card and stamps makes the draw repeatable: the same card with the same stamp
  // count gets the same order, and the same frames while the calendar and offer month are
  // unchanged. Card 3 with 5 stamps seeds 12293. The product is unsigned and wraps for large card
  // numbers.
  _sRandom::initRandMT(card * 4096u + stamps);
  // The first number after seeding picks the row; a low half of 10 gives 10 % 6 = 4, the row {2,
  // 0, 1}.
  const int32_t* order = kOrders[(_sRandom::getRandMT_U32() & 0xFFFFu) % 6u];
  // 4, 5.
  const int32_t fileYear = framecalendar::fileYear(year);
  // An odd stamp count draws kind 0, an even one kind 1. The three calls share one random
  // sequence, so changing their order would change which frames a card is offered.
  aucCandidate[order[0]] = getNewMyFrameID(fileYear, month, (stamps & 1u) != 0 ? 0 : 1);
  aucCandidate[order[1]] = getNewMyFrameID(fileYear, month, 2);
  aucCandidate[order[2]] = getNewMyFrameID(fileYear, month, 3);
}

void seqMyFrame::onCreate(void*) {
  pSelector = new MyFrameSelector();
  if (cVostManager* m = vost()) {
    if (cVostBackGround* back = m->getBackGround()) {
      back->setColorBlue();
      back->changeRewardBackAnim();
    }
    if (cVostTopBar* bar = m->getTopBar()) {
      bar->start();
      bar->setTopBar_DispSystemWait();
      bar->setHeadLineColorBlue();
      bar->setHeadLineString(kHeadline);
    }
    m->makeVostGuide();
    if (cVostGuide* guide = m->getGuide()) guide->startGuide(0, 0x10001);
  }
  if (const cPlayerData* p = playerData()) {
    // Read before anything can change it: writeChoice compares the pick with this id and marks it
    // in the collection. Without player data it stays 255.
    ucCurrentFrame = p->avatar.frameId;
    bNetMember = (p->drvFlags & kPLAYER_NET_MEMBER) != 0;
  }
  getNewMyFrameID();
  seqcommon::setLamps(kLampPattern);
  cResourceList list;
  list.addFile(VOST_GAMEPATH(kResource), cResourceList::kTYPE_VELOSTRA);
  pResource = new cResourceStorage();
  pResource->initialize(&list);
  setPhase(kPHASE_LOADING);
}

void seqMyFrame::onTick(void*) {
  switch (slPhase) {
    case kPHASE_LOADING: tickLoading(); break;
    case kPHASE_CHOICE: tickChoice(); break;
    case kPHASE_CONFIRM: tickConfirm(); break;
    case kPHASE_WAIT: tickWait(); break;
    case kPHASE_END: kill(); break;
    default: break;
  }
}

// Waits waitMs, then enters the next phase with a deadline of deadlineMs already running. From
// loading this means 1500 ms for the opening and then 16000 ms for the choice.
void seqMyFrame::startWait(int32_t next, int32_t waitMs, int32_t deadlineMs) {
  slWaitNext = next;
  slWaitMs = waitMs;
  slWaitDeadline = deadlineMs;
  setPhase(kPHASE_WAIT);
}

void seqMyFrame::tickWait() {
  if (slStep == 0) {
    slStep = 1;
    slDeadline = seqcommon::deadlineIn(slWaitMs);
  }
  if (pMyFrame != nullptr) pMyFrame->setAllVostData();
  if (!seqcommon::isTimeReached(slDeadline)) return;
  // Set before the phase changes, because tickChoice reads slDeadline on its first tick and never
  // sets it.
  slDeadline = seqcommon::deadlineIn(slWaitDeadline);
  setPhase(slWaitNext);
}

void seqMyFrame::tickLoading() {
  if (pResource != nullptr && !pResource->isCompletedLoad()) {
    // Loads for a limited time per tick so the screen keeps running. The second test lets the tick
    // that completes the load build the screen at once.
    pResource->updateLoadingState(kLoadBudgetMs);
    if (!pResource->isCompletedLoad()) return;
  }
  // 1.
  pMyFrame = new cVostMyFrame();
  pMyFrame->initialize(pResource != nullptr ? pResource->getVelkDataInst(VOST_GAMEPATH(kResource)) : nullptr);
  pMyFrame->setIsNetMember(bNetMember);
  pMyFrame->setIsStockerFull(bStockFull);
  // 2, 3.
  const int32_t blank[kAVATAR_ITEMS] = {};
  int32_t own[kAVATAR_ITEMS] = {};
  int body = 0;
  if (const cPlayerData* p = playerData()) {
    std::memcpy(own, p->avatar.catalogue.items, sizeof own);
    body = static_cast<int>(p->drvFlags & 1u);
  }
  pOldAvatar = createAvatar(body, own, ucCurrentFrame);
  pMyFrame->setOldAvatorTexture(pOldAvatar);
  // 4.
  for (int32_t k = 0; k < kCandidates; ++k) {
    const uint8_t id = aucCandidate[k];
    _sSerial::_sTexture* preview = createAvatar(body, blank, id);
    apMix[k] = createAvatar(body, own, id);
    const int32_t design = frameDesign(id);
    // The precision of 34 matches the array of 35 bytes, which leaves room for the final zero. The
    // memcpy below therefore copies a complete string.
    std::snprintf(aszName[k], sizeof aszName[k], "%.*s", cMyFrame::kNameLength, designName(design));
    pMyFrame->setFrameTexture(k, preview, aszName[k], design);
    pMyFrame->setFrameTextureMix(k, apMix[k]);
    aItems[k].ucID = id;
    std::memcpy(aItems[k].szName, aszName[k], sizeof aItems[k].szName);
    aItems[k].pTexture = preview;
  }
  // 5.
  aItems[kCandidates].ucID = ucCurrentFrame;
  std::snprintf(aItems[kCandidates].szName, sizeof aItems[kCandidates].szName, "%s", kKeepText);
  aItems[kCandidates].pTexture = nullptr;
  // The selector is given the addresses of the elements of aItems, which as a member array stays
  // in place as long as the sequence.
  for (cMyFrame& item : aItems) pSelector->addItem(item.szName, &item, true);
  pSelector->setFirstEnabledCursor();
  // 6.
  pMyFrame->setAllVostData();
  if (cDelayCallbackManager* callbacks = cDelayCallbackManager::_pInstance) {
    callbacks->requestCallback("FrameCardSE", kCueDelayMs, playFrameCue, this, DELAY_CALLBACK_TYPE_SOUND);
  }
  // 7.
  startWait(kPHASE_CHOICE, kOpenWaitMs, kChoiceMs);
}

void seqMyFrame::tickChoice() {
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    slStep = 1;
    if (bar != nullptr) {
      bar->startTimer(kChoiceMs / 1000, kWarningSeconds);
      bar->setTopBar_DispTimeLeft();
    }
  }
  const int32_t left = slDeadline - seqcommon::now();
  // Whole seconds, rounded down: 15999 ms left shows 15, and the last 999 ms show 0.
  if (bar != nullptr) bar->setTopBar_TimeLeft(left > 0 ? left / 1000 : 0);
  const cUi* ui = seqcommon::ui();
  const uint32_t keys = ui != nullptr ? ui->ulTrg : 0u;
  const bool expired = seqcommon::isTimeReached(slDeadline);
  // A cursor key wins over a decide key pressed in the same tick, and left wins over right. Once
  // the time is up the cursor no longer moves.
  if (!expired && (keys & (kBTN_LEFT | kBTN_RIGHT)) != 0) {
    pSelector->move((keys & kBTN_LEFT) != 0 ? -1 : 1);
    seqcommon::playCue("cursol_move");
    if (pMyFrame != nullptr) pMyFrame->changeCursor(pSelector->getCursor());
    return;
  }
  // When the time runs out the code goes on as if a decide key had been pressed, and takes the
  // item under the cursor.
  if (!expired && (keys & (kBTN_ACCEL | cUi::kBTN_START)) == 0) return;
  seqcommon::playCue("kettei_norm");
  const cMyFrame* item = pSelector->getCurrentData();
  ucChosenFrame = item != nullptr ? item->ucID : ucCurrentFrame;
  bChosen = true;
  if (pMyFrame != nullptr) pMyFrame->decide();
  if (bar != nullptr) bar->setTopBar_DispSystemWait();
  if (cVostManager* m = vost()) {
    if (cVostGuide* guide = m->getGuide()) guide->setGuidePattern(0x10000);
  }
  seqcommon::lampsOff();
  setPhase(kPHASE_CONFIRM);
}

// Without Start the steps add up to 4500 ms. step must be 0 at the first call and both references
// must be kept between calls, as all progress is held in them. Start is ignored in steps 0 to 2.
bool seqMyFrame::confirmStep(int32_t& step, int32_t& deadline, cVostMyFrame* frame, const sDialogMsg& message,
                             bool makeDialog, bool start) {
  switch (step) {
    case 0:
      deadline = seqcommon::deadlineIn(500);
      step = 1;
      return false;
    case 1:
      if (!seqcommon::isTimeReached(deadline)) return false;
      if (cVostManager* m = vost()) {
        if (makeDialog) m->createMessageDialog();
        if (cVostMessageDialog* d = m->getMessageDialog()) {
          d->set(message);
          d->start();
        }
      }
      deadline = seqcommon::deadlineIn(1000);
      step = 2;
      return false;
    case 2:
      if (!seqcommon::isTimeReached(deadline)) return false;
      seqcommon::setLamps(0x80);
      deadline = seqcommon::deadlineIn(2000);
      step = 3;
      return false;
    case 3:
      if (start) {
        // This way out doesn't close the frame screen; for this sequence onExit destroys it right
        // after.
        if (cVostMessageDialog* d = dialog()) d->forceEnd();
        return true;
      }
      if (!seqcommon::isTimeReached(deadline)) return false;
      if (cVostMessageDialog* d = dialog(); d != nullptr && d->isStart()) d->end(2000);
      if (frame != nullptr) frame->close();
      deadline = seqcommon::deadlineIn(1000);
      step = 4;
      return false;
    default:
      return start || seqcommon::isTimeReached(deadline);
  }
}

void seqMyFrame::tickConfirm() {
  // The sequence's own slStep and slDeadline serve as the progress of the confirmation.
  if (confirmStep(slStep, slDeadline, pMyFrame, rscDialogMessagesUTF8::myframe_net, true, seqcommon::isStartPressed())) {
    setPhase(kPHASE_END);
  }
}

void seqMyFrame::writeChoice() {
  cPlayerData* p = playerData();
  // Nothing was chosen (the step ended before its choice): the frame stays.
  if (p == nullptr || !bChosen) return;
  // The frame marked is in both cases the one the player came with, never the newly chosen one. A
  // member going from frame 12 to frame 40 gets frameId 40 and the mark for 12 (byte 1, bit 4).
  // Players who are not members get the new frame without a mark.
  if (ucChosenFrame != ucCurrentFrame) {
    p->avatar.frameId = ucChosenFrame;
    if (bNetMember) markCollected(p->avatar.frameCollection, ucCurrentFrame);
  } else if (bNetMember) {
    markCollected(p->avatar.frameCollection, ucCurrentFrame);
  }
}

// Only forgets the pointers; deleting them here would free the textures twice. It has to run after
// the frame screen is destroyed.
void seqMyFrame::releaseTextures() {
  // The frame screen owns the avatar textures it was given and released them in its destroy.
  pOldAvatar = nullptr;
  for (int32_t k = 0; k < kCandidates; ++k) {
    apMix[k] = nullptr;
    aItems[k].pTexture = nullptr;
  }
}

void seqMyFrame::onExit(void*) {
  seqcommon::lampsOff();
  if (cVostMessageDialog* d = dialog()) d->forceEnd();
  // Needs only ucChosenFrame and bChosen, so it works even when the screen or the selector was
  // never made.
  writeChoice();
  if (pMyFrame != nullptr) {
    pMyFrame->destroy();
    delete pMyFrame;
    pMyFrame = nullptr;
  }
  if (pResource != nullptr) {
    pResource->destroy();
    delete pResource;
    pResource = nullptr;
  }
  delete pSelector;
  pSelector = nullptr;
  // aItems and apMix still point at textures that went with the frame screen, so they are cleared
  // as well.
  releaseTextures();
  if (cVostManager* m = vost()) {
    if (cVostBackGround* back = m->getBackGround()) back->changeNormalBackAnim();
  }
}
