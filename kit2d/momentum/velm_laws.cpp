// The value modules' shared laws.
#include "kit2d/momentum/velm_laws.h"

#include "engine/math/zirn_random_core.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_trunk.h"

// Supplies the arithmetic that value modules share: block checks, sine shapes, random draws, goal
// curves and goal positions. Random values go through a VelmRandom, which fixes its seed when
// built, and the helpers above it give each value its own k. For translate goals, VelmGoalStart
// and VelmGoalEnd bring both ends of a move into the frame VelmGoalApply works in; blending
// between them is left to the caller.
bool VelmCheckBlock(_velkMomBase& m, uint32_t bytes) {
  if (m.GetParamSize() >= bytes) return false;
  VelmMarkBadData(m);
  return true;
}

void VelmTranslateDraw(_velkMomBase& m, QetMatrix* matrix, const KfVector& v, uint32_t typeAt) {
  // The draw-only bit is not tested here, unlike in VelmTranslateExec, so the draw side gets the
  // vector for every type.
  if (!VelmActive(m) || VelmBadData(m)) return;
  m.CalcTranslateVectorDraw(matrix, VelmTransType(m._pMomParam.wordS32(typeAt)), &v,
                            static_cast<long>(m._pMomParam.word(typeAt + 4)));
}

VelmSinShape VelmSinShapeOf(float period, const KfVector& first, const KfVector& second) {
  VelmSinShape s;
  // Period 60 with extremes 10 and 4 gives 6 degrees per counter unit, centre 7 and amplitude 3,
  // and swapping the extremes changes nothing. Period 0 gives an infinite speed, which VelmSinAt
  // answers with 0.
  s.speed = 360.0f / period;
  s.centre = KfVector{(first.x + second.x) * 0.5f, (first.y + second.y) * 0.5f, (first.z + second.z) * 0.5f, 0.0f};
  s.amplitude = KfVector{std::fabs(first.x - second.x) * 0.5f, std::fabs(first.y - second.y) * 0.5f,
                         std::fabs(first.z - second.z) * 0.5f, 0.0f};
  return s;
}

VelmSinShape VelmBlockSinShape(const _velqMomParam& b) {
  return VelmSinShapeOf(b.wordF32(0), KfVector{b.wordF32(4), b.wordF32(12), b.wordF32(20), 0.0f},
                        KfVector{b.wordF32(8), b.wordF32(16), b.wordF32(24), 0.0f});
}

// ---- Random modes ----

VelmRandom::VelmRandom(const _velkMomBase& m, int32_t mode) : _mode(mode), _base(0) {
  if (mode != 0 && mode != 1) return;
  // Counter 12.7 and leaf index 3 give base 15, so the value with k = 2 looks up 17.
  const float counter = mode == 0 ? m.GetMyCounter() : m.GetBranchCounter();
  const uint32_t index = m._pLeafStatus != nullptr ? m._pLeafStatus->madeIndex : 0u;
  // The seed wraps in 32 bits; only its low 8 bits pick the entry.
  _base = static_cast<uint32_t>(QetTruncToInt32(counter)) + index;
}

float VelmRandom::draw(uint32_t k, float lo, float hi) const {
  float r;
  switch (_mode) {
    case 0:
    case 1:
      r = _velkGetEasyRndFloat(_base + k);
      break;
    case 2:
    case 3:
      r = _sRandom::getRandMT_F32();
      break;
    default:
      // An unknown mode gives 0 even where the range excludes 0, and takes nothing from the shared
      // generator.
      return 0.0f;
  }
  return lo + (hi - lo) * r;
}

KfVector VelmRandom::drawVector(const _velqMomParam& block, uint32_t lowAt, uint32_t highAt, bool uniform) const {
  if (uniform) {
    const float u = draw(0, block.wordF32(lowAt), block.wordF32(highAt));
    return KfVector{u, u, u, 0.0f};
  }
  KfVector v;
  // Separate statements fix the order z, y, x. In modes 2 and 3 each draw takes the generator's
  // next number, so reordering them would change the vector; in modes 0 and 1 only k matters.
  v.z = draw(2, block.wordF32(lowAt + 8), block.wordF32(highAt + 8));
  v.y = draw(1, block.wordF32(lowAt + 4), block.wordF32(highAt + 4));
  v.x = draw(0, block.wordF32(lowAt), block.wordF32(highAt));
  v.w = 0.0f;
  return v;
}

VelmSinDraw VelmDrawSin(const VelmRandom& r, const _velqMomParam& b, bool uniform) {
  VelmSinDraw d;
  d.period = r.draw(0, b, 0);
  // The uniform form makes four draws in all against eight, so in modes 2 and 3 it also leaves the
  // shared generator at a different point for whoever draws next.
  if (uniform) {
    const float second = r.draw(1, b, 16);
    const float first = r.draw(2, b, 8);
    d.second = KfVector{second, second, second, 0.0f};
    d.first = KfVector{first, first, first, 0.0f};
    d.phase = r.draw(3, b, 56);
    return d;
  }
  d.second.z = r.draw(3, b, 48);
  d.second.y = r.draw(2, b, 32);
  d.second.x = r.draw(1, b, 16);
  d.second.w = 0.0f;
  d.first.z = r.draw(6, b, 40);
  d.first.y = r.draw(5, b, 24);
  d.first.x = r.draw(4, b, 8);
  d.first.w = 0.0f;
  d.phase = r.draw(7, b, 56);
  return d;
}

