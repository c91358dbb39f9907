/*
 * Turns a car's record into category and entry lists and applies purchases to the car, its parts
 * and the points. One of the two init calls has to run first: it fills the lists, and the cursors
 * in them pick the entry that buyTurning and buyParts act on. A purchase writes the car first and
 * pays afterwards, and the payment locks what has become too dear. The shop's state comes in with
 * each call as an sShop, so the catalogue itself keeps only the lists and the entries' states.
 */
#include "game/attract/ShopCatalogue.h"

#include <algorithm>

#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarPartsChangeManager.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Garage.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostTuneShop.h"
#include "game/screens2d/messages/VostMessages.h"
#include "game/sequence/SeqCommon.h"

// Indexed by the transmission option, 0 automatic and 1 manual, the same number buyParts hands to
// setMissionType.
const char* const missionNameJP[2] = {rscMessagesUTF8::nsseqTuneShop::automatic.japanese,
                                      rscMessagesUTF8::nsseqTuneShop::manual.japanese};
const char* const missionNameCN[2] = {rscMessagesUTF8::nsseqTuneShop::automatic.chinese,
                                      rscMessagesUTF8::nsseqTuneShop::manual.chinese};

namespace shop_catalogue {

namespace {

// What the catalogue takes from the car table's records:
//   tuning step (cCarTuning): value 1 the step, value 2 the price, value 7 the flag bits, value
//     9 the part id (0xFFFF none), texts 3 to 6 name, description, question and report, text 10
//     the tuning model's name, text 11 and value 12 the rival text and face;
//   shop entry (cCarPartsShop): value 1 the category, the part id, value 2 and text 3 the first
//     rival face and text, value 4 and text 5 the second;
//   part (cCarParts): value the price, the parts-maker index, the name;
//   colour (cCarColor): the number its price, text 3 and value 6 the first rival text and face,
//     text 5 and value 7 the second.
// A localized text (the cabinet's language's table) is taken where there is one.
const char* textOf(const tablevalue::OwnedText& local, const tablevalue::OwnedText& base, const char* fallback) {
  // An empty local text counts as missing, so the base text shows through. The pointer returned
  // belongs to the record (or is the fallback) and is good only as long as the record lives.
  if (local != nullptr && local.get()[0] != '\0') return local.get();
  if (base != nullptr && base.get()[0] != '\0') return base.get();
  return fallback;
}

// Takes 64 bits so that a difference of two 32-bit amounts cannot overflow before it is clamped.
int32_t clampPoints(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, kMaxPoints)); }

bool inList(const uint16_t* list, int32_t n, uint16_t id) {
  // The first id at or above kEnd ends the list early, so an id stored behind an end mark is not
  // found.
  for (int32_t i = 0; i < n && list[i] < cCarPartsChangeManager::kEnd; ++i) {
    if (list[i] == id) return true;
  }
  return false;
}

// The last record of the id in the car's first parts list, else the last in its second.
const cCarParts* partOf(const cCarData& car, uint16_t id) {
  for (const auto* list : {&car.parts, &car.partsSets}) {
    const cCarParts* found = nullptr;
    for (const auto& p : *list) {
      if (p != nullptr && p->getPartID() == id) found = p.get();
    }
    if (found != nullptr) return found;
  }
  return nullptr;
}

int32_t makerIdOf(uint16_t index) {
  const cCarDB* db = cCarDB::getInstance();
  // The part holds a position in the makers' table, while the entry needs the maker's id; -1
  // stands for no table or a position outside it.
  if (db == nullptr || db->pPartsMakers == nullptr || index >= db->nPartsMakerCount) return -1;
  return static_cast<int32_t>(db->pPartsMakers[index].ulID);
}

// Each category has three bits of the tune word. With Tune 0x00D1, category 0 gives 1, category 1
// gives 2 and category 2 gives 3.
uint32_t reachedStep(const cCarSpec& car, int32_t category) { return (car.Tune >> (3 * category)) & 7u; }

}  // namespace

SHOP_KIND shopKindOf(int32_t index) {
  if (index == 1) return kACCESSORY;
  if (index == 3) return kAERO;
  return kFUNCTIONAL;
}

int32_t tuningCategoryAt(int32_t position) {
  // The swap is its own inverse, so the same function turns a position into a category and a
  // category back into its position.
  if (position == 1) return 3;
  if (position == 3) return 1;
  return position;
}

