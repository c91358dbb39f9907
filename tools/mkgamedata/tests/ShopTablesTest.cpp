// The data tree's shop tables read back by the game's car database and sold by the shop's
// catalogue: every car offers the accessory and aero shops' tabs, except the two cars that
// show the cut tabs (one without other parts, one without an aero set); every entry the shop
// screen lists shows words: its name, the tuning steps' descriptions, questions and reports,
// and beside it the names of the rivals whose faces it shows. (A part's table name is its
// model's file name: the shops list it by the name of the cabinet's language's table.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "game/attract/ShopCatalogue.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarPartsChangeManager.h"
#include "game/playerdata/CarSpec.h"
#include "platform/tests/TempDir.h"
#include "tools/mkgamedata/GameTables.h"

namespace {

TEST(ShopTables, TwoCarsLackACategoryAndTheShopCutsItsTab) {
  vantortest::TempDir dir("vantor-shop-tables-");
  ASSERT_TRUE(dir.made());
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  ASSERT_TRUE(mkgamedata::writeGameTables("data"));
  std::unique_ptr<cCarDB_CSV> db(cCarDB_CSV::create());
  ASSERT_EQ(chdir(here), 0);
  ASSERT_NE(db, nullptr);
  struct Row {
    uint16_t car;  // ARV_KITE, BRN_OTTER, BRN_WISP
    bool other, aeroSet;
  };
  for (const Row& row : {Row{0x0000, true, true}, Row{0x0101, false, true}, Row{0x0102, true, false}}) {
    SCOPED_TRACE(row.car);
    const cCarData* record = db->getCarByID(row.car);
    ASSERT_NE(record, nullptr);
    cCarSpec car;
    car.nCarID = row.car;
    cCarPartsChangeManager parts;
    parts.initialize(row.car, car.partsInfo, 0);
    int32_t points = 1000000;
    shop_catalogue::sShop shop;
    shop.car = &car;
    shop.record = record;
    shop.points = &points;
    shop.parts = &parts;
    bool aeroSet = false, other = false;
    shop.kind = shop_catalogue::kACCESSORY;
    shop_catalogue::cCatalogue accessory;
    accessory.initPartsShopData(shop, &aeroSet, &other);
    EXPECT_EQ(other, row.other);
    shop.kind = shop_catalogue::kAERO;
    shop_catalogue::cCatalogue aero;
    aero.initPartsShopData(shop, &aeroSet, &other);
    EXPECT_EQ(aeroSet, row.aeroSet);
    EXPECT_EQ(aero.currentCategory(), row.aeroSet ? 5 : 6) << "the first tab offered";
    // Every category of both shops has an offer but the one a car lacks.
    EXPECT_EQ(accessory.categories.getSize(), row.other ? 8 : 7) << "seven lists and the exit";
    EXPECT_EQ(aero.categories.getSize(), row.aeroSet ? 7 : 6) << "six lists and the exit";
  }
}

// A text the screen would show as a stand-in rather than words: blank, a bare lowercase
// token ("t4", "shop") or the catalogue's default rival texts.
bool placeholder(const char* text) {
  if (text == nullptr) return true;
  const std::string s(text);
  if (s.find_first_not_of(' ') == std::string::npos) return true;
  if (s == "rival 1" || s == "rival 2") return true;
  bool token = std::islower(static_cast<unsigned char>(s[0])) != 0;
  for (char c : s) token = token && (std::islower(static_cast<unsigned char>(c)) != 0 || std::isdigit(static_cast<unsigned char>(c)) != 0);
  return token;
}

size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

TEST(ShopTables, EveryShopEntryShowsWordsAndTheNamesOfItsRivals) {
  vantortest::TempDir dir("vantor-shop-words-");
  ASSERT_TRUE(dir.made());
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  ASSERT_TRUE(mkgamedata::writeGameTables("data"));
  std::unique_ptr<cCarDB_CSV> db(cCarDB_CSV::create());
  ASSERT_EQ(chdir(here), 0);
  ASSERT_NE(db, nullptr);
  const std::vector<mkgamedata::RivalLine> rivals = mkgamedata::rivalLines();
  ASSERT_FALSE(rivals.empty());
  // A face beside an entry is a rival's number; the text under it that rival's (Japanese) name.
  const auto expectRival = [&](int32_t face, const char* text, const char* which) {
    if (face == -1) return;
    ASSERT_GE(face, 0) << which;
    ASSERT_LT(static_cast<size_t>(face), rivals.size()) << which << " face of no rival";
    EXPECT_EQ(std::string(text), rivals[static_cast<size_t>(face)].jp) << which;
  };
  struct Shop {
    shop_catalogue::SHOP_KIND kind;
    const char* name;
  };
  // ARV_KITE, BRN_HOUND, BRN_OTTER (no other parts), BRN_WISP (no aero set), CLD_FLINT.
  for (uint16_t id : {uint16_t{0x0000}, uint16_t{0x0100}, uint16_t{0x0101}, uint16_t{0x0102}, uint16_t{0x0200}}) {
    const cCarData* record = db->getCarByID(id);
    ASSERT_NE(record, nullptr) << id;
    for (const Shop& kind : {Shop{shop_catalogue::kFUNCTIONAL, "tuning"}, Shop{shop_catalogue::kACCESSORY, "accessory"},
                             Shop{shop_catalogue::kAERO, "aero"}}) {
      SCOPED_TRACE(std::to_string(id) + " " + kind.name);
      cCarSpec car;
      car.nCarID = id;
      cCarPartsChangeManager parts;
      parts.initialize(id, car.partsInfo, 0);
      int32_t points = 1000000;
      shop_catalogue::sShop shop;
      shop.kind = kind.kind;
      shop.car = &car;
      shop.record = record;
      shop.points = &points;
      shop.parts = &parts;
      shop_catalogue::cCatalogue catalogue;
      if (kind.kind == shop_catalogue::kFUNCTIONAL) {
        catalogue.initFunctionalShopData(shop);
      } else {
        catalogue.initPartsShopData(shop);
      }
      ASSERT_FALSE(catalogue.entries.empty());
      for (const auto& entry : catalogue.entries) {
        const sShopPartsData& e = *entry;
        SCOPED_TRACE(e.pszName);
        EXPECT_FALSE(placeholder(e.pszName)) << "name";
        EXPECT_GT(e.slPrice, 0) << "a price of no points";
        expectRival(e.slRivalFace1, e.pszRivalText1, "first rival");
        expectRival(e.slRivalFace2, e.pszRivalText2, "second rival");
        if (kind.kind != shop_catalogue::kFUNCTIONAL) continue;
        // A tuning step: its step, its words under the list, the purchase's question naming
        // it, and the report's form, whose one "%s" the screen fills with the name.
        EXPECT_GT(e.slStep, 0);
        EXPECT_NE(e.slRivalFace1, -1) << "each step names the rival who runs it";
        EXPECT_FALSE(placeholder(e.pszDescription)) << "description";
        EXPECT_NE(std::string(e.pszDescription), e.pszName) << "description";
        EXPECT_FALSE(placeholder(e.pszQuestion)) << "question";
        EXPECT_NE(std::string(e.pszQuestion).find(e.pszName), std::string::npos) << "the question names the step";
        const std::string report = e.pszReport != nullptr ? e.pszReport : "";
        EXPECT_EQ(count(report, "%s"), 1u) << report;
        EXPECT_EQ(count(report, "%"), 1u) << report;
        EXPECT_GT(report.size(), 2u) << report;
      }
    }
  }
}

}  // namespace
