// Attaching with background loading: the databases queued on a one-worker pool and completed by
// registResources, failed loads (a scene database's slot stays empty, an animation's still gets
// its motion), an instance destroyed before its results were taken, and an attach without a
// worker pool, which loads at once so that it still finishes.
#include <gtest/gtest.h>

#include <thread>

#include "engine/system/WorkerPool.h"
#include "kit2d/tests/KitPackSupport.h"

namespace {

using kitpack_test::Bytes;
using kitpack_test::chunk;
using kitpack_test::size;

void waitFinished(const VelkDataInst& inst) {
  while (!inst._loadObj.isFinished()) std::this_thread::yield();
}

// A stream whose header still names its root class but whose objects cannot be read: its
// body (after the 16 header bytes and the meta texts) is overwritten.
Bytes broken(Bytes stream) {
  for (size_t i = stream.size() / 2; i < stream.size(); ++i) stream[i] = 0xFF;
  return stream;
}

class VelkResourceBackground : public kitpack_test::KitPackFramework {
protected:
  void SetUp() override {
    KitPackFramework::SetUp();
    _sSystem::pThreadPool = sWorkerPool_create(1);
    ASSERT_NE(_sSystem::pThreadPool, nullptr);
  }
  void TearDown() override {
    delete inst_;
    inst_ = nullptr;
    if (_sSystem::pThreadPool != nullptr) {
      _sSystem::pThreadPool->waitIdle(-1);
      sWorkerPool_destroy(_sSystem::pThreadPool);
      _sSystem::pThreadPool = nullptr;
    }
    KitPackFramework::TearDown();
  }
  VelkDataInst* inst_ = nullptr;
};

TEST_F(VelkResourceBackground, DatabasesLoadOnTheWorkerAndRegisterAfterwards) {
  Bytes p = kitpack_test::pack({{kitpack_test::textureStream("tex"), 1},
                                {kitpack_test::animStream("spin", 20), 2},
                                {kitpack_test::textStream("texts"), 3},
                                {kitpack_test::modelStream("model"), 4},
                                {kitpack_test::cameraStream(1, "cam"), 5}});
  inst_ = instance(true);
  EXPECT_EQ(inst_->AttachResource(chunk(p), size(p), 0), 1u);
  EXPECT_EQ(inst_->_sceneDBQueued, 2u);
  EXPECT_EQ(inst_->_animDBQueued, 1u);
  ASSERT_EQ(inst_->_loadObj._sceneDBNum, 2u);
  EXPECT_EQ(inst_->_loadObj._pSceneDBSlot[0], 0u);
  EXPECT_EQ(inst_->_loadObj._pSceneDBSlot[1], 3u);
  EXPECT_EQ(inst_->_loadObj._pAnimDBSlot[0], 1u);
  // Text tables and cameras are built at once; the queued slots wait.
  EXPECT_EQ(inst_->GetResourceType(2), kVelkResourceFont);
  EXPECT_EQ(inst_->GetResourceType(4), kVelkResourceCamera);
  EXPECT_EQ(inst_->GetResourcePtr(0), nullptr);
  EXPECT_EQ(inst_->GetResourcePtr(1), nullptr);
  EXPECT_EQ(inst_->GetResourcePtr(3), nullptr);
  waitFinished(*inst_);
  inst_->registResources();
  EXPECT_EQ(inst_->GetResourceType(0), kVelkResourceTexture);
  EXPECT_EQ(inst_->GetResourceType(1), kVelkResourceMotion);
  EXPECT_EQ(inst_->GetResourceType(3), kVelkResourceModel);
  EXPECT_STREQ(static_cast<XolModel*>(inst_->GetResourcePtr(3))->_pDatabase->getName(), "model");
  EXPECT_EQ(static_cast<XolMotion*>(inst_->GetResourcePtr(1))->GetMaxMotionFrame(), 20.0f);
  EXPECT_EQ(inst_->_state, 1u);
  // Registering again changes nothing: filled slots are never refilled.
  void* texture = inst_->GetResourcePtr(0);
  inst_->registResources();
  EXPECT_EQ(inst_->GetResourcePtr(0), texture);
}

TEST_F(VelkResourceBackground, FailedLoads) {
  Bytes p = kitpack_test::pack({{broken(kitpack_test::textureStream("tex")), 1},
                                {broken(kitpack_test::animStream("spin", 20)), 2}});
  inst_ = instance(true);
  inst_->AttachResource(chunk(p), size(p), 0);
  ASSERT_EQ(inst_->_sceneDBQueued, 1u) << "the header still names the root class";
  ASSERT_EQ(inst_->_animDBQueued, 1u);
  waitFinished(*inst_);
  inst_->registResources();
  EXPECT_EQ(inst_->GetResourcePtr(0), nullptr) << "a failed scene database leaves its slot empty";
  auto* motion = static_cast<XolMotion*>(inst_->GetResourcePtr(1));
  ASSERT_NE(motion, nullptr) << "a failed animation still gets its motion";
  EXPECT_EQ(motion->_pAnimDatabase, nullptr);
  EXPECT_EQ(motion->GetMaxMotionFrame(), 0.0f);
}

TEST_F(VelkResourceBackground, AnInstanceGoneBeforeRegisteringLeavesNothingBehind) {
  Bytes p = kitpack_test::pack({{kitpack_test::textureStream("tex"), 1}, {kitpack_test::animStream("spin", 20), 2}});
  inst_ = instance(true);
  inst_->AttachResource(chunk(p), size(p), 0);
  waitFinished(*inst_);
  delete inst_;
  inst_ = nullptr;
  for (uint32_t id = 1; id < _sSerial::_sSceneDatabase::kSlotCount; ++id) {
    EXPECT_EQ(_sSerial::_sSceneDatabase::get(id), nullptr) << id;
  }
}

TEST_F(VelkResourceBackground, WithoutAWorkerPoolTheLoadHappensAtOnce) {
  _sSystem::pThreadPool->waitIdle(-1);
  sWorkerPool_destroy(_sSystem::pThreadPool);
  _sSystem::pThreadPool = nullptr;
  Bytes p = kitpack_test::pack({{kitpack_test::textureStream("tex"), 1},
                                {kitpack_test::animStream("spin", 20), 2},
                                {kitpack_test::textureStream("second"), 3}});
  inst_ = instance(true);
  inst_->AttachResource(chunk(p), size(p), 0);
  EXPECT_TRUE(inst_->_loadObj.isFinished()) << "nothing can run it later";
  inst_->registResources();
  EXPECT_EQ(inst_->GetResourceType(0), kVelkResourceTexture);
  EXPECT_EQ(inst_->GetResourceType(1), kVelkResourceMotion);
  EXPECT_EQ(inst_->GetResourceType(2), kVelkResourceTexture);
  auto* a = static_cast<XolTexture*>(inst_->GetResourcePtr(0));
  auto* b = static_cast<XolTexture*>(inst_->GetResourcePtr(2));
  EXPECT_NE(a->_pDatabase->getID(), b->_pDatabase->getID()) << "each in a slot of its own";
  EXPECT_EQ(_sSerial::_sSceneDatabase::get(a->_pDatabase->getID()), a->_pDatabase);
  EXPECT_EQ(static_cast<XolMotion*>(inst_->GetResourcePtr(1))->GetMaxMotionFrame(), 20.0f);
}

}  // namespace
