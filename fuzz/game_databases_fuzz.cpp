// Fuzzes the game databases' readers. The first byte chooses what the rest is:
//   0  one car table: written as each of the 15 tables in turn into a table directory that
//      holds small valid tables for the others, then the car database is prepared;
//   1  "COURSE_DATA.ini" (the course database's prepare);
//   2  "RIVAL_DATA.ini" (the rival database's prepare over fixed course and car tables);
//   3  "RIVALSPEC_DATA.ini" (setRivalCarSpec through the rival table and directly);
//   4  three 96-byte car records, two stock bounds and 45 stock ids (the card's garage):
//      the parts stock decodes, encodes and decodes again, and the garage adds each car.
// Checked: no crash or read out of bounds, counts within their limits, the stock within its
// 45 ids and stable over an encode.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/playerdata/CarDB.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/Garage.h"
#include "game/playerdata/RivalDB.h"
#include "platform/Platform.h"
#include "platform/tests/TempDir.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void quiet(zuvo::ErrorLevel, const char*) {}

vantortest::TempDir& folder() {
  static vantortest::TempDir dir("vantor-fuzz-databases-");
  static bool entered = [] {
    zuvo::Platform::setDiagnosisHandler(quiet);
    return dir.made() && chdir(dir.path().c_str()) == 0;
  }();
  check(entered);
  return dir;
}

