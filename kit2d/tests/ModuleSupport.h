// What the module families' tests share: trunks made by the writer with one branch whose
// leaf control emits its leaves (one by default) at the start and runs the modules under test,
// on a module server that holds the kit's module table as the engine binding registers it;
// the leaf matrices read after each frame; the shared generator seeded per test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/momentum/velm_laws.h"
#include "kit2d/tests/KitRenderSupport.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_trunk.h"
#include "tools/velkwriter/VelkModuleBlocks.h"
#include "tools/velkwriter/VelkWriter.h"

namespace module_test {

using namespace velkwriter;

// One leaf control of kind 9 (nothing drawn) emitting `leaves` leaves at its start, with the
// modules given as its one list.
inline LeafControl moduleLeaf(std::vector<Mom> moms, float leaves = 1.0f, float start = 0.0f) {
  LeafControl l;
  l.resourceType = 9;
  l.inheritRotation = 1;
  l.makeMin = leaves;
  l.startTime = start;
  MomList list;
  list.moms = std::move(moms);
  l.momLists = {list};
  return l;
}

inline VldaWriter moduleTrunk(std::vector<LeafControl> leaves) {
  Branch b;
  b.branchFlags = 1;  // created at the trunk's start
  b.leafControls = std::move(leaves);
  Trunk t;
  t.branches = {b};
  VldaWriter w;
  w.trunks = {t};
  return w;
}

class ModuleFramework : public kitrender_test::KitRenderFramework {
public:
  static constexpr uint32_t kSeed = 20040831;

  void SetUp() override {
    KitRenderFramework::SetUp();
    ZuvoVelostraSystem::initializeMomentums(&server_);
    _sRandom::initRandMT(kSeed);
  }
  void TearDown() override {
    trunks_.clear();
    instances_.clear();
    KitRenderFramework::TearDown();
  }

  // A trunk of step `step` started on the writer's image; the fixture keeps both.
  VelkTrunk* start(const VldaWriter& w, float step = 1.0f) {
    images_.push_back(std::make_unique<Bytes>(w.write().bytes));
    Bytes& image = *images_.back();
    instances_.push_back(
        std::make_unique<VelkDataInst>(QetChunkOf(image.data()), static_cast<uint32_t>(image.size()), false));
    trunks_.push_back(std::make_unique<VelkTrunk>(step));
    VelkTrunk* t = trunks_.back().get();
    EXPECT_EQ(t->Start(instances_.back().get(), 0, nullptr, &server_, nullptr), 1);
    return t;
  }
  // One leaf running the modules.
  VelkTrunk* start(std::vector<Mom> moms, float step = 1.0f) {
    return start(moduleTrunk({moduleLeaf(std::move(moms))}), step);
  }

  static void frame(VelkTrunk* t, float step = 1.0f) {
    t->ServerExec(step);
    t->ServerDraw();
    t->ServerPostExec();
  }

  // The leaf of leaf control `control` with index `index` in its emission (null when none).
  static _velkLeaf* leafOf(VelkTrunk* t, uint32_t index = 0, uint32_t control = 0) {
    if (t->_ppBranch == nullptr || t->_ppBranch[0] == nullptr) return nullptr;
    const _velkBranch* b = t->_ppBranch[0];
    if (b->status.ppLeafList == nullptr || control >= b->status.leafControlNum) return nullptr;
    for (_velkLeaf* l = b->status.ppLeafList[control]; l != nullptr; l = l->status.pNext) {
      if (l->status.madeIndex == index) return l;
    }
    return nullptr;
  }
  // Module i of that leaf's chain.
  template <class M = _velkMomBase>
  static M* chainModule(VelkTrunk* t, uint32_t i = 0, uint32_t index = 0) {
    _velkLeaf* l = leafOf(t, index);
    _velkMomBase* m = l != nullptr ? l->status.pMomentum : nullptr;
    for (uint32_t k = 0; k < i && m != nullptr; ++k) m = m->_pNext;
    return static_cast<M*>(m);
  }
  // The leaf's matrix after a frame.
  static QetMatrix matrixAfter(VelkTrunk* t, float step = 1.0f, uint32_t index = 0) {
    frame(t, step);
    const _velkLeaf* l = leafOf(t, index);
    EXPECT_NE(l, nullptr);
    QetMatrix m;
    QetMatrixInit(&m);
    return l != nullptr ? l->matrix : m;
  }
  // The leaf's translation x, y, z after each of n frames.
  static std::vector<KfVector> translations(VelkTrunk* t, int n, float step = 1.0f, uint32_t index = 0) {
    std::vector<KfVector> out;
    for (int i = 0; i < n; ++i) {
      const QetMatrix m = matrixAfter(t, step, index);
      out.push_back(KfVector{m.m[3], m.m[7], m.m[11], 0.0f});
    }
    return out;
  }
  // Column c of the 3 x 3 part: the leaf's axis c as its matrix carries it (its length is the
  // scale along it).
  static KfVector axis(const QetMatrix& m, int c) { return KfVector{m.m[c], m.m[4 + c], m.m[8 + c], 0.0f}; }
  static float length(const KfVector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

  VelkMomServer server_;
  std::vector<std::unique_ptr<Bytes>> images_;
  std::vector<std::unique_ptr<VelkDataInst>> instances_;
  std::vector<std::unique_ptr<VelkTrunk>> trunks_;
};

// The rotation a module leaves on an identity matrix: M Rz Ry Rx applied to the angles.
inline QetMatrix rotated(int32_t x, int32_t y, int32_t z) {
  QetMatrix m;
  QetMatrixInit(&m);
  QetMatrixRotateXYZ(&m, x, y, z);
  return m;
}

inline void expectMatrixNear(const QetMatrix& a, const QetMatrix& b, float tolerance = 1e-5f,
                             const std::string& what = "") {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << what << " element " << i;
}

}  // namespace module_test