// ---- Goal curves ----

float VelmGoalCurve(int32_t curve, int32_t ease, float exponent, float t) {
  switch (curve) {
    case 0:
      return t;
    case 1: {
      // At t = 0.5 the angle is 45 degrees, or 8192 units: the weight is about 0.707, or 0.293
      // with the ease flag.
      const int32_t a = QetTruncToInt32(t * 90.0f * kQetDegreeToAngle);
      return ease != 0 ? 1.0f - VelmAngleCos(a) : VelmAngleSin(a);
    }
    case 2:
      // With t = 0.5 and exponent 2 the weight is 0.25 with the ease flag and 0.75 without.
      return ease != 0 ? std::pow(t, exponent) : 1.0f - std::pow(1.0f - t, exponent);
    default:
      return 0.0f;
  }
}

bool VelmCheckGoalBlock(_velkMomBase& m, uint32_t blockBytes) {
  // VelmCheckBlock answers true for an unusable block, this function true for a usable one. The
  // size is checked before the list at word 0 is read.
  if (VelmCheckBlock(m, blockBytes)) return false;
  if (VelkRecordList(m._pMomParam, 0).count() != 0) return true;
  VelmMarkBadData(m);
  return false;
}

// ---- Translate goal positions ----

KfVector VelmGoalStart(const QetMatrix* matrix, int32_t mode, int32_t previousRelative, const KfVector& start) {
  KfVector s = start;
  if (matrix == nullptr) return s;
  // VelmGoalApply translates by the output in mode 0 and sets it as the position otherwise, so a
  // start kept from the other kind must be converted. Under a translation of (10, 0, 0), (2, 0, 0)
  // becomes (12, 0, 0) here, and the branch below turns (12, 0, 0) back into (2, 0, 0).
  if (mode != 0 && previousRelative != 0) {
    QetMatrixCalcPoint(&s, matrix, &start);
  } else if (mode == 0 && previousRelative == 0) {
    QetMatrix inverse;
    QetMatrixInvert(&inverse, matrix);
    QetMatrixCalcPoint(&s, &inverse, &start);
  }
  s.w = 0.0f;
  return s;
}

KfVector VelmGoalEnd(const _velkMomBase& m, const QetMatrix* matrix, int32_t mode, int32_t node, const KfVector& goal) {
  KfVector e = goal;
  e.w = 0.0f;
  if (matrix == nullptr) return e;
  // Only the translation is added, so the matrix's rotation and scale do not affect the goal's
  // offset.
  if (mode == 2) {
    e.x += matrix->m[3];
    e.y += matrix->m[7];
    e.z += matrix->m[11];
    return e;
  }
  if (mode != -1 || m._pBranchStatus == nullptr || m._pBranchStatus->pTopObject == nullptr) return e;
  const bool followsTrunk = m._pBranchStatus->pBranchControl && m._pBranchStatus->pBranchControl.coordMode() == 1 &&
                            m._pTrunkStatus != nullptr;
  QetMatrix nodeMatrix;
  if (m._pBranchStatus->pTopObject->GetNodeConverted(&nodeMatrix, followsTrunk ? &m._pTrunkStatus->matrix : matrix,
                                                     node) == 0) {
    // A failed node lookup falls back to the plain goal value, as a branch without an object does.
    return e;
  }
  QetMatrixCalcPoint(&e, &nodeMatrix, &goal);
  e.w = 0.0f;
  return e;
}

void VelmGoalApply(QetMatrix* matrix, int32_t mode, const KfVector& output) {
  if (matrix == nullptr) return;
  if (mode == 0) {
    QetMatrixTranslate(matrix, &output);
  } else {
    QetMatrixSetTranslate(matrix, &output);
  }
}

// ---- Random goals ----

VelmGoalDraw VelmDrawGoal(const VelmRandom& r, const _velqMomParam& goal, bool uniform) {
  VelmGoalDraw d;
  // The duration must be drawn before the call below, which draws the rest and is shared with mode
  // 3's redraw.
  d.duration = r.draw(0, goal, 28);
  VelmRedrawGoal(r, goal, &d, uniform);
  return d;
}

void VelmRedrawGoal(const VelmRandom& r, const _velqMomParam& goal, VelmGoalDraw* out, bool uniform) {
  if (uniform) {
    const float v = r.draw(1, goal, 0);
    out->value = KfVector{v, v, v, 0.0f};
  } else {
    out->value.z = r.draw(3, goal, 16);
    out->value.y = r.draw(2, goal, 8);
    out->value.x = r.draw(1, goal, 0);
    out->value.w = 0.0f;
  }
  // The exponent is drawn whatever the curve, so the number of draws does not depend on the goal's
  // curve.
  out->exponent = r.draw(4, goal, 36);
}
