// The car viewer's parts equipping over one table of cases: each case marks or unmarks items
// of the two selectors (part sets, parts) as the viewer does (mark flipped, then the toggle
// applied) and checks the selected and result lists, install-default and the marks. Beside
// it: the selector count, the removal entry's detail line, a full selected list, and the
// camera file shared by the car viewer and the snapshot tool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/camera/ViewerCamera.h"
#include "game/carmodel/CarState.h"
#include "game/devviewers/CarPartsEquip.h"
#include "game/devviewers/SnapshotCameraFile.h"
#include "game/playerdata/CarData.h"
#include "game/tests/devtools/CarTableFixture.h"

namespace {

using car_table_test::Car;
using car_table_test::Part;
using car_table_test::Set;
using car_table_test::TestCarTable;
using Ids = std::vector<uint16_t>;

// Defaults 0x1201 and 0x1301 (the first set); a set reaching 0x1207, the exclusive set 0xFEF0,
// a set that lists itself.
Car testCar(uint16_t id = 0x0000) {
  Car c{0, id, "Test Car", "TST_CAR"};
  c.parts = {{0x1201, "bumper_a"}, {0x1203, "bumper_b"}, {0x1207, "bumper_c"},
             {0x1301, "wing_a"},   {0x1401, "mirror_a"}, {0x1501, "hood_a"}};
  c.sets = {{0xFE00, {0x1201, 0x1301}, "default"},
            {0xFE01, {0x1207, 0x1401}, "aero"},
            {0xFEF0, {0x1203}, "exclusive"},
            {0xFE02, {0xFE02, 0x1501}, "loop"}};
  return c;
}

Ids listOf(const uint16_t* list, size_t room) {
  Ids out;
  for (size_t i = 0; i < room && !cCarPartsEquip::isEnd(list[i]); ++i) out.push_back(list[i]);
  return out;
}

// The viewer's selectors: 0 the sets (the first marked), 1 the parts.
class Equip {
public:
  explicit Equip(uint16_t carId = 0x0000) {
    const cCarData* car = cCarDB::getInstance()->getCarByID(carId);
    e.usCarId = carId;
    e.allocatePartsSelector(static_cast<int32_t>(car->parts.size()), 20);
    for (size_t i = 0; i < car->partsSets.size(); ++i) e.getSelector(0)->addWithRest("set", car->partsSets[i].get(), i == 0, true);
    for (const auto& p : car->parts) e.getSelector(1)->addWithRest("part", p.get(), false, true);
    e.setDefaultPartsList(car->partsSets[0]->tail.aMembers);
  }
  // The item carrying id, as (selector, index).
  std::pair<int32_t, int32_t> find(uint16_t id) const {
    for (int32_t s = 0; s < e.slSelectorCount; ++s) {
      for (int32_t i = 0; i < e.getSelector(s)->getSize(); ++i) {
        if (e.getSelector(s)->getPartId(i) == id) return {s, i};
      }
    }
    return {-1, -1};
  }
  void toggle(uint16_t id) {
    const auto [s, i] = find(id);
    ASSERT_GE(s, 0) << std::hex << id;
    e.slCurrentSelector = s;
    e.getSelector(s)->setCursor(i);
    e.getSelector(s)->setMarked(i, !e.getSelector(s)->isMarked(i));
    e.changeEquipParts(id);
  }
  bool marked(uint16_t id) const {
    const auto [s, i] = find(id);
    return s >= 0 && e.getSelector(s)->isMarked(i);
  }
  Ids marks() const {
    Ids out;
    for (int32_t s = 0; s < e.slSelectorCount; ++s) {
      for (int32_t i = 0; i < e.getSelector(s)->getSize(); ++i) {
        if (e.getSelector(s)->isMarked(i)) out.push_back(e.getSelector(s)->getPartId(i));
      }
    }
    return out;
  }
  Ids selected() const { return listOf(e.ausSelected, cCarPartsEquip::kSelectedRoom); }
  Ids result() const { return listOf(e.ausResult, cCarPartsEquip::kResultRoom); }

