// What the material and particle modules' tests share: the motion modules' fixture over the
// data tree's material pack (slot 7 white, 8 the streak, 9 the cell sheet), a trunk at any
// step, the kit's random sources at a known start, and the vertices the default manager
// queued this frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/zirn_primitive.h"
#include "game/tests/kit2d_modules/VelmMotionSupport.h"
#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/tests/VelmKitParticleSupport.h"
#include "tools/mkvelostra/VelmMaterial.h"
#include "tools/velkwriter/VelmMaterialBlocks.h"

namespace velmmaterial_test {

using namespace velmmotion_test;
using velmparticle_test::fnv;
using velmparticle_test::seedRandom;
using velmdraw_test::colourer;
using kitrender_test::Vertex;

constexpr int32_t kWhite = static_cast<int32_t>(mkvelostra::kMaterialWhiteSlot);
constexpr int32_t kStreak = static_cast<int32_t>(mkvelostra::kMaterialStreakSlot);
constexpr int32_t kSheet = static_cast<int32_t>(mkvelostra::kMaterialRippleSlot);

// A quad leaf on the slots (the first is its texture) running the modules.
inline LeafControl leafOn(std::vector<int32_t> slots, std::vector<Mom> moms) {
  LeafControl l = quadLeaf(std::move(moms), -24.0f, -24.0f, 24.0f, 24.0f, slots.empty() ? kWhite : slots[0]);
  l.resources.clear();
  for (int32_t s : slots) l.resources.push_back(ResourceRef{s});
  return l;
}

class VelmMaterialFramework : public VelmMotionFramework {
protected:
  void SetUp() override {
    VelmMotionFramework::SetUp();
    pack_ = mkvelostra::velmMaterialPack();
    seedRandom(89);
    velmSetAllocationLimit(UINT64_MAX);
  }
  void TearDown() override {
    velmSetAllocationLimit(UINT64_MAX);
    VelmMotionFramework::TearDown();
  }

  // A trunk of step `step` running the leaves.
  VelkTrunk* leavesAt(float step, std::vector<LeafControl> leaves) {
    trunks_.push_back(std::make_unique<VelkTrunk>(step));
    VelkTrunk* t = trunks_.back().get();
    EXPECT_EQ(t->Start(load(trunkOf(std::move(leaves))), 0, nullptr, &server_, nullptr), 1);
    return t;
  }
  // One white quad leaf running the chain at the step.
  VelkTrunk* chainAt(float step, std::vector<Mom> moms) { return leavesAt(step, {leafOn({kWhite}, std::move(moms))}); }
  void frameAt(VelkTrunk* t, float step) {
    beginFrame();
    t->ServerExec(step);
    t->ServerDraw();
    t->ServerPostExec();
    endFrame();
  }
  // The vertices of every primitive packet of this frame, in order.
  std::vector<Vertex> queued() const {
    std::vector<Vertex> out;
    for (const scenePacket* p : quads()) {
      const std::vector<Vertex> v = vertices(p);
      out.insert(out.end(), v.begin(), v.end());
    }
    return out;
  }
  // The bytes of every primitive packet's vertices, each packet at its own vertex size: a
  // second batch without texture holds smaller vertices than the textured ones, and reading
  // those as textured ones hashed the bytes past its list.
  uint32_t frameHash() const {
    uint32_t h = 2166136261u;
    for (const scenePacket* p : quads()) {
      const uint32_t size =
          p->pAttribute != nullptr ? _sPrimitive::getVertexSize(p->pAttribute->ulVertexFormat) : sizeof(Vertex);
      h = fnv(h, p->pVertexList, size_t{size} * p->usVertexNumber);
    }
    return h;
  }
  static uint16_t leafFlags(VelkTrunk* t) { return leafOf(t)->status.flags; }
};

}  // namespace velmmaterial_test
