// The car tables: counts, split records and comment lines, parameter defaults, part ranges,
// part sets, cut names, localized twins, number bases, oversized counts and over-long tables.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/tests/playerdata/DatabaseFixture.h"
#include "game/util/System.h"

namespace {

class CarTablesTest : public DatabaseFixture {
protected:
  // One maker "ALP" with one car "ALP0" (id 0x0000) unless a test writes more.
  void oneCar() {
    table("parts_maker_info.txt", "1,0,PM,text,1,2,3,;");
    table("car_maker_info.txt", "1,Alpha,ALP,;");
    table("ALP_car_info.txt", "1,0x0000,Car Zero,ALP0,0,;");
  }
  const cCarData& car0() {
    const cCarData* car = cars_->getCarByID(0x0000);
    EXPECT_NE(car, nullptr);
    return *car;
  }
};

TEST_F(CarTablesTest, CommentLinesAndSplitRecordsParseAsOneLine) {
  table("parts_maker_info.txt", "2,0,PMA,ta,5,6,7,;1,PMB,tb,8,9,10,;");
  table("car_maker_info.txt", "// makers\n2,\nAlpha,ALP,;\r\nBeta,\nBET,;\n");
  table("ALP_car_info.txt", "1,0,A0,ALP0,0,;");
  table("BET_car_info.txt", "// one car\n1,\n0x0100,\nB Zero,BET0,\n4,;");
  cCarDB_CSV& db = loadCars();
  ASSERT_EQ(db.nMakerCount, 2);
  EXPECT_STREQ(db.makerNames[1].get(), "Beta");
  EXPECT_STREQ(db.makerCodes[1].get(), "BET");
  ASSERT_EQ(db.getModelCount(1), 1);
  const cCarData* b = db.getCarByID(0x0100);
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b->pszName.get(), "B Zero");
  EXPECT_EQ(b->ulFlags, 4u);
  EXPECT_EQ(b->slSerial, 2) << "serials count over all makers in load order";
  ASSERT_EQ(db.nPartsMakerCount, 2);
  EXPECT_STREQ(db.pPartsMakers[1].pszName.get(), "PMB");
  EXPECT_EQ(db.pPartsMakers[1].slValue4, 9);
  EXPECT_EQ(db.pPartsMakers[1].pszLocalName, nullptr);
  EXPECT_EQ(db.getCarCount(), 2);
}

TEST_F(CarTablesTest, ParameterDefaultsAndCarFlag) {
  struct Case {
    const char* text;
    float expect[15];
    uint32_t flag;
  } cases[] = {
      {"0,0,0,0,0,0,0,0,0,0,7,8,9,10,3,;", {1.5f, 1.5f, 2, 2, 2, 2, 3, 3, 1.5f, 1.5f, 7, 8, 9, 10, 0}, 3},
      {"0,0,0,0.25,0,0,0,0,0,0,7,8,9,10,0x10,;", {0, 0, 0, 0.25f, 0, 0, 0, 0, 0, 0, 7, 8, 9, 10, 0}, 16},
      {nullptr, {1.5f, 1.5f, 2, 2, 2, 2, 3, 3, 1.5f, 1.5f, 0, 0, 0, 0, 0}, 0},  // no table
  };
  for (const Case& c : cases) {
    oneCar();
    if (c.text != nullptr) {
      table("ALP0_car_parameter_info.txt", c.text);
    } else {
      std::remove("data/CAR/info_csv/ALP0_car_parameter_info.txt");
    }
    loadCars();
    for (int i = 0; i < 15; ++i) EXPECT_FLOAT_EQ(car0().pSoftParam[i], c.expect[i]) << i << " " << (c.text ? c.text : "-");
    EXPECT_EQ(car0().pDefaultSpec->CarFlags, c.flag);
    EXPECT_EQ(car0().pDefaultSpec->nCarID, 0x0000);
    EXPECT_EQ(car0().pDefaultSpec->EvStickerID[3], 0xFF);
    cars_.reset();
  }
}

