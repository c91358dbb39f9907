// Module 604: notices at animation frames with a node matrix.
#include "kit2d/momentum/velm_simple_notice_nm_by_motion.h"

#include <new>

#include "kit2d/momentum/velm_notice_laws.h"

// Delivers notices by animation frame, posing the object at each notice's own frame to build the
// matrix passed along. ExecCallingNow decides which notices are due, using the flags and the
// previous frame, and _Callback does the posing and the delivery. Since _Callback changes the
// object's pose, the scan ends by setting the saved frame again.
_velkMomBase* _velmSimpleNoticeNMByMotion::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSimpleNoticeNMByMotion(t, b, l);
}

namespace {

constexpr uint32_t kNoticeBytes = 44;

}  // namespace

_velmSimpleNoticeNMByMotion::_velmSimpleNoticeNMByMotion(_velkTrunkStatus* t, _velkBranchStatus* b,
                                                         _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  _pFired = VelmNoticeFlags(*this, kBlockBytes, &_count);
}

_velmSimpleNoticeNMByMotion::~_velmSimpleNoticeNMByMotion() { delete[] _pFired; }

void _velmSimpleNoticeNMByMotion::_Callback(const _velqMomParam* notice, XolObject3D* object) {
  const float frame = notice->wordF32(0);
  const int32_t node = notice->wordS32(4);
  // The pose has to be set before GetNodeMatrix, which otherwise would give the node's place at
  // another frame.
  object->SetFrameMotion(frame, nullptr);
  QetMatrix m;
  QetMatrixInit(&m);
  object->GetNodeMatrix(&m, node);
  QetMatrixTranslateXYZ(&m, notice->wordF32(8), notice->wordF32(12), notice->wordF32(16));
  const QetRotation r = {QetTruncToInt32(notice->wordF32(20) * kQetDegreeToAngle),
                         QetTruncToInt32(notice->wordF32(24) * kQetDegreeToAngle),
                         QetTruncToInt32(notice->wordF32(28) * kQetDegreeToAngle)};
  QetMatrixRotate(&m, &r);
  QetMatrixScaleXYZ(&m, notice->wordF32(32), notice->wordF32(36), notice->wordF32(40));
  // The callback's third word is as wide as a pointer here.
  VelmNotice(*this, frame, reinterpret_cast<long>(&m), node);
}

void _velmSimpleNoticeNMByMotion::ExecCallingNow(QetMatrix*, float) {
  XolObject3D* object = _pBranchStatus != nullptr ? _pBranchStatus->pTopObject : nullptr;
  if (VelmInert(*this) || _pFired == nullptr || object == nullptr) return;
  // The frame is copied before any delivery, because _Callback moves the object; both scans and
  // the final SetFrameMotion work from this copy.
  _frame = object->_frame;
  const VelkRecordList list(_pMomParam, 0);
  const auto n = static_cast<uint32_t>(_count);
  if (_previousFrame > _frame) {
    for (uint32_t i = 0; i < n; ++i) {
      const _velqMomParam r = list.record(i, kNoticeBytes);
      // Negative frames are skipped here because the loop below delivers them anyway; without the
      // test they would go out twice in the call that starts a new pass.
      if (_pFired[i] == 0 && !(r.wordF32(0) < 0.0f)) _Callback(&r, object);
      _pFired[i] = 0;
    }
  }
  for (uint32_t i = 0; i < n; ++i) {
    const _velqMomParam r = list.record(i, kNoticeBytes);
    const float frame = r.wordF32(0);
    // This branch leaves the flag alone, so the notice is due again in the next call.
    if (frame < 0.0f) {
      _Callback(&r, object);
    } else if (_pFired[i] == 0 && frame <= _frame) {
      _Callback(&r, object);
      _pFired[i] = 1;
    }
  }
  object->SetFrameMotion(_frame, nullptr);
  _previousFrame = _frame;
}
