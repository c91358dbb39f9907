// What the particle modules' tests share: the kit's render fixture (a default scene manager
// read back by its packets, its environment and kit camera over the fixture's camera), a
// module server holding the kit's module table, data instances over writer images with the
// data tree's particle pack attached, trunks on them, one frame as the game runs it, the
// modules of a leaf, and the two random sources put into a known state.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/momentum/velm_particle_billboard.h"
#include "kit2d/momentum/velm_particle_billboard_ex.h"
#include "kit2d/momentum/velm_particle_billboard_pv.h"
#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/momentum/velm_sparkling_tail.h"
#include "kit2d/tests/KitRenderSupport.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_trunk.h"
#include "tools/mkvelostra/VelmKitParticles.h"
#include "tools/velkwriter/VelmParticleBlocks.h"

namespace velmparticle_test {

using namespace velkwriter;
using kitrender_test::Vertex;

// The kit table's shared "Auto" sequence back at its first value, whatever drew from it
// before: one read tells where the index stands (the table is a permutation), and the reads
// that complete the round bring it back to 0.
inline void resetEasyRndAuto() {
  const float first = _velkGetEasyRndFloatAuto();
  uint32_t at = 0;
  for (uint32_t i = 0; i < 256; ++i) {
    if (static_cast<float>(effrndtable[i]) / 256.0f == first) at = i;
  }
  for (uint32_t i = at; i % 256 != 0; ++i) _velkGetEasyRndFloatAuto();
}

// Both random sources at a known start.
inline void seedRandom(uint32_t seed = 5489) {
  _sRandom::initRandMT(seed);
  resetEasyRndAuto();
}

// A module record of the id over the block, inside [start, end] (a negative end is open).
inline Mom module(uint32_t id, Block block, float start = 0.0f, float end = -1.0f, uint32_t flags = 0) {
  Mom m;
  m.momId = id;
  m.controlId = -1;
  m.momFlags = flags;
  m.startTime = start;
  m.endTime = end;
  m.param = std::move(block);
  return m;
}

// A texture leaf of the pack's sheet (slot 0) drawing nothing of its own, running the modules.
inline LeafControl sheetLeaf(std::vector<Mom> moms, int32_t slot = 0) {
  LeafControl l;
  l.leafFlags = 0x2;
  l.inheritRotation = 1;
  l.resourceType = 8;
  l.resources = {ResourceRef{slot}};
  MomList list;
  list.moms = std::move(moms);
  l.momLists = {list};
  return l;
}

// An object leaf of the pack's model (slot 1).
inline LeafControl modelLeaf() {
  LeafControl l;
  l.inheritRotation = 1;
  l.resourceType = 0;
  l.resources = {ResourceRef{1}};
  l.momLists = {MomList{}};
  return l;
}

inline VldaWriter trunkOf(std::vector<Branch> branches) {
  Trunk t;
  t.branches = std::move(branches);
  VldaWriter w;
  w.trunks = {t};
  return w;
}
inline Branch branchOf(std::vector<LeafControl> leaves) {
  Branch b;
  b.branchFlags = 1;
  b.leafControls = std::move(leaves);
  return b;
}
// One trunk, one branch, one leaf of the sheet running the module.
inline VldaWriter oneModule(Mom m) { return trunkOf({branchOf({sheetLeaf({std::move(m)})})}); }

// A block with its last bytes cut (a block shorter than its layout); the lists it names past
// the cut go with them.
inline Block shortened(Block b, uint32_t bytes) {
  const size_t words = b.words.size() - bytes / 4;
  b.words.resize(words);
  Block out;
  out.words = b.words;
  for (size_t i = 0; i < b.linkWords.size(); ++i) {
    if (b.linkWords[i] < words) out.link(b.linkWords[i], b.blocks[i]);
  }
  return out;
}

class VelmParticleFramework : public kitrender_test::KitRenderFramework {
protected:
  void SetUp() override {
    KitRenderFramework::SetUp();
    XolContainer::Init(4096);
    ZuvoVelostraSystem::initializeMomentums(&server_);
    pack_ = mkvelostra::velmKitParticlesPack();
    lookFrom(0.0f, 0.0f, 300.0f);
    seedRandom();
    velmSetAllocationLimit(UINT64_MAX);
  }
  void TearDown() override {
    trunks_.clear();
    instances_.clear();
    XolContainer::DeleteAll();
    velmSetAllocationLimit(UINT64_MAX);
    KitRenderFramework::TearDown();
  }

  // The fixture's camera at the eye looking at the target (y up unless told).
  void lookFrom(float x, float y, float z, float tx = 0.0f, float ty = 0.0f, float tz = 0.0f,
                _sSerial::_sVector3d up = {0.0f, 1.0f, 0.0f}) {
    defaultCamera_.vPosition = {x, y, z};
    defaultCamera_.vInterest = {tx, ty, tz};
    const float dx = tx - x, dy = ty - y, dz = tz - z;
    const float l = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (l > 0.0f) defaultCamera_.vDirection = {dx / l, dy / l, dz / l};
    defaultCamera_.vUp = up;
    defaultCamera_.setLookAt();
  }
  // No current camera in the environment (the kit camera stays filed).
  void dropCamera() { env_->_pCurrentCamera = nullptr; }