void put(const std::string& name, const uint8_t* data, size_t size) {
  check(!folder().write(name, std::vector<unsigned char>(data, data + size)).empty());
}
void put(const std::string& name, const std::string& text) {
  put(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

const char* const kCarTables[CAR_DYN_DB_CMD_MAX][2] = {
    {"parts_maker_info.txt", "1,0,P,t,1,2,3,;"},
    {"car_maker_info.txt", "1,Maker,M,;"},
    {"M_car_info.txt", "1,0,Car,C,0,;"},
    {"C_car_parameter_info.txt", "1,1,1,1,1,1,1,1,1,1,1,1,1,1,0,;"},
    {"C_car_color_info.txt", "1,R,t,1,t,0,t,0,0,1,2,3,4,5,6,7,8,9,10,11,;"},
    {"C_car_parts_info.txt", "2,0xFE01,S,t,0,0,0,;0x1201,P,t,0,0,0,;"},
    {"C_car_partsset_info.txt", "1,0xFE01,S,1,0x1201,0,0,;"},
    {"C_car_tuning_info.txt", "1,0,0,0,a,b,c,d,0,0,0,e,f,0,0,;0,0,0,0,"},
    {"C_shop_parts_info.txt", "1,0x1201,1,1,a,1,b,1,;"},
    {"utf8_jp_parts_maker_info.txt", "1,0,LP,,,,,;"},
    {"utf8_jp_C_car_color_info.txt", "1,LR,,,L3,,L5,,,,,,,,,,,,,,;"},
    {"utf8_jp_C_car_parts_info.txt", "1,0,LP,,,,,;"},
    {"utf8_jp_C_car_partsset_info.txt", "1,0,LS,;"},
    {"utf8_jp_C_car_tuning_info.txt", "1,0,0,0,a,b,c,d,0,0,0,e,f,0,0,;0,0,0,0,"},
    {"utf8_jp_C_shop_parts_info.txt", "1,0,0,0,a,0,b,0,;"},
};

void checkCars(const cCarDB& db) {
  check(db.nMakerCount >= 0 && db.nMakerCount <= cCarDB::kMakersMax);
  for (int32_t m = 0; m < db.nMakerCount; ++m) {
    const int32_t n = db.getModelCount(m);
    check(n >= 0 && n <= cCarDB::kCarsPerMakerMax);
    for (int32_t i = 0; i < n; ++i) {
      const cCarData& car = db.carLists[static_cast<size_t>(m)][static_cast<size_t>(i)];
      for (const auto& set : car.partsSets) check(set->nMemberCount < cCarParts::kMembersMax);
      db.getPartsByID(car.getCarID(), 0xFE01);
      db.find(car.pszCode.get());
    }
  }
}

void putCarTables() {
  for (int t = 0; t < CAR_DYN_DB_CMD_MAX; ++t) put(std::string("data/CAR/info_csv/") + kCarTables[t][0], kCarTables[t][1]);
}

void fuzzCarTable(const uint8_t* data, size_t size) {
  putCarTables();
  for (int target = 0; target < CAR_DYN_DB_CMD_MAX; ++target) {
    const std::string path = std::string("data/CAR/info_csv/") + kCarTables[target][0];
    put(path, data, size);
    std::unique_ptr<cCarDB_CSV> db(cCarDB_CSV::create());
    checkCars(*db);
    put(path, kCarTables[target][1]);
  }
}

const char kCourses[] = "[ CourseOrder ]\n1 = A\n2 = B\n[ A ]\nCourseType = 1\n[ B ]\nCourseType = 3\n";
const char kRivals[] = "[ RivalOrder ]\n1 = R\n2 = S\n[ R ]\nCourse = A\nCarSpec = X\n[ S ]\nCourse = B\nCarSpec = Y\nCarSpec2 = Z\n";

void fuzzCourses(const uint8_t* data, size_t size) {
  put("data/COURSE/COURSE_DATA.ini", data, size);
  put("data/COURSE/utf8_jp_COURSE_DATA.ini", data, size);
  std::unique_ptr<cCourseDB_Dynamic> db(cCourseDB_Dynamic::create());
  check(db->slCourseCountPositive <= db->getCourseCount());
  for (int32_t i = -1; i <= db->getCourseCount(); ++i) {
    const cCourseData* c = db->getCourse(i);
    check((c != nullptr) == (i >= 0 && i < db->getCourseCount()));
    if (c != nullptr) check(c->slCheckpointCount >= 0 && c->slCheckpointCount <= cCourseData::kCheckpointMax);
    const int32_t order = db->getDisplayOrder(i);
    check(order >= -1 && order < db->getCourseCount());
  }
}

void fuzzRivals(const uint8_t* data, size_t size, bool specs) {
  put("data/COURSE/COURSE_DATA.ini", kCourses);
  putCarTables();
  if (specs) {
    put("data/GAME/RIVAL_DATA.ini", kRivals);
    put("data/GAME/RIVALSPEC_DATA.ini", data, size);
  } else {
    put("data/GAME/RIVAL_DATA.ini", data, size);
    put("data/GAME/utf8_jp_RIVAL_DATA.ini", data, size);
    put("data/GAME/RIVALSPEC_DATA.ini", "[ X ]\nCarID = 0\npartsset_id = 0xFE01\n");
  }
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  std::unique_ptr<cCarDB_CSV> cars(cCarDB_CSV::create());
  std::unique_ptr<cRivalDB_Dynamic> rivals(cRivalDB_Dynamic::create());
  check(rivals->getRivalCount() >= 0 && rivals->getRivalCount() <= cRivalDB::kRivalsMax);
  for (int32_t i = 0; i < rivals->getRivalCount(); ++i) {
    const cRivalData* r = rivals->getRival(i);
    check(r->ulCarAuraID < 8);
    check(rivals->get(r->getCourseIndex(), r->getOrdinal()) != nullptr);
  }
  if (specs) {
    cCarSpec spec;
    for (const char* name : {"X", "Y", "Z", ""}) rivals->setRivalCarSpec(&spec, name);
    check(spec.plate.idArea < cNumberPlateData::AREA_NAME_MAX);
  }
}

void fuzzGarage(const uint8_t* data, size_t size) {
  uint8_t record[3 * 96 + 2 + 90] = {};
  for (size_t i = 0; i < sizeof record && i < size; ++i) record[i] = data[i];
  cCarSpec cars[3];
  for (int k = 0; k < 3; ++k) check(cars[k].read(record + 96 * k, 96));
  const uint8_t* bounds = record + 288;
  uint16_t ids[45];
  for (int i = 0; i < 45; ++i) ids[i] = static_cast<uint16_t>(record[290 + 2 * i] | record[291 + 2 * i] << 8);
  cPartsStocker stock;
  stock.initialize(cars, bounds, ids);
  int32_t sum = 0;
  for (const auto& g : stock.groups) sum += static_cast<int32_t>(g.size());
  check(sum == stock.total && stock.total <= 45);
  stock.encode();
  cPartsStocker again;
  again.initialize(cars, stock.bounds, stock.ids);
  check(again.groups == stock.groups);
  // The garage over a car database whose cars 0x0000 and 0x0100 exist, so that adds succeed.
  putCarTables();
  put("data/CAR/info_csv/car_maker_info.txt", "2,Maker,M,;Other,M,;");
  std::unique_ptr<cCarDB_CSV> db(cCarDB_CSV::create());
  cGarage garage;
  std::memcpy(garage.stockBounds, bounds, 2);
  std::memcpy(garage.stockIds, ids, sizeof ids);
  for (cCarSpec car : cars) {
    car.nCarID &= 0x0100;
    const int32_t slot = garage.add(&car, true);
    check(slot >= -1 && slot < 3);
  }
  check(garage.count >= 0 && garage.count <= 3);
  garage.dispose(garage.count - 1);
  cPartsStocker after;
  after.initialize(garage.cars, garage.stockBounds, garage.stockIds);
  check(after.total <= 45);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  folder();
  const uint8_t selector = data[0] % 5;
  ++data;
  --size;
  switch (selector) {
    case 0:
      fuzzCarTable(data, size);
      break;
    case 1:
      fuzzCourses(data, size);
      break;
    case 2:
      fuzzRivals(data, size, false);
      break;
    case 3:
      fuzzRivals(data, size, true);
      break;
    default:
      fuzzGarage(data, size);
      break;
  }
  return 0;
}
