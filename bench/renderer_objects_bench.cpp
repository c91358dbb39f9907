// The render objects against their plain forms, in one run each:
// - cCourseObject::draw(frustum) over 40 blocks of 50 models (a third of the course in view)
//   against a loop over the same models testing each model's sphere with
//   cArith::cFrustum::isOverlapped and queueing the ones in view (goal: at most 1.2x);
// - iRenderNode::update of a 150-node tree of plain and null nodes against a loop of the same
//   setMul products over an array (goal: at most 1.3x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/RenderNode.h"
#include "kormelin/System.h"

namespace {

constexpr int kBlocks = 40;
constexpr int kModelsPerBlock = 50;
constexpr int kRepeats = 200;

// 40 skeletons of 50 bones, each showing its own one-shape header; the header of bone b of
// block k has its sphere (radius 0.5) at x = 10 k + 0.2 b.
_sSerial::_sSceneDatabase* makeCourse() {
  auto* db = static_cast<_sSerial::_sSceneDatabase*>(_sSerial::_sSceneDatabase::getClassObject()->_create());
  db->setName("bench");
  db->setPlatform(2);
  db->createState(1);
  db->getState(0)->setName("ground");
  db->createShapeHeader(kBlocks * kModelsPerBlock);
  for (int h = 0; h < kBlocks * kModelsPerBlock; ++h) {
    _sSerial::_sShapeHeader* header = db->getShapeHeader(h);
    header->setName(("m" + std::to_string(h)).c_str());
    header->createShape(1);
    header->getShape(0)->state = db->getState(0);
    // Course geometry sits in course coordinates: the sphere carries the place, the bone none.
    const int k = h / kModelsPerBlock, b = h % kModelsPerBlock;
    header->BSphere = {10.0f * static_cast<float>(k) + 0.2f * static_cast<float>(b), 0, 0, 0.5f};
    header->initialize();
  }
  db->createSkeleton(kBlocks);
  for (int k = 0; k < kBlocks; ++k) {
    _sSerial::_sSkeleton* skeleton = db->getSkeleton(k);
    skeleton->createBone(kModelsPerBlock + 1);
    _sSerial::_sBone* root = skeleton->getBone(0);
    root->parentIndex = -1;
    root->blendIndex = -1;
    root->shapeHeaderIndex = -1;
    root->mtxLocal = root->mtxDefault = _sSerial::_sMatrix34::unit;
    _sSerial::_sBone* previous = nullptr;
    for (int b = 0; b < kModelsPerBlock; ++b) {
      _sSerial::_sBone* bone = skeleton->getBone(b + 1);
      bone->parentIndex = 0;
      bone->blendIndex = -1;
      bone->shapeHeaderIndex = k * kModelsPerBlock + b;
      bone->shapeHeader = db->getShapeHeader(k * kModelsPerBlock + b);
      bone->parent = root;
      bone->mtxLocal = bone->mtxDefault = _sSerial::_sMatrix34::unit;
      if (previous == nullptr) root->child = bone; else previous->sibling = bone;
      previous = bone;
    }
  }
  return db;
}

void BM_CourseFrustumDraw(benchmark::State& state) {
  kormelin::System::initializeSystem(0, nullptr);
  _sScene::initialize();
  {
    _sSceneManager scene;
    scene.initialize(10);
    scene.createPacketList(kBlocks * kModelsPerBlock * 4);
    scene.beginPacketList();
    _sSerial::_sSceneDatabase* db = makeCourse();
    cCourseObject course(static_cast<cCourseObject::COURSE_TYPE>(0));
    course.load(db, nullptr);
    // Looking down -z from x = 200, 150 in front of the course: roughly a third of it in view.
    _sCamera camera;
    camera.vPosition = {200, 0, 150};
    camera.vInterest = {200, 0, 0};
    camera.vUp = {0, 1, 0};
    camera.vDirection = {0, 0, -1};
    camera.setLookAt();
    camera.setPerspective(0.8f, 1.0f, 1.0f, 1000.0f);
    cArith::cFrustum frustum;
    frustum.set(&camera);
    uint32_t oursQueued = 0, peerQueued = 0;
    for (auto _ : state) {
      benchCompare(
          state, "course_us",
          [&] {
            const auto start = Clock::now();
            for (int r = 0; r < kRepeats; ++r) {
              _sScene::initializePacket();  // a new frame's packet pool
              scene.beginPacketList();
              course.draw(frustum);
            }
            oursQueued = scene.getPacketNumber();
            return nanosecondsSince(start);
          },
          "plain_us",
          [&] {
            const auto start = Clock::now();
            for (int r = 0; r < kRepeats; ++r) {
              _sScene::initializePacket();
              scene.beginPacketList();
              for (_sModel* model : course.getModels()) {
                const _sSerial::_sVector4d& s = model->getShapeHeader()->BSphere;
                const _sSerial::_sMatrix34* w = model->getWorldMatrix();
                const cArith::cSphere sphere({s.x + w->m[0][3], s.y + w->m[1][3], s.z + w->m[2][3]}, s.w);
                if (frustum.isOverlapped(sphere)) scene.addModel(model);
              }
            }
            peerQueued = scene.getPacketNumber();
            return nanosecondsSince(start);
          },
          kRepeats);
    }
    state.counters["queued"] = oursQueued;
    if (oursQueued != peerQueued) state.SkipWithError("the two loops queued different models");
    course.destroy();
    db->unlink();
    scene.terminate();
  }
  _sScene::terminate();
  kormelin::System::terminateSystem();
}
BENCHMARK(BM_CourseFrustumDraw)->Iterations(3)->Unit(benchmark::kMillisecond);

constexpr int kNodes = 150;
constexpr int kUpdates = 2000;

void BM_RenderNodeUpdate(benchmark::State& state) {
  // A root null node with 30 chains of five nodes, null and plain in turn; every null node
  // carries a small rotation and offset.
  std::unique_ptr<iRenderNode> root(new cRenderNullNode);
  std::vector<cRenderNullNode*> nulls{static_cast<cRenderNullNode*>(root.get())};
  int made = 1;
  while (made < kNodes) {
    iRenderNode* parent = root.get();
    for (int depth = 0; depth < 5 && made < kNodes; ++depth, ++made) {
      iRenderNode* node = nullptr;
      if (depth % 2 == 0) {
        auto* n = new cRenderNullNode;
        _sSerial::_sMatrix34 local = _sSerial::_sMatrix34::unit;
        local.m[0][1] = 0.01f * static_cast<float>(made);
        local.m[1][0] = -0.01f * static_cast<float>(made);
        local.m[0][3] = 0.5f;
        n->setLocalMatrix(local);
        nulls.push_back(n);
        node = n;
      } else {
        node = new cRenderNode;
      }
      parent->addChild(node);
      parent = node;
    }
  }
  // The plain form: each null node's product from its parent null node's result, in the
  // tree's order (plain nodes only pass the pointer on).
  std::vector<int> parentOf(nulls.size(), -1);
  std::vector<_sSerial::_sMatrix34> locals(nulls.size()), worlds(nulls.size());
  for (size_t i = 0; i < nulls.size(); ++i) {
    locals[i] = nulls[i]->getLocalMatrix();
    const iRenderNode* p = nulls[i]->getParent();
    while (p != nullptr && p->getType() != iRenderNode::kTYPE_ID_RENDER_NULL) p = p->getParent();
    for (size_t j = 0; j < i && p != nullptr; ++j) {
      if (nulls[j] == p) parentOf[i] = static_cast<int>(j);
    }
  }
  _sSerial::_sMatrix34 body = _sSerial::_sMatrix34::unit;
  float check = 0.0f;
  for (auto _ : state) {
    benchCompare(
        state, "nodes_us",
        [&] {
          const auto start = Clock::now();
          for (int r = 0; r < kUpdates; ++r) {
            body.m[0][3] = static_cast<float>(r);
            root->update(&body);
          }
          check = root->getWorldMatrix()->m[0][3];
          return nanosecondsSince(start);
        },
        "plain_us",
        [&] {
          const auto start = Clock::now();
          for (int r = 0; r < kUpdates; ++r) {
            body.m[0][3] = static_cast<float>(r);
            for (size_t i = 0; i < nulls.size(); ++i) {
              worlds[i].setMul(parentOf[i] < 0 ? body : worlds[static_cast<size_t>(parentOf[i])], locals[i]);
            }
            benchmark::DoNotOptimize(worlds.data());
          }
          return nanosecondsSince(start);
        },
        kUpdates);
  }
  state.counters["nulls"] = static_cast<double>(nulls.size());
  benchmark::DoNotOptimize(check);
}
BENCHMARK(BM_RenderNodeUpdate)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
