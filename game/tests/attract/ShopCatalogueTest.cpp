// The tuning shop's catalogue and purchase rules over a fixture car record: the functional
// shop's display order, locks and reached steps; the accessory and aero shops' lists (a missing
// category left out, the transmission pair at 70 000 points); which entries may be bought;
// paying at the money edges; tuning and parts purchases with their flag bits, locks and stock
// answers; the rival faces and texts of the paint and parts entries; the cursor to the next
// step.
#include "game/attract/ShopCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "game/app/Application.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarPartsChangeManager.h"
#include "game/playerdata/Garage.h"
#include "game/screens2d/messages/VostMessages.h"
#include "game/tests/carmodel/CarModelFakes.h"
#include "game/screens2d/VostTuneShop.h"
#include "game/tests/attract/ShopFixtures.h"
#include "game/tests/sequence/SequenceSound.h"

namespace {

using namespace shop_catalogue;

constexpr uint16_t kCar = 0x0001;

class ShopCatalogue : public ::testing::Test {
protected:
  void SetUp() override {
    db_ = carmodel_test::makeFixtureCarDB({{0x0000, 1, 0}, {kCar, 3, 0}});
    car_ = const_cast<cCarData*>(db_->getCarByID(kCar));
    shop_test::fillShopCar(*car_);
    spec_.nCarID = kCar;
    parts_.initialize(kCar, spec_.partsInfo, 0);
    shop_.car = &spec_;
    shop_.record = car_;
    shop_.points = &points_;
    shop_.parts = &parts_;
    iAppSound::install(&sound_);
    app_.pCueSheetSE = reinterpret_cast<caCueSheetAudio*>(&sound_);
  }
  void TearDown() override {
    app_.pCueSheetSE = nullptr;
    iAppSound::install(nullptr);
    db_->unpublish();
  }
  ListSelector& list(int32_t position) { return *catalogue_.categories.at(position); }
  sShopPartsData& entry(int32_t position, int32_t i) { return *list(position).at(i); }

