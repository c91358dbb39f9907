// The module server: buckets in id order, refusals, look-ups, and the default server.
#include <gtest/gtest.h>

#include <vector>

#include "kit2d/velk_mom_lib.h"

namespace {

// Distinct setup functions to tell registrations apart: each answers its own tag.
template <int N>
_velkMomBase* setUp(_velkTrunkStatus*, _velkBranchStatus*, _velkLeafStatus*) {
  return reinterpret_cast<_velkMomBase*>(static_cast<uintptr_t>(0x1000 + N));
}
template <unsigned long ID>
unsigned long id() {
  return ID;
}

unsigned long g_nextId = 0;
unsigned long nextId() { return g_nextId; }

int idCalls = 0;
unsigned long countedId() {
  ++idCalls;
  return 3;
}

std::vector<uint32_t> ids(const VelkMomServer& s, uint32_t bucket) {
  std::vector<uint32_t> out;
  for (const VelkMomServer::Entry* e : s._bucket[bucket]) out.push_back(e->id);
  return out;
}

class VelkMomServerDefault : public testing::Test {
protected:
  void TearDown() override { VelkEraseDefaultMomentumServer(); }
};

}  // namespace

TEST(VelkMomServer, KeepsEachBucketInIdOrder) {
  VelkMomServer s;
  EXPECT_EQ(s._flags & 0xC0000000u, 0u);
  EXPECT_EQ(s.AttachMomentum(setUp<7>, id<7>, 28), 1);
  EXPECT_EQ(s.AttachMomentum(setUp<2>, id<2>, 0), 1);
  EXPECT_EQ(s.AttachMomentum(setUp<12>, id<12>, 132), 1);
  EXPECT_EQ(ids(s, 2), (std::vector<uint32_t>{2, 7, 12}));
  EXPECT_EQ(s._GetMomentumSetup(2), &setUp<2>);
  EXPECT_EQ(s._GetMomentumSetup(7), &setUp<7>);
  EXPECT_EQ(s._GetMomentumSetup(12), &setUp<12>);
  EXPECT_EQ(s._GetMomentumSetup(17), nullptr);
  EXPECT_EQ(s._GetMomentumSetup(3), nullptr);
  // Each id keeps the block size it was registered with; an unknown id has none.
  EXPECT_EQ(s.GetBlockBytes(7), 28u);
  EXPECT_EQ(s.GetBlockBytes(2), 0u);
  EXPECT_EQ(s.GetBlockBytes(12), 132u);
  EXPECT_EQ(s.GetBlockBytes(17), 0u);
  EXPECT_EQ(VelkMomBlockBytes(&s, 12), 132u);
  EXPECT_EQ(VelkMomBlockBytes(nullptr, 12), 0u);
  for (uint32_t b : {0u, 1u, 3u, 4u}) EXPECT_TRUE(s._bucket[b].empty());
}

TEST(VelkMomServer, RefusesDuplicatesAndNullSetups) {
  VelkMomServer s;
  EXPECT_EQ(s.AttachMomentum(setUp<1>, id<40>, 16), 1);
  EXPECT_EQ(s.AttachMomentum(setUp<2>, id<40>, 64), 0);
  EXPECT_EQ(s._GetMomentumSetup(40), &setUp<1>);
  EXPECT_EQ(s.GetBlockBytes(40), 16u) << "the first registration's size stays";
  idCalls = 0;
  EXPECT_EQ(s.AttachMomentum(nullptr, countedId, 0), 0);
  EXPECT_EQ(idCalls, 0);  // the id is not asked for
  EXPECT_EQ(s.AttachMomentum(setUp<3>, nullptr, 0), 0);
  EXPECT_EQ(ids(s, 0), (std::vector<uint32_t>{40}));
}

TEST(VelkMomServer, PutsASmallerIdFirstAndFindsEveryId) {
  VelkMomServer empty;
  EXPECT_EQ(empty._GetMomentumSetup(0), nullptr);
  EXPECT_EQ(empty._GetMomentumSetup(5), nullptr);
  VelkMomServer t;
  ASSERT_EQ(t.AttachMomentum(setUp<105>, id<105>, 0), 1);
  ASSERT_EQ(t.AttachMomentum(setUp<55>, id<55>, 0), 1);
  ASSERT_EQ(t.AttachMomentum(setUp<255>, id<255>, 0), 1);
  ASSERT_EQ(t.AttachMomentum(setUp<5>, id<5>, 0), 1);
  EXPECT_EQ(ids(t, 0), (std::vector<uint32_t>{5, 55, 105, 255}));
  EXPECT_EQ(t._GetMomentumSetup(5), &setUp<5>);
  EXPECT_EQ(t._GetMomentumSetup(55), &setUp<55>);
  // 31 ids of one bucket registered in a scrambled order: sorted, each found (first, last
  // and between), the ids between them not.
  VelkMomServer v;
  for (uint32_t k = 0; k < 31; ++k) {
    g_nextId = (k * 17 % 31) * 5 + 1;
    ASSERT_EQ(v.AttachMomentum(setUp<9>, nextId, 0), 1) << g_nextId;
  }
  std::vector<uint32_t> sorted;
  for (uint32_t k = 0; k < 31; ++k) sorted.push_back(k * 5 + 1);
  EXPECT_EQ(ids(v, 1), sorted);
  for (uint32_t k = 0; k < 31; ++k) EXPECT_EQ(v._GetMomentumSetup(k * 5 + 1), &setUp<9>) << k;
  for (uint32_t n : {0u, 2u, 156u, 161u, 1000001u}) EXPECT_EQ(v._GetMomentumSetup(n), nullptr) << n;
  // Only the low 32 bits of an id count.
  EXPECT_EQ(v._GetMomentumSetup(0x100000001ul), &setUp<9>);
  // The largest id (bucket 0): missing, then the last of its bucket, then amid others.
  EXPECT_EQ(t._GetMomentumSetup(0xFFFFFFFFul), nullptr);
  g_nextId = 0xFFFFFFFFul;
  ASSERT_EQ(t.AttachMomentum(setUp<1>, nextId, 0), 1);
  EXPECT_EQ(t._GetMomentumSetup(0xFFFFFFFFul), &setUp<1>);
  g_nextId = 0xFFFFFFFAul;
  ASSERT_EQ(t.AttachMomentum(setUp<2>, nextId, 0), 1);
  EXPECT_EQ(t._GetMomentumSetup(0xFFFFFFFAul), &setUp<2>);
  EXPECT_EQ(t._GetMomentumSetup(0xFFFFFFF5ul), nullptr);
  EXPECT_EQ(ids(t, 0), (std::vector<uint32_t>{5, 55, 105, 255, 0xFFFFFFFAu, 0xFFFFFFFFu}));
}

TEST_F(VelkMomServerDefault, KeepsTheFirstUntilErased) {
  VelkMomServer a, b;
  EXPECT_EQ(_velkGetDefaultMomentumServer(), nullptr);
  EXPECT_EQ(VelkSetDefaultMomentumServer(&a), 1);
  EXPECT_EQ(VelkSetDefaultMomentumServer(&b), 0);
  EXPECT_EQ(_velkGetDefaultMomentumServer(), &a);
  VelkEraseDefaultMomentumServer();
  EXPECT_EQ(_velkGetDefaultMomentumServer(), nullptr);
  EXPECT_EQ(VelkSetDefaultMomentumServer(&b), 1);
  EXPECT_EQ(_velkGetDefaultMomentumServer(), &b);
}
