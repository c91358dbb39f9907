// The shop screen: categories and the faces of the rivals who use a part, blank lines, the
// report's pictures and texts, the maker layer's sort offset.
#include <gtest/gtest.h>

#include "game/playerdata/CarDB.h"
#include "game/playerdata/TableValue.h"
#include "game/screens2d/ShopPartsData.h"
#include "game/screens2d/VostTuneShop.h"
#include "game/screens2d/VostTuneShopPanels.h"
#include "game/tests/screens2d/VostScreenFixture.h"

namespace vostlayer_test {
namespace {

// The parts are registered by pointer and read again later: a test may edit parts_ after SetUp and
// the shop shows the edit. shop_ is declared last, so it is destroyed before the parts and names
// it points to.
class VostTuneShopTest : public VostScreenFixture {
protected:
  void SetUp() override {
    VostScreenFixture::SetUp();
    VelkDataInst* data = load("TUN000_tune_shop_m_R8");
    ASSERT_NE(data, nullptr);
    for (int i = 0; i < 4; ++i) parts_[i].pszName = names_[i];
    // Parts 0 and 1 share face 5 but have different texts, so a move between them has to change
    // the text without running the face's list. Part 2 gets no face and stands for the closing
    // case.
    parts_[0].slRivalFace1 = 5;
    parts_[0].pszRivalText1 = "rival A";
    parts_[1].slRivalFace1 = 5;
    parts_[1].pszRivalText1 = "rival A again";
    parts_[2].slPrice = 1500;
    parts_[2].ucLocked = 1;
    parts_[3].slOption = 1;
    // Category 0 gets three parts and category 2 one; the other categories stay empty, which the
    // tests use for blank lines and closed faces.
    for (int i = 0; i < 3; ++i) shop_.setPartsData(0, i, &parts_[i]);
    shop_.setPartsData(2, 0, &parts_[3]);
    shop_.initialize(data);
    frame();
  }
  void TearDown() override {
    // The shop goes first, while the fixture's layer that it was initialized on still stands.
    shop_.destroy();
    VostScreenFixture::TearDown();
  }
  const char* names_[4] = {"muffler A", "muffler B", "wheel C", "six-speed"};
  sShopPartsData parts_[4];
  cVostTuneShop shop_;
};

TEST_F(VostTuneShopTest, FacesFollowThePartsAndTheCategories) {
  shop_.setShopType(cVostTuneShop::kPARTS_1);
  shop_.open(0, 0);
  frame();
  cVostTuneRaivalFace& faces = *shop_.pFaces;
  EXPECT_TRUE(listShown(faces, 1, 1, 1)) << "the first face opened";
  faces.swapMomlist(1, 1, 9, 1);  // a marker: no list may run on the next move
  shop_.changeList(1);
  EXPECT_TRUE(listShown(faces, 1, 1, 9)) << "the same rival: no module list";
  EXPECT_STREQ(kept(faces, 1, 0)->text(), "rival A again");
  // No part is registered in category 7, so there is no rival to show.
  shop_.changeCategory(7);
  EXPECT_TRUE(shop_.bFacesClosed);
  shop_.changeCategory(0);
  EXPECT_FALSE(shop_.bFacesClosed);
  EXPECT_TRUE(listShown(faces, 1, 1, 1)) << "changeList reopens the face";
  shop_.changeList(2);
  // This 9 cannot be the marker set earlier: the check before it saw list 1, so a new switch must
  // have written it.
  EXPECT_TRUE(listShown(faces, 1, 1, 9)) << "a part without a face closes it";
}

TEST_F(VostTuneShopTest, ListLinesPricesDimmingAndBlanks) {
  shop_.setShopType(cVostTuneShop::kPARTS_1);
  shop_.open(0, 0);
  const cVostTuneShopMenu& menu = *shop_.pMenu;
  EXPECT_STREQ(kept(menu, 14, 0)->text(), "muffler A");
  EXPECT_STREQ(kept(menu, 15, 2)->text(), "1,500");
  EXPECT_STREQ(kept(menu, 15, 0)->text(), " ") << "no price";
  for (int32_t line = 3; line < 16; ++line) {
    EXPECT_STREQ(kept(menu, 14, line)->text(), " ") << line;
    EXPECT_EQ(kept(menu, 12, line)->slValue, 0) << line;
  }
  EXPECT_EQ(blockOf(menu, 11).item(56, 0, 52).s32(24), -100) << "the maker layer's first record";
}

TEST_F(VostTuneShopTest, ReportPicturesAndTexts) {
  shop_.setShopType(cVostTuneShop::kPARTS_AERO);
  shop_.setCutAeroSet(true);
  shop_.open(0, 0);
  shop_.buy(true);
  const cVostTuneReport& report = *shop_.pReport;
  EXPECT_TRUE(report.bVisible);
  EXPECT_TRUE(listShown(report, 0, 0, 6));
  // open(0, 0) leaves both category and line at 0, so the sum comes to 14.
  EXPECT_EQ(kept(report, 0, 0)->slValue, 14) << "c + 14 with the aero-set cut";
  EXPECT_STREQ(kept(report, 1)->text(), "muffler Aを購入しました ");
  EXPECT_STREQ(kept(report, 2)->text(), "装着していたパーツはパーツストッカーに格納されます。 ");
  // Ending the purchase switches the list and also clears the second text to a space, so the
  // sentence about the stored part does not stay up.
  shop_.buyEnd(false);
  EXPECT_TRUE(listShown(report, 0, 0, 7));
  EXPECT_STREQ(kept(report, 2)->text(), " ");

  // The same report object is used again, so both the shop type and the aero-set flag have to be
  // put back before the next purchase.
  shop_.setShopType(cVostTuneShop::kPARTS_1);
  shop_.setCutAeroSet(false);
  shop_.changeCategory(2);
  shop_.buy(false);
  EXPECT_STREQ(kept(report, 1)->text(), "six-speedに換装しました ") << "a transmission change";
  EXPECT_TRUE(listShown(report, 0, 0, 0));
}

TEST_F(VostTuneShopTest, TuningReportsFillTheirFormByHand) {
  parts_[0].pszReport = "%s %d %n done";  // only the first %s is the name; nothing else is a format
  shop_.setShopType(cVostTuneShop::kTUNING);
  shop_.open(0, 0);
  shop_.buy(false);
  // Passed to printf as a format, this text would make %d and %n fetch arguments that nobody
  // supplies. The expected string keeps both as written.
  EXPECT_STREQ(kept(*shop_.pReport, 1)->text(), "muffler A %d %n done");
}

// The maker column calls a maker by the name of the cabinet's language's table where that table
// has one, by the base table's name where it has none; the long name (in either table) is set
// smaller; an id the table lacks and -1 leave the column blank.
TEST_F(VostTuneShopTest, TheMakerColumnUsesTheLanguagesNameOfTheMaker) {
  // A car database holding nothing but a maker table. It publishes itself on construction and
  // withdraws in the destructor, so it is the current database just for this test's scope.
  class Makers : public cCarDB {
  public:
    Makers() {
      struct Row {
        uint32_t id;
        const char* name;
        const char* local;
      };
      // The rows cover a local name, none at all, an empty one and a long one. Empty counts as
      // none: 9 must fall back to Ardent just as 7 falls back to Northline.
      const Row rows[] = {{3, "Kestrel Speed", "ケストレルスピード"}, {7, "Northline", nullptr}, {9, "Ardent", ""},
                          {11, "Long Base", "NORTHERN CROSS RACING DEVELOPMENT"}};
      nPartsMakerCount = static_cast<int32_t>(std::size(rows));
      pPartsMakers.reset(new cPartsMaker[std::size(rows)]);
      for (size_t i = 0; i < std::size(rows); ++i) {
        pPartsMakers[i].ulID = rows[i].id;
        pPartsMakers[i].pszName = tablevalue::copyText(rows[i].name);
        if (rows[i].local != nullptr) pPartsMakers[i].pszLocalName = tablevalue::copyText(rows[i].local);
      }
      publish();
    }
    ~Makers() override { unpublish(); }
    // The constructor has already filled the table, so there is nothing left to load.
    int32_t prepare() override { return 0; }
  } makers;
  // Id 5 lies between existing ids yet has no row, which tells a lookup by id from one by
  // position. The long name is expected inside its size markup.
  const struct {
    int32_t id;
    const char* shown;
  } cases[] = {{3, "ケストレルスピード"}, {7, "Northline"}, {9, "Ardent"}, {11, "$x[7]NORTHERN CROSS RACING DEVELOPMENT$x"}, {5, " "}, {-1, " "}};
  sShopPartsData rows[std::size(cases)];
  for (size_t i = 0; i < std::size(cases); ++i) {
    rows[i].pszName = "part";
    rows[i].slMakerID = cases[i].id;
    // Case i becomes line i of category 4, which is why the final loop can use one index for both.
    // The rows must be in place before open builds the list.
    shop_.setPartsData(4, static_cast<int32_t>(i), &rows[i]);
  }
  shop_.setShopType(cVostTuneShop::kPARTS_1);
  shop_.open(4, 0);
  const cVostTuneShopMenu& menu = *shop_.pMenu;
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_STREQ(kept(menu, 13, static_cast<int32_t>(i))->text(), cases[i].shown) << cases[i].id;
}

}  // namespace
}  // namespace vostlayer_test
