// What the motion modules' tests share: the draw modules' fixture (the kit's render fixture,
// the recording global space, the module server with the game's modules and the recording
// module, the data tree's draw pack) with the shared matrix slots cleared and the engine's
// random source seeded; a trunk of one quad leaf running a chain; the leaf's matrix and colour
// after a frame; module records with a calling window.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "game/kit2d_modules/velm_matrix.h"
#include "game/tests/vostmodules/VelmDrawSupport.h"
#include "tools/velkwriter/VelmMotionBlocks.h"

namespace velmmotion_test {

using namespace velkwriter;
using velmdraw_test::mover;
using velmdraw_test::quadLeaf;
using velmdraw_test::trunkOf;

// A record of the module with a window from start to end (negative: open) and record flags.
inline Mom windowed(uint32_t id, Block param, uint32_t flags, float start, float end, int32_t key = -1) {
  Mom m = vostMom(id, std::move(param), key);
  m.momFlags = flags;
  m.startTime = start;
  m.endTime = end;
  return m;
}

// The point p of the leaf's own frame as the matrix places it.
inline KfVector place(const QetMatrix& m, float x, float y, float z) {
  KfVector out;
  const KfVector in{x, y, z, 1.0f};
  QetMatrixCalcPoint(&out, &m, &in);
  return out;
}

class VelmMotionFramework : public velmdraw_test::VelmDrawFramework {
protected:
  void SetUp() override {
    VelmDrawFramework::SetUp();
    _velmSaveMatrix::resetSlots();
    _sRandom::initRandMT(88);
  }
  void TearDown() override {
    _velmSaveMatrix::resetSlots();
    VelmDrawFramework::TearDown();
  }

  // A trunk of one quad leaf running the chain.
  VelkTrunk* chain(std::vector<Mom> moms) { return start(trunkOf({quadLeaf(std::move(moms))})); }
  // n frames.
  void frames(VelkTrunk* t, int n) {
    for (int i = 0; i < n; ++i) frame(t);
  }
  // The leaf's matrix and colour as the last exec pass left them.
  static const QetMatrix& matrixOf(VelkTrunk* t, uint32_t leaf = 0) { return leafOf(t, leaf)->matrix; }
  static const XolColorReal& colourOf(VelkTrunk* t, uint32_t leaf = 0) { return leafOf(t, leaf)->status.color; }
  template <class M>
  static M* mom(VelkTrunk* t, uint32_t k = 0) {
    return moduleOf<M>(t, 0, k);
  }
};

}  // namespace velmmotion_test