  std::unique_ptr<carmodel_test::FixtureCarDB> db_;
  cCarData* car_ = nullptr;
  cCarSpec spec_;
  int32_t points_ = 0;
  cCarPartsChangeManager parts_;
  sShop shop_;
  cCatalogue catalogue_;
  sequence_test::SequenceSound sound_;
  cApplication app_;
};

TEST_F(ShopCatalogue, TheFunctionalShopOrdersLocksAndOwnsTheSteps) {
  // Reached: category 0 step 1, 3 (air intake) step 3, others none.
  spec_.Tune = static_cast<uint16_t>(1 | (3 << 9));
  points_ = 2500;
  catalogue_.initFunctionalShopData(shop_);
  ASSERT_EQ(catalogue_.categories.getSize(), 6);
  const int32_t order[] = {0, 3, 2, 1, 4, kCategoryExit};
  for (int32_t p = 0; p < 6; ++p) EXPECT_EQ(list(p).slCategoryType, order[p]) << p;
  struct Row {
    int32_t position, index;
    uint8_t locked;
    uint32_t state;
  };
  const Row rows[] = {
      {0, 0, 0, 1},  // reached
      {0, 1, 0, 0},  // the next step, affordable
      {0, 2, 1, 0},  // two above the reached one
      {1, 2, 0, 1},  // reached and above the points: never dimmed
      {2, 0, 0, 0},  {2, 1, 1, 0},  // step 2 is two above nothing reached
      {3, 2, 1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.position << "/" << r.index);
    EXPECT_EQ(entry(r.position, r.index).ucLocked, r.locked);
    EXPECT_EQ(entry(r.position, r.index).ulState, r.state);
  }
  EXPECT_STREQ(entry(1, 0).pszName, "step 3.1") << "position 1 holds category 3";
  EXPECT_EQ(entry(2, 0).usPartID, 0x1201);
}

TEST_F(ShopCatalogue, TheAccessoryShopLeavesOutAMissingCategoryAndPricesTheTransmission) {
  shop_.kind = kACCESSORY;
  points_ = 69999;
  spec_.setMissionType(1);
  spec_.nColorIdx = 2;
  bool aero = true, other = true;
  catalogue_.initPartsShopData(shop_, &aero, &other);
  // 2, 4, 15, 17, 11 and paint; no category 12 entries.
  std::vector<int32_t> order;
  for (int32_t i = 0; i < catalogue_.categories.getSize(); ++i) order.push_back(list(i).slCategoryType);
  EXPECT_EQ(order, (std::vector<int32_t>{2, 4, 15, 17, 11, 16, kCategoryExit}));
  EXPECT_FALSE(other) << "the screen cuts the other-parts tab";
  EXPECT_FALSE(aero);
  EXPECT_EQ(list(0).getSize(), 2) << "the offer without a part record is left out";
  ListSelector& transmission = list(2);
  ASSERT_EQ(transmission.getSize(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(transmission.at(i)->slPrice, kTransmissionPrice);
    EXPECT_EQ(transmission.at(i)->ucLocked, 1) << "below 70 000 points both are locked";
    EXPECT_STREQ(transmission.at(i)->pszName, missionNameJP[i]);
  }
  EXPECT_EQ(transmission.at(1)->ulState, 1u) << "the fitted manual";
  EXPECT_EQ(list(5).at(2)->ulState, 1u) << "the car's colour";
  EXPECT_EQ(list(5).at(2)->slPrice, 3000);
  // Points at the transmission's price -> both entries' lock.
  for (const auto& [points, locked] : {std::pair{69999, 1}, std::pair{70000, 0}, std::pair{70001, 0}}) {
    points_ = points;
    catalogue_.initPartsShopData(shop_);
    for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(list(2).at(i)->ucLocked, locked) << points << " entry " << i;
  }
}

TEST_F(ShopCatalogue, AListLeftOutBeforeTheTransmissionLetsNoOtherListTakeItsPlace) {
  shop_.kind = kACCESSORY;
  points_ = 100000;
  cVostTuneShop screen;
  shop_.screen = &screen;
  // No muffler offers: the wheel list is the first one kept, the transmission the second.
  auto& offers = car_->shop;
  offers.erase(std::remove_if(offers.begin(), offers.end(), [](const auto& o) { return o->ulValue1 == 2; }), offers.end());
  catalogue_.initPartsShopData(shop_);
  std::vector<int32_t> order, shown;
  for (int32_t i = 0; i < catalogue_.categories.getSize() - 1; ++i) {
    order.push_back(list(i).slCategoryType);
    shown.push_back(list(i).slScreenList);
  }
  EXPECT_EQ(order, (std::vector<int32_t>{4, 15, 17, 11, 16}));
  // The transmission at its fixed place, the lists after it from list 3 on.
  EXPECT_EQ(shown, (std::vector<int32_t>{0, 2, 3, 4, 5}));
  ListSelector& transmission = list(1);
  EXPECT_EQ(screen.apParts[2][0], transmission.at(0)) << "the stickers must not take the transmission's list";
  EXPECT_EQ(screen.apParts[2][1], transmission.at(1));
  EXPECT_EQ(screen.apParts[3][0], list(2).at(0)) << "the stickers in the sticker tab's list";
  EXPECT_EQ(screen.apParts[5][0], list(4).at(0)) << "the paint where the screen shows it without other parts";
  shop_.screen = nullptr;
}

// A colour's entry and a parts offer's entry carry their two rival faces and texts: each text
// the localized one, else the table's, else "rival 1" and "rival 2".
TEST_F(ShopCatalogue, PaintAndPartsEntriesCarryBothRivals) {
  shop_.kind = kACCESSORY;
  cCarColor& colour = *car_->colors.at(1);
  cCarPartsShop& offer = *car_->shop.front();  // 0x0201, the first entry of category 2
  ASSERT_EQ(offer.nPartID, 0x0201);
  colour.ulValue6 = 11;
  colour.ulValue7 = 12;
  offer.slValue2 = 21;
  offer.slValue4 = 22;
  auto text = [](const char* t) { return t != nullptr ? tablevalue::copyText(t) : tablevalue::OwnedText(); };
  struct Case {
    const char* local;  // null: none
    const char* base;
    const char* want;   // null: the default
  } cases[] = {{"local", "table", "local"}, {"", "table", "table"}, {nullptr, "table", "table"},
               {"", "", nullptr},           {nullptr, nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.local ? c.local : "-") << "/" << (c.base ? c.base : "-"));
    auto with = [&](const char* t, const char* suffix) {
      return t != nullptr && t[0] != '\0' ? text((std::string(t) + suffix).c_str()) : text(t);
    };
    colour.pszLocalText3 = with(c.local, " 1");
    colour.pszText3 = with(c.base, " 1");
    colour.pszLocalText5 = with(c.local, " 2");
    colour.pszText5 = with(c.base, " 2");
    offer.pszLocalText3 = with(c.local, " 1");
    offer.pszText3 = with(c.base, " 1");
    offer.pszLocalText5 = with(c.local, " 2");
    offer.pszText5 = with(c.base, " 2");
    catalogue_.initPartsShopData(shop_);
    ASSERT_EQ(list(5).slCategoryType, kCategoryPaint);
    ASSERT_EQ(list(0).slCategoryType, 2);
    const std::string want1 = c.want != nullptr ? std::string(c.want) + " 1" : "rival 1";
    const std::string want2 = c.want != nullptr ? std::string(c.want) + " 2" : "rival 2";
    for (const sShopPartsData* e : {list(5).at(1), list(0).at(0)}) {
      ASSERT_NE(e->pszRivalText1, nullptr);
      ASSERT_NE(e->pszRivalText2, nullptr);
      EXPECT_EQ(std::string(e->pszRivalText1), want1);
      EXPECT_EQ(std::string(e->pszRivalText2), want2);
    }
    EXPECT_EQ(list(5).at(1)->slRivalFace1, 11);
    EXPECT_EQ(list(5).at(1)->slRivalFace2, 12);
    EXPECT_EQ(list(0).at(0)->slRivalFace1, 21);
    EXPECT_EQ(list(0).at(0)->slRivalFace2, 22);
  }
}

TEST_F(ShopCatalogue, TheAeroShopKeepsOnlyItsCategories) {
  shop_.kind = kAERO;
  catalogue_.initPartsShopData(shop_);
  ASSERT_EQ(catalogue_.categories.getSize(), 1) << "no aero offers: only the exit";
  EXPECT_EQ(catalogue_.currentCategory(), kCategoryExit);
  EXPECT_EQ(shopKindOf(0), kFUNCTIONAL);
  EXPECT_EQ(shopKindOf(1), kACCESSORY);
  EXPECT_EQ(shopKindOf(2), kFUNCTIONAL);
  EXPECT_EQ(shopKindOf(3), kAERO);
  EXPECT_EQ(shopKindOf(255), kFUNCTIONAL);
}

TEST_F(ShopCatalogue, WhoMayBuyWhat) {
  struct Row {
    bool member;
    SHOP_KIND kind;
    int32_t category;
    uint32_t state;
    uint8_t locked;
    bool can;
  };
  const Row rows[] = {
      {true, kACCESSORY, 15, 1, 0, false}, {true, kACCESSORY, 16, 1, 0, false}, {true, kACCESSORY, 17, 1, 0, false},
      {true, kACCESSORY, 2, 1, 0, true},   // a member buys a fitted part again
      {true, kAERO, 5, 2, 0, true},        {true, kAERO, 5, 0, 1, false},   {true, kACCESSORY, 16, 0, 0, true},
      {false, kACCESSORY, 2, 1, 0, false}, {false, kACCESSORY, 2, 2, 0, true}, {false, kACCESSORY, 2, 0, 1, false},
      {true, kFUNCTIONAL, 0, 1, 0, false}, {true, kFUNCTIONAL, 0, 0, 0, true},  {false, kFUNCTIONAL, 0, 0, 1, false},
  };
  for (const Row& r : rows) {
    sShop s;
    s.member = r.member;
    s.kind = r.kind;
    sShopPartsData e;
    e.ulState = r.state;
    e.ucLocked = r.locked;
    EXPECT_EQ(cCatalogue::isCanBuy(s, r.category, e), r.can)
        << r.member << " kind " << r.kind << " cat " << r.category << " state " << r.state << " locked " << int{r.locked};
  }
}

TEST_F(ShopCatalogue, PayingKeepsThePointsInRangeAndLocksWhatIsNowTooDear) {
  struct Row {
    int32_t points, price, balance;
  };
  const Row rows[] = {{1000, 1000, 0}, {500, 1000, 0}, {999999999, -5, 999999999}, {2147483647, 0, 999999999}, {7000, 2500, 4500}};
  for (const Row& r : rows) {
    points_ = r.points;
    EXPECT_EQ(catalogue_.payPointAndCheckCanBuy(shop_, r.price), r.balance) << r.points << " - " << r.price;
    EXPECT_EQ(points_, r.balance);
  }
  // Exactly the price: the entry is open; after paying every priced entry not reached locks.
  spec_.Tune = 1;  // engine step 1
  points_ = 2000;
  catalogue_.initFunctionalShopData(shop_);
  EXPECT_EQ(entry(0, 1).ucLocked, 0) << "points equal to the price";
  sound_.calls.clear();
  catalogue_.payPointAndCheckCanBuy(shop_, 2000);
  EXPECT_EQ(points_, 0);
  EXPECT_EQ(entry(0, 0).ucLocked, 0) << "a reached step stays open";
  EXPECT_EQ(entry(0, 1).ucLocked, 1);
  EXPECT_EQ(entry(2, 0).ucLocked, 1);
  ASSERT_EQ(sound_.calls.size(), 1u);
  EXPECT_EQ(sound_.calls[0].cue, "time_extend_counter");
  // A balance exactly an entry's price leaves it open.
  points_ = 3000;
  catalogue_.initFunctionalShopData(shop_);
  catalogue_.payPointAndCheckCanBuy(shop_, 1000);
  EXPECT_EQ(points_, 2000);
  EXPECT_EQ(entry(0, 1).ucLocked, 0) << "the next engine step costs the balance";
  EXPECT_EQ(entry(2, 0).ucLocked, 0);
  // In the parts shops a fitted part locks too once the balance is below its price.
  shop_.kind = kACCESSORY;
  spec_.partsInfo[0] = 0x0201;
  spec_.partsInfo[1] = cCarSpec::kPartsEnd;
  parts_.initialize(kCar, spec_.partsInfo, 0);
  points_ = 9000;
  catalogue_.initPartsShopData(shop_);
  ASSERT_EQ(list(0).at(0)->ulState, 1u);
  ASSERT_EQ(list(0).at(0)->ucLocked, 0);
  catalogue_.payPointAndCheckCanBuy(shop_, 2000);
  EXPECT_EQ(list(0).at(0)->ucLocked, 1);
}

TEST_F(ShopCatalogue, ATuningPurchaseSetsTheStepTheFlagsAndTheLocks) {
  points_ = 10000;
  spec_.Tune = 1;  // engine step 1
  spec_.CarFlags = 0x4;
  catalogue_.initFunctionalShopData(shop_);
  catalogue_.categories.setCursor(0);
  list(0).setCursor(1);  // step 2
  EXPECT_FALSE(catalogue_.buyTurning(shop_)) << "no part with this step";
  EXPECT_EQ(spec_.Tune & 7u, 2u);
  EXPECT_EQ(spec_.CarFlags, 0x00010004u) << "bit 16 set, bit 23 outside the tuning bits";
  EXPECT_EQ(points_, 8000);
  EXPECT_EQ(entry(0, 1).ulState, 1u);
  EXPECT_EQ(entry(0, 2).ucLocked, 0) << "the next step opens";
  // Position 2 (suspension) step 1 fits its part.
  catalogue_.categories.setCursor(2);
  list(2).setCursor(0);
  EXPECT_TRUE(catalogue_.buyTurning(shop_));
  EXPECT_EQ((spec_.Tune >> 6) & 7u, 1u);
  EXPECT_EQ(points_, 7000);
  bool fitted = false;
  for (uint16_t id : spec_.partsInfo) fitted = fitted || id == 0x1201;
  EXPECT_TRUE(fitted);
  // A balance below a next step's price locks it though it is the next one.
  points_ = 2500;
  catalogue_.categories.setCursor(0);
  list(0).setCursor(2);
  catalogue_.buyTurning(shop_);
  EXPECT_EQ(points_, 0);
  EXPECT_EQ(entry(3, 0).ucLocked, 1);
}

TEST_F(ShopCatalogue, APartsPurchaseChangesTheCarAndAsksTheStock) {
  shop_.kind = kACCESSORY;
  points_ = 200000;
  catalogue_.initPartsShopData(shop_);
  // Paint: the colour index is the entry's place.
  catalogue_.categories.setCursor(5);
  list(5).setCursor(1);
  int32_t paint = -1;
  EXPECT_EQ(catalogue_.buyParts(shop_, &paint), 0);
  EXPECT_EQ(paint, 1);
  EXPECT_EQ(spec_.nColorIdx, 1);
  EXPECT_EQ(list(5).at(1)->ulState, 1u);
  EXPECT_EQ(list(5).at(0)->ulState, 0u);
  EXPECT_EQ(points_, 198000);
  // Transmission: the manual bit.
  catalogue_.categories.setCursor(2);
  list(2).setCursor(1);
  catalogue_.buyParts(shop_);
  EXPECT_EQ(spec_.getMissionType(), 1u);
  EXPECT_EQ(list(2).at(1)->ulState, 1u);
  EXPECT_EQ(points_, 198000 - kTransmissionPrice);
  // A member's parts: the first muffler displaces nothing (answer 0); the second takes the
  // first off into the stock (answer 1), which then shows it as stocked.
  cPartsStocker stock;
  shop_.member = true;
  shop_.stock = &stock;
  catalogue_.categories.setCursor(0);
  list(0).setCursor(0);
  int32_t before = points_;
  EXPECT_EQ(catalogue_.buyParts(shop_), 0);
  EXPECT_EQ(list(0).at(0)->ulState, 1u) << "fitted";
  EXPECT_EQ(points_, before - 8000);
  // Buying the fitted part again: it may, pays again and it stays fitted.
  EXPECT_TRUE(cCatalogue::isCanBuy(shop_, 2, *list(0).at(0)));
  before = points_;
  catalogue_.buyParts(shop_);
  EXPECT_EQ(points_, before - 8000);
  EXPECT_EQ(list(0).at(0)->ulState, 1u);
  list(0).setCursor(1);
  EXPECT_EQ(catalogue_.buyParts(shop_), 1) << "the displaced muffler went into the stock";
  EXPECT_EQ(list(0).at(1)->ulState, 1u);
  EXPECT_EQ(list(0).at(0)->ulState, 2u) << "in the stock";
  EXPECT_EQ(parts_.stockList[0], cCarPartsChangeManager::kEnd) << "the taken-off list emptied";
}

TEST_F(ShopCatalogue, TheCursorGoesToTheFirstStepNotReached) {
  struct Row {
    uint16_t tune;
    int32_t cursor;
  };
  const Row rows[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {7, 0}};
  for (const Row& r : rows) {
    spec_.Tune = r.tune;
    catalogue_.initFunctionalShopData(shop_);
    catalogue_.categories.setCursor(0);
    list(0).setCursor(0);
    catalogue_.moveListCursorPos(shop_);
    EXPECT_EQ(list(0).getCursor(), r.cursor) << "tune " << r.tune;
  }
}

TEST(ShopTexts, TheStockWarningBeginsWithSixIdeographicSpaces) {
  const std::string text = rscMessagesUTF8::nsseqTuneShop::partsOut0.japanese;
  const std::string space = "\xE3\x80\x80";
  std::string six;
  for (int i = 0; i < 6; ++i) six += space;
  EXPECT_EQ(text.rfind(six, 0), 0u);
  EXPECT_NE(text.substr(six.size(), space.size()), space) << "exactly six";
  EXPECT_STREQ(missionNameCN[0], "自动 ");
  EXPECT_STREQ(missionNameCN[1], "手动 ");
}

}  // namespace
