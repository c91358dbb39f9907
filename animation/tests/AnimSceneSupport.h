// Helpers of the tests of the registry, the animators, the scene object and playback: scene
// databases built in memory from tables of bones (one table per skeleton; a bone may carry a
// model with named material states and textures; trees follow the parent indices, so the
// bones' own links are left out), animation databases from descriptions,
// node matrices read back, the engine's frame clock driven by hand, and a fixture that
// releases the registry before the framework stops.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "animation/AnimDatabase.h"
#include "animation/Environment.h"
#include "animation/SceneObject.h"
#include "animation/tests/AnimTestSupport.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/database/zirn_state.h"
#include "engine/node/zirn_tree.h"
#include "engine/system/System.h"
#include "engine/system/WorkerPool.h"
#include "platform/ThreadPool.h"
#include "tools/peluwriter/PeluWriter.h"

// The engine's frame step that takes the frame time from its clock.
void sSystem_recordFrameTime();

namespace anim_scene_test {

using namespace anim_test;
using _sSerial::_sMatrix34;
using _sSerial::_sQuaternion;
using _sSerial::_sVector3d;

struct Bone {
  std::string name;
  long parent = -1;
  // A model's material state and texture names (a bone with a model when either is given or
  // model is set).
  bool model = false;
  std::vector<std::string> states = {};
  std::vector<std::string> textures = {};
};

// Owns what it builds until release() (before the framework stops).
class SceneMaker {
public:
  ~SceneMaker() { release(); }
  void release() {
    for (kormelin::Object* o : objects_) o->unlink();
    objects_.clear();
  }

  // A database with one skeleton per table.
  _sSerial::_sSceneDatabase* database(const std::vector<std::vector<Bone>>& skeletons) {
    auto* db = make<_sSerial::_sSceneDatabase>();
    objects_.push_back(db);
    db->skeleton.setArraySize(static_cast<int32_t>(skeletons.size()));
    for (size_t i = 0; i < skeletons.size(); ++i) {
      _sSerial::_sSkeleton* s = skeleton(skeletons[i]);
      db->skeleton.set(static_cast<int32_t>(i), s);
    }
    return db;
  }
  // Bones "n0" ... "n<count-1>", each the child of the one before.
  static std::vector<Bone> chain(int count, const std::string& prefix = "n") {
    std::vector<Bone> bones;
    for (int i = 0; i < count; ++i) bones.push_back({prefix + std::to_string(i), i - 1});
    return bones;
  }

private:
  _sSerial::_sSkeleton* skeleton(const std::vector<Bone>& bones) {
    auto* s = make<_sSerial::_sSkeleton>();
    objects_.push_back(s);
    s->createBone(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
      const Bone& spec = bones[i];
      _sSerial::_sBone* b = s->getBone(static_cast<int32_t>(i));
      b->setName(spec.name.c_str());
      b->parentIndex = spec.parent;
      b->mtxLocal = _sMatrix34::unit;
      b->mtxDefault = _sMatrix34::unit;
      b->mtxDefault.m[0][3] = static_cast<float>(i + 1);  // a default pose that shows
      if (spec.model || !spec.states.empty() || !spec.textures.empty()) b->shapeHeader = header(spec);
    }
    return s;
  }
  _sSerial::_sShapeHeader* header(const Bone& spec) {
    auto* h = make<_sSerial::_sShapeHeader>();
    objects_.push_back(h);
    h->setName(spec.name.c_str());
    auto* state = make<_sSerial::_sState>();
    objects_.push_back(state);
    h->createShape(1);
    h->getShape(0)->state = state;
    h->stateNameList.setArraySize(static_cast<int32_t>(spec.states.size()));
    for (size_t i = 0; i < spec.states.size(); ++i) h->stateNameList[static_cast<int32_t>(i)].set(spec.states[i].c_str());
    h->textureNameList.setArraySize(static_cast<int32_t>(spec.textures.size()));
    for (size_t i = 0; i < spec.textures.size(); ++i) {
      h->textureNameList[static_cast<int32_t>(i)].set(spec.textures[i].c_str());
    }
    h->initialize();
    return h;
  }