  cCarPartsEquip e;
};

struct Case {
  const char* name;
  Ids before;  // put straight into the selected list, their items marked
  Ids toggles;
  Ids selected;
  Ids result;
  bool installDefault;
  Ids marks;
};

const Case kCases[] = {
    // A new part of category 0x12 displaces 0x1203 and the set holding 0x1207.
    {"category 0x12 displaces a part and a set", {0x1203, 0xFE01}, {0x1201}, {0x1201}, {0x1301, 0x1201}, true,
     {0xFE00, 0x1201}},
    // The first set turns install-default off and on; the selected list stays.
    {"first set toggles install-default", {}, {0x1203, 0xFE00}, {0x1203}, {0x1203}, false, {0x1203}},
    {"first set toggled twice", {}, {0x1203, 0xFE00, 0xFE00}, {0x1203}, {0x1301, 0x1203}, true, {0xFE00, 0x1203}},
    // A set from 0xFEF0 up leaves only itself.
    {"exclusive set leaves only itself", {}, {0x1203, 0x1401, 0xFEF0}, {0xFEF0}, {0xFEF0}, false, {0xFEF0}},
    // A default displaced by a selected part comes back when it is unmarked.
    {"displaced default", {}, {0x1203}, {0x1203}, {0x1301, 0x1203}, true, {0xFE00, 0x1203}},
    {"displaced default returns", {}, {0x1203, 0x1203}, {}, {0x1201, 0x1301}, true, {0xFE00}},
    // A set displaces through its members.
    {"set displaces a default and a part", {}, {0x1401, 0xFE01}, {0xFE01}, {0x1301, 0xFE01}, true,
     {0xFE00, 0xFE01}},
    // A set that lists itself is expanded once: it displaces its other member and stops.
    {"self-listing set stops", {}, {0x1501, 0xFE02}, {0xFE02}, {0x1201, 0x1301, 0xFE02}, true, {0xFE00, 0xFE02}},
};

class CarPartsEquipTest : public ::testing::TestWithParam<Case> {};

TEST_P(CarPartsEquipTest, TogglesFollowTheCategoryRules) {
  TestCarTable table({"Maker"}, {testCar()});
  const Case& c = GetParam();
  Equip q;
  for (uint16_t id : c.before) {
    ASSERT_TRUE(q.e.addValidPartsList(id));
    const auto [s, i] = q.find(id);
    q.e.getSelector(s)->setMarked(i, true);
  }
  for (uint16_t id : c.toggles) q.toggle(id);
  EXPECT_EQ(q.selected(), c.selected);
  EXPECT_EQ(q.result(), c.result);
  EXPECT_EQ(q.e.bInstallDefault, c.installDefault);
  EXPECT_EQ(q.marks(), c.marks);
}

INSTANTIATE_TEST_SUITE_P(Cases, CarPartsEquipTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST(CarPartsEquip, SelectorCountIsOneMoreThanThePagesOfParts) {
  struct Row {
    int32_t count, per, selectors;
  };
  for (const Row& r : {Row{40, 20, 3}, Row{41, 20, 4}, Row{0, 20, 1}, Row{19, 20, 2}}) {
    cCarPartsEquip e;
    e.allocatePartsSelector(r.count, r.per);
    EXPECT_EQ(e.slSelectorCount, r.selectors) << r.count;
    for (int32_t s = 0; s < e.slSelectorCount; ++s) EXPECT_EQ(e.getSelector(s)->getSize(), 0);
  }
}

TEST(CarPartsEquip, SelfListingSetEndsTheConflictTest) {
  TestCarTable table({"Maker"}, {testCar()});
  cCarPartsEquip e;
  const uint16_t loop[2] = {0xFE02, cCarPartsEquip::kEnd};
  const uint16_t hood = 0x1501, wing = 0x1301;
  EXPECT_TRUE(e.checkDuplicatePartsRecursive(&hood, loop));
  EXPECT_FALSE(e.checkDuplicatePartsRecursive(&wing, loop));
}

// A removal entry's line shows its id plus 256 times the car id, kept to 16 bits; other
// members their maker and name.
TEST(CarPartsEquip, DetailLinesOfASet) {
  Car first = testCar(0x0100);
  first.maker = 1;
  Car c = testCar(0x0101);
  c.maker = 1;
  c.parts.push_back(Part{0x2001, "spoiler", 1});
  c.sets.push_back(Set{0xFE10, {0x12FF, 0x2001}, "with removal"});
  TestCarTable table({"M0", "M1"}, {first, c}, {{"Maker Zero"}, {"Maker One"}});
  cCarPartsEquip e;
  e.usCarId = 0x0101;
  e.setDispPartsSetDetailCharaList(0xFE10);
  ASSERT_EQ(e.ulDetailCount, 2u);
  // 0x12FF + 256 x 0x0101 = 0x113FF, kept to 16 bits.
  EXPECT_EQ(std::string(e.aszDetail[0]), std::string("13ff:") + cCarPartsEquip::kRemovalText);
  EXPECT_STREQ(e.aszDetail[1], "2001:Maker One/spoiler");
  e.setDispPartsSetDetailCharaList(0x2001);
  EXPECT_EQ(e.ulDetailCount, 0u) << "a plain part has no detail lines";
}

// The lists have fixed room: an append beyond it is refused and the list stays ended.
TEST(CarPartsEquip, FullListsRefuseAppends) {
  cCarPartsEquip e;
  for (uint16_t i = 0; i < cCarPartsEquip::kSelectedRoom - 1; ++i) ASSERT_TRUE(e.addValidPartsList(static_cast<uint16_t>(0x1000 + (i << 8))));
  EXPECT_FALSE(e.addValidPartsList(0x7001));
  EXPECT_EQ(e.ausSelected[cCarPartsEquip::kSelectedRoom - 1], cCarPartsEquip::kEnd);
  e.bInstallDefault = false;
  e.addDispPartsListFromValidPartsList(e.evalDefaultPartsInstall());
  EXPECT_EQ(listOf(e.ausResult, cCarPartsEquip::kResultRoom).size(), cCarPartsEquip::kSelectedRoom - 1);
  e.removeValidPartsList(0x1000);
  EXPECT_EQ(listOf(e.ausSelected, cCarPartsEquip::kSelectedRoom).front(), 0x1100);
}

// ---- The camera file ----

class SnapshotCameraFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A name of this process's own: ctest runs the cases of this fixture side by side.
    path_ = ::testing::TempDir() + "SnapshotCameraTest-" + std::to_string(getpid()) + ".dat";
    std::remove(path_.c_str());
  }
  void TearDown() override { std::remove(path_.c_str()); }
  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out;
    if (FILE* f = std::fopen(path_.c_str(), "rb")) {
      for (int ch; (ch = std::fgetc(f)) != EOF;) out.push_back(static_cast<uint8_t>(ch));
      std::fclose(f);
    }
    return out;
  }
  std::string path_;
};