TEST_F(CarTablesTest, WheelGeometryIsTheFirstFourParameters) {
  oneCar();
  table("ALP0_car_parameter_info.txt", "0.8,0.75,1.4,1.3,1,1,2,2,0.3,0.3,7,8,9,10,0,;");
  loadCars();
  const iCarTable* table = iCarTable::get();
  ASSERT_NE(table, nullptr);
  float g[4] = {};
  ASSERT_TRUE(table->getWheelGeometry(0x0000, g));
  EXPECT_FLOAT_EQ(g[0], 0.8f);   // front half track
  EXPECT_FLOAT_EQ(g[1], 0.75f);  // rear half track
  EXPECT_FLOAT_EQ(g[2], 1.4f);   // front axle ahead of the centre
  EXPECT_FLOAT_EQ(g[3], 1.3f);   // rear axle behind it
  float kept[4] = {9, 9, 9, 9};
  EXPECT_FALSE(table->getWheelGeometry(0x0001, kept));
  EXPECT_FALSE(table->getWheelGeometry(0x0100, kept));
  EXPECT_EQ(kept[0], 9.0f);
}

TEST_F(CarTablesTest, PartsAttributesNamesAndLocalizedTwins) {
  oneCar();
  const std::string longName(200, 'N');
  table("ALP0_car_parts_info.txt",
        "3,0xF805,High,ht,10,0,0x5,;0x0305,Low,lt,11,0,0x7,extra,columns,;0x1201," + longName + ",x,12,0,0,;");
  // More localized records than parts: only the three are used.
  table("utf8_jp_ALP0_car_parts_info.txt", "4,0,LH,,,,,;0,LL,,,,,;0,LX,,,,,;0,LZ,,,,,;");
  // Fewer localized sets than sets: the second set has none.
  table("ALP0_car_partsset_info.txt", "2,0xFE01,Std,2,0x0101,0x0201,99,0,;0xFE02,Two,1,0x0102,5,1,;");
  table("utf8_jp_ALP0_car_partsset_info.txt", "1,0,LS,;");
  cCarDB_CSV& db = loadCars();
  const cCarData& car = car0();
  ASSERT_EQ(car.nPartsCount, 3);
  const cCarParts* high = db.getPartsByID(0, 0xF805);
  ASSERT_NE(high, nullptr);
  EXPECT_EQ(high->ulAttribute, 0x5u | (1u << 28));
  EXPECT_EQ(high->ulValue, 10u);
  EXPECT_STREQ(high->tail.szText, "ht");
  EXPECT_STREQ(high->szLocalName, "LH");
  const cCarParts* low = db.getPartsByID(0, 0x0305);
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(low->ulAttribute, 0x7u);
  EXPECT_EQ(low->nMemberCount, 0);
  const cCarParts* named = db.getPartsByID(0, 0x1201);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(std::strlen(named->szName), 127u);
  EXPECT_STREQ(named->szLocalName, "LX");
  ASSERT_EQ(car.nPartsSetCount, 2);
  EXPECT_STREQ(car.partsSets[0]->szLocalName, "LS");
  EXPECT_STREQ(car.partsSets[1]->szLocalName, "");
  EXPECT_EQ(car.partsSets[0]->ulValue, 99u);
  EXPECT_EQ(car.partsSets[1]->nPartsMaker, 1);
}

TEST_F(CarTablesTest, PartSetMemberLists) {
  oneCar();
  std::string forty = "2,0xFE01,Forty,40,";
  for (int i = 0; i < 40; ++i) forty += std::to_string(0x0100 + i) + ",";
  forty += "7,0,;0xFE02,Ended,3,2,0xFF00,5,8,0,;";
  table("ALP0_car_partsset_info.txt", forty);
  cCarDB_CSV& db = loadCars();
  const cCarParts* set = db.getPartsByID(0, 0xFE01);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->nMemberCount, 31);
  EXPECT_EQ(set->tail.aMembers[30], 0x0100 + 30);
  EXPECT_EQ(set->tail.aMembers[31], 0xFF00);
  EXPECT_EQ(set->ulValue, 7u) << "the columns after all 40 members";
  EXPECT_EQ(set->ulAttribute, 0u);
  const cCarParts* ended = db.getPartsByID(0, 0xFE02);
  ASSERT_NE(ended, nullptr);
  EXPECT_EQ(ended->nMemberCount, 1);
  EXPECT_EQ(ended->tail.aMembers[0], 2);
  EXPECT_EQ(ended->tail.aMembers[1], 0xFF00);
  EXPECT_EQ(ended->ulValue, 8u);
}

