/*
 * Runs a shop visit as a phase machine: onTick calls one handler a tick by slPhase, and each
 * handler counts on slStep being 0 when its phase begins. The path is load, opening wait,
 * selection, question, purchase, then back to selection or on to the closing message and the end.
 * Two deadlines drive it, slShopDeadline for the whole visit and slWaitDeadline for the pause
 * within a phase. The parts manager holds the fit being tried or bought, the preview shows it on
 * the car, and onExit writes the equipped parts and the stock back to the player.
 */
#include "game/attract/SeqCustomShop.h"

#include <algorithm>
#include <cstring>

#include "game/app/GameSession.h"
#include "game/app/Timer.h"
#include "game/attract/SequenceName.h"
#include "game/attract/ShopSteps.h"
#include "game/input/Feedback.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/Garage.h"
#include "game/playerdata/Player.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/VostTuneShop.h"
#include "game/sequence/SeqCommon.h"
#include "game/util/Config.h"
#include "game/util/System.h"

namespace {

constexpr unsigned long kLoadBudgetMs = 10;
constexpr uint32_t kMemberFlag = 0x80000000u;
constexpr uint32_t kLampsShop = 0xC083;
constexpr uint32_t kLampsClosing = 0x80;
constexpr int32_t kQuestionArmMs = 150;
constexpr int32_t kBuyPauseMs = 350;
constexpr int32_t kReportMs = 3500;
constexpr int32_t kAfterReportMs = 1000;
constexpr int32_t kStockMax = 45;

cVostManager* vost() { return cVostManager::g_pVostManager; }
cVostMessageDialog* dialog() { return vost() != nullptr ? vost()->getMessageDialog() : nullptr; }
cPlayer* player() {
  const cGameSession* s = cGameSession::_pInstance;
  return s != nullptr ? s->pPlayer : nullptr;
}
int32_t now() { return cTimer::getGameTime(); }
// The subtraction is done unsigned because a signed overflow is undefined. The result stays right
// when the clock wraps, as long as the two times are less than 2^31 ms apart: from 0x7FFFFFFF to
// 0x80000001 it gives 2. Times here are compared through this and not with a plain less-than.
int32_t diff(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
// The sum may wrap to a negative number. That is still a valid deadline, since diff() wraps the
// same way.
int32_t after(int32_t ms) { return static_cast<int32_t>(static_cast<uint32_t>(now()) + static_cast<uint32_t>(ms)); }
bool chinese() {
  const cConfig* c = cSystem::getConfig();
  return c != nullptr && c->bChinese;
}
int32_t countOf(const uint16_t* list, int32_t n) {
  // The count stops at the first id of kEnd or above, or at n, so a completely filled list needs
  // no end mark.
  int32_t k = 0;
  while (k < n && list[k] < cCarPartsChangeManager::kEnd) ++k;
  return k;
}

}  // namespace

seqCustomShop::seqCustomShop() = default;

// A shop deleted without its exit (the manager at the program's end) still gives its screen and storage back.
seqCustomShop::~seqCustomShop() { release(); }

void seqCustomShop::makeName() { attract::nameSequence(*this, "CustomShop"); }

// Builds a fresh view on each call, with pointers into this object and the player. Call it again
// after pScreen or pStock changes, because an older view keeps the old pointers. The points are
// null without a player, and the stock is null for a non-member.
shop_catalogue::sShop seqCustomShop::shop() const {
  shop_catalogue::sShop s;
  s.kind = slShopKind;
  s.member = bMember;
  s.chinese = chinese();
  s.car = pCar;
  s.record = pCarRecord;
  cPlayer* p = player();
  s.points = p != nullptr ? &p->playerData.drvPoint : nullptr;
  s.parts = const_cast<cCarPartsChangeManager*>(&parts);
  s.stock = pStock.get();
  s.screen = pScreen.get();
  return s;
}

uint32_t seqCustomShop::pressed() const {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr ? ui->ulTrg : 0;
}

// True only past the deadline; at the exact millisecond there is still time.
bool seqCustomShop::timeUp() const { return diff(now(), slShopDeadline) > 0; }

bool seqCustomShop::waitOver() const { return diff(now(), slWaitDeadline) > 0; }

void seqCustomShop::showTimeLeft() {
  // Whole seconds, rounded toward zero: 45999 ms left shows 45, and up to 999 ms past the deadline
  // still gives 0.
  if (vost() != nullptr && vost()->getTopBar() != nullptr) vost()->getTopBar()->setTopBar_TimeLeft(diff(slShopDeadline, now()) / 1000);
}

void seqCustomShop::onCreate(void*) {
  // 1.
  if (cPlayer* p = player()) {
    // These three must be set before requestLoad(), which reads the car, the shop kind and the
    // member flag. Without a player pCar stays null, so no car record is found and the visit ends
    // right after loading.
    bMember = (p->playerData.drvFlags & kMemberFlag) != 0;
    slShopKind = shop_catalogue::shopKindOf(p->playerData.prevShopExecMode);
    pCar = p->getCurrentCar();
  }
  // 2, 3.
  preview.setUp();
  // 4.
  requestLoad();
  // 5.
  if (cFeedback::pInstance != nullptr) cFeedback::pInstance->servoOff();
  // 6.
  shop_steps::startTopBar();
  // 7.
  if (cVostManager* m = vost()) {
    if (m->getGuide() != nullptr) m->getGuide()->stopGuide();
    m->startLoadingScreen(cVostManager::kLOADING_SCREEN_TUNE_SHOP, false);
    m->clearFontCacheAll();
  }
  // 8.
  setPhase(kPHASE_LOAD);
}

void seqCustomShop::requestLoad() {
  // A second call does nothing, so the fit and the stock are not set up again in the middle of a
  // visit.
  if (pStorage != nullptr) return;
  cResourceList list;
  list.initialize();
  list.addFile(VOST_GAMEPATH(kScreen), cResourceList::kTYPE_VELOSTRA);
  pStorage = std::make_unique<cResourceStorage>();
  pStorage->initialize(&list);
  list.destroy();
  const cCarDB* db = cCarDB::getInstance();
  pCarRecord = db != nullptr && pCar != nullptr ? db->getCarByID(pCar->nCarID) : nullptr;
  if (pCar != nullptr) {
    preview.createResource(*pCar, slShopKind);
    // The fit starts from what the car wears now; onExit copies equippedList back over the same
    // partsInfo.
    parts.initialize(pCar->nCarID, pCar->partsInfo, pCar->OptionFlags);
    slColour = pCar->nColorIdx;
  }
  // Only a member gets a stock. For anyone else pStock stays null, and the code that uses it
  // checks for that.
  if (bMember) {
    if (cPlayer* p = player()) {
      const cGarage& g = p->playerData.garage;
      pStock = std::make_unique<cPartsStocker>();
      pStock->initialize(g.cars, g.stockBounds, g.stockIds);
    }
  }
}

void seqCustomShop::onTick(void*) {
  switch (slPhase) {
    case kPHASE_LOAD:
      tickWaitForLoad();
      break;
    case kPHASE_SELECT:
      tickSelect();
      break;
    case kPHASE_QUESTION:
      tickQuestionYesNo();
      break;
    case kPHASE_BUY:
      tickBuy();
      break;
    case kPHASE_EXIT:
      tickExitShop();
      break;
    case kPHASE_WAIT:
      tickWait();
      break;
    case kPHASE_END:
      kill();
      break;
    default:
      break;
  }
}

int32_t seqCustomShop::tuningCategory() const {
  // The -1 means "no tuning category", for the shops that do not sell functional parts.
  return slShopKind == shop_catalogue::kFUNCTIONAL ? shop_catalogue::tuningCategoryAt(catalogue.categories.getCursor()) : -1;
}

void seqCustomShop::updateLoad() {
  if (!pStorage->isCompletedLoad()) pStorage->updateLoadingState(kLoadBudgetMs);
  if (pCarRecord != nullptr && preview.pStorage != nullptr && !preview.pStorage->isCompletedLoad()) {
    preview.pStorage->updateLoadingState(kLoadBudgetMs);
  }
}

void seqCustomShop::tickWaitForLoad() {
  const bool shown = pStorage->isCompletedLoad();
  // Without a car record the car is not waited for; only the screen has to be loaded before the
  // visit is closed below.
  const bool car = pCarRecord == nullptr || preview.isLoaded();
  if (!shown || !car) {
    updateLoad();
    return;
  }
  cVostManager* m = vost();
  // 1, 2.
  if (cVostGuide* guide = shop_steps::showOpened()) {
    if (cPlayer* p = player()) guide->setPoint(p->playerData.drvPoint);
  }
  // 3, 4.
  seqcommon::setLamps(kLampsShop);
  if (cFeedback::pInstance != nullptr) cFeedback::pInstance->servoOn();
  // A current car the car table does not hold (card data) is sold nothing: the closing
  // message at once, with the time limit armed so it reads as the plain farewell.
  if (pCarRecord == nullptr) {
    slShopDeadline = after(kShopMs);
    setPhase(kPHASE_EXIT);
    return;
  }
  // 5.
  pScreen = std::make_unique<cVostTuneShop>();
  pScreen->initialize(pStorage->getVelkDataInst(VOST_GAMEPATH(kScreen)));
  // 6. (Each catalogue ends with the exit entry.)
  bool aeroSet = true;
  bool other = true;
  // pScreen is made before this because shop() hands its pointer to the catalogue. The two flags
  // are filled only by the parts shop and stay true for the functional one.
  if (slShopKind == shop_catalogue::kFUNCTIONAL) {
    catalogue.initFunctionalShopData(shop());
  } else {
    catalogue.initPartsShopData(shop(), &aeroSet, &other);
  }
  // 7, 8, 9.
  shop_steps::openScreen(*pScreen, catalogue, shop(), slShopKind, 0, 0, bMember, aeroSet, other);
  // tickWait() reads these two: how long to hold the opened screen, and which phase follows.
  slAfterWait = kPHASE_SELECT;
  slWaitMs = kOpenWaitMs;
  if (m != nullptr && m->getTopBar() != nullptr) {
    m->getTopBar()->startTimer(kShopMs / 1000, 6);
    m->getTopBar()->setTopBar_DispTimeLeft();
  }
  setPhase(kPHASE_WAIT);
}

void seqCustomShop::tickWait() {
  if (shop_steps::tickOpenWait(slStep, slWaitDeadline, slWaitMs, pScreen.get())) {
    // The limit is armed only when the opening wait is over, so the wait does not use up shopping
    // time.
    slShopDeadline = after(kShopMs);
    setPhase(slAfterWait);
  }
}

// Puts the entry under the cursor on the car as a trial. No entry, or one with the empty id, takes
// the trial parts off again. The preview reload gets false here, where tickBuy() passes true after
// a purchase.
void seqCustomShop::tryEntryOnCar() {
  const sShopPartsData* e = catalogue.currentEntry();
  if (slShopKind == shop_catalogue::kFUNCTIONAL && e != nullptr) preview.reloadTuningModel(e->pszModelName);
  if (e == nullptr || e->usPartID == cCarSpec::kEmptyCarID) {
    parts.resetTestPartsList();
  } else {
    parts.changeEquipParts(e->usPartID, false, false);
  }
  if (pCar != nullptr) preview.reloadCar(*pCar, parts, false, paintCategory(), slColour);
}

void seqCustomShop::tickSelect() {
  // 1.
  if (slStep == 0) {
    slStep = 1;
    // Selection is not begun with less than a second left, which matters when coming back from a
    // purchase or a "no". With the deadline at 46000, entering at 45001 leaves (46001 - 46000 >
    // 0), while 45000 still stays.
    if (diff(after(1000), slShopDeadline) > 0) {
      seqcommon::playCue("cancel");
      setPhase(kPHASE_EXIT);
      return;
    }
  }
  // 2.
  showTimeLeft();
  // 3.
  const bool up = timeUp();
  const uint32_t keys = pressed();
  bool categoryMoved = false;
  bool entryMoved = false;
  // One move a tick, by the order of the tests: left before right, and either before up and down.
  // Left and up together (0x2080) change only the category.
  if (!up) {
    if ((keys & kKeyLeft) != 0) {
      catalogue.categories.move(-1);
      categoryMoved = true;
    } else if ((keys & kKeyRight) != 0) {
      catalogue.categories.move(1);
      categoryMoved = true;
    } else if ((keys & (kKeyUp | kKeyDown)) != 0) {
      if (ListSelector* list = catalogue.categories.getCurrentData()) list->move((keys & kKeyUp) != 0 ? -1 : 1);
      entryMoved = true;
    }
    if (categoryMoved) {
      if (ListSelector* list = catalogue.categories.getCurrentData(); list != nullptr && list->getSize() > 0) {
        // A newly reached category starts at its first entry; the functional shop then lets the
        // catalogue place the cursor.
        list->setCursor(0);
        if (slShopKind == shop_catalogue::kFUNCTIONAL) catalogue.moveListCursorPos(shop());
      }
    }
  }
  // 4.
  slCategoryType = catalogue.currentCategory();
  // slCategoryType has to be renewed after the moves and before a reload, because paintCategory()
  // reads it for the preview.
  const bool onExit = slCategoryType == shop_catalogue::kCategoryExit;
  // bReloadPreview starts true, so the first tick on a real entry fits it without a key press. On
  // the exit entry the flag stays set until the cursor leaves it.
  if ((categoryMoved || entryMoved || bReloadPreview) && !onExit) {
    bReloadPreview = false;
    tryEntryOnCar();
  } else if (categoryMoved && onExit) {
    // The exit entry has nothing to try, so the trial parts come off and the car is reloaded
    // without them.
    parts.resetTestPartsList();
    if (pCar != nullptr) preview.reloadCar(*pCar, parts, false, paintCategory(), slColour);
  }
  // 5.
  if (up) {
    seqcommon::playCue("cancel");
    setPhase(kPHASE_EXIT);
    return;
  }
  // 6.
  if (categoryMoved) {
    seqcommon::playCue("cursol_move");
    if (pScreen != nullptr) {
      const ListSelector* list = catalogue.categories.getCurrentData();
      if (onExit) {
        pScreen->changeCategory(kExitPage);
      } else {
        // The screen's list of the category (the transmission's has a fixed place).
        const int32_t shown = list != nullptr && list->slScreenList >= 0 ? list->slScreenList : catalogue.categories.getCursor();
        // A negative slScreenList means the screen's list has the same number as the category: at
        // cursor 2, -1 shows list 2, while a value of 5 shows list 5.
        pScreen->changeCategory(shown);
        pScreen->changeList(list != nullptr ? list->getCursor() : 0);
      }
    }
    // A move ends the tick, so a decide key pressed together with it is dropped and cannot pick an
    // entry that was only just reached.
    return;
  }
  // 7.
  if (entryMoved) {
    if (onExit) return;
    seqcommon::playCue("cursol_move");
    if (pScreen != nullptr && catalogue.categories.getCurrentData() != nullptr) {
      pScreen->changeList(catalogue.categories.getCurrentData()->getCursor());
    }
    return;
  }
  // 8.
  if ((keys & kKeyDecide) == 0) return;
  seqcommon::lampsOff();
  if (onExit) {
    seqcommon::playCue("cancel");
    setPhase(kPHASE_EXIT);
    return;
  }
  const sShopPartsData* e = catalogue.currentEntry();
  // Whether the entry can be bought is settled before the question appears. A refused or missing
  // entry only plays the cancel cue, and the selection goes on.
  if (e != nullptr && shop_catalogue::cCatalogue::isCanBuy(shop(), slCategoryType, *e)) {
    seqcommon::playCue("kettei_norm");
    setPhase(kPHASE_QUESTION);
  } else {
    seqcommon::playCue("cancel");
  }
}

void seqCustomShop::tickQuestionYesNo() {
  cVostMessageDialog* d = dialog();
  const sShopPartsData* e = catalogue.currentEntry();
  if (slStep == 0) {
    slStep = 1;
    const int32_t category = slCategoryType;
    // Transmission, paint and sticker entries skip the stock check below, as does the whole
    // functional shop.
    const bool special = category == shop_catalogue::kCategoryTransmission || category == shop_catalogue::kCategoryPaint ||
                         category == shop_catalogue::kCategorySticker;
    bool stockFull = false;
    if (bMember && slShopKind != shop_catalogue::kFUNCTIONAL && !special && e != nullptr) {
      // The fit with the stock rule tells which parts it would take off.
      cCarPartsChangeManager trial = parts;
      // The fit is made on the copy, so asking the question leaves the car's real fit alone even
      // if the answer is "no".
      trial.changeEquipParts(e->usPartID, false, true);
      const int32_t taken = countOf(trial.stockList, cCarPartsChangeManager::kStockSize);
      // The displaced parts must still fit into the stock: 43 held and 2 taken off make 45, which
      // is allowed; 44 and 2 make 46, which is full.
      stockFull = pStock != nullptr && pStock->total + taken > kStockMax;
    }
    shop_steps::askPurchase(d, slShopKind == shop_catalogue::kFUNCTIONAL, category, e, stockFull);
    slWaitDeadline = after(kQuestionArmMs);
    showTimeLeft();
    return;
  }
  showTimeLeft();
  if (slStep == 1) {
    // Keys are not read for the first 150 ms, so the press that opened the question does not
    // answer it as well.
    if (!waitOver()) return;
    slStep = 2;
  }
  if (timeUp()) {
    seqcommon::playCue("cancel");
    setPhase(kPHASE_EXIT);
    return;
  }
  const uint32_t keys = pressed();
  if ((keys & (kKeyLeft | kKeyRight)) != 0 && d != nullptr) {
    // Left and right do the same thing here: either one flips the answer.
    d->isYes() ? d->setNo() : d->setYes();
    seqcommon::playCue("cursol_move");
  }
  if ((keys & kKeyDecide) == 0) return;
  // Without a dialog there is no answer to read, and the decide key counts as "yes".
  const bool yes = d == nullptr || d->isYes();
  if (d != nullptr) d->end();
  if (yes) {
    seqcommon::playCue("kettei_norm");
    setPhase(kPHASE_BUY);
  } else {
    seqcommon::playCue("cancel");
    setPhase(kPHASE_SELECT);
  }
}

// Buys in step 0, then plays the report over later ticks: 350 ms pause, 3500 ms report, 1000 ms
// after it, about 4.9 seconds in all. The shop's time limit is not tested here, so a purchase that
// has begun runs to its end; selection checks the limit when it is entered again.
void seqCustomShop::tickBuy() {
  showTimeLeft();
  switch (slStep) {
    case 0: {
      slStep = 1;
      if (slShopKind == shop_catalogue::kFUNCTIONAL) {
        if (catalogue.buyTurning(shop()) && pCar != nullptr) preview.reloadCar(*pCar, parts, true, paintCategory(), slColour);
        slOutcome = 0;
      } else {
        // The colour changes only if the purchase writes an index here. The start value is -1
        // because 0 is accepted as a colour.
        int32_t paint = -1;
        slOutcome = catalogue.buyParts(shop(), &paint);
        if (paint >= 0) slColour = paint;
        if (pCar != nullptr) preview.reloadCar(*pCar, parts, true, paintCategory(), slColour);
      }
      slWaitDeadline = after(kBuyPauseMs);
      if (cGameSession* s = cGameSession::_pInstance) s->ucServerUpdateNeeded = 1;
      break;
    }
    case 1:
      if (!waitOver()) break;
      // slOutcome is a field because steps 1 and 2 run in later ticks than the purchase, and both
      // must tell the screen the same result. A functional purchase always reports 0.
      if (pScreen != nullptr) pScreen->buy(slOutcome == 1);
      seqcommon::playCue("parts_equipping");
      if (pScreen != nullptr) pScreen->setData();
      slWaitDeadline = after(kReportMs);
      slStep = 2;
      break;
    case 2:
      if (!waitOver()) break;
      if (pScreen != nullptr) pScreen->buyEnd(slOutcome == 1);
      slWaitDeadline = after(kAfterReportMs);
      slStep = 3;
      break;
    default:
      if (waitOver()) setPhase(bMember ? kPHASE_SELECT : kPHASE_EXIT);
      break;
  }
}

void seqCustomShop::tickExitShop() {
  cVostMessageDialog* d = dialog();
  switch (slStep) {
    case 0:
      slStep = 1;
      // timeUp() is read once, on entry, so the message tells a player who ran out of time from
      // one who chose to leave.
      shop_steps::showClosing(d, timeUp());
      slWaitDeadline = after(1000);
      break;
    case 1:
      if (!waitOver()) break;
      seqcommon::setLamps(kLampsClosing);
      slWaitDeadline = after(2000);
      slStep = 2;
      break;
    case 2:
      // The start key is taken only from this step on, after the first second of the message.
      // Skipping jumps over the normal end of the dialog, so it is ended here too.
      if ((pressed() & kKeyStart) != 0) {
        if (d != nullptr) d->end();
        setPhase(kPHASE_END);
        break;
      }
      if (!waitOver()) break;
      if (d != nullptr) d->end();
      slWaitDeadline = after(1000);
      slStep = 3;
      break;
    default:
      if ((pressed() & kKeyStart) != 0 || waitOver()) setPhase(kPHASE_END);
      break;
  }
}

void seqCustomShop::onUpdate(void*) {
  if (slPhase < kPHASE_LOAD) return;
  // The catalogue is empty until loading is done; until then the category counts as the exit
  // entry.
  slCategoryType = catalogue.categories.getSize() > 0 ? catalogue.currentCategory() : shop_catalogue::kCategoryExit;
  const ListSelector* list = catalogue.categories.getCurrentData();
  if (pCar != nullptr) {
    preview.update(*pCar, slShopKind, slCategoryType, tuningCategory(), paintCategory(), list != nullptr ? list->getCursor() : 0, slColour,
                   pScreen.get());
  }
}

void seqCustomShop::onDraw(void*) {
  // This relies on the numeric order of PHASE: loading (1) draws nothing, while selection (2) up
  // to the wait (6) and the end (7) draw the car. A new phase needs a number on the right side of
  // this test.
  if (slPhase < kPHASE_SELECT) return;
  preview.draw(slCategoryType == shop_catalogue::kCategoryExit, paintCategory());
}

// Called by onExit and again by the destructor, so it has to work when the screen and storage are
// already gone.
void seqCustomShop::release() { shop_steps::releaseScreen(catalogue, pScreen, pStorage); }

// Saves first and frees afterwards: the fit and the stock are read from objects that are given up
// further down. The destructor only calls release(), so this write-back happens nowhere else.
void seqCustomShop::onExit(void*) {
  // 1.
  seqcommon::lampsOff();
  if (vost() != nullptr && vost()->getGuide() != nullptr) vost()->getGuide()->stopGuide();
  // 2.
  if (pCar != nullptr) std::copy_n(parts.equippedList, cCarSpec::kPartsMax, pCar->partsInfo);
  // 3.
  if (pStock != nullptr) {
    // The stock is encoded before its arrays are copied out. The copy sizes are those of the
    // garage's arrays, so the stock's bounds and ids must be at least as large.
    pStock->encode();
    if (cPlayer* p = player()) {
      cGarage& g = p->playerData.garage;
      std::memcpy(g.stockBounds, pStock->bounds, sizeof g.stockBounds);
      std::memcpy(g.stockIds, pStock->ids, sizeof g.stockIds);
    }
    pStock->destroy();
    pStock.reset();
  }
  // 4.
  release();
  preview.release();
}