void cCatalogue::clear() {
  // The selectors hold plain pointers, categories to the lists and lists to the entries, so the
  // holders go before what they point to. Entry pointers taken earlier, also those passed to the
  // screen, are dead afterwards.
  categories.clear();
  lists.clear();
  entries.clear();
}

sShopPartsData* cCatalogue::addEntry(ListSelector& list) {
  // Each entry is its own allocation, so its address stays valid while the vector grows; the list
  // and the screen rely on that.
  entries.push_back(std::make_unique<sShopPartsData>());
  sShopPartsData* e = entries.back().get();
  list.addItem("", e, true);
  return e;
}

void cCatalogue::initFunctionalShopData(const sShop& shop) {
  clear();
  const int32_t points = shop.points != nullptr ? *shop.points : 0;
  for (int32_t position = 0; position < 5; ++position) {
    const int32_t category = tuningCategoryAt(position);
    lists.push_back(std::make_unique<ListSelector>());
    ListSelector& list = *lists.back();
    list.slCategoryType = category;
    // Without a car no step counts as reached, which leaves only step 1 open to buy.
    const uint32_t r = shop.car != nullptr ? reachedStep(*shop.car, category) : 0;
    const auto* steps = shop.record != nullptr ? &shop.record->tuning[category] : nullptr;
    for (size_t j = 0; steps != nullptr && j < steps->size() && j < static_cast<size_t>(kScreenEntries); ++j) {
      const cCarTuning* t = (*steps)[j].get();
      if (t == nullptr) continue;
      sShopPartsData* e = addEntry(list);
      // 1.
      e->pszName = textOf(t->pszLocalText3, t->pszText3, " ");
      e->pszDescription = textOf(t->pszLocalText4, t->pszText4, " ");
      e->pszQuestion = textOf(t->pszLocalText5, t->pszText5, " ");
      e->pszReport = textOf(t->pszLocalText6, t->pszText6, " ");
      e->pszModelName = textOf(t->pszLocalText10, t->pszText10, nullptr);
      e->pszRivalText1 = textOf(t->pszLocalText11, t->pszText11, "rival 1");
      e->slRivalFace1 = t->slValue12;
      e->usPartID = t->nValue9;
      e->slStep = static_cast<int32_t>(t->ulValue[1]);
      e->slPrice = static_cast<int32_t>(t->ulValue[2]);
      // 2, 3.
      e->ucLocked = e->slStep > static_cast<int32_t>(r) + 1 || e->slPrice > points ? 1 : 0;
      // Reached steps are unlocked whatever they cost; isCanBuy turns them down by their state
      // instead. With step 2 reached and 50000 points, steps 1 and 2 are owned, step 3 at 40000 is
      // open, step 3 at 60000 would be locked, and step 4 is locked at any price.
      if (e->slStep <= static_cast<int32_t>(r)) {
        e->ulState = 1;
        e->ucLocked = 0;
      }
      // 4.
      if (shop.screen != nullptr) shop.screen->setPartsData(position, static_cast<int32_t>(j), e);
    }
    categories.addItem("", &list, true);
  }
  // The exit entry is a list without entries. Code that acts on the current list tests for its
  // category number first.
  lists.push_back(std::make_unique<ListSelector>());
  lists.back()->slCategoryType = kCategoryExit;
  categories.addItem("", lists.back().get(), true);
}

uint32_t cCatalogue::ownership(const sShop& shop, const sShopPartsData& e, int32_t category, int32_t index) const {
  if (shop.car == nullptr) return 0;
  // Transmission and paint have no part id to look up, so they are judged by the car's own fields.
  // The result is 1 for what the car has on, 2 for what lies in the stock and 0 for neither.
  if (category == kCategoryTransmission) return e.slOption == static_cast<int32_t>(shop.car->getMissionType()) ? 1 : 0;
  if (category == kCategoryPaint) return index == shop.car->nColorIdx ? 1 : 0;
  // Tested before the stock, so a part that is both on the car and in the stock reports 1.
  if (shop.parts != nullptr && inList(shop.parts->equippedList, cCarPartsChangeManager::kListSize, e.usPartID)) return 1;
  if (shop.member && shop.stock != nullptr && shop.stock->hasParts(shop.car->nCarID, e.usPartID)) return 2;
  return 0;
}

