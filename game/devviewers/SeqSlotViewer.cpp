// seqSlotViewer: the conditions, the slot contents, and one turn of the avatar-item slot machine.
#include "game/devviewers/SeqSlotViewer.h"

#include <cstring>

#include "engine/math/zirn_random_core.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/battle/SeqNetAvatarSlot.h"
#include "game/devviewers/SlotViewerPanels.h"
#include "game/input/Ui.h"
#include "game/playerdata/Avatar.h"
#include "game/playerdata/AvatarItem.h"
#include "game/playerdata/RendererTexture.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostMyCharaSlot.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"

// The loops here pass their item and slot indices straight to cAvatarItem, so the counts must be
// equal. The name size may be larger than the catalogue's but not smaller, as getidxnameUTF8()
// fills the names.
static_assert(seqSlotViewer::kAvatarItems == kAVATAR_ITEMS);
static_assert(seqSlotViewer::kSlots == cAvatarItem::kSlots);
static_assert(seqSlotViewer::kNameBytes >= cAvatarItem::kNameSize);

// The first index is the body row used by startingAvatar(), the second the position on the avatar.
const int32_t seqSlotViewer::kDefaultAvatar[2][kAvatarItems] = {
    {24, 141, 179, 225, 368, 0, 0},
    {21, 143, 182, 216, 370, 0, 0},
};

// First and last id, both included. In the first four positions the range ends just before the
// default item of the same row, 1 to 23 before 24 for example, so a random avatar does not get
// that default there.
const int32_t seqSlotViewer::kRandomRange[2][kAvatarItems][2] = {
    {{1, 23}, {25, 140}, {142, 178}, {180, 224}, {226, 263}, {265, 277}, {279, 389}},
    {{1, 20}, {22, 142}, {144, 181}, {183, 215}, {217, 255}, {257, 269}, {271, 387}},
};

namespace {

cVostManager* vost() { return cVostManager::g_pVostManager; }
// A lacking manager is passed on as null, as in dialog() below, so the callers need a single test.
cVostTopBar* topBar() { return vost() != nullptr ? vost()->getTopBar() : nullptr; }
cVostMessageDialog* dialog() { return vost() != nullptr ? vost()->getMessageDialog() : nullptr; }

uint32_t pressed() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulTrg : 0u;
}

// The catalogue entry of an item of the selected body type, or null.
const sAvatarItemEntry* entryOf(int32_t id) {
  // Id 0 and ids from the count upwards have no entry. The body type is read at the time of the
  // call, so the same id can give another entry after it changes.
  if (id < 1 || id >= cAvatarItem::count(cAvatarItem::_bodyType)) return nullptr;
  return &cAvatarItem::table(cAvatarItem::_bodyType, false)[id];
}

// The message shown, started and placed where the slot's dialogs stand.
void openDialog(const sDialogMsg& msg) {
  cVostMessageDialog* d = dialog();
  if (d == nullptr) return;
  d->set(msg);
  d->start();
  d->setTranslate(0.0f, seqSlotViewer::kDialogY);
}

// The question's text replaced while it shows, its lines written again.
void rewriteDialog(const sDialogMsg& msg) {
  cVostMessageDialog* d = dialog();
  if (d == nullptr) return;
  // Entry 0 of either language's texts is the title and entries 1 to 5 are the message lines.
  // Unlike openDialog() this does not call start(), as the dialog is already running.
  const char* const* texts = vostIsChinese() ? msg.chinese : msg.japanese;
  d->set(msg);
  d->setTitle(texts[0]);
  d->setMessage(texts[1], texts[2], texts[3], texts[4], texts[5]);
}

void swapFrame(cVostMyCharaSlot* slot, unsigned long list) {
  if (slot != nullptr && slot->pFrame != nullptr) slot->pFrame->swapMomlist(0, 0, list, 1);
}

}  // namespace

seqSlotViewer::seqSlotViewer() {
  pTestController = new cTestController();
  pTestController->initialize();
}

// Also covers an end in the middle of a phase: whichever of the two panels is still there is
// destroyed. The machine goes before the pictures because it was handed them.
seqSlotViewer::~seqSlotViewer() {
  deleteSlot();
  releasePictures();
  if (pTestController != nullptr) {
    pTestController->destroy();
    delete pTestController;
    pTestController = nullptr;
  }
  if (pItemSetter != nullptr) {
    pItemSetter->destroy();
    delete pItemSetter;
    pItemSetter = nullptr;
  }
}

