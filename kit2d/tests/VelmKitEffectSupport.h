// What the effect modules' tests share: the particle modules' fixture (render fixture, module
// server with the kit's table, trunks over writer images, one frame as the game runs it) with
// the data tree's effect pack attached instead (slot 0 the ribbon sheet, 1 the model, 2 the
// text table), and the leaves and branches the effect modules run on.
#pragma once

#include <cstring>
#include <vector>

#include "kit2d/momentum/velm_billboard_tail.h"
#include "kit2d/momentum/velm_blur_belt.h"
#include "kit2d/momentum/velm_font_set.h"
#include "kit2d/momentum/velm_line_ex.h"
#include "kit2d/momentum/velm_node_belt.h"
#include "kit2d/momentum/velm_tex_screen.h"
#include "kit2d/momentum/velm_text_box.h"
#include "kit2d/momentum/velm_text_box_easy.h"
#include "kit2d/momentum/velm_thunder.h"
#include "kit2d/tests/VelmKitParticleSupport.h"
#include "tools/mkvelostra/VelmKitEffects.h"
#include "tools/velkwriter/VelmEffectBlocks.h"

namespace velmeffect_test {

using namespace velmparticle_test;

// A text leaf of the pack's table running the modules.
inline LeafControl textLeaf(std::vector<Mom> moms) {
  LeafControl l = sheetLeaf(std::move(moms), mkvelostra::kEffectsSlotText);
  l.resourceType = 4;
  return l;
}

// A branch that follows the first leaf of branch 0 (the model) and runs the module on a sheet
// leaf.
inline Branch followingModel(Mom m) {
  Branch b = branchOf({sheetLeaf({std::move(m)})});
  b.coordMode = 2;
  b.coordBranch = 0;
  b.coordNode = -1;
  b.coordKeepRotation = 1;
  return b;
}
// Branch 0 the model, branch 1 the module following it.
inline VldaWriter onModel(Mom m) { return trunkOf({branchOf({modelLeaf()}), followingModel(std::move(m))}); }

inline QetMatrix translation(float x, float y, float z) {
  QetMatrix m;
  QetMatrixInit(&m);
  QetMatrixTranslateXYZ(&m, x, y, z);
  return m;
}

inline float distance2(float ax, float ay, float az, float bx, float by, float bz) {
  return (ax - bx) * (ax - bx) + (ay - by) * (ay - by) + (az - bz) * (az - bz);
}

// The bytes of n vertices, for comparing whole arrays.
inline std::vector<unsigned char> bytesOf(const XolTextureVertex* v, size_t n) {
  std::vector<unsigned char> out(n * sizeof(XolTextureVertex));
  if (v != nullptr && n != 0) std::memcpy(out.data(), v, out.size());
  return out;
}

class VelmEffectFramework : public VelmParticleFramework {
protected:
  void SetUp() override {
    VelmParticleFramework::SetUp();
    pack_ = mkvelostra::velmKitEffectsPack();
  }
  // The trunk's coordinate (every top leaf's parent) moved to the point.
  static void moveTo(VelkTrunk* t, float x, float y, float z = 0.0f) { t->_status.matrix = translation(x, y, z); }
};

}  // namespace velmeffect_test
