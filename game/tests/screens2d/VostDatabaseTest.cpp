// The 2D resource database: sharing and counting, pins, failed loads, the record walks.
#include "game/screens2d/VostUtility.h"
#include "game/tests/screens2d/VostLayerFixture.h"
#include "kit2d/velk_data_instance.h"

namespace vostlayer_test {
namespace {

// Checks the counts on a database local to the test, and the failed load through the manager's own
// database, where an effect takes and returns the entry itself. Both need the run folder and the
// layer that the fixture sets up.
class VostDatabaseTest : public VostLayerFixture {};

TEST_F(VostDatabaseTest, EntriesAreSharedCountedAndFreedUnlessPinned) {
  const std::string path = writeScreen({"JP", "shared", {ScreenTrunk{{ScreenBranch{0, {leafOf(0, {})}}}}}});
  // Separate from the manager's database, so the standing resources stay out of the counts and the
  // last clear can reach 0.
  cVostDatabase db;
  cVostData* a = db.find(path.c_str());
  EXPECT_EQ(db.find(path.c_str()), a);
  EXPECT_EQ(a->slUsers, 2);
  EXPECT_TRUE(a->isInitialized());
  EXPECT_EQ(a->getTrunkCount(), 1);
  EXPECT_NE(a->getNativeData(), nullptr);
  // Taken while the entry has two users: the first erase (2 to 1) must leave this number alone,
  // the second (1 to 0) must lower it by one.
  const int32_t before = db.getVostDataNumber();
  db.erase(a);
  EXPECT_EQ(a->slUsers, 1);
  EXPECT_EQ(db.getVostDataNumber(), before);
  db.erase(a);
  EXPECT_EQ(db.getVostDataNumber(), before - 1) << "the last user frees it";

  cVostData* pinned = db.find(path.c_str());
  pinned->bPinned = true;
  // Three erases against the single user that find added, so the count alone would have freed the
  // entry.
  for (int i = 0; i < 3; ++i) db.erase(pinned);
  db.clear();
  EXPECT_EQ(db.find(path.c_str()), pinned) << "a pin holds through erase and clear";
  // Without this the final clear would keep the entry and the number could not reach 0.
  pinned->bPinned = false;
  cVostData* other = db.find("./data/VELOSTRA/INI/init_velostra_okd");
  // Only raises the count to 2, to show that clear does not wait for users.
  db.find("./data/VELOSTRA/INI/init_velostra_okd");
  EXPECT_EQ(other->slUsers, 2);
  db.clear();
  EXPECT_EQ(db.getVostDataNumber(), 0) << "clear frees whatever the count";
}

TEST_F(VostDatabaseTest, AMissingResourceGivesAFailedEntryWhoseEffectNeitherRunsNorDraws) {
  cVostEffect* e = effect("./data/VELOSTRA/JP/no_such_screen");
  e->initialize(0L);
  ASSERT_NE(e->pData, nullptr);
  EXPECT_EQ(e->pData->getDataInst(), nullptr);
  EXPECT_EQ(e->pData->slUsers, 1);
  EXPECT_EQ(e->pData->getTrunkCount(), 0);
  frame();
  EXPECT_FALSE(e->bDrawn);
  EXPECT_FALSE(e->IsEnd());
  EXPECT_EQ(e->getMom(0), nullptr);
  e->destroy();
  // The failed entry is counted like a loaded one while its effect holds it, so destroy has to
  // bring the number back to three.
  EXPECT_EQ(manager_->getDatabase()->getVostDataNumber(), 3) << "the standing three only (init, fade, network icon)";
}

TEST_F(VostDatabaseTest, WalksCollectRecordsByKeyAndById) {
  // Three records in two trunks: keys 1 and 2 in the first, key 1 again in the second. A walk that
  // stopped after one trunk would find key 1 once.
  const std::string path = writeScreen(
      {"JP", "walk",
       {ScreenTrunk{{ScreenBranch{0, {leafOf(0, {mom(2081, words({0}), 1), mom(2053, drawParamBlock({1, 0}), 2)})}}}},
        ScreenTrunk{{ScreenBranch{0, {leafOf(0, {mom(2081, words({0}), 1)})}}}}}});
  cVostData data;
  data.initialize(path.c_str());
  VelqMomSet byKey, byId;
  EXPECT_EQ(cVostUtility::enumVelqMom(data.getDataInst(), 1, byKey), 2);
  EXPECT_EQ(byKey.size(), 2u);
  // The result and the set are checked apart: the one record of id 2053 gives a set of 1 beside a
  // result of 2, so take the number of records from the set.
  EXPECT_EQ(cVostUtility::enumVelqMomByMomID(data.getDataInst(), 2053, byId), 2);
  EXPECT_EQ(byId.size(), 1u);
  VelqMomSet none;
  EXPECT_EQ(cVostUtility::enumVelqMom(nullptr, 1, none), 0);
}

}  // namespace
}  // namespace vostlayer_test
