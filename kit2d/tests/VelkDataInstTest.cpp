// The data instance over its trunk data: construction (also over refused data), the four
// cursors and what each clears, the momentum-list look-up with both forms of -1 and duplicate
// ids, the queries, the record search, and the load object of an instance that queued nothing.
#include <gtest/gtest.h>

#include "kit2d/tests/KitPackSupport.h"
#include "kit2d/velk_data_instance.h"

namespace {

using kitpack_test::Bytes;
using kitpack_test::chunk;
using kitpack_test::printed;
using kitpack_test::size;

velkwriter::MomList list(int32_t id, size_t moms) {
  velkwriter::MomList l;
  l.momListId = id;
  for (size_t i = 0; i < moms; ++i) {
    velkwriter::Mom m;
    // Ids no module is registered under: the two-word blocks bound nothing.
    m.momId = static_cast<uint32_t>(9100 + i);
    m.param.words = {static_cast<uint32_t>(id), static_cast<uint32_t>(i)};
    l.moms.push_back(m);
  }
  return l;
}

// Trunk 0 (option 5): branch 0 with leaf control 0 (lists of ids 4, 7, 4 with 2, 1 and 3
// records) and leaf control 1 (no lists), branch 1 with one leaf control (a list of id 7).
// Trunk 1 (option 9) has no branches; trunk 2 no block.
Bytes sample() {
  velkwriter::LeafControl lc0;
  lc0.momLists = {list(4, 2), list(7, 1), list(4, 3)};
  velkwriter::LeafControl lc1;
  velkwriter::LeafControl other;
  other.momLists = {list(7, 1)};
  velkwriter::Branch b0;
  b0.leafControls = {lc0, lc1};
  velkwriter::Branch b1;
  b1.leafControls = {other};
  velkwriter::Trunk t0;
  t0.optionParam = 5;
  t0.branches = {b0, b1};
  velkwriter::Trunk t1;
  t1.optionParam = 9;
  velkwriter::Trunk t2;
  t2.noBlock = true;
  t2.optionParam = 11;
  velkwriter::VldaWriter w;
  w.trunks = {t0, t1, t2};
  return w.write().bytes;
}

class VelkDataInstTest : public kitpack_test::KitPackFramework {
protected:
  void SetUp() override {
    KitPackFramework::SetUp();
    bytes_ = sample();
    inst_ = std::make_unique<VelkDataInst>(chunk(bytes_), size(bytes_), false);
  }
  void TearDown() override {
    inst_.reset();
    KitPackFramework::TearDown();
  }
  // On leaf control 0 of branch 0 of trunk 0.
  void onFirstLeaf() {
    ASSERT_EQ(inst_->SetCurrentTrunkData(0), 1);
    ASSERT_EQ(inst_->SetCurrentBranchData(0), 1);
    ASSERT_EQ(inst_->SetCurrentLeafData(0), 1);
  }
  Bytes bytes_;
  std::unique_ptr<VelkDataInst> inst_;
};

TEST_F(VelkDataInstTest, ConstructionSolvesTheDataAndStandsOnTrunkZero) {
  EXPECT_EQ(inst_->GetTrunkDataNum(), 3u);
  EXPECT_TRUE(inst_->_pHeader);
  EXPECT_EQ(inst_->_pTrunkData, VelkGetTrunkData(&inst_->_pHeader, 0));
  EXPECT_FALSE(inst_->_pBranchData);
  EXPECT_FALSE(inst_->_pLeafControl);
  EXPECT_FALSE(inst_->_pMomData);
  EXPECT_EQ(inst_->_state, 1u);
  EXPECT_EQ(inst_->_flags, 0u);
  EXPECT_EQ(inst_->_resourceNum, 0u);
  EXPECT_EQ(inst_->_attachCount, 0u);
  EXPECT_FALSE(inst_->_bAsyncLoad);
  EXPECT_EQ(inst_->GetOptionParam(0), 5u);
  EXPECT_EQ(inst_->GetOptionParam(2), 11u);
  EXPECT_EQ(inst_->GetOptionParam(3), 0u);
  EXPECT_EQ(inst_->GetOptionParam(static_cast<unsigned long>(-1)), 0u);
  EXPECT_EQ(inst_->CheckExistTrunkData(2), 1);
  EXPECT_EQ(inst_->CheckExistTrunkData(3), 0);
  EXPECT_TRUE(inst_->_loadObj.isFinished()) << "nothing queued";
  EXPECT_EQ(inst_->GetResourcePtr(0), nullptr);
}

TEST_F(VelkDataInstTest, RefusedDataLeavesAnInstanceWithoutTrunks) {
  Bytes broken = bytes_;
  broken[0] = 'X';
  std::unique_ptr<VelkDataInst> inst;
  const std::string out = printed([&] { inst = std::make_unique<VelkDataInst>(chunk(broken), size(broken), true); });
  EXPECT_NE(out.find("[Velk][Err]"), std::string::npos);
  EXPECT_FALSE(inst->_pHeader);
  EXPECT_EQ(inst->_flags & kVelkFlagError, 0u) << "refused data is no error of the instance";
  EXPECT_EQ(inst->GetTrunkDataNum(), 0u);
  EXPECT_EQ(inst->SetCurrentTrunkData(0), 0);
  EXPECT_EQ(inst->SetCurrentBranchData(0), 0);
  EXPECT_EQ(inst->CheckExistTrunkData(0), 0);
  EXPECT_TRUE(inst->_bAsyncLoad);
  printed([&] { inst = std::make_unique<VelkDataInst>(nullptr, 0, false); });
  EXPECT_EQ(inst->GetTrunkDataNum(), 0u);
}

TEST_F(VelkDataInstTest, EachCursorClearsTheOnesBelowAndAFailureChangesNothing) {
  onFirstLeaf();
  ASSERT_EQ(inst_->SetCurrentMomData(4, 1), 1);
  const _velqBranchControl branch = inst_->_pBranchData;
  const _velqLeafControl leaf = inst_->_pLeafControl;
  const _velqMom mom = inst_->_pMomData;
  EXPECT_EQ(mom, leaf.momList(0).mom(1));

  // Out of range at every level: nothing moves.
  EXPECT_EQ(inst_->SetCurrentBranchData(2), 0) << "n equal to the branch count";
  EXPECT_EQ(inst_->SetCurrentLeafData(2), 0);
  EXPECT_EQ(inst_->SetCurrentMomData(4, 2), 0);
  EXPECT_EQ(inst_->SetCurrentMomData(99, 0), 0);
  EXPECT_EQ(inst_->SetCurrentTrunkData(3), 0);
  EXPECT_EQ(inst_->SetCurrentTrunkData(static_cast<unsigned long>(-1)), 0);
  EXPECT_EQ(inst_->_pBranchData, branch);
  EXPECT_EQ(inst_->_pLeafControl, leaf);
  EXPECT_EQ(inst_->_pMomData, mom);

  // The leaf-control cursor clears the momentum cursor only.
  ASSERT_EQ(inst_->SetCurrentLeafData(1), 1);
  EXPECT_FALSE(inst_->_pMomData);
  EXPECT_EQ(inst_->_pBranchData, branch);
  ASSERT_EQ(inst_->SetCurrentMomData(static_cast<unsigned long>(-1), 0), 0) << "leaf control 1 has no lists";
  // The branch cursor clears leaf control and momentum.
  ASSERT_EQ(inst_->SetCurrentLeafData(0), 1);
  ASSERT_EQ(inst_->SetCurrentMomData(7, 0), 1);
  ASSERT_EQ(inst_->SetCurrentBranchData(1), 1);
  EXPECT_FALSE(inst_->_pLeafControl);
  EXPECT_FALSE(inst_->_pMomData);
  EXPECT_EQ(inst_->SetCurrentLeafData(1), 0);
  // The trunk cursor clears all three.
  ASSERT_EQ(inst_->SetCurrentLeafData(0), 1);
  ASSERT_EQ(inst_->SetCurrentTrunkData(1), 1);
  EXPECT_FALSE(inst_->_pBranchData);
  EXPECT_FALSE(inst_->_pLeafControl);
  EXPECT_EQ(inst_->SetCurrentBranchData(0), 0) << "trunk 1 has no branches";
  // A trunk entry without a block is selected, and has nothing below it.
  ASSERT_EQ(inst_->SetCurrentTrunkData(2), 1);
  EXPECT_FALSE(inst_->_pTrunkData);
  EXPECT_EQ(inst_->SetCurrentBranchData(0), 0);
}

TEST_F(VelkDataInstTest, MomentumListsByIdWithBothFormsOfMinusOne) {
  onFirstLeaf();
  const _velqLeafControl leaf = inst_->_pLeafControl;
  struct Case {
    unsigned long id;
    uint32_t count;
    int list;  // the list found, -1 none
  };
  const Case cases[] = {
      {static_cast<unsigned long>(-1), 2, 0},  // 2^64 - 1: the first list's id (4)
      {0xFFFFFFFFul, 2, 0},                    // the cabinet's -1
      {4, 2, 0},                               // the earlier of the two lists of id 4
      {7, 1, 1},
      {0, 0, -1},
      {99, 0, -1},
      {0x100000004ul, 2, 0},  // only the low 32 bits count
  };
  for (const Case& c : cases) {
    EXPECT_EQ(inst_->GetMomNum(c.id), c.count) << c.id;
    const _velqMomList found = inst_->GetMomlist(static_cast<long>(c.id));
    if (c.list < 0) {
      EXPECT_FALSE(found) << c.id;
    } else {
      EXPECT_EQ(found, leaf.momList(static_cast<uint32_t>(c.list))) << c.id;
    }
  }
  ASSERT_EQ(inst_->SetCurrentMomData(static_cast<unsigned long>(-1), 1), 1);
  EXPECT_EQ(inst_->_pMomData, leaf.momList(0).mom(1));
  ASSERT_EQ(inst_->SetCurrentMomData(4, 0), 1);
  EXPECT_EQ(inst_->_pMomData, leaf.momList(0).mom(0)) << "the third list (also id 4) is never reached";
  EXPECT_EQ(inst_->SetCurrentMomData(4, 2), 0) << "list 0 has two records; list 2's third is not reached";

  // A leaf control without lists.
  ASSERT_EQ(inst_->SetCurrentLeafData(1), 1);
  EXPECT_EQ(inst_->GetMomNum(static_cast<unsigned long>(-1)), 0u);
  EXPECT_FALSE(inst_->GetMomlist(-1));
  // No leaf control at all.
  ASSERT_EQ(inst_->SetCurrentTrunkData(0), 1);
  EXPECT_EQ(inst_->GetMomNum(4), 0u);
}

TEST_F(VelkDataInstTest, SearchFindsTheListThatHoldsTheRecordItself) {
  onFirstLeaf();
  const _velqLeafControl leaf = inst_->_pLeafControl;
  long id = 1234;
  EXPECT_EQ(inst_->searchMomentumListID(leaf.momList(1).mom(0), &id), 1);
  EXPECT_EQ(id, 7);
  EXPECT_EQ(inst_->searchMomentumListID(leaf.momList(2).mom(2), &id), 1);
  EXPECT_EQ(id, 4);
  // The record of another leaf control, with the same contents as one of these lists' records,
  // is in none of them.
  ASSERT_EQ(inst_->SetCurrentBranchData(1), 1);
  ASSERT_EQ(inst_->SetCurrentLeafData(0), 1);
  const _velqMom foreign = inst_->_pLeafControl.momList(0).mom(0);
  onFirstLeaf();
  id = 1234;
  EXPECT_EQ(inst_->searchMomentumListID(foreign, &id), 0);
  EXPECT_EQ(id, 1234) << "untouched";
  EXPECT_EQ(inst_->searchMomentumListID(_velqMom(), &id), 0);
}

TEST_F(VelkDataInstTest, LoadObjectCountsOnlyWhatWasRegistered) {
  VelkDataInst::LoadObj load;
  EXPECT_TRUE(load.isFinished());
  load.initialize(2, 1);
  EXPECT_EQ(load._sceneDBMax, 2u);
  EXPECT_EQ(load._animDBMax, 1u);
  EXPECT_EQ(load._sceneDBNum, 0u);
  EXPECT_TRUE(load.isFinished()) << "allocated, not registered";
  Bytes image(64, 0);
  load.registSceneDBBuffer(image.data(), image.size(), 0, 0, 5);
  EXPECT_EQ(load._sceneDBNum, 1u);
  EXPECT_EQ(load._pSceneDBSlot[0], 5u);
  EXPECT_FALSE(load.isFinished()) << "a registered request that has not run";
  load.registAnimDBBuffer(image.data(), image.size(), 0, 3);
  load.registAnimDBBuffer(image.data(), image.size(), 0, 4);
  EXPECT_EQ(load._animDBNum, 1u) << "only as many as were allocated";
  // A second initialisation starts over.
  load.initialize(0, 0);
  EXPECT_EQ(load._sceneDBNum, 0u);
  EXPECT_TRUE(load.isFinished());
}

}  // namespace
