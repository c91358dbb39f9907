// The tuning and parts shop's catalogue and purchase rules: a CategorySelector of ListSelectors
// of sShopPartsData entries, built once per visit from the car table's record of the current
// car (the functional shop's five tuning categories, or the accessory and aero shops' parts
// categories with paint and transmission), which entries may be bought, what paying and each
// purchase write into the car and the player's points, and the ownership and lock states after.
// The entries are owned by the catalogue (ShopCatalogue::clear deletes them); the shop screen
// is handed pointers to them.
//
// Points are signed 32-bit and kept within 0 .. 999 999 999; prices are signed 32-bit. Main
// thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/screens2d/ShopPartsData.h"
#include "game/util/Selector.h"

class cCarData;
class cCarPartsChangeManager;
class cPartsStocker;
class cVostTuneShop;
struct cCarSpec;
struct sMsgOne;

class ListSelector : public tSelector<sShopPartsData> {
public:
  int32_t putList(long, long, const char*, bool) const override { return getSize(); }
  sShopPartsData* at(int32_t i) const {
    const tItem* item = getItem(i);
    return item != nullptr ? item->pData : nullptr;
  }
  int32_t slCategoryType = -1;
  // The list of the screen that shows it (-1: the list's position).
  int32_t slScreenList = -1;
};

class CategorySelector : public tSelector<ListSelector> {
public:
  int32_t putList(long, long, const char*, bool) const override { return getSize(); }
  ListSelector* at(int32_t i) const {
    const tItem* item = getItem(i);
    return item != nullptr ? item->pData : nullptr;
  }
};

namespace shop_catalogue {

enum SHOP_KIND : int32_t { kFUNCTIONAL = 0, kACCESSORY = 1, kAERO = 3 };
// The parts categories (the accessory and aero shops' list numbers), 18 the exit entry.
namespace parts_category {
enum : int32_t {
  engine, airintake, muffler, suspension, wheel, aeroset, front, side, rearbumper, rearspoiler,
  bonnet, mirror, other, body, electrical, transmission, paint, sticker, exit,
};
}  // namespace parts_category
// The functional shop's tuning categories (the tune word's 3-bit groups).
namespace tuning_category {
enum : int32_t { engine, body, suspension, airintake, electrical };
}  // namespace tuning_category
inline constexpr int32_t kCategoryOther = parts_category::other;
inline constexpr int32_t kCategoryAeroSet = parts_category::aeroset;
inline constexpr int32_t kCategoryTransmission = parts_category::transmission;
inline constexpr int32_t kCategoryPaint = parts_category::paint;
inline constexpr int32_t kCategorySticker = parts_category::sticker;
inline constexpr int32_t kCategoryExit = parts_category::exit;
inline constexpr int32_t accessoryShopCategoryTbl[7] = {2, 4, 15, 17, 11, 12, 16};
inline constexpr int32_t aeroShopCategoryTbl[6] = {5, 6, 7, 8, 9, 10};
// The functional shop's display order of the tuning categories.
inline constexpr int32_t kFunctionalOrder[5] = {tuning_category::engine, tuning_category::airintake, tuning_category::suspension,
                                              tuning_category::body, tuning_category::electrical};
inline constexpr int32_t kTransmissionPrice = 70000;
inline constexpr int32_t kTransmissionList = 2;
inline constexpr int32_t kMaxPoints = 999999999;
inline constexpr int32_t kScreenEntries = 17;
// The team-sticker word's bit that locks the parts of the high byte 0x88.
inline constexpr uint16_t kStickerLock = 0x8;

// The shop kind of a tuning-shop index: 1 accessory, 3 aero, anything else functional.
SHOP_KIND shopKindOf(int32_t index);
// The tuning category at a display position of the functional shop (1 and 3 swapped).
int32_t tuningCategoryAt(int32_t position);

// What the rules read and write.
struct sShop {
  SHOP_KIND kind = kFUNCTIONAL;
  bool member = false;
  bool chinese = false;
  cCarSpec* car = nullptr;                    // the garage's current car, changed in place
  const cCarData* record = nullptr;           // its car-table record
  int32_t* points = nullptr;                  // the player's points
  cCarPartsChangeManager* parts = nullptr;    // the car's equipped and taken-off lists
  cPartsStocker* stock = nullptr;             // members only; null otherwise
  cVostTuneShop* screen = nullptr;            // told every entry's place; may be null
};

class cCatalogue {
public:
  cCatalogue() = default;
  ~cCatalogue() { clear(); }
  cCatalogue(const cCatalogue&) = delete;
  cCatalogue& operator=(const cCatalogue&) = delete;

  // The five tuning lists (also an empty one). Both catalogues end with the exit entry: a list
  // of the exit number without entries.
  void initFunctionalShopData(const sShop& shop);
  // The parts lists of the shop kind; lists left empty are not kept (the screen cuts the
  // aero-set and other-parts tabs when theirs is missing). Whether the categories 5 and 12 were
  // kept. The screen numbers the lists by their position among the kept ones, except that the
  // transmission has its fixed place, list 2: in the accessory shop the lists after it follow
  // from list 3 on, so that no list before it that was left out lets another one take list 2.
  void initPartsShopData(const sShop& shop, bool* hasAeroSet = nullptr, bool* hasOther = nullptr);
  void clear();

  // Whether the entry may be bought in that category.
  static bool isCanBuy(const sShop& shop, int32_t category, const sShopPartsData& entry);
  // Pays the price: the new balance kept within 0 .. 999 999 999, the guide shows it and the
  // payment, "time_extend_counter" plays, and every entry now above the balance is locked (in
  // the functional shop only those not reached). The new balance.
  int32_t payPointAndCheckCanBuy(const sShop& shop, int32_t price);
  // The tuning purchase of the entry under the cursors (its step's flag bits 16 to 22 set in
  // the car's flag word); true when the entry fits a part (the preview is then rebuilt with
  // commitment).
  bool buyTurning(const sShop& shop);
  // The parts purchase of the entry under the cursors; the stock's answer (0 nothing stored,
  // 1 stored, 2 the stock would overflow, 3 no record of the car). *paint receives the colour
  // index of a paint purchase.
  int32_t buyParts(const sShop& shop, int32_t* paint = nullptr);
  // Every entry's ownership from the car, the equipped list and the stock; locks untouched.
  void checkHaveParts(const sShop& shop);
  // The functional shop's entry cursor to the first step not reached (entry 0 when all are).
  void moveListCursorPos(const sShop& shop);

  // The category number under the category cursor; the exit number when none.
  int32_t currentCategory() const;
  sShopPartsData* currentEntry() const;

  CategorySelector categories;
  std::vector<std::unique_ptr<ListSelector>> lists;
  std::vector<std::unique_ptr<sShopPartsData>> entries;

private:
  sShopPartsData* addEntry(ListSelector& list);
  uint32_t ownership(const sShop& shop, const sShopPartsData& e, int32_t category, int32_t index) const;
};

}  // namespace shop_catalogue

// The transmission names of the cabinet's two languages, filled before the game starts.
extern const char* const missionNameJP[2];
extern const char* const missionNameCN[2];