void cCatalogue::initPartsShopData(const sShop& shop, bool* hasAeroSet, bool* hasOther) {
  clear();
  if (hasAeroSet != nullptr) *hasAeroSet = false;
  if (hasOther != nullptr) *hasOther = false;
  const int32_t points = shop.points != nullptr ? *shop.points : 0;
  const bool chinese = shop.chinese;
  // The functional kind matches neither table and leaves the order empty; the catalogue then holds
  // the exit entry alone.
  std::vector<int32_t> order;
  if (shop.kind == kACCESSORY) order.assign(std::begin(accessoryShopCategoryTbl), std::end(accessoryShopCategoryTbl));
  if (shop.kind == kAERO) order.assign(std::begin(aeroShopCategoryTbl), std::end(aeroShopCategoryTbl));
  int32_t appended = 0;
  bool transmissionKept = false;
  int32_t afterTransmission = 0;
  for (int32_t category : order) {
    auto list = std::make_unique<ListSelector>();
    list->slCategoryType = category;
    if (category == kCategoryTransmission) {
      for (int32_t option = 0; option < 2; ++option) {
        sShopPartsData* e = addEntry(*list);
        e->pszName = chinese ? missionNameCN[option] : missionNameJP[option];
        e->slPrice = kTransmissionPrice;
        e->slOption = option;
        e->ulState = ownership(shop, *e, category, option);
        e->ucLocked = points < kTransmissionPrice ? 1 : 0;
      }
    } else if (category == kCategoryPaint) {
      const size_t n = shop.record != nullptr ? shop.record->colors.size() : 0;
      for (size_t i = 0; i < n && list->getSize() < kScreenEntries; ++i) {
        const cCarColor* c = shop.record->colors[i].get();
        if (c == nullptr) continue;
        sShopPartsData* e = addEntry(*list);
        e->pszName = textOf(c->pszLocalName, c->pszName, " ");
        e->slPrice = static_cast<int32_t>(c->ulNumber);
        e->pszRivalText1 = textOf(c->pszLocalText3, c->pszText3, "rival 1");
        e->pszRivalText2 = textOf(c->pszLocalText5, c->pszText5, "rival 2");
        e->slRivalFace1 = static_cast<int32_t>(c->ulValue6);
        e->slRivalFace2 = static_cast<int32_t>(c->ulValue7);
        e->ulState = ownership(shop, *e, category, static_cast<int32_t>(i));
        e->ucLocked = e->slPrice > points ? 1 : 0;
      }
    } else if (shop.record != nullptr) {
      for (const auto& s : shop.record->shop) {
        if (s == nullptr || static_cast<int32_t>(s->ulValue1) != category || list->getSize() >= kScreenEntries) continue;
        const cCarParts* part = partOf(*shop.record, s->nPartID);
        if (part == nullptr) continue;
        sShopPartsData* e = addEntry(*list);
        // The part's table name is its model's file name: the list shows the name of the
        // cabinet's language's table where it has one.
        e->pszName = part->szLocalName[0] != '\0' ? part->szLocalName : (part->szName[0] != '\0' ? part->szName : " ");
        e->usPartID = s->nPartID;
        e->slPrice = static_cast<int32_t>(part->ulValue);
        e->slMakerID = makerIdOf(part->nPartsMaker);
        e->pszRivalText1 = textOf(s->pszLocalText3, s->pszText3, "rival 1");
        e->pszRivalText2 = textOf(s->pszLocalText5, s->pszText5, "rival 2");
        e->slRivalFace1 = s->slValue2;
        e->slRivalFace2 = s->slValue4;
        e->ulState = ownership(shop, *e, category, list->getSize() - 1);
        // The lock goes by the high byte of the part id: 0x8812 is locked while the car's bit 0x8
        // is set, however many points there are.
        const bool stickerLock = (s->nPartID >> 8) == 0x88 && shop.car != nullptr && (shop.car->OptionFlags & kStickerLock) != 0;
        e->ucLocked = stickerLock || e->slPrice > points ? 1 : 0;
      }
    }
    // The list is dropped here before anything refers to it. It has no entries, so nothing of it
    // stays behind in the entries vector.
    if (list->getSize() == 0) continue;
    if (category == kCategoryAeroSet && hasAeroSet != nullptr) *hasAeroSet = true;
    if (category == kCategoryOther && hasOther != nullptr) *hasOther = true;
    // Example for the accessory shop with category 4 left out: category 2 takes screen list 0, the
    // transmission takes 2 although only one list precedes it, and categories 17 and 11 follow
    // with 3 and 4. The aero shop has no transmission and simply counts up from 0.
    int32_t screenList = appended;
    if (category == kCategoryTransmission) {
      screenList = kTransmissionList;
      transmissionKept = true;
    } else if (transmissionKept) {
      screenList = kTransmissionList + 1 + afterTransmission++;
    }
    list->slScreenList = screenList;
    for (int32_t j = 0; shop.screen != nullptr && j < list->getSize(); ++j) shop.screen->setPartsData(screenList, j, list->at(j));
    ++appended;
    categories.addItem("", list.get(), true);
    lists.push_back(std::move(list));
  }
  lists.push_back(std::make_unique<ListSelector>());
  lists.back()->slCategoryType = kCategoryExit;
  categories.addItem("", lists.back().get(), true);
}