  // A data instance over the writer's image with the particle pack attached (kept).
  VelkDataInst* load(const VldaWriter& writer) {
    images_.push_back(std::make_unique<Bytes>(writer.write().bytes));
    Bytes& image = *images_.back();
    instances_.push_back(
        std::make_unique<VelkDataInst>(QetChunkOf(image.data()), static_cast<uint32_t>(image.size()), false));
    VelkDataInst* inst = instances_.back().get();
    packs_.push_back(std::make_unique<Bytes>(pack_));
    Bytes& pack = *packs_.back();
    EXPECT_EQ(inst->AttachResource(QetChunkOf(pack.data()), static_cast<uint32_t>(pack.size()), 0), 1u);
    return inst;
  }
  VelkTrunk* start(const VldaWriter& writer, XolObject3D* coordObject = nullptr) {
    VelkDataInst* inst = load(writer);
    trunks_.push_back(std::make_unique<VelkTrunk>(1.0f));
    VelkTrunk* t = trunks_.back().get();
    EXPECT_EQ(t->Start(inst, 0, coordObject, &server_, nullptr), 1);
    return t;
  }
  // Back to no trunk and no instance.
  void reset() {
    trunks_.clear();
    instances_.clear();
    XolContainer::DeleteAll();
    beginFrame();
  }

  // One game frame of the step: the manager's packets and the work buffer begun afresh, the
  // trunk's exec, draw and post-exec. The frame's packets stay readable until the next.
  void frame(VelkTrunk* t, float step = 1.0f) {
    beginFrame();
    t->ServerExec(step);
    t->ServerDraw();
    t->ServerPostExec();
    XolContainer::DeleteCheck();
    ++_sSystem::ulCount;
  }
  void frames(VelkTrunk* t, int n, float step = 1.0f) {
    for (int i = 0; i < n; ++i) frame(t, step);
  }
  void beginFrame() {
    // The frame's packet pool and every manager's list begun afresh, as the engine's frame does.
    _sScene::initializePacket();
    for (_sSceneManager* m : managers_) m->beginPacketList();
    // The environment's end-of-frame callback hands the packet table back.
    XolEnv::DrawAllPrimitive(env_);
    _sPrimitive::reset();
  }

  // The primitive packets of this frame and their vertices.
  std::vector<const scenePacket*> packets() const { return primitives(defaultManager_); }
  std::vector<Vertex> allVertices() const {
    std::vector<Vertex> out;
    for (const scenePacket* p : packets()) {
      const std::vector<Vertex> v = vertices(p);
      out.insert(out.end(), v.begin(), v.end());
    }
    return out;
  }

  // The leaf of leaf control i of branch b.
  static _velkLeaf* leafOf(VelkTrunk* t, uint32_t i = 0, uint32_t b = 0) {
    if (t->_ppBranch == nullptr || b >= t->_branchNum || t->_ppBranch[b] == nullptr) return nullptr;
    const _velkBranch* br = t->_ppBranch[b];
    if (br->status.ppLeafList == nullptr || i >= br->status.leafControlNum) return nullptr;
    return br->status.ppLeafList[i];
  }
  template <class M>
  static M* moduleOf(VelkTrunk* t, uint32_t leaf = 0, uint32_t b = 0, uint32_t k = 0) {
    _velkLeaf* l = leafOf(t, leaf, b);
    if (l == nullptr) return nullptr;
    _velkMomBase* m = l->status.pMomentum;
    for (uint32_t i = 0; i < k && m != nullptr; ++i) m = m->_pNext;
    return dynamic_cast<M*>(m);
  }

  VelkMomServer server_;
  Bytes pack_;
  std::vector<std::unique_ptr<Bytes>> images_;
  std::vector<std::unique_ptr<Bytes>> packs_;
  std::vector<std::unique_ptr<VelkDataInst>> instances_;
  std::vector<std::unique_ptr<VelkTrunk>> trunks_;
};

// The particles of a PV or tail module's active list, newest first.
inline std::vector<const VelmParticlePV*> activeOf(const VelmParticlePVCore* m) {
  std::vector<const VelmParticlePV*> out;
  for (const VelmParticlePV* p = m != nullptr ? m->_pActive : nullptr; p != nullptr; p = p->next) out.push_back(p);
  return out;
}
inline std::vector<const _velmParticleBillboardEx::_stParticle*> activeOf(const _velmParticleBillboardEx* m) {
  std::vector<const _velmParticleBillboardEx::_stParticle*> out;
  for (auto* p = m != nullptr ? m->_pActive : nullptr; p != nullptr; p = p->next) out.push_back(p);
  return out;
}

// FNV-1a over bytes.
inline uint32_t fnv(uint32_t hash, const void* data, size_t n) {
  const auto* b = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 16777619u;
  return hash;
}

}  // namespace velmparticle_test