TEST_F(SnapshotCameraFileTest, WrittenAndReadBackGivesTheSame48Bytes) {
  cViewerCamera camera;
  cCarState car;
  car.init();
  camera.v3Interest = {1.5f, -2.25f, 3.125f};
  camera.v3Position = {1.5f, -2.25f, 8.125f};
  camera.setRotation(0.25f, -1.75f);
  car.position = {10.0f, 0.5f, -4.0f};
  car.rotation = {0.01f, 2.5f, -0.02f};
  ASSERT_TRUE(snapshotcamera::write(path_.c_str(), camera, car));
  const std::vector<uint8_t> first = bytes();
  ASSERT_EQ(first.size(), 48u);
  // Little-endian singles in order: interest x first, the distance sixth (5.0).
  EXPECT_EQ(first[0] | first[1] << 8 | first[2] << 16 | first[3] << 24, 0x3FC00000);
  EXPECT_EQ(first[20] | first[21] << 8 | first[22] << 16 | first[23] << 24, 0x40A00000);

  cViewerCamera other;
  cCarState moved;
  moved.init();
  ASSERT_TRUE(snapshotcamera::read(path_.c_str(), other, moved));
  float pitch = 0.0f, yaw = 0.0f;
  other.getRotation(pitch, yaw);
  EXPECT_EQ(pitch, 0.25f);
  EXPECT_EQ(yaw, -1.75f);
  EXPECT_EQ(other.fLength, 5.0f);
  EXPECT_EQ(moved.rotation.y, 2.5f);
  // The camera placed from the distance writes the same bytes again.
  other.v3Position = {other.v3Interest.x, other.v3Interest.y, other.v3Interest.z + other.fLength};
  ASSERT_TRUE(snapshotcamera::write(path_.c_str(), other, moved));
  EXPECT_EQ(bytes(), first);
}

TEST_F(SnapshotCameraFileTest, ShortFileIsRefusedWhole) {
  uint8_t full[snapshotcamera::kFileSize];
  snapshotcamera::sPose pose;
  pose.afInterest[0] = 9.0f;
  pose.fDistance = 7.0f;
  snapshotcamera::encode(pose, full);
  if (FILE* f = std::fopen(path_.c_str(), "wb")) {
    std::fwrite(full, 1, 47, f);
    std::fclose(f);
  }
  cViewerCamera camera;
  camera.v3Interest = {1.0f, 2.0f, 3.0f};
  camera.setLength(4.0f);
  cCarState car;
  car.init();
  car.position = {5.0f, 6.0f, 7.0f};
  EXPECT_FALSE(snapshotcamera::read(path_.c_str(), camera, car));
  EXPECT_EQ(camera.v3Interest.x, 1.0f);
  EXPECT_EQ(camera.fLength, 4.0f);
  EXPECT_EQ(car.position.z, 7.0f);
  EXPECT_FALSE(snapshotcamera::read((path_ + ".missing").c_str(), camera, car));
  snapshotcamera::sPose decoded;
  EXPECT_FALSE(snapshotcamera::decode(full, 47, decoded));
  EXPECT_TRUE(snapshotcamera::decode(full, 48, decoded));
  EXPECT_EQ(decoded.afInterest[0], 9.0f);
  EXPECT_EQ(decoded.fDistance, 7.0f);
}

}  // namespace
