// The car database: the id scheme, find, the part ranges, the archive and its roots.
#include <cstdio>
#include <string>

#include "files/FileManager.h"
#include "game/playerdata/CarSpec.h"
#include "game/tests/playerdata/DatabaseFixture.h"
#include "kormelin/System.h"
#include "platform/ThreadPool.h"
#include "tools/xafwriter/XafWriter.h"

namespace {

class CarDBTest : public DatabaseFixture {
protected:
  // Three makers; maker 2 has five cars stored out of car-number order; maker 0's car 1 has an
  // odd flags word; "DUP" is used twice, "TWIN" by cars 4 and 2 of maker 2 in that order.
  void threeMakers() {
    table("car_maker_info.txt", "3,A,AA,;B,BB,;C,CC,;");
    table("AA_car_info.txt", "2,0x0000,A0,A0,0,;0x0001,A1,A1,3,;");
    table("BB_car_info.txt", "1,0x0100,B0,DUP,0,;");
    table("CC_car_info.txt", "5,0x0204,C4,TWIN,0,;0x0203,C3,DUP,0,;0x0200,C0,C0,0,;0x0201,C1,C1,0,;0x0202,C2,TWIN,0,;");
    table("CC3_car_parts_info.txt", "2,0x1203,Exh,t,1,0,0,;0xF801,High,t,1,0,0,;");
    table("DUP_car_partsset_info.txt", "2,0xFE01,S,1,0x1203,0,0,;0xFF00,End,0,0,0,;");
    table("DUP_car_parts_info.txt", "1,0xFC10,None,t,1,0,0,;");
  }
};

TEST_F(CarDBTest, IdSchemeAndValidity) {
  threeMakers();
  cCarDB_CSV& db = loadCars();
  struct Case {
    uint16_t id;
    bool exists;
    bool valid;
    const char* name;
    const char* code;  // the model code the car-table seam answers
  } cases[] = {
      {0x0203, true, true, "C3", "DUP"},     // low byte 3 wherever it stands in maker 2's table
      {0x0204, true, true, "C4", "TWIN"},    // the last car number of maker 2
      {0x0205, false, false, nullptr, nullptr},  // car number = the maker's car count
      {0x0300, false, false, nullptr, nullptr},  // maker index = the maker count
      {0x0001, true, false, "A1", "A1"},     // odd flags word
      {0x0000, true, true, "A0", "A0"},
      {0xFFFF, false, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const cCarData* car = db.getCarByID(c.id);
    EXPECT_EQ(car != nullptr, c.exists) << std::hex << c.id;
    EXPECT_EQ(db.isValidCarID(c.id), c.valid) << std::hex << c.id;
    if (car != nullptr) {
      EXPECT_STREQ(car->pszName.get(), c.name);
    }
    EXPECT_STREQ(iCarTable::get()->getCarCode(c.id), c.code) << std::hex << c.id;
  }
  EXPECT_EQ(db.getMakerCount(), 3);
  EXPECT_EQ(db.getCarCount(), 8);
  EXPECT_EQ(iCarTable::get(), &db);
  EXPECT_EQ(iCarTable::get()->getCarKey(3), 0x0200);
}

TEST_F(CarDBTest, FindTakesTheFirstInMakerThenCarNumberOrder) {
  threeMakers();
  cCarDB_CSV& db = loadCars();
  EXPECT_EQ(db.find("DUP"), 0x0100);
  EXPECT_EQ(db.find("C0"), 0x0200);
  EXPECT_EQ(db.find("TWIN"), 0x0202) << "car-number order, not table order";
  EXPECT_EQ(db.find("c0"), 0xFFFF) << "case-sensitive";
  EXPECT_EQ(db.find("nothing"), 0xFFFF);
  EXPECT_EQ(db.find(nullptr), 0xFFFF);
  cars_.reset();
  std::remove("data/CAR/info_csv/car_maker_info.txt");
  cCarDB_CSV& empty = loadCars();
  EXPECT_EQ(empty.find("DUP"), 0xFFFF) << "no makers";
}

TEST_F(CarDBTest, PartRangesChooseTheListSearched) {
  threeMakers();
  cCarDB_CSV& db = loadCars();
  struct Case {
    uint16_t car;
    uint16_t part;
    bool found;
  } cases[] = {
      {0x0203, 0x1203, false},  // C3's code is DUP: its own tables are DUP_*
      {0x0100, 0xFE01, true},   // part set
      {0x0100, 0xFF00, true},   // 0xFF00 and above among the sets only
      {0x0100, 0x1203, false},  // a set's member is not a single part of the car
      {0x0100, 0xFC10, false},  // never found, even when a table lists it
      {0x0100, 0xFD05, false},  // the third list is empty
      {0x0300, 0xFE01, false},  // unknown car
  };
  for (const Case& c : cases) {
    EXPECT_EQ(db.getPartsByID(c.car, c.part) != nullptr, c.found) << std::hex << c.car << " " << c.part;
  }
  table("TWIN_car_parts_info.txt", "2,0x1203,Exh,t,1,0,0,;0xF801,High,t,1,0,0,;");
  cars_.reset();
  cCarDB_CSV& again = loadCars();
  EXPECT_NE(again.getPartsByID(0x0204, 0xF801), nullptr) << "0xF800-0xFBFF are single parts";
  EXPECT_EQ(again.getPartsByID(0x0204, 0xFE01), nullptr);
  // The third list compares under the mask 0xFF3F.
  cCarData* car = const_cast<cCarData*>(again.getCarByID(0x0204));
  auto third = std::make_unique<cCarParts>();
  third->ulID = 0xFD45;
  car->third.push_back(std::move(third));
  EXPECT_NE(again.getPartsByID(0x0204, 0xFD05), nullptr);
  EXPECT_EQ(again.getPartsByID(0x0204, 0xFD06), nullptr);
}

TEST_F(CarDBTest, ThePartTypeIsTheLowByteOfTheAttribute) {
  threeMakers();
  table("TWIN_car_parts_info.txt", "2,0x1203,Exh,t,1,0,0x20000006,;0xF801,High,t,1,0,0x105,;");
  loadCars();
  const iCarTable* cars = iCarTable::get();
  ASSERT_NE(cars, nullptr);
  struct Case {
    uint16_t car, part;
    int32_t type;
  } cases[] = {
      {0x0204, 0x1203, 6},
      {0x0204, 0xF801, 5},   // the forced high-range bit is no type
      {0x0204, 0x1204, -1},  // a part the car does not have
      {0x0300, 0x1203, -1},  // unknown car
  };
  for (const Case& c : cases) EXPECT_EQ(cars->getPartType(c.car, c.part), c.type) << std::hex << c.car << " " << c.part;
}

TEST_F(CarDBTest, SetPartsListKeepsWhatTheCarKnows) {
  std::string parts = "33,";
  for (int i = 0; i < 33; ++i) parts += std::to_string(0x0100 + i) + ",P,t,0,0,0,;";
  table("car_maker_info.txt", "1,A,AA,;");
  table("AA_car_info.txt", "1,0,A0,A0,0,;");
  table("A0_car_parts_info.txt", parts);
  loadCars();
  cCarSpec spec;
  spec.nCarID = 0x0000;
  uint16_t list[32];
  for (int i = 0; i < 32; ++i) list[i] = static_cast<uint16_t>(0x0100 + i);
  EXPECT_EQ(spec.setPartsList(list), 31);
  EXPECT_EQ(spec.partsInfo[30], 0x0100 + 30);
  EXPECT_EQ(spec.partsInfo[31], 0xFF00);
  list[0] = 0xFF12;
  EXPECT_EQ(spec.setPartsList(list), 0);
  EXPECT_EQ(spec.partsInfo[0], 0xFF00);
  const uint16_t mixed[] = {0x0105, 0x0999, 0x0101, 0xFF00, 0x0102};
  EXPECT_EQ(spec.setPartsList(mixed), 2);
  EXPECT_EQ(spec.partsInfo[1], 0x0101);
  EXPECT_EQ(spec.partsInfo[2], 0xFF00);
  EXPECT_EQ(spec.setPartsList(nullptr), 0);
  EXPECT_EQ(spec.partsInfo[0], 0xFF00);
}

class CarArchiveTest : public DatabaseFixture {
protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    kormelin::System::initializeSystem(0, nullptr);
  }
  void TearDown() override {
    DatabaseFixture::TearDown();
    if (gorlan::FileManager::_pInstance != nullptr) gorlan::FileManager::destroy();
    kormelin::System::terminateSystem();
  }
};

TEST_F(CarArchiveTest, WithoutTheArchiveThePlainTreeServes) {
  write("data/CAR/Cube.zfo", "cube");
  cCarDB_CSV& db = loadCars();
  EXPECT_FALSE(db.isXafOpen());
  EXPECT_STREQ(db.getRoot(), "./data/CAR");
  EXPECT_TRUE(db.isAvailable("./data/CAR/Cube.zfo"));
  EXPECT_FALSE(db.isAvailable("CAR:CAR/Cube.zfo")) << "the whole path, volume name included";
  EXPECT_FALSE(db.isAvailable("./data/CAR/None.zfo"));
}

TEST_F(CarArchiveTest, TheArchiveMountsAsTheVolumeCar) {
  tavlo::ThreadPool pool;
  ASSERT_NE(gorlan::FileManager::create(&pool, 0, nullptr), nullptr);
  xafwriter::XafWriter xaf;
  const int top = xaf.directory(-1, "CAR");
  xaf.file(top, "Cube.zfo", {'c', 'u', 'b', 'e'});
  ASSERT_TRUE(xaf.writeFile("data/CAR.xaf"));
  {
    cCarDB_CSV& db = loadCars();
    EXPECT_TRUE(db.isXafOpen());
    EXPECT_STREQ(db.getRoot(), "CAR:CAR");
    EXPECT_TRUE(db.isAvailable((std::string(db.getRoot()) + "/Cube.zfo").c_str()));
    EXPECT_TRUE(db.isAvailable("CAR/Cube.zfo")) << "no colon: the whole path inside the archive";
    EXPECT_FALSE(db.isAvailable("CAR:CAR/None.zfo"));
    EXPECT_NE(gorlan::FileManager::_pInstance->searchVolume("CAR"), nullptr);
    db.closeXaf();
    EXPECT_STREQ(db.getRoot(), "./data/CAR");
    EXPECT_EQ(gorlan::FileManager::_pInstance->searchVolume("CAR"), nullptr);
  }
  cars_.reset();
}

}  // namespace
