// The parts list builder over a car whose default set holds sets three deep, a set that holds
// itself, a rival set and parts of several categories: fitting, replacing by category and by
// set members, rival sets, the default parts taken out and filled back, the list handed out,
// and the part-id rules and resource paths every parts tool shares.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/devtools/PartsID.h"
#include "game/devtools/PartsListBuilder.h"
#include "game/playerdata/CarSpec.h"
#include "game/tests/devtools/CarTableFixture.h"

namespace {

using car_table_test::TestCarTable;
using Ids = std::vector<uint16_t>;

// The car most cases are built on. The other car in the table has neither parts nor sets and
// serves the case without defaults.
constexpr uint16_t kCar = 0x0001;

// The default set 0xFE00 expands to 0x0101, 0x2001, 0x3001, 0x9B02 (through 0xFE01, 0xFE02 and
// 0xFE03); 0xFE10 holds itself and 0xFE11, which holds 0xFE10 again; 0xFEF0 is a rival set.
std::vector<car_table_test::Car> fixtureCars() {
  // The high byte of an id is its category, the low byte the part within it. Some ids used in the
  // cases, such as 0x3005, have no entry here: the builder fits them all the same, since it
  // compares categories and set members and does not look up part names.
  return {{0, 0x0000, "Other"},
          {0,
           kCar,
           "Fixture",
           "FIXTURE",
           {{0x0101, "engine_a"}, {0x0102, "engine_b"}, {0x1201, "intake_a"}, {0x1203, "intake_c"},
            {0x1234, "intake_x"}, {0x1301, "muffler_a"}, {0x2001, "wheel_a"}, {0x2005, "wheel_e"},
            {0x3001, "wing_a"}, {0x4001, "lamp_a"}, {0x4101, "lamp_b"}, {0x5001, "mirror_a"},
            {0x9B01, "temporary"}, {0x9B02, "stock_9b"}, {0x6001, "a"}, {0x6101, "b"}, {0x6201, "c"},
            {0x6301, "d"}, {0x6401, "e"}, {0x6501, "f"}, {0x6601, "g"}, {0x6701, "h"}},
           {{0xFE00, {0x0101, 0xFE01}},
            {0xFE01, {0x2001, 0xFE02}},
            {0xFE02, {0x3001, 0xFE03}},
            {0xFE03, {0x9B02}},
            {0xFE10, {0x4001, 0xFE10, 0xFE11}},
            {0xFE11, {0xFE10, 0x4101}},
            {0xFEF0, {0x1205, 0x5001}}}}};
}

// The builder is not handed the table, so the table must exist before a car is initialized and
// while sets are expanded.
class PartsListBuilder : public ::testing::Test {
protected:
  void SetUp() override { db_ = std::make_unique<TestCarTable>(std::vector<const char*>{"Maker"}, fixtureCars()); }
  // Drops the table while builder_ still exists, so the builder's destructor has to do without it.
  void TearDown() override { db_.reset(); }
  // Initializing with a car code starts from an empty list, so fit can be called several times in
  // one test. The ids then go through addParts one by one, and a later one may push out an earlier
  // one.
  void fit(const Ids& ids) {
    builder_.initialize(kCar);
    for (uint16_t id : ids) builder_.addParts(id);
  }
  Ids parts() const { return builder_.getParts(); }
  Ids selected() const {
    // The list carries no length, so the terminator is the only thing that ends the loop below.
    // The pointer is kept in a local variable so the array lives while it is read.
    const std::unique_ptr<uint16_t[]> list = builder_.getSelectedPartsList();
    Ids out;
    size_t i = 0;
    for (; list[i] != 0xFF00; ++i) out.push_back(list[i]);
    return out;
  }