void seqSlotViewer::makeName() { setName("seqSlotViewer"); }

void seqSlotViewer::startingAvatar(int32_t charaType, int32_t typeID, int32_t items[kAvatarItems]) {
  // A type other than 1 uses row 0.
  const int32_t body = typeID == 1 ? 1 : 0;
  for (int32_t i = 0; i < kAvatarItems; ++i) {
    switch (charaType) {
      case kCHARA_RANDOM: {
        const int32_t first = kRandomRange[body][i][0];
        // Both ends count, hence the + 1. For row 0, position 0 the span is 23 - 1 + 1 = 23, and a
        // draw of 50 gives 50 % 23 + 1 = 5. The mask keeps the draw from 0 to 65535, so the
        // remainder cannot be negative.
        const int32_t span = kRandomRange[body][i][1] - first + 1;
        const int32_t draw = static_cast<int32_t>(_sRandom::getRandMT_U32() & 0xFFFFu);
        items[i] = draw % span + first;
        break;
      }
      case kCHARA_NONE:
        items[i] = 0;
        break;
      default:
        items[i] = kDefaultAvatar[body][i];
        break;
    }
  }
}

bool seqSlotViewer::waited(int32_t ms) const {
  // The unsigned subtraction lets the clock wrap around. The test is strict: waited(500) is false
  // at 500 ms and true at 501. A slTimer set in the future gives a negative difference, so the
  // wait has not even begun.
  return static_cast<int32_t>(static_cast<uint32_t>(seqcommon::now()) - static_cast<uint32_t>(slTimer)) > ms;
}

bool seqSlotViewer::isLeaveKey() const {
  return _sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE) ||
         (_sSystem::ulFlags & _sSystem::kFLAG_ABORT) != 0;
}

void seqSlotViewer::showPicture(_sSerial::_sTexture* picture) {
  // The machine's second picture is the one that changes (the reels' item, then the prize), as
  // in the game's own slot; the first keeps the avatar before.
  if (pSlot != nullptr) pSlot->setAvatarTexture(1, picture);
}

void seqSlotViewer::releasePictures() {
  releaseRendererTexture(pAvatarBefore);
  for (_sSerial::_sTexture*& picture : apAvatar) releaseRendererTexture(picture);
}

void seqSlotViewer::deleteSlot() {
  delete pSlot;
  // onTick() and the phase methods test for this null, since the machine does not exist in the
  // panel phases or after tickExit() has started.
  pSlot = nullptr;
}

void seqSlotViewer::onCreate(void*) {
  // Without a manager the screen parts are left out, but the settings and the first phase below
  // are still set.
  if (cVostManager* m = vost()) {
    m->makeVostTopBar();
    m->makeVostBackGround();
    m->makeVostBackGroundBlend();
    m->createMessageDialog();
    if (cVostTopBar* bar = m->getTopBar()) bar->setTopBar_DispSystemWait();
    for (cVostBackGround* b : {m->getBackGround(), m->getBackGroundBlend()}) {
      if (b == nullptr) continue;
      b->setColorBlue();
      b->changeRewardBackAnim();
    }
    if (cVostTopBar* bar = m->getTopBar()) {
      bar->setHeadLineString(kHeadline);
      bar->setHeadLineColorBlue();
    }
  }
  bAnswer = true;
  _fMobileCharged = true;
  // The first phase is the settings panel; kPHASE_INITIALIZE comes later, once the prize has been
  // chosen.
  setPhase(kPHASE_SET_DATA);
}

// The phases run from set data, set item, initialize, start, stop and get it to change or no
// change, then exit and kill. Within a phase slStep counts the steps from 0.
void seqSlotViewer::onTick(void*) {
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_SET_DATA: tickSetData(); break;
    case kPHASE_SET_ITEM: tickSetItem(); break;
    case kPHASE_START: tickStart(); break;
    case kPHASE_STOP: tickStop(); break;
    case kPHASE_GET_IT: tickGetIt(); break;
    case kPHASE_CHANGE: tickChange(); break;
    case kPHASE_NO_CHANGE: tickNoChange(); break;
    case kPHASE_EXIT: tickExit(); break;
    case kPHASE_KILL: kill(); break;
    default: break;
  }
  // Runs after the phase method, which may have just created or deleted the machine, so the
  // pointer is tested anew. The leave key comes last and works in whatever phase is current.
  if (pSlot != nullptr) pSlot->tick();
  if (isLeaveKey()) kill();
}