bool cCatalogue::isCanBuy(const sShop& shop, int32_t category, const sShopPartsData& e) {
  // Members may buy a part again that is already on the car, such as a second muffler, but not the
  // transmission, paint or sticker in use. Everyone else is refused any entry of state 1.
  if (shop.member && (shop.kind == kACCESSORY || shop.kind == kAERO)) {
    if ((category == kCategoryTransmission || category == kCategoryPaint || category == kCategorySticker) && e.ulState == 1) {
      return false;
    }
    return e.ucLocked == 0;
  }
  return e.ucLocked == 0 && e.ulState != 1;
}

int32_t cCatalogue::payPointAndCheckCanBuy(const sShop& shop, int32_t price) {
  // 1.
  const int32_t balance = clampPoints(static_cast<int64_t>(shop.points != nullptr ? *shop.points : 0) - price);
  // No price is refused here, so isCanBuy has to be asked beforehand: paying 70000 from 50000
  // points would just leave 0.
  if (shop.points != nullptr) *shop.points = balance;
  // 2.
  cVostGuide* guide = cVostManager::g_pVostManager != nullptr ? cVostManager::g_pVostManager->getGuide() : nullptr;
  if (guide != nullptr) guide->setPoint(balance);
  seqcommon::playCue("time_extend_counter");
  if (guide != nullptr) guide->payPointAtShop(price);
  // 3.
  for (const auto& list : lists) {
    if (list->slCategoryType == kCategoryExit) continue;
    for (int32_t i = 0; i < list->getSize(); ++i) {
      sShopPartsData* e = list->at(i);
      // This pass only adds locks and never lifts one. A price equal to the balance stays open:
      // with 30000 points left, 30000 is still for sale and 30001 is locked.
      if (e == nullptr || balance >= e->slPrice) continue;
      // A reached tuning step must stay unlocked even when its price is above the balance. In the
      // other shops owned entries are locked like the rest.
      if (shop.kind == kFUNCTIONAL && e->ulState != 0) continue;
      e->ucLocked = 1;
    }
  }
  return balance;
}

int32_t cCatalogue::currentCategory() const {
  const ListSelector* list = categories.getCurrentData();
  return list != nullptr ? list->slCategoryType : kCategoryExit;
}

sShopPartsData* cCatalogue::currentEntry() const {
  const ListSelector* list = categories.getCurrentData();
  return list != nullptr ? list->getCurrentData() : nullptr;
}

bool cCatalogue::buyTurning(const sShop& shop) {
  ListSelector* list = categories.getCurrentData();
  sShopPartsData* bought = currentEntry();
  if (list == nullptr || bought == nullptr || shop.car == nullptr || list->slCategoryType == kCategoryExit) return false;
  // 1.
  const int32_t category = tuningCategoryAt(categories.getCursor());
  const int32_t s = bought->slStep;
  // 2.
  const uint32_t shift = static_cast<uint32_t>(3 * category);
  // The category's old three bits are cleared before the new step goes in, otherwise the two would
  // mix. Tune 0x00D1 with step 3 bought in category 1 becomes 0x00C1 and then 0x00D9.
  shop.car->Tune = static_cast<uint16_t>((shop.car->Tune & ~(7u << shift)) | ((static_cast<uint32_t>(s) & 7u) << shift));
  // 3.
  if (shop.record != nullptr) {
    const auto& steps = shop.record->tuning[category];
    const int32_t index = list->getCursor();
    if (index >= 0 && static_cast<size_t>(index) < steps.size() && steps[static_cast<size_t>(index)] != nullptr) {
      // The bits are added with OR, so those set by earlier steps remain.
      shop.car->CarFlags |= steps[static_cast<size_t>(index)]->ulValue7 & 0x007F0000u;
    }
  }
  // 4.
  for (int32_t i = 0; i < list->getSize(); ++i) {
    sShopPartsData* e = list->at(i);
    if (e == nullptr) continue;
    // Locks are set anew by step alone: after buying step 2, step 3 opens and step 4 stays locked.
    // The payment has to follow this loop, because it puts back the locks by price that the loop
    // has just lifted.
    e->ucLocked = e->slStep > s + 1 ? 1 : 0;
    if (e->slStep == s) e->ulState = 1;
  }
  // 5.
  payPointAndCheckCanBuy(shop, bought->slPrice);
  // 6.
  if (bought->usPartID == cCarSpec::kEmptyCarID || shop.parts == nullptr) return false;
  shop.parts->changeEquipParts(bought->usPartID, true, false);
  // The manager works out the equipped list, and the car only learns of it through this copy.
  std::copy_n(shop.parts->equippedList, cCarSpec::kPartsMax, shop.car->partsInfo);
  return true;
}

