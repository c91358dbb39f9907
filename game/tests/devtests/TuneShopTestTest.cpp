// The tuning shop test: the shop type of the held keys, the car-table browse, the car's yaw
// steps, and through the sequence manager on scripted frames (the 2D layer's shop screen, a
// small car table, no card) the functional shop's opening cursor, its purchases and refusals,
// a declined question, the accessory shop's transmission page and exit entry, and a car of the
// car table that is never written to a card.
#include "game/devtests/SeqTuneShopTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/Timer.h"
#include "game/carmodel/CarSelector.h"
#include "game/playerdata/CarDB.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/VostTuneShop.h"
#include "game/screens2d/messages/VostMessages.h"
#include "game/tests/attract/CarSelectFlowFixture.h"
#include "game/tests/attract/ShopFixtures.h"

namespace {

using shop_preview::stepCarAngle;

TEST(TuneShopTest, TheLastHeldFunctionKeyChoosesTheShop) {
  const struct {
    bool f1, f2, f3;
    int32_t type;
  } cases[] = {
      {false, false, false, 0}, {true, false, false, 0}, {false, true, false, 1}, {false, false, true, 3},
      {true, true, false, 1},   {false, true, true, 3},  {true, false, true, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(seqTuneShopTest::shopTypeOfKeys(c.f1, c.f2, c.f3), c.type) << c.f1 << c.f2 << c.f3;
}

TEST(TuneShopTest, TheBrowseNeverOffersTheLastMaker) {
  const struct {
    int32_t maker, step, makers, expected;
  } cases[] = {
      {0, -1, 4, 2}, {2, 1, 4, 0}, {1, 1, 4, 2},
      {0, 1, 2, 0},  {0, -1, 2, 0},  // one offered maker
      {0, 1, 1, 0},  {0, -1, 0, 0},  // fewer than two entries: nothing moves
  };
  for (const auto& c : cases) {
    EXPECT_EQ(seqTuneShopTest::browseMaker(c.maker, c.step, c.makers), c.expected) << c.maker << " " << c.step << " " << c.makers;
  }
}

TEST(TuneShopTest, TheCarTurnsTowardTheCategorysYaw) {
  EXPECT_FLOAT_EQ(stepCarAngle(320.0f, -1, seqTuneShopTest::kTurnStep), 320.5f) << "turning on: half a degree a frame";
  EXPECT_NEAR(stepCarAngle(359.8f, -1, seqTuneShopTest::kTurnStep), 0.3f, 1e-4f) << "wrapped past 360";
  EXPECT_FLOAT_EQ(stepCarAngle(320.0f, 343, seqTuneShopTest::kTurnStep), 323.0f);
  EXPECT_FLOAT_EQ(stepCarAngle(340.0f, 190, seqTuneShopTest::kTurnStep), 337.0f) << "the shorter way down";
  EXPECT_FLOAT_EQ(stepCarAngle(338.0f, 343, seqTuneShopTest::kTurnStep), 343.0f) << "snaps within 6 degrees";
  EXPECT_FLOAT_EQ(stepCarAngle(350.0f, 0, seqTuneShopTest::kTurnStep), 353.0f) << "across 360 the short way";
  EXPECT_EQ(seqTuneShopTest::rotY_pos_func[5], -1);
  for (const int32_t category : {5, 16, 17, 18}) EXPECT_EQ(seqTuneShopTest::rotY_pos[category], -1) << category;
  EXPECT_EQ(seqTuneShopTest::rotY_pos[2], 190);
  EXPECT_EQ(seqTuneShopTest::rotY_pos_func[2], 343);
}

// ---- Through the sequence manager ----

constexpr uint32_t kStart = seqTuneShopTest::kKeyStart;
constexpr uint32_t kLeft = seqTuneShopTest::kKeyLeft;
constexpr uint32_t kRight = seqTuneShopTest::kKeyRight;
constexpr uint32_t kUp = seqTuneShopTest::kKeyUp;
constexpr uint32_t kDown = seqTuneShopTest::kKeyDown;

class TuneShopTestFlow : public attract_test::CarSelectFlowFixture {
protected:
  void SetUp() override {
    CarSelectFlowFixture::SetUp();
    useCars({{0x0000, 1, 0}, {0x0001, 3, 0}, {0x0100, 1, 0}});
    shop_test::fillShopCar(car());
  }
  cCarData& car() { return *const_cast<cCarData*>(db_->getCarByID(0x0001)); }
  // The test of the shop type, on the table's second car of maker 0, in the select phase.
  seqTuneShopTest* open(int32_t type) {
    auto* t = new seqTuneShopTest();
    t->slShopType = type;
    start(t);
    EXPECT_EQ(t->slPhase, seqTuneShopTest::kPHASE_CARD_READ);
    frame(16, kDown);
    EXPECT_EQ(t->slBrowseCar, 1);
    frame(16, kStart);
    EXPECT_EQ(t->ulGarageIndex, seqTuneShopTest::kDatabaseCar);
    EXPECT_TRUE(reach(t, seqTuneShopTest::kPHASE_SELECT));
    frame(16, 0);
    return t;
  }
  bool reach(seqTuneShopTest* s, int32_t phase, int n = 600) {
    for (int i = 0; i < n && alive(); ++i) {
      if (s->slPhase == phase) return true;
      if (s->slPhase <= seqTuneShopTest::kPHASE_WAIT_FOR_LOAD) letWorkersRun();
      frame(50, 0);
    }
    return alive() && s->slPhase == phase;
  }
  // Decide, the question's arming wait, then yes (or no after a toggle).
  void buy(seqTuneShopTest* t, bool yes = true) {
    frame(16, kStart);
    ASSERT_TRUE(reach(t, seqTuneShopTest::kPHASE_QUESTION));
    frame(400, 0);
    frame(16, 0);
    if (!yes) frame(16, kRight);
    frame(16, kStart);
    ASSERT_TRUE(reach(t, seqTuneShopTest::kPHASE_SELECT));
    frame(16, 0);
  }
  static std::vector<uint32_t> locks(const ListSelector& list) {
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < list.getSize(); ++i) out.push_back(list.at(i)->ucLocked);
    return out;
  }
};

TEST_F(TuneShopTestFlow, TheFunctionalShopOpensAtTheNextLevel) {
  const struct {
    uint16_t tune;  // group 0's level in bits 0 to 2
    int32_t cursor;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}};
  for (const auto& c : cases) {
    car().pDefaultSpec->Tune = c.tune;
    auto* t = open(seqTuneShopTest::kSHOP_FUNCTIONAL);
    ASSERT_EQ(t->catalogue.categories.getCursor(), 0);
    EXPECT_EQ(t->catalogue.categories.getCurrentData()->getCursor(), c.cursor) << "level " << c.tune;
    EXPECT_FALSE(t->bFirstSelection) << "the first visit shows the preview without a key";
    EXPECT_EQ(manager_->getTopBar()->getCount(), 0) << "the shop has no time limit";
    frame(16, 0);
    ASSERT_TRUE(alive());
    t->kill();
    runOut(16);
  }
}

TEST_F(TuneShopTestFlow, BuyingALevelLocksTheLevelsAboveTheNextAndOnlyAddsFlags) {
  car().pDefaultSpec->CarFlags = 0x1;
  auto* t = open(seqTuneShopTest::kSHOP_FUNCTIONAL);
  const ListSelector& engine = *t->catalogue.categories.getCurrentData();
  EXPECT_EQ(locks(engine), (std::vector<uint32_t>{0, 1, 1})) << "only level 1 is offered at level 0";
  // Level 3 is not offered, level 1 is bought then owned: both refused with "cancel".
  frame(16, kUp);
  ASSERT_EQ(engine.getCursor(), 2);
  const int cancels = count("cancel");
  frame(16, kStart);
  EXPECT_EQ(t->slNextPhase, seqTuneShopTest::kPHASE_SELECT);
  EXPECT_EQ(count("cancel"), cancels + 1);
  frame(16, kDown);
  ASSERT_EQ(engine.getCursor(), 0);
  buy(t);
  EXPECT_EQ(t->spec.Tune & 7u, 1u);
  EXPECT_EQ(t->spec.CarFlags, 0x1u);
  EXPECT_EQ(locks(engine), (std::vector<uint32_t>{0, 0, 1})) << "levels above L + 1 are not offered";
  EXPECT_EQ(engine.at(0)->ulState, 1u);
  frame(16, kStart);
  EXPECT_EQ(t->slNextPhase, seqTuneShopTest::kPHASE_SELECT) << "an owned level opens no question";
  EXPECT_EQ(count("cancel"), cancels + 2);
  // Level 2: its record's flags carry bits 16 and 23; only 16 is a tuning flag.
  frame(16, kDown);
  buy(t);
  EXPECT_EQ(t->spec.Tune & 7u, 2u);
  EXPECT_EQ(t->spec.CarFlags, 0x10001u);
  EXPECT_EQ(locks(engine), (std::vector<uint32_t>{0, 0, 0}));
}

TEST_F(TuneShopTestFlow, ADeclinedQuestionKeepsThePreview) {
  auto* t = open(seqTuneShopTest::kSHOP_ACCESSORY);
  ASSERT_EQ(t->slCurrentCategory, shop_catalogue::parts_category::muffler) << "the muffler first";
  const std::vector<uint16_t> preview(std::begin(t->parts.testList), std::end(t->parts.testList));
  EXPECT_NE(std::find(preview.begin(), preview.end(), 0x0201), preview.end()) << "the muffler under the cursor is tried on";
  const int cancels = count("cancel");
  buy(t, false);
  EXPECT_EQ(count("cancel"), cancels + 1);
  EXPECT_EQ(std::vector<uint16_t>(std::begin(t->parts.testList), std::end(t->parts.testList)), preview);
  EXPECT_EQ(std::find(std::begin(t->parts.equippedList), std::end(t->parts.equippedList), 0x0201), std::end(t->parts.equippedList));
}

TEST_F(TuneShopTestFlow, TransmissionStaysOnPageTwoAfterAnEmptyCategory) {
  // No wheel offers: the categories are muffler, transmission, ...
  auto& offers = car().shop;
  offers.erase(std::remove_if(offers.begin(), offers.end(), [](const auto& s) { return s->ulValue1 == 4; }), offers.end());
  auto* t = open(seqTuneShopTest::kSHOP_ACCESSORY);
  ASSERT_NE(t->pShop, nullptr);
  ASSERT_EQ(t->catalogue.categories.at(1)->slCategoryType, shop_catalogue::kCategoryTransmission);
  // The transmission is handed to page 2 although it is the second category (the category
  // after it, at display position 2 as well, takes the page's first place: one sticker).
  ASSERT_NE(t->pShop->apParts[2][1], nullptr);
  EXPECT_EQ(t->pShop->apParts[2][1]->slOption, 1);
  EXPECT_EQ(t->pShop->apParts[1][0], nullptr) << "nothing on the page of its list position";
  const ListSelector& transmission = *t->catalogue.categories.at(1);
  EXPECT_EQ(transmission.at(0)->ulState, 1u) << "the car's automatic is owned";
  // Buying the manual sets the mission bit and moves the ownership.
  frame(16, kRight);
  frame(16, kDown);
  buy(t);
  EXPECT_EQ(t->spec.getMissionType(), 1u);
  EXPECT_EQ(transmission.at(0)->ulState, 0u);
  EXPECT_EQ(transmission.at(1)->ulState, 1u);
}

TEST_F(TuneShopTestFlow, APreviewOfTheSamePartsInAnotherOrderRequestsNoModel) {
  auto* t = open(seqTuneShopTest::kSHOP_ACCESSORY);
  ASSERT_NE(t->preview.pMain, nullptr);
  for (int i = 0; i < 8 && t->preview.slHold > 0; ++i) frame(16, 0);
  std::copy(std::begin(t->spec.partsInfo), std::end(t->spec.partsInfo), std::begin(t->parts.testList));
  std::reverse(std::begin(t->parts.testList), std::find(std::begin(t->parts.testList), std::end(t->parts.testList), 0xFF00));
  const uint32_t requests = t->preview.aulRequests[0];
  t->reloadCar(false);
  EXPECT_EQ(t->preview.aulRequests[0], requests);
  EXPECT_EQ(t->preview.slHold, 0);
  t->parts.resetTestPartsList();
  t->parts.changeEquipParts(0x0202, false, false);
  t->reloadCar(false);
  EXPECT_EQ(t->preview.aulRequests[0], requests + 1);
  EXPECT_EQ(t->preview.slHold, 2);
}

TEST_F(TuneShopTestFlow, TheExitEntryRestoresTheCarsPartsAndACarTableCarIsNeverWritten) {
  auto* t = open(seqTuneShopTest::kSHOP_ACCESSORY);
  ASSERT_NE(std::find(std::begin(t->parts.testList), std::end(t->parts.testList), 0x0201), std::end(t->parts.testList));
  frame(16, kLeft);  // from the first category back to the exit entry
  ASSERT_EQ(t->slCurrentCategory, shop_catalogue::kCategoryExit);
  EXPECT_TRUE(std::equal(std::begin(t->parts.testList), std::end(t->parts.testList), std::begin(t->parts.equippedList)));
  EXPECT_TRUE(std::equal(std::begin(t->spec.partsInfo), std::end(t->spec.partsInfo), std::begin(t->parts.equippedList)));
  frame(16, 0);
  frame(16, kStart);
  ASSERT_TRUE(reach(t, seqTuneShopTest::kPHASE_EXIT_SHOP));
  frame(16, 0);
  EXPECT_STREQ(manager_->getMessageDialog()->getLine(0), rscMessagesUTF8::nsseqTuneShop::exitShopTimeUp.japanese)
      << "the shop's closing time is its opening";
  runOut(100);
  EXPECT_FALSE(alive());
  EXPECT_TRUE(card_.writes.empty());
}

}  // namespace
