// A tree cloned on an engine worker while the main thread updates and queues another tree:
// cloning only reads its source and builds new nodes and models, so neither thread may see
// the other's writes (run again under ThreadSanitizer).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "engine/node/zirn_tree.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "engine/system/WorkerPool.h"
#include "engine/tests/RecordingGL.h"
#include "engine/tests/SceneTreeSupport.h"
#include "platform/ThreadPool.h"

namespace {

using tree_test::BoneSpec;
using tree_test::kNone;
using tree_test::kPlain;
using tree_test::kSkinned;

// Builds two trees from skeletons: a 60-bone source that is updated once and then only read, and a
// 40-bone one that the main thread keeps changing. Each round clones the source on a pool worker
// while frames of the other tree run, then waits for the pool before comparing the clone node by
// node.
class SceneTreeThreads : public schema_test::SchemaFramework {
protected:
  void TearDown() override {
    bones_.release();
    SchemaFramework::TearDown();
  }
  std::vector<BoneSpec> bones(int n) {
    // All names get their place before any c_str() is taken, since growing the vector later would
    // move the strings. The next bones() call rewrites them, so a spec list lasts only until then.
    names_.resize(n);
    std::vector<BoneSpec> out;
    for (int i = 0; i < n; ++i) {
      names_[i] = "bone" + std::to_string(i);
      // Parents form a binary tree: bone 5 hangs under bone 2. Bone 7 is kSkinned with 7 % 4 = 3,
      // bone 21 is kPlain with 1, bone 1 is kNone with -1.
      out.push_back({names_[i].c_str(), i == 0 ? -1 : (i - 1) / 2, i % 3 == 0 ? kPlain : (i % 7 == 0 ? kSkinned : kNone),
                     i % 7 == 0 ? i % 4 : -1, static_cast<float>(i), 0, 0});
    }
    return out;
  }
  tree_test::SkeletonMaker bones_;
  std::vector<std::string> names_;
};

struct CloneJob {
  const _sTree* source;
  _sTree* destination;
  std::atomic<bool> done{false};
};

TEST_F(SceneTreeThreads, CloneOnAWorkerWhileTheMainThreadQueuesAnotherTree) {
  _sSystem::resetForTest();
  _sScene::resetForTest();
  _sRender::resetForTest();
  recgl::install();
  _sSceneManager manager;
  manager.initialize(5);

  _sTree source, other;
  source.initialize(nullptr, nullptr, bones_.make(bones(60), 4));
  other.initialize(&manager, nullptr, bones_.make(bones(40), 4));
  source.update();

  tavlo::ThreadPool* pool = sWorkerPool_create(1);
  ASSERT_NE(pool, nullptr);
  for (int round = 0; round < 4; ++round) {
    _sTree copy;
    CloneJob work{&source, &copy};
    tavlo::ThreadPool::Job job = {[](void* argument, tavlo::WorkerThread*) {
                                    auto* w = static_cast<CloneJob*>(argument);
                                    w->source->clone(w->destination);
                                    w->done.store(true);
                                  },
                                  &work, nullptr};
    ASSERT_TRUE(pool->addJob(&job));
    int frames = 0;
    // At least three frames run even when the clone finishes first.
    while (!work.done.load() || frames < 3) {
      manager.beginPacketList();
      other.mtxBase.m[0][3] = static_cast<float>(frames);
      other.update();
      other.addScene(static_cast<_sSceneManager*>(nullptr));
      manager.initializePacketList();
      _sScene::initializePacket();
      ++frames;
    }
    // done is set inside the job, so the worker may still be in it; job, work and copy are locals
    // of this round and must outlive that.
    ASSERT_TRUE(pool->waitIdle(5000));
    for (uint32_t n = 0; n < 60; ++n) {
      const _sNode* q = source.getNode(n);
      const _sNode* c = copy.getNode(n);
      ASSERT_NE(c, nullptr) << n;
      EXPECT_STREQ(c->getName(), q->getName());
      EXPECT_EQ(c->ulType, q->ulType);
    }
    EXPECT_EQ(copy.modelNodeMap.size(), source.modelNodeMap.size());
  }
  pool->cancel();
  pool->waitIdle(-1);
  sWorkerPool_destroy(pool);
  manager.terminate();
  recgl::uninstall();
  _sScene::resetForTest();
  _sRender::resetForTest();
  _sSystem::resetForTest();
}

}  // namespace
