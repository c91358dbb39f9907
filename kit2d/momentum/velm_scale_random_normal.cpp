// Module 43: step x a drawn vector; mode 3 draws again every later frame that has a step.
#include "kit2d/momentum/velm_scale_random_normal.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Scales by a randomly drawn vector times the step. The vector stays in _vDrawn between frames,
// and the scale is formed from it anew on each ExecCallingNow, so a redraw takes full effect in
// the same frame.
constexpr uint32_t kModeAt = 24;
// This flag follows the mode directly, as the block has no counter kind between them.
constexpr uint32_t kUniformAt = 28;

}  // namespace

_velkMomBase* _velmScaleRandomNormal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmScaleRandomNormal(t, b, l);
}

_velmScaleRandomNormal::_velmScaleRandomNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmScaleRandomNormal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _vDrawn =
      VelmRandom(*this, _pMomParam.wordS32(kModeAt)).drawVector(_pMomParam, 0, 12, _pMomParam.word(kUniformAt) != 0);
  VelmSetActive(*this);
}

void _velmScaleRandomNormal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  // While the bit is clear, the vector just drawn by ExecCalling1st is used as it is; only later
  // calls can draw again.
  if (VelmRedraws(_pMomParam.wordS32(kModeAt), (_flags & kVelmFlagBit0) != 0, step)) {
    _vDrawn = VelmRandom(*this, 3).drawVector(_pMomParam, 0, 12, _pMomParam.word(kUniformAt) != 0);
  }
  // A drawn component of 1.5 at step 2 gives 3, whatever the scale was before.
  _vScale = VelmScaled(_vDrawn, step);
  _flags |= kVelmFlagBit0;
}

void _velmScaleRandomNormal::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmScaleRandomNormal::Exec(QetMatrix* m, float) { VelmScaleExec(*this, m, _vScale); }