void seqSlotViewer::tickSetData() {
  if (pTestController == nullptr || !pTestController->isOnButton()) return;
  // 1. The choices become the kept settings.
  _typeID = pTestController->getParam(cTestController::kLIST_SEX);
  _fMobileCharged = pTestController->getParam(cTestController::kLIST_BILLING) != 0;
  _patch = pTestController->getParam(cTestController::kLIST_PATCH);
  _event = pTestController->getParam(cTestController::kLIST_PRESENT);
  _charaType = pTestController->getParam(cTestController::kLIST_AVATAR);
  // 2. The starting avatar, worn as it is.
  startingAvatar(_charaType, _typeID, aslBaseAvatar);
  // The base avatar is kept unchanged for the pictures of the other slots, while aslAvatar takes
  // the prize in tickInitialize().
  std::memcpy(aslAvatar, aslBaseAvatar, sizeof aslAvatar);
  // 3. The obtainable items: allowed by billing, stage or event, and not worn.
  long worn[kAvatarItems];
  for (int32_t i = 0; i < kAvatarItems; ++i) worn[i] = aslAvatar[i];
  // The worn items go in as long, hence the copy above. This has to run before getActiveCount(),
  // which counts what the conditions have left.
  cAvatarItem::set(_typeID, _fMobileCharged, _patch, static_cast<uint32_t>(_event), worn);
  const int32_t n = cAvatarItem::getActiveCount();
  // 4. The slot panel lists them.
  pItemSetter = new cItemSetter();
  pItemSetter->initialize();
  // The position i in the active list is also the position in the panel. An id outside the
  // catalogue is handed over as null.
  for (int32_t i = 0; i < n; ++i) pItemSetter->setItem(entryOf(cAvatarItem::getActiveItem(i)), i);
  setPhase(kPHASE_SET_ITEM);
  pTestController->destroy();
  delete pTestController;
  pTestController = nullptr;
}

void seqSlotViewer::tickSetItem() {
  if (pItemSetter == nullptr || !pItemSetter->isOnButton()) return;
  const int32_t p = pItemSetter->getParam();
  // Either branch settles the slots' items, so it has to come before kPHASE_INITIALIZE, which
  // reads them with getSlotItem().
  if (p == cItemSetter::kRANDOM) {
    cAvatarItem::setLottery();
  } else {
    cAvatarItem::setBingoItem(p);
  }
  setPhase(kPHASE_INITIALIZE);
  pItemSetter->destroy();
  delete pItemSetter;
  pItemSetter = nullptr;
}

void seqSlotViewer::tickInitialize() {
  // 1. The machine and its ten items, slot 0 the prize.
  deleteSlot();
  pSlot = new cVostMyCharaSlot();
  for (int32_t i = 0; i < kSlots; ++i) {
    sSlot& slot = aSlot[i];
    slot.usItemId = static_cast<uint16_t>(cAvatarItem::getSlotItem(i));
    cAvatarItem::getidxnameUTF8(slot.szName, slot.szName2, slot.usItemId);
    pSlot->setSlotItem(i, i == 0, slot.usItemId, slot.szName, slot.szName2);
  }
  // 2, 3. The avatar before, and the worn avatar with the prize.
  releasePictures();
  // Made before placePrize() below, because that call changes aslAvatar; afterwards the old look
  // could no longer be drawn.
  pAvatarBefore = createAvatar(_typeID, aslAvatar, -1);
  seqNetAvatarSlot::placePrize(aSlot[0].usItemId, aslAvatar, slReplaced);
  apAvatar[0] = createAvatar(_typeID, aslAvatar, -1);
  // 4. The base avatar with each other slot's item.
  for (int32_t j = 1; j < kSlots; ++j) {
    // A fresh copy of the base avatar for each slot, so the items do not pile up from one picture
    // to the next. The replaced item goes to a local, which leaves slReplaced as the prize set it.
    int32_t copy[kAvatarItems];
    std::memcpy(copy, aslBaseAvatar, sizeof copy);
    int32_t ignored = 0;
    seqNetAvatarSlot::placePrize(aSlot[j].usItemId, copy, ignored);
    apAvatar[j] = createAvatar(_typeID, copy, -1);
  }
  // 5.
  pSlot->initialize();
  setPhase(kPHASE_START);
}