int32_t cCatalogue::buyParts(const sShop& shop, int32_t* paint) {
  ListSelector* list = categories.getCurrentData();
  sShopPartsData* bought = currentEntry();
  if (list == nullptr || bought == nullptr || shop.car == nullptr || list->slCategoryType == kCategoryExit) return 0;
  const int32_t category = list->slCategoryType;
  int32_t outcome = 0;
  if (category == kCategoryPaint) {
    // 1.
    shop.car->nColorIdx = static_cast<uint16_t>(list->getCursor());
    // The caller's value is left untouched by purchases other than paint, so it can hold the
    // colour in use beforehand.
    if (paint != nullptr) *paint = list->getCursor();
  } else if (category == kCategoryTransmission) {
    // 2.
    shop.car->setMissionType(static_cast<uint32_t>(bought->slOption) & 1u);
  } else if (shop.parts != nullptr) {
    // 3.
    shop.parts->changeEquipParts(bought->usPartID, true, shop.member);
    std::copy_n(shop.parts->equippedList, cCarSpec::kPartsMax, shop.car->partsInfo);
    // 5.
    if (shop.member && category != kCategorySticker) {
      if (shop.stock != nullptr) outcome = shop.stock->addParts(shop.car->nCarID, shop.parts->stockList);
      // Emptied whatever the stock answered, so that the same parts are not offered to it again
      // with the next purchase.
      std::fill(std::begin(shop.parts->stockList), std::end(shop.parts->stockList), cCarPartsChangeManager::kEnd);
    }
  }
  // 6.
  checkHaveParts(shop);
  payPointAndCheckCanBuy(shop, bought->slPrice);
  return outcome;
}

void cCatalogue::checkHaveParts(const sShop& shop) {
  for (const auto& list : lists) {
    for (int32_t i = 0; i < list->getSize(); ++i) {
      // Reads the car's fields and the lists, so buyParts calls it only after changing them. An
      // entry that was replaced on the car drops from 1 to 2 or 0 here.
      if (sShopPartsData* e = list->at(i)) e->ulState = ownership(shop, *e, list->slCategoryType, i);
    }
  }
}

void cCatalogue::moveListCursorPos(const sShop& shop) {
  ListSelector* list = categories.getCurrentData();
  if (list == nullptr || list->slCategoryType == kCategoryExit || list->getSize() == 0) return;
  const int32_t number = list->slCategoryType;
  // The target is the step after the reached one, for example 3 when 2 is reached. Numbers above 4
  // are no tuning category, and there the target is step 1.
  const int32_t target = number > 4 || shop.car == nullptr ? 1 : static_cast<int32_t>(reachedStep(*shop.car, number)) + 1;
  for (int32_t k = 0; k < list->getSize(); ++k) {
    // The walk starts at the present cursor and goes forward only, at most once through the list.
    // With step 2 reached it passes steps 1 and 2 and stops on step 3.
    const sShopPartsData* e = list->getCurrentData();
    if (e == nullptr || e->slStep >= target) return;
    list->move(1);
    const sShopPartsData* landed = list->getCurrentData();
    // Landing on step 1 after a move means the walk has come round without finding an open step,
    // so the cursor settles on the first entry.
    if (landed != nullptr && landed->slStep == 1) {
      list->setCursor(0);
      return;
    }
  }
}

}  // namespace shop_catalogue
