// Module 9: the spline.
#include "kit2d/momentum/velm_translate_spline.h"

#include <memory>
#include <new>

#include "engine/math/zirn_color.h"
#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_mom_lib.h"

namespace {

// Carries a leaf along a curve through timed keys. The constructor validates the key list and
// resolves the translate type, ExecCalling1st builds the spline, and ExecCallingNow samples it
// into _vValue at the block's counter. Exec or Draw then applies that value, and Draw can add a
// debug picture of the curve.
constexpr uint32_t kCounterAt = 4;
constexpr uint32_t kTypeAt = 8;
constexpr uint32_t kWordAt = 12;

}  // namespace

int32_t _velmTranslateSpline::EffectiveType(int32_t authored) {
  if (authored == 0) return TRANS_VEC_SET;
  if (authored == -1) return TRANS_VEC_LOCAL;
  return authored;
}

_velmTranslateSpline::_velmTranslateSpline(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  // Done before the early returns, so the matrix is initialised even when the block is rejected.
  QetMatrixInit(&_debugMatrix);
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  // One key spans no segment, so a list shorter than two is marked as bad data.
  if (VelkRecordList(_pMomParam, 0).count() < 2) {
    VelmMarkBadData(*this);
    return;
  }
  _type = EffectiveType(_pMomParam.wordS32(kTypeAt));
  VelmMarkDrawType(*this, _type, kVelmFlagBit0);
  // Debug display needs the draw state even when the translate type does not ask for it, because
  // Draw also shows the curve.
  if (IsDebug() != 0) _callState |= kVelkMomDraws;
}

_velkMomBase* _velmTranslateSpline::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTranslateSpline(t, b, l);
}

float _velmTranslateSpline::duration() const {
  const VelkRecordList keys(_pMomParam, 0);
  float sum = 0.0f;
  for (uint32_t i = 0; i < keys.count(); ++i) sum += keys.record(i, kKeyBytes).wordF32(0);
  return sum;
}

void _velmTranslateSpline::ExecCalling1st(QetMatrix* m, float) {
  if (VelmInert(*this)) return;
  const VelkRecordList keys(_pMomParam, 0);
  const uint32_t n = keys.count();
  std::unique_ptr<QetInterpolationKBSpline::Key[]> array(new (std::nothrow) QetInterpolationKBSpline::Key[n]());
  if (array == nullptr) {
    _flags |= kVelmFlagInvalid;
    return;
  }
  float time = 0.0f;
  for (uint32_t i = 0; i < n; ++i) {
    const _velqMomParam k = keys.record(i, kKeyBytes);
    // Keys store increments while the spline takes absolute times: increments 0, 10, 20 become
    // times 0, 10, 30. The first key's increment counts too.
    time += k.wordF32(0);
    QetInterpolationKBSpline::SetKey(array[i], time, k.wordF32(4), k.wordF32(8), k.wordF32(12), k.wordF32(16),
                                     k.wordF32(20), k.wordF32(24), k.wordF32(28), k.wordF32(32));
  }
  if (_spline.Create(array.get(), n) == 0) {
    _flags |= kVelmFlagInvalid;
    return;
  }
  if (IsDebug() != 0 && m != nullptr) {
    // The matrix is captured at window start, so the debug curve stays where the leaf began
    // instead of following it.
    QetMatrixCopy(&_debugMatrix, m);
    if (_type == TRANS_VEC_ADD) QetMatrixUnitRotate(&_debugMatrix);
  }
  VelmSetActive(*this);
}

void _velmTranslateSpline::ExecCallingNow(QetMatrix*, float) {
  if (VelmInert(*this)) return;
  _spline.GetPosition(_vValue, VelmBlockCounter(*this, kCounterAt));
  _vValue.w = 0.0f;
}

void _velmTranslateSpline::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmTranslateSpline::Exec(QetMatrix* m, float) {
  // Bit 0 is the bit given to VelmMarkDrawType in the constructor; when it is set, Exec leaves the
  // translation to Draw.
  if (!VelmActive(*this) || VelmInert(*this) || (_flags & kVelmFlagBit0) != 0) return;
  CalcTranslateVectorMain(m, VelmTransType(_type), &_vValue, 0);
}

void _velmTranslateSpline::Draw(QetMatrix* m, float) {
  if (!VelmActive(*this) || VelmInert(*this)) return;
  CalcTranslateVectorDraw(m, VelmTransType(_type), &_vValue, static_cast<long>(_pMomParam.word(kWordAt)));
  if (IsDebug() != 0 && (_type == TRANS_VEC_LOCAL || _type == TRANS_VEC_ADD)) {
    _velkDebugDrawKBSpline(&_spline, duration(), &_debugMatrix, kDebugPoints, _sSerial::_sColor8{0xFFFFFFFFu});
  }
}
