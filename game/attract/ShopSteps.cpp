// The tuning shop's shared steps around its screen.
#include "game/attract/ShopSteps.h"

#include "game/app/Timer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/ShopPartsData.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/VostTuneShop.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/screens2d/messages/VostMessages.h"

namespace shop_steps {

namespace {

// The top bar's module list of a shop opened without the bar already shown.
constexpr unsigned long kTopBarShopList = 9;
constexpr int32_t kHeadline = 28;

cVostManager* vost() { return cVostManager::g_pVostManager; }

}  // namespace

// Does nothing when there is no screen manager or no top bar, or when the bar has already started.
// A bar that is already running therefore keeps its module list, headline and colour.
void startTopBar() {
  cVostManager* m = vost();
  if (m == nullptr || m->getTopBar() == nullptr || m->getTopBar()->isStarted()) return;
  cVostTopBar* bar = m->getTopBar();
  bar->start();
  bar->setTopBar_DispSystemWait();
  if (cVostEffect* panel = bar->getPlayerPanel()) panel->swapMomlist(0UL, 1UL, kTopBarShopList, 1L);
  bar->setTopBar_PlayerParam();
  bar->setHeadLineString(0);
  bar->setHeadLineColorNone();
}

// Unlike startTopBar, this starts the bar whether or not it is already running. Each piece is
// checked for null by itself, so a missing background or bar does not keep the guide from
// starting.
cVostGuide* showOpened() {
  cVostManager* m = vost();
  if (m == nullptr) return nullptr;
  m->stopLoadingScreen();
  for (cVostBackGround* b : {m->getBackGround(), m->getBackGroundWipe()}) {
    if (b != nullptr) b->setColorGreen();
  }
  if (cVostTopBar* bar = m->getTopBar()) {
    bar->start();
    bar->setTopBar_DispSystemWait();
    bar->setHeadLineString(kHeadline);
    bar->setHeadLineColorGreen();
  }
  // An existing guide is reused. The pointer is read again after the making, and the second null
  // check covers a guide that still isn't there.
  if (m->getGuide() == nullptr) m->makeVostGuide();
  cVostGuide* guide = m->getGuide();
  if (guide != nullptr) guide->startGuide(1, 0x10001);
  return guide;
}

void openScreen(cVostTuneShop& screen, shop_catalogue::cCatalogue& catalogue, const shop_catalogue::sShop& shop,
                int32_t screenType, int32_t category, int32_t position, bool member, bool hasAeroSet, bool hasOther) {
  screen.setShopType(screenType);
  screen.open(category, position);
  screen.setNetMember(member);
  if (shop.kind == shop_catalogue::kACCESSORY) screen.setCutOtherParts(!hasOther);
  if (shop.kind == shop_catalogue::kAERO) screen.setCutAeroSet(!hasAeroSet);
  if (shop.kind == shop_catalogue::kFUNCTIONAL) {
    // The catalogue's list cursor must be moved before it is read below. Without current category
    // data the list is not changed, and the position given to open stands.
    catalogue.moveListCursorPos(shop);
    if (const ListSelector* list = catalogue.categories.getCurrentData()) screen.changeList(list->getCursor());
  }
  screen.cutCategory();
}

// The caller owns step and deadline and starts with step 0. With waitMs 3000 at time 10000 the
// deadline is 13000: the call at 13000 still returns false, the one at 13001 true. Any step other
// than 0 leaves the deadline alone, and setting it back to 0 arms a new wait.
bool tickOpenWait(int32_t& step, int32_t& deadline, int32_t waitMs, cVostTuneShop* screen) {
  const int32_t now = cTimer::getGameTime();
  if (step == 0) {
    step = 1;
    deadline = static_cast<int32_t>(static_cast<uint32_t>(now) + static_cast<uint32_t>(waitMs));
  }
  if (screen != nullptr) screen->setData();
  // The difference is taken unsigned and then read as signed, so the wait survives the timer
  // passing the top of int32_t. A deadline that wrapped to a negative number would look long past
  // in a plain comparison.
  return static_cast<int32_t>(static_cast<uint32_t>(cTimer::getGameTime()) - static_cast<uint32_t>(deadline)) > 0;
}

void askPurchase(cVostMessageDialog* d, bool functional, int32_t category, const sShopPartsData* entry, bool stockFull) {
  if (d == nullptr) return;
  if (stockFull) {
    d->set(rscDialogMessagesUTF8::purchase);
    d->setMessage(rscMessagesUTF8::nsseqTuneShop::partsOut0.pick(), rscMessagesUTF8::nsseqTuneShop::partsOut1.pick());
  } else {
    d->set(rscDialogMessagesUTF8::purchase_short);
  }
  // (A functional shop's categories are tuning groups, never the transmission or the paint.)
  if (functional && entry != nullptr) {
    // The tuning entry's question takes precedence over the category. When no branch matches, no
    // title is set here.
    d->setTitle(entry->pszQuestion);
  } else if (category == shop_catalogue::kCategoryTransmission) {
    d->setTitle(rscMessagesUTF8::nsseqTuneShop::transChange.pick());
  } else if (category == shop_catalogue::kCategoryPaint) {
    d->setTitle(rscMessagesUTF8::nsseqTuneShop::colorChange.pick());
  }
  d->start();
  d->setYes();
}

void showClosing(cVostMessageDialog* d, bool timeUp) {
  if (d == nullptr) return;
  d->set(rscDialogMessagesUTF8::exitshop_wide);
  d->setMessage(timeUp ? rscMessagesUTF8::nsseqTuneShop::exitShopTimeUp.pick() : rscMessagesUTF8::nsseqTuneShop::exitShop.pick());
  d->start();
}

void releaseScreen(shop_catalogue::cCatalogue& catalogue, std::unique_ptr<cVostTuneShop>& screen,
                   std::unique_ptr<cResourceStorage>& storage) {
  // The screen goes before the storage, so the storage outlives it. The explicit destroy calls
  // come before the resets, which leave both pointers null; a second call then only clears the
  // catalogue again.
  catalogue.clear();
  if (screen != nullptr) screen->destroy();
  screen.reset();
  if (storage != nullptr) storage->destroy();
  storage.reset();
}

}  // namespace shop_steps