void seqSlotViewer::tickStart() {
  switch (slStep) {
    case 0:
      if (pSlot != nullptr) {
        // Both pictures begin with the avatar before; the second changes as soon as the reels are
        // followed below.
        pSlot->setAvatarTexture(0, pAvatarBefore);
        pSlot->setAvatarTexture(1, pAvatarBefore);
      }
      // This time lies in the future, so the wait in the next step runs from there: Start is
      // accepted after more than kMarkDelayMs + kStopAllowedMs in all.
      slTimer = seqcommon::deadlineIn(kMarkDelayMs);
      slStep = 1;
      break;
    case 1:
      if (!waited(kStopAllowedMs) || (pressed() & kBTN_START) == 0) break;
      if (pSlot != nullptr) {
        if (pSlot->pFrame != nullptr) pSlot->pFrame->swapMomlist(0, 1, 1, 1);
        // This only asks for the stop. The machine moves on in its own tick(), and the test
        // further down waits until it reports kSTATE_STOPPED.
        pSlot->slState = cVostMyCharaSlot::kSTATE_STOP_REQUESTED;
      }
      slTimer = seqcommon::now();
      seqcommon::playCue("button02");
      seqcommon::lampsOff();
      slStep = 2;
      break;
    default:
      break;
  }
  if (pSlot == nullptr) return;
  if (slStep >= 2 && pSlot->slState == cVostMyCharaSlot::kSTATE_STOPPED) {
    setPhase(kPHASE_STOP);
    return;
  }
  // The index matches apAvatar, which tickInitialize() filled slot by slot. One outside the range
  // shows no picture.
  const long shown = pSlot->getSlotIndex();
  showPicture(shown >= 0 && shown < kSlots ? apAvatar[shown] : nullptr);
}

void seqSlotViewer::tickStop() {
  switch (slStep) {
    case 0:
      seqcommon::playCue("decide");
      slTimer = seqcommon::now();
      slStep = 1;
      return;
    case 1:
      if (!waited(kDecideMs)) return;
      seqcommon::playCue("parts_buy");
      if (pSlot != nullptr) pSlot->stopSlotEffect(true);
      showPicture(apAvatar[0]);
      // slTimer is not set again, so kShowPrizeMs counts from the "decide" cue, just as kDecideMs
      // does.
      slStep = 2;
      return;
    default:
      if (waited(kShowPrizeMs)) setPhase(kPHASE_GET_IT);
      return;
  }
}