  std::unique_ptr<TestCarTable> db_;
  cPartsListBuilder builder_;
};

TEST_F(PartsListBuilder, EditsFollowTheCategoryAndSetRules) {
  // Ten parts of ten different categories, so none pushes out another while they are fitted. The
  // rival set has members in only two categories, 0x12 and 0x50, and still clears all ten.
  const Ids ten = {0x0101, 0x1201, 0x1301, 0x2001, 0x3001, 0x4001, 0x6001, 0x6101, 0x6201, 0x6301};
  // Competition looks through sets. Adding 0xFE01, which expands to 0x2001, 0x3001 and 0x9B02,
  // removes 0x3005 and 0x9B02 but keeps 0x0102 and 0x4001. The other way round, adding 0x3005
  // removes the fitted set 0xFE01 as a whole, and its wheel and 0x9B part go with it.
  const struct {
    const char* what;
    Ids before;
    std::function<void(cPartsListBuilder&)> edit;
    // Order is part of the result: what stays keeps its order, and what is added goes to the end.
    Ids after;
  } cases[] = {
      {"an id already fitted changes nothing", {0x0101, 0x2001}, [](auto& b) { b.addParts(0x0101); }, {0x0101, 0x2001}},
      {"the default set is not fitted", {0x0101}, [](auto& b) { b.addParts(0xFE00); }, {0x0101}},
      {"the terminator is not fitted", {0x0101}, [](auto& b) { b.addParts(0xFF00); }, {0x0101}},
      {"nor is any other end marker", {0x0101}, [](auto& b) { b.addParts(0xFFF3); }, {0x0101}},
      {"a rival set replaces ten parts", ten, [](auto& b) { b.addParts(0xFEF0); }, {0xFEF0}},
      {"a part of a rival member's category removes the rival set", {0xFEF0}, [](auto& b) { b.addParts(0x1234); },
       {0x1234}},
      {"a part of a category the rival set lacks keeps it", {0xFEF0}, [](auto& b) { b.addParts(0x1301); },
       {0xFEF0, 0x1301}},
      {"a part replaces the one of its category, the others keep their order",
       {0x0101, 0x1203, 0x2001},
       [](auto& b) { b.addParts(0x1201); },
       {0x0101, 0x2001, 0x1201}},
      {"a set removes what competes with any member, however deep, and is fitted itself",
       {0x3005, 0x0102, 0x9B02, 0x4001},
       [](auto& b) { b.addParts(0xFE01); },
       {0x0102, 0x4001, 0xFE01}},
      {"a part replaces a fitted set holding its category", {0xFE01, 0x0101}, [](auto& b) { b.addParts(0x3005); },
       {0x0101, 0x3005}},
      {"a set that holds itself is expanded once", {0x4001, 0x4101, 0x5001}, [](auto& b) { b.addParts(0xFE10); },
       {0x5001, 0xFE10}},
      {"removing takes every occurrence", {0x0101, 0x2001}, [](auto& b) { b.removeParts(0x2001); }, {0x0101}},
      {"removing the default parts takes exact ids, not fitted sets",
       {0x0101, 0xFE02, 0x1201, 0x2001},
       [](auto& b) { b.removeDefaultParts(); },
       {0xFE02, 0x1201}},
      {"filling an empty list appends every default part", {}, [](auto& b) { b.fillWithDefaultParts(); },
       {0x0101, 0x2001, 0x3001, 0x9B02}},
      {"filling again appends nothing",
       {},
       [](auto& b) {
         // The first call covers categories 0x01, 0x20, 0x30 and 0x9B, so the second finds nothing
         // left to fill. Filling goes by category: a fitted 0x0102 is enough to keep the default
         // 0x0101 out.
         b.fillWithDefaultParts();
         b.fillWithDefaultParts();
       },
       {0x0101, 0x2001, 0x3001, 0x9B02}},
      {"the temporary part covers no category", {0x9B01}, [](auto& b) { b.fillWithDefaultParts(); },
       {0x9B01, 0x0101, 0x2001, 0x3001, 0x9B02}},
      {"a fitted set covers its members' categories", {0xFE02, 0x0102}, [](auto& b) { b.fillWithDefaultParts(); },
       {0xFE02, 0x0102, 0x2001}},
      {"taken out and filled back, the defaults stand at the end",
       {0x0101, 0x2001, 0x1201, 0x3001, 0x9B02, 0x5001},
       [](auto& b) {
         // Removing goes by exact id and filling by category. A default part replaced by another
         // of its category is thus left alone by both steps, while the real defaults move behind
         // the other parts.
         b.removeDefaultParts();
         b.fillWithDefaultParts();
       },
       {0x1201, 0x5001, 0x0101, 0x2001, 0x3001, 0x9B02}},
  };
  for (const auto& c : cases) {
    builder_.initialize(kCar);
    // Fitted as they stand, without the rules, so that each case starts where it says.
    for (uint16_t id : c.before) builder_.addParts(id);
    // Guards the table itself: a row whose starting parts competed would be trimmed while being
    // fitted, and would then test something other than what it says.
    ASSERT_EQ(parts(), c.before) << c.what << ": the starting list holds no competitors";
    c.edit(builder_);
    EXPECT_EQ(parts(), c.after) << c.what;
  }
}

TEST_F(PartsListBuilder, SetsExpandToTheirInnermostMembersAndCompeteThroughThem) {
  builder_.initialize(kCar);
  // The part behind the terminator is bait. Reading on would add 0x5001 to the expansion and make
  // category 0x50 compete below.
  const uint16_t nested[] = {0x1201, 0xFE01, 0xFF00, 0x5001};
  Ids out;
  builder_.getPartsArray(nested, out);
  EXPECT_EQ(out, (Ids{0x1201, 0x2001, 0x3001, 0x9B02})) << "read up to the terminator";
  out.clear();
  // 0xFE11 opens 0xFE10, which gives 0x4001 and then names itself and 0xFE11, both already open
  // and skipped; back in 0xFE11 follows 0x4101. Without a record of the opened sets this would
  // recurse without end.
  const uint16_t cyclic[] = {0xFE11, 0xFF00};
  builder_.getPartsArray(cyclic, out);
  EXPECT_EQ(out, (Ids{0x4001, 0x4101})) << "each set of the loop expanded once";
  out.clear();
  const uint16_t unknown[] = {0xFE55, 0x0101, 0xFF00};
  builder_.getPartsArray(unknown, out);
  EXPECT_EQ(out, (Ids{0x0101})) << "a set the car lacks has no members";
  // The match is with 0x9B02, reached from 0xFE01 through 0xFE02 and 0xFE03. The id asked about
  // need not be a part of the car, only share a category.
  EXPECT_TRUE(builder_.isCompetingParts(0x9B07, nested));
  EXPECT_FALSE(builder_.isCompetingParts(0x5002, nested)) << "nothing after the terminator";
  EXPECT_TRUE(builder_.isCompetingParts(0x4105, cyclic));
  EXPECT_FALSE(builder_.isCompetingParts(0x7001, cyclic));
}

TEST_F(PartsListBuilder, TheSelectedListEndsWithOneTerminatorAndNeverHoldsTheTemporaryPart) {
  fit({0x9B01});
  EXPECT_EQ(selected(), Ids{});
  // Each call returns a new array owned by the caller. Here it is a temporary that lives to the
  // end of the statement, so the element must be read in the same expression.
  EXPECT_EQ(builder_.getSelectedPartsList()[0], 0xFF00);
  fit({0x0101, 0x9B01, 0x1201});
  EXPECT_EQ(selected(), (Ids{0x0101, 0x1201}));
  // The terminator follows the two real parts directly: the temporary part is left out and leaves
  // no gap in the array.
  EXPECT_EQ(builder_.getSelectedPartsList()[2], 0xFF00);
  // After destroy there is no car, yet the list can still be asked for and holds just its
  // terminator, so a reader needs no special case.
  builder_.destroy();
  EXPECT_EQ(builder_.getCarCode(), 0xFFFF);
  EXPECT_EQ(selected(), Ids{});
}

TEST_F(PartsListBuilder, ACarRecordIsFittedPartByPartUpToItsTerminator) {
  cCarSpec spec;
  spec.nCarID = kCar;
  // The record breaks the rules on purpose: 0x1203 and 0x1201 share category 0x12, so the later
  // one wins and ends up behind 0x0101. 0x2001 stands after the terminator and must not be fitted.
  const uint16_t list[] = {0x1203, 0x0101, 0x1201, 0xFF00, 0x2001};
  for (size_t i = 0; i < std::size(list); ++i) spec.partsInfo[i] = list[i];
  builder_.initialize(&spec);
  EXPECT_EQ(builder_.getCarCode(), kCar);
  EXPECT_EQ(parts(), (Ids{0x0101, 0x1201}));
  EXPECT_TRUE(builder_.isAvailableParts(0x1201));
  // 0x2001 is one of this car's parts, so the answer concerns what is fitted and not what the car
  // could carry.
  EXPECT_FALSE(builder_.isAvailableParts(0x2001));
  // A car without sets has no default parts.
  builder_.initialize(static_cast<unsigned short>(0x0000));
  builder_.fillWithDefaultParts();
  EXPECT_EQ(parts(), Ids{});
}

TEST(PartsID, TheRulesOfAnId) {
  const struct {
    uint16_t id;
    // The rows sit on the edges of the ranges. Sets run from 0xFE00 to 0xFEFF, with the rival ones
    // from 0xFEF0, and end markers start at 0xFF00. An id needs no file if it is high, as 0xF800
    // and the rows above it are, or if its low byte is 0xFF, as in 0x40FF.
    bool end, set, defaultOrEnd, rival, temporary, noFile;
  } rows[] = {
      {0x1201, false, false, false, false, false, false}, {0x9B01, false, false, false, false, true, false},
      {0x40FF, false, false, false, false, false, true},  {0xF800, false, false, false, false, false, true},
      {0xFE00, false, true, true, false, false, true},    {0xFE01, false, true, false, false, false, true},
      {0xFEEF, false, true, false, false, false, true},   {0xFEF0, false, true, false, true, false, true},
      {0xFEFF, false, true, false, true, false, true},    {0xFF00, true, false, true, false, false, true},
      {0xFF12, true, false, false, false, false, true},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(parts_id::isEnd(r.id), r.end) << std::hex << r.id;
    EXPECT_EQ(parts_id::isSet(r.id), r.set) << std::hex << r.id;
    EXPECT_EQ(parts_id::isDefaultOrEnd(r.id), r.defaultOrEnd) << std::hex << r.id;
    // True for 0xFF00 as well as for the default set, in spite of the name, but not for the end
    // marker 0xFF12. A caller that must tell the two apart needs isEnd too.
    EXPECT_EQ(cPartsListBuilder::isDefaultPartsSet(r.id), r.defaultOrEnd) << std::hex << r.id;
    EXPECT_EQ(cPartsListBuilder::isRivalPartsSet(r.id), r.rival) << std::hex << r.id;
    EXPECT_EQ(cPartsListBuilder::isTemporaryParts(r.id), r.temporary) << std::hex << r.id;
    EXPECT_EQ(parts_id::needsNoFile(r.id), r.noFile) << std::hex << r.id;
  }
  EXPECT_EQ(parts_id::category(0x1234), 0x12);
}

TEST(PartsID, ResourcePathsAreOneFileFrom0x4000AndFourCornersBelowAndNeverOverflow) {
  // One row per corner file. The caller supplies all four even for an id that fills only the
  // first.
  char out[parts_id::kCornerFiles][parts_id::kPathSize];
  ASSERT_EQ(parts_id::resourcePaths(0x4001, "CAR:CAR", "KITE", "lamp", out), 1);
  EXPECT_STREQ(out[0], "CAR:CAR/KITE/lamp.zfo");
  // 0x3FFF is the last id below the boundary and gets one path per corner, in the fixed order FL,
  // FR, RL, RR; callers may index the rows by it.
  ASSERT_EQ(parts_id::resourcePaths(0x3FFF, "./data/CAR", "KITE", "tire", out), 4);
  EXPECT_STREQ(out[0], "./data/CAR/KITE/tire_FL.zfo");
  EXPECT_STREQ(out[1], "./data/CAR/KITE/tire_FR.zfo");
  EXPECT_STREQ(out[2], "./data/CAR/KITE/tire_RL.zfo");
  EXPECT_STREQ(out[3], "./data/CAR/KITE/tire_RR.zfo");
  // The name alone fills the buffer, before the folder, the ending and the closing zero are added.
  // The result must be 0 paths and not a shortened one, which could name a different file.
  const std::string longName(parts_id::kPathSize, 'n');
  EXPECT_EQ(parts_id::resourcePaths(0x4001, "./data/CAR", "KITE", longName.c_str(), out), 0);
  EXPECT_EQ(parts_id::resourcePaths(0x0101, "./data/CAR", "KITE", longName.c_str(), out), 0);
  // A null folder is answered with 0 as well, so a caller checks the count and needs no test
  // beforehand.
  EXPECT_EQ(parts_id::resourcePaths(0x0101, nullptr, "KITE", "x", out), 0);
}

}  // namespace
