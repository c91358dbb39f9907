// What the draw modules' tests share: the kit's render fixture (the engine's work buffer, a
// default scene manager read back by its packets, its environment) with a deletion list of
// 4096 slots as the game sets the kit up, the recording global space installed, a module
// server with the game's draw modules and the recording module (id 9, which moves and colours
// its leaf), a data instance over a writer image with the data tree's draw pack attached,
// trunks on it, and one frame as the game runs it: exec, draw, post-exec, the kit's deletion
// pass, the engine's next frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/tests/fakes/GlobalSpaceFakes.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/VostModuleTable.h"
#include "game/vostmodules/velm_primitive_draw_mask.h"
#include "kit2d/tests/KitRenderSupport.h"
#include "kit2d/tests/fakes/RecordingMomentum.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_trunk.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace velmdraw_test {

using namespace velkwriter;
using kitrender_test::Vertex;
using kit2dtest::RecordingMomentum;

constexpr uint32_t kMoverId = 9;
constexpr uint32_t kDeleteSlots = 4096;

// A recording module that moves its leaf by (x, y) every Exec.
inline Mom mover(float x, float y) {
  Mom m;
  m.momId = kMoverId;
  m.controlId = -1;
  m.param.words = {RecordingMomentum::kMove, floatWord(x), floatWord(y), 0};
  return m;
}
// One that sets the leaf colour every Exec.
inline Mom colourer(float r, float g, float b, float a) {
  Mom m;
  m.momId = kMoverId;
  m.controlId = -1;
  m.param.words = {RecordingMomentum::kColour, 0, 0, 0, floatWord(r), floatWord(g), floatWord(b), floatWord(a)};
  return m;
}

// A quad leaf (kind 8) of the pack's slot, drawing nothing of its own, its authored rectangle
// (x0, y0) to (x1, y1), running the modules.
inline LeafControl quadLeaf(std::vector<Mom> moms, float x0 = -24.0f, float y0 = -24.0f, float x1 = 24.0f,
                            float y1 = 24.0f, int32_t slot = 0) {
  LeafControl l;
  l.leafFlags = 0x2;
  l.resourceType = 8;
  l.inheritRotation = 1;
  l.quadLeft = x0;
  l.quadBottom = y0;
  l.quadRight = x1;
  l.quadTop = y1;
  l.resources = {ResourceRef{slot}};
  MomList list;
  list.moms = std::move(moms);
  l.momLists = {list};
  return l;
}
// An object leaf (kind 0) of the pack's shapes.
inline LeafControl objectLeaf(std::vector<Mom> moms) {
  LeafControl l;
  l.resourceType = 0;
  l.inheritRotation = 1;
  l.resources = {ResourceRef{1}};
  MomList list;
  list.moms = std::move(moms);
  l.momLists = {list};
  return l;
}
inline VldaWriter trunkOf(std::vector<LeafControl> leaves, int32_t sortGroup = 0) {
  Branch b;
  b.branchFlags = 1;
  b.sortGroup = sortGroup;
  b.leafControls = std::move(leaves);
  Trunk t;
  t.branches = {b};
  VldaWriter w;
  w.trunks = {t};
  return w;
}

class VelmDrawFramework : public kitrender_test::KitRenderFramework {
protected:
  void SetUp() override {
    KitRenderFramework::SetUp();
    XolContainer::Init(kDeleteSlots);
    iVostGlobalSpace::install(&space_);
    ASSERT_EQ(vostAttachModules(&server_), 13);
    RecordingMomentum::log = nullptr;
    RecordingMomentum::Attach(&server_, {kMoverId});
    PrimitiveDrawCallbackTable::reset();
    _velmPrimitiveDrawMask::_sMaskInfo = PrimitiveDrawMaskInfo{};
    pack_ = mkvelostra::velmDrawPack();
  }
  void TearDown() override {
    trunks_.clear();
    instances_.clear();
    XolContainer::DeleteAll();
    EXPECT_EQ(space_.drawObjects, 0) << "quad batches or model sets outlived the deletion list";
    EXPECT_TRUE(space_.entries.empty()) << "modules left entries behind";
    iVostGlobalSpace::install(nullptr);
    PrimitiveDrawCallbackTable::reset();
    _velmPrimitiveDrawMask::_sMaskInfo = PrimitiveDrawMaskInfo{};
    KitRenderFramework::TearDown();
  }