TEST_F(CarTablesTest, HexadecimalAndDecimalIdsAgree) {
  table("car_maker_info.txt", "2,A,AA,;B,BB,;");
  table("AA_car_info.txt", "1,0,A0,A0,0,;");
  table("BB_car_info.txt", "3,0x0101,B1,HEX,0,;256,B0,DEC,0,;0402,B2,OCT,0,;");
  cCarDB_CSV& db = loadCars();
  EXPECT_EQ(db.find("HEX"), 257);
  EXPECT_EQ(db.find("DEC"), 0x0100);
  EXPECT_EQ(db.find("OCT"), 0x0102);
  EXPECT_EQ(db.find("A0"), 0x0000);
}

TEST_F(CarTablesTest, ColoursTuningAndShopWithTheirTwins) {
  oneCar();
  table("ALP0_car_color_info.txt", "1,Red,t1,7,t3,4,t5,6,0x10,255,256,0,51,0,0,0,0,0,0,0,;");
  table("utf8_jp_ALP0_car_color_info.txt", "1,LRed,,,L3,,L5,,,,,,,,,,,,,,;");
  std::string tuning;
  for (int g = 0; g < 5; ++g) {
    tuning += g == 2 ? "2," : "0,";
    if (g == 2) tuning += "1,2,3,a,b,c,d,7,8,9,j,k,-1,13,;4,5,6,e,f,g,h,0,0,0x20,m,n,12,0,;";
  }
  table("ALP0_car_tuning_info.txt", tuning);
  table("utf8_jp_ALP0_car_tuning_info.txt", "0,0,1,0,0,0,LA,LB,LC,LD,0,0,0,LJ,LK,0,0,;0,0,");
  table("ALP0_shop_parts_info.txt", "2,0x0305,100,2,s3,4,s5,6,;0x0306,0,0,x,0,y,0,;");
  table("utf8_jp_ALP0_shop_parts_info.txt", "9,0,0,0,L3,0,L5,0,;");
  loadCars();
  const cCarData& car = car0();
  ASSERT_EQ(car.nColorCount, 1);
  EXPECT_EQ(car.colors.size(), 1u);
  const cCarColor& red = *car.colors[0];
  EXPECT_EQ(red.ulNumber, 7u);
  EXPECT_STREQ(red.pszText5.get(), "t5");
  EXPECT_EQ(red.ulValue7, 0x10u);
  EXPECT_FLOAT_EQ(red.afChannel[0], 1.0f);
  EXPECT_FLOAT_EQ(red.afChannel[1], 0.0f) << "256 modulo 256";
  EXPECT_FLOAT_EQ(red.afChannel[3], 0.2f);
  EXPECT_STREQ(red.pszLocalName.get(), "LRed");
  EXPECT_STREQ(red.pszLocalText5.get(), "L5");
  for (int g = 0; g < 5; ++g) {
    EXPECT_EQ(car.anTuningCount[g], g == 2 ? 2 : 0) << g;
    EXPECT_EQ(car.tuning[g].size(), g == 2 ? 2u : 0u) << g;
  }
  const cCarTuning& t = *car.tuning[2][0];
  EXPECT_EQ(t.ulValue[2], 3u);
  EXPECT_STREQ(t.pszText6.get(), "d");
  EXPECT_EQ(t.ulValue7, 7u);
  EXPECT_EQ(t.nValue9, 9);
  EXPECT_STREQ(t.pszText11.get(), "k");
  EXPECT_EQ(t.slValue12, -1);
  EXPECT_EQ(t.ulValue13, 13u);
  EXPECT_STREQ(t.pszLocalText3.get(), "LA");
  EXPECT_STREQ(t.pszLocalText11.get(), "LK");
  EXPECT_EQ(car.tuning[2][1]->pszLocalText3, nullptr);
  ASSERT_EQ(car.nShopCount, 2);
  EXPECT_EQ(car.shop.size(), 2u) << "the shop holds the table's rows, no more";
  EXPECT_EQ(car.shop[0]->nPartID, 0x0305);
  EXPECT_EQ(car.shop[0]->slValue6, 6);
  EXPECT_STREQ(car.shop[0]->pszLocalText5.get(), "L5");
  EXPECT_EQ(car.shop[1]->pszLocalText3, nullptr) << "no localized record for the second";
}