  std::vector<kormelin::Object*> objects_;
};

// A node that moves (f, 0, 0) at frame f and turns about Z by `degrees` a frame, one float
// sample a frame from 0 to `frames`.
inline peluwriter::NodeDesc movingNode(const std::string& name, int frames, float degrees = 0.0f) {
  peluwriter::NodeDesc n;
  n.name = name;
  std::vector<float> x, z, w;
  const float half = degrees * 3.14159265f / 360.0f;  // half the angle a frame, radians
  for (int k = 0; k <= frames; ++k) {
    x.push_back(static_cast<float>(k));
    z.push_back(std::sin(half * static_cast<float>(k)));
    w.push_back(std::cos(half * static_cast<float>(k)));
  }
  n.translationChannels[0] = peluwriter::Channel::sampled(x);
  if (degrees != 0.0f) {
    n.rotationChannels[2] = peluwriter::Channel::sampled(z);
    n.rotationChannels[3] = peluwriter::Channel::sampled(w);
  }
  return n;
}

// A node that stands at (x, y, z) at every frame.
inline peluwriter::NodeDesc fixedNode(const std::string& name, float x, float y = 0.0f, float z = 0.0f) {
  peluwriter::NodeDesc n;
  n.name = name;
  n.translation = {x, y, z};
  n.translationChannels[0] = peluwriter::Channel::sampled({x});
  return n;
}

inline peluwriter::AnimationDesc animation(const std::string& name, int frames, std::vector<peluwriter::NodeDesc> nodes,
                                           bool compact = true) {
  peluwriter::AnimationDesc d;
  d.name = name;
  d.frames = frames;
  d.compactNodes = compact;
  d.nodes = std::move(nodes);
  return d;
}

inline const _sMatrix34& local(_sTree* tree, uint32_t number) { return *tree->getNodeLocalMatrix(number); }
inline float tx(_sTree* tree, uint32_t number) { return local(tree, number).m[0][3]; }

// The engine's frame clock, set by hand.
struct ManualClock {
  static inline uint32_t now = 0;
  static uint32_t time() { return now; }
  static uint32_t timeHighPrec() { return now * 1000u; }
  static constexpr _sSystem::Clock kClock = {time, timeHighPrec};
  // A new frame at ms.
  static void frameAt(uint32_t ms) {
    now = ms;
    sSystem_recordFrameTime();
  }
};

// Keeps the worker of a one-worker pool busy from construction until release(), so that jobs
// queued meanwhile are still pending; the destructor releases it and waits until it has let go.
class WorkerBlocker {
public:
  explicit WorkerBlocker(tavlo::ThreadPool* pool) { pool->addJob(&job_); }
  ~WorkerBlocker() {
    release();
    while (!done_.load()) std::this_thread::yield();
  }
  WorkerBlocker(const WorkerBlocker&) = delete;
  WorkerBlocker& operator=(const WorkerBlocker&) = delete;
  void release() { released_.store(true); }

private:
  static void hold(void* self, tavlo::WorkerThread*) {
    auto* b = static_cast<WorkerBlocker*>(self);
    while (!b->released_.load()) std::this_thread::yield();
    b->done_.store(true);
  }
  std::atomic<bool> released_{false};
  std::atomic<bool> done_{false};
  tavlo::ThreadPool::Job job_ = {hold, this, nullptr};
};

// Releases the registry, the databases the test built and the scene databases before the
// framework stops; puts the library's settings and the engine's clock and pool back.
class AnimSceneFramework : public AnimFramework {
protected:
  void SetUp() override {
    AnimFramework::SetUp();
    _sSystem::setClock(&ManualClock::kClock);
    ManualClock::frameAt(0);
  }
  void TearDown() override {
    objects_.clear();
    pelu::AnimDatabase::terminate();
    for (pelu::AnimDatabase* db : built_) db->unlink();
    built_.clear();
    scenes_.release();
    pelu::Environment::_updateMode = 0;
    pelu::Environment::_framePerSecond = 0;
    pelu::Environment::_invSlerpEpsilon = 0.0f;
    _sSystem::setClock(nullptr);
    _sSystem::pThreadPool = nullptr;
    AnimFramework::TearDown();
  }

  // A database of the description that the test owns (not registered).
  pelu::AnimDatabase* built(const peluwriter::AnimationDesc& d) {
    pelu::AnimDatabase* db = peluwriter::build(d);
    EXPECT_NE(db, nullptr) << d.name;
    if (db != nullptr) built_.push_back(db);
    return db;
  }
  // The stream image of the description.
  static Bytes imageOf(const peluwriter::AnimationDesc& d) {
    pelu::AnimDatabase* db = peluwriter::build(d);
    const Bytes bytes = peluwriter::streamOf(db);
    if (db != nullptr) db->unlink();
    return bytes;
  }
  // A scene object the fixture destroys before the databases go.
  pelu::SceneObject* sceneObject(_sSerial::_sSceneDatabase* db, bool perBone = false, unsigned long skeleton = ~0ul,
                                 unsigned long slots = 8, unsigned long rows = 2, unsigned long entries = 4,
                                 _sSceneManager* manager = nullptr) {
    objects_.push_back(std::make_unique<pelu::SceneObject>(manager, db, perBone, skeleton, slots, rows, entries));
    return objects_.back().get();
  }

  SceneMaker scenes_;
  std::vector<pelu::AnimDatabase*> built_;
  std::vector<std::unique_ptr<pelu::SceneObject>> objects_;
};

// The fixture F with the engine's pool of one worker for the test's length.
template <class F>
class OnAWorker : public F {
protected:
  void SetUp() override {
    F::SetUp();
    pool_ = sWorkerPool_create(1);
    ASSERT_NE(pool_, nullptr);
    _sSystem::pThreadPool = pool_;
  }
  void TearDown() override {
    if (pool_ != nullptr) {
      pool_->waitIdle(-1);
      sWorkerPool_destroy(pool_);
    }
    F::TearDown();
  }
  // Polls a request's flag until the worker raises it.
  template <class R>
  static void waitFor(const R& request) {
    while (!request.isFinished()) std::this_thread::yield();
  }

  tavlo::ThreadPool* pool_ = nullptr;
};

}  // namespace anim_scene_test