void seqSlotViewer::tickGetIt() {
  const int32_t t = seqcommon::now();
  cVostTopBar* bar = topBar();
  if (slStep == 0) {
    openDialog(rscDialogMessagesUTF8::getPartsYes);
    if (cVostMessageDialog* d = dialog()) d->setYes();
    // Yes is the answer from the start, in the dialog and in bAnswer alike, so a question left
    // alone ends with the prize taken.
    bAnswer = true;
    slTimer = t;
    slDeadline = seqcommon::deadlineIn(kAnswerMs);
    slCountdown = kWarningSeconds;
    seqcommon::setLamps(kQuestionLamps);
    if (bar != nullptr) {
      bar->setTopBar_DispTimeLeft();
      bar->setTopBar_TimeLeft(kAnswerMs / 1000);
    }
    slStep = 1;
    return;
  }
  if (slStep == 1) {
    // Unsigned subtraction again, so it holds over a wrap of the clock. The result goes negative
    // once the deadline has passed, and the display below is held at 0.
    const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(slDeadline) - static_cast<uint32_t>(t));
    if (bar != nullptr) bar->setTopBar_TimeLeft(left > 0 ? left / 1000 : 0);
    const uint32_t keys = pressed();
    // Left acts only while No is chosen and Right only while Yes is, so pressing the same side
    // again plays no cue and leaves the text alone.
    if ((keys & kBTN_LEFT) != 0 && !bAnswer) {
      bAnswer = true;
      if (cVostMessageDialog* d = dialog()) d->setYes();
      seqcommon::playCue("cursol_move");
      // A paying member's question keeps its text; the others are told what is discarded.
      if (!_fMobileCharged) rewriteDialog(rscDialogMessagesUTF8::getPartsYes);
      showPicture(apAvatar[0]);
    } else if ((keys & kBTN_RIGHT) != 0 && bAnswer) {
      bAnswer = false;
      if (cVostMessageDialog* d = dialog()) d->setNo();
      seqcommon::playCue("cursol_move");
      if (!_fMobileCharged) rewriteDialog(rscDialogMessagesUTF8::getPartsNo);
      // The picture follows the answer: No shows the avatar without the prize.
      showPicture(pAvatarBefore);
    } else if ((keys & (kBTN_ACCEL | kBTN_START)) != 0 || left < 0) {
      // Running out of time ends the question like a button press and keeps the answer that
      // stands.
      if (cVostMessageDialog* d = dialog()) d->end();
      slTimer = t;
      seqcommon::playCue(bAnswer ? "kettei_norm" : "cancel");
      if (bar != nullptr) bar->setTopBar_DispSystemWait();
      slStep = 2;
      seqcommon::lampsOff();
      swapFrame(pSlot, 8);
      if (!bAnswer) showPicture(pAvatarBefore);
    }
    // The warnings at 6, 5, ... 0 seconds left.
    if (slCountdown >= 0 && static_cast<int64_t>(left) <= static_cast<int64_t>(slCountdown) * 1000) {
      seqcommon::playCue("time_aleat_light");
      // One step a tick: after the warning at 6000 ms the next waits for 5000. Past the one at 0
      // the count is -1, which ends them.
      --slCountdown;
    }
    return;
  }
  if (waited(kAnsweredMs)) setPhase(bAnswer ? kPHASE_CHANGE : kPHASE_NO_CHANGE);
}

void seqSlotViewer::tickMessage(bool changed) {
  switch (slStep) {
    case 0:
      seqcommon::setLamps(kMessageLamps);
      openDialog(changed ? rscDialogMessagesUTF8::changePartsOff : rscDialogMessagesUTF8::noChangeEXP);
      slTimer = seqcommon::now();
      seqcommon::playCue("info_dialog");
      slStep = 1;
      return;
    case 1:
      // The wait is strict, so the - 1 lets the message close at exactly kMessageMs. Start closes
      // it sooner.
      if (!waited(kMessageMs - 1) && (pressed() & kBTN_START) == 0) return;
      if (cVostMessageDialog* d = dialog()) d->end();
      slStep = 2;
      slTimer = seqcommon::now();
      seqcommon::lampsOff();
      swapFrame(pSlot, 9);
      return;
    default:
      // The changed message leaves once 500 ms have passed, the other only after more than 500.
      if (waited(changed ? kCloseMs - 1 : kCloseMs)) setPhase(kPHASE_EXIT);
      return;
  }
}

void seqSlotViewer::tickChange() { tickMessage(true); }

void seqSlotViewer::tickNoChange() { tickMessage(false); }

// The machine is removed first, then the screen rests for kExitMs before the sequence goes to
// kPHASE_KILL, whose kill() runs on a later tick.
void seqSlotViewer::tickExit() {
  switch (slStep) {
    case 0:
      deleteSlot();
      slTimer = seqcommon::now();
      slStep = 1;
      return;
    case 1:
      if (waited(kExitMs)) slStep = 2;
      return;
    default:
      setPhase(kPHASE_KILL);
      return;
  }
}

void seqSlotViewer::onExit(void*) {
  deleteSlot();
  releasePictures();
  seqcommon::lampsOff();
  // Leaving by key can happen with a question still open, so the dialog is forced shut before the
  // manager disposes of it.
  if (cVostMessageDialog* d = dialog()) d->forceEnd();
  if (cVostManager* m = vost()) {
    if (cVostTopBar* bar = m->getTopBar()) bar->setTopBar_DispSystemWait();
    for (cVostBackGround* b : {m->getBackGround(), m->getBackGroundBlend()}) {
      // Undoes the reward animation set in onCreate(), before the backgrounds are released.
      if (b != nullptr) b->changeNormalBackAnim();
    }
    m->releaseVostTopBar();
    m->releaseVostBackGround();
    m->releaseVostBackGroundBlend();
    m->disposeMessageDialog();
  }
}