TEST_F(CarTablesTest, NoLocalizedFilesLeaveEveryLocalizedTextNull) {
  oneCar();
  table("ALP0_car_color_info.txt", "1,Red,t1,7,t3,4,t5,6,0,0,0,0,0,0,0,0,0,0,0,0,;");
  table("ALP0_car_parts_info.txt", "1,0x0101,P,t,1,0,0,;");
  loadCars();
  EXPECT_EQ(cars_->pPartsMakers[0].pszLocalName, nullptr);
  EXPECT_EQ(car0().colors[0]->pszLocalName, nullptr);
  EXPECT_STREQ(car0().parts[0]->szLocalName, "");
}

TEST_F(CarTablesTest, ChineseCabinetReadsTheChineseTwins) {
  oneCar();
  table("utf8_jp_parts_maker_info.txt", "1,0,JP,,,,,;");
  table("utf8_cn_parts_maker_info.txt", "1,0,CN,,,,,;");
  cSystem system;
  tSingletonSupport<cSystem>::_pInstance = &system;
  system.Config.bChinese = true;
  loadCars();
  EXPECT_STREQ(cars_->pPartsMakers[0].pszLocalName.get(), "CN");
  tSingletonSupport<cSystem>::_pInstance = nullptr;
}

TEST_F(CarTablesTest, OversizedCountsAreCutToTheText) {
  table("parts_maker_info.txt", "4000000000,0,PM,t,1,2,3,;");
  table("car_maker_info.txt", "9999,Alpha,ALP,;Beta,BET,;");
  table("ALP_car_info.txt", "70000,0,A0,ALP0,0,;1,A1,ALP1,0,;");
  table("ALP0_car_partsset_info.txt", "1,0xFE01,S,4000000000,1,2,");
  std::string tuning = "2147483647,";
  table("ALP0_car_tuning_info.txt", tuning);
  cCarDB_CSV& db = loadCars();
  EXPECT_EQ(db.nPartsMakerCount, 1);
  EXPECT_EQ(db.nMakerCount, 2);
  EXPECT_EQ(db.getModelCount(0), 2);
  const cCarParts* set = db.getPartsByID(0, 0xFE01);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->nMemberCount, 2);
  EXPECT_LE(db.getCarByID(0)->anTuningCount[0], 1);
}

TEST_F(CarTablesTest, MakersAndCarsPerMakerStopAt256) {
  std::string makers = "300,";
  for (int i = 0; i < 300; ++i) makers += "M,C" + std::to_string(i) + ",;";
  table("car_maker_info.txt", makers);
  std::string cars = "300,";
  for (int i = 0; i < 300; ++i) cars += std::to_string(i) + ",N,K" + std::to_string(i) + ",0,;";
  table("C0_car_info.txt", cars);
  cCarDB_CSV& db = loadCars();
  EXPECT_EQ(db.nMakerCount, 256);
  EXPECT_EQ(db.getModelCount(0), 256);
  EXPECT_EQ(db.find("K255"), 0x00FF);
  EXPECT_EQ(db.find("K256"), 0xFFFF);
}

TEST_F(CarTablesTest, ATableLongerThanItsBufferIsRefusedWhole) {
  oneCar();
  // 70,000 bytes of parts: past the 65,536-byte buffer of the parts table.
  std::string parts = "2,0x0101,P,t,1,0,0,;0x0102,";
  parts += std::string(70000, 'x');
  parts += ",t,1,0,0,;";
  table("ALP0_car_parts_info.txt", parts);
  char buffer[64];
  cCarDB_CSV& db = loadCars();
  EXPECT_EQ(car0().nPartsCount, 0) << "not cut: refused like a missing table";
  EXPECT_EQ(db.readDatabase(CAR_DYN_DB_CAR_PARTS, const_cast<cCarData*>(&car0()), buffer, sizeof buffer), -1);
  EXPECT_EQ(db.readDatabase(CAR_DYN_DB_CAR_MAKER, nullptr, buffer, sizeof buffer), 15);
  EXPECT_STREQ(buffer, "1,Alpha,ALP,;\r\n");
  EXPECT_EQ(db.readDatabase(CAR_DYN_DB_CAR_MAKER, nullptr, buffer, 15), -1) << "no room for CR, LF and NUL";
  EXPECT_EQ(db.readDatabase(CAR_DYN_DB_CAR_MAKER, nullptr, buffer, 16), 15);
}

}  // namespace