  // Back to no trunk and no instance (between the cases of a table).
  void reset() {
    trunks_.clear();
    instances_.clear();
    images_.clear();
    XolContainer::DeleteAll();
    EXPECT_TRUE(space_.entries.empty());
    beginFrame();
  }

  // A data instance over the writer's image with the draw pack attached (kept by the fixture).
  VelkDataInst* load(const VldaWriter& writer) {
    images_.push_back(std::make_unique<Bytes>(writer.write().bytes));
    Bytes& image = *images_.back();
    instances_.push_back(
        std::make_unique<VelkDataInst>(QetChunkOf(image.data()), static_cast<uint32_t>(image.size()), false));
    VelkDataInst* inst = instances_.back().get();
    Bytes pack = pack_;
    EXPECT_EQ(inst->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 1u);
    return inst;
  }
  // A trunk of step 1 on trunk n of the instance.
  VelkTrunk* start(VelkDataInst* inst, unsigned long n = 0) {
    trunks_.push_back(std::make_unique<VelkTrunk>(1.0f));
    VelkTrunk* t = trunks_.back().get();
    EXPECT_EQ(t->Start(inst, n, nullptr, &server_, nullptr), 1);
    return t;
  }
  VelkTrunk* start(const VldaWriter& writer) { return start(load(writer)); }

  // One game frame: the manager's list and the work buffer begun afresh (what the previous
  // frame queued is gone), the trunk's exec, draw and post-exec, the kit's deletion pass and
  // the engine's frame count advanced. The frame's packets stay readable until the next.
  void frame(VelkTrunk* t) {
    beginFrame();
    t->ServerExec(1.0f);
    t->ServerDraw();
    t->ServerPostExec();
    endFrame();
  }
  void beginFrame() {
    for (_sSceneManager* m : managers_) m->beginPacketList();
    _sPrimitive::reset();
  }
  static void endFrame() {
    XolContainer::DeleteCheck();
    ++_sSystem::ulCount;
  }

  // The primitive packets the default manager queued this frame.
  std::vector<const scenePacket*> quads() const { return primitives(defaultManager_); }
  // The model packets of a manager.
  static std::vector<const scenePacket*> models(const _sSceneManager* m) {
    std::vector<const scenePacket*> out;
    for (uint32_t i = 0; i < m->getPacketNumber(); ++i) {
      const scenePacket* p = m->getPacketList()[i];
      if (p->ulType == scenePacket::kTYPE_MODEL) out.push_back(p);
    }
    return out;
  }

  // The first leaf of leaf control i of the trunk's first branch, or null.
  static _velkLeaf* leafOf(VelkTrunk* t, uint32_t i = 0) {
    if (t->_ppBranch == nullptr || t->_ppBranch[0] == nullptr) return nullptr;
    const _velkBranch* b = t->_ppBranch[0];
    if (b->status.ppLeafList == nullptr || i >= b->status.leafControlNum) return nullptr;
    return b->status.ppLeafList[i];
  }
  // Module k of that leaf's chain, as the class.
  template <class M>
  static M* moduleOf(VelkTrunk* t, uint32_t leaf, uint32_t k) {
    _velkLeaf* l = leafOf(t, leaf);
    if (l == nullptr) return nullptr;
    _velkMomBase* m = l->status.pMomentum;
    for (uint32_t i = 0; i < k && m != nullptr; ++i) m = m->_pNext;
    return dynamic_cast<M*>(m);
  }

  vosttest::RecordingGlobalSpace space_;
  VelkMomServer server_;
  Bytes pack_;
  std::vector<std::unique_ptr<Bytes>> images_;
  std::vector<std::unique_ptr<VelkDataInst>> instances_;
  std::vector<std::unique_ptr<VelkTrunk>> trunks_;
};

}  // namespace velmdraw_test
