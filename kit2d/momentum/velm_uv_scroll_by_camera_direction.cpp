// Module 300: a scroll by the camera's yaw and pitch.
#include "kit2d/momentum/velm_uv_scroll_by_camera_direction.h"

#include <new>

#include <cmath>
#include "kit2d/momentum/velm_laws.h"
#include "kit2d/momentum/velm_uv_laws.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_mom_lib.h"

// Scrolls a texture according to the camera's heading. ExecCalling1st stores the authored
// direction, and ExecCallingNow rotates it by the camera's axes, converts it to yaw and pitch, and
// maps each angle through segmentShift into _fU and _fV. Exec then adds the pair to the leaf's
// texture coordinates.
_velkMomBase* _velmUvScrollByCameraDirection::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmUvScrollByCameraDirection(t, b, l);
}


namespace {

constexpr uint32_t kLayerAt = 12;
constexpr uint32_t kUAt = 16;
constexpr uint32_t kVAt = 20;
constexpr uint32_t kSegmentBytes = 12;
// 360 / 65536, the degrees in one integer angle unit.
constexpr float kAngleToDegree = 0.005493164f;

float degreesOf(int32_t angle) {
  // Brings the angle to the half turn on either side of zero: 49152 becomes -16384, which is -90
  // degrees.
  if (angle > 32768) angle -= 65536;
  if (angle < -32768) angle += 65536;
  return static_cast<float>(angle) * kAngleToDegree;
}

}  // namespace

_velmUvScrollByCameraDirection::_velmUvScrollByCameraDirection(_velkTrunkStatus* t, _velkBranchStatus* b,
                                                               _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  // Both axes need segments; one empty list is enough to mark the data bad.
  if (VelkRecordList(_pMomParam, kUAt).count() == 0 || VelkRecordList(_pMomParam, kVAt).count() == 0) {
    VelmMarkBadData(*this);
  }
}

void _velmUvScrollByCameraDirection::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _vDirection = VelmBlockVector(_pMomParam, 0);
  VelmSetActive(*this);
}

float _velmUvScrollByCameraDirection::segmentShift(uint32_t at, float degrees) const {
  const float a = std::fabs(degrees);
  const VelkRecordList segments(_pMomParam, at);
  float sum = 0.0f;
  for (uint32_t i = 0; i < segments.count(); ++i) {
    const _velqMomParam s = segments.record(i, kSegmentBytes);
    const float from = s.wordF32(0);
    const float to = s.wordF32(4);
    const float rate = s.wordF32(8);
    // Both ends are inclusive, so an angle on a shared boundary takes the earlier segment. With 0
    // to 30 at 0.01 and 30 to 90 at 0.005, 50 degrees gives 0.3 + 20 x 0.005 = 0.4, and -50 gives
    // -0.4, which wraps to 0.6.
    if (from <= a && a <= to) {
      float shift = sum + (a - from) * rate;
      if (degrees < 0.0f) shift = -shift;
      if (shift < 0.0f) {
        shift += 1.0f;
      } else if (shift > 1.0f) {
        shift -= 1.0f;
      }
      return shift;
    }
    // A segment that does not contain the angle adds its full width, so the list must run in
    // ascending order for the sum to be the shift up to the angle.
    sum += (to - from) * rate;
  }
  return 0.0f;
}

void _velmUvScrollByCameraDirection::ExecCallingNow(QetMatrix*, float) {
  if (VelmInert(*this)) return;
  XolCamera* camera = g_pEnv != nullptr ? g_pEnv->_pCurrentCamera : nullptr;
  // Returning here keeps the last _fU and _fV, which Exec goes on applying.
  if (camera == nullptr || camera->_pCamera == nullptr) return;
  // The view's rows are the camera's axes: the transpose turns camera axes into world axes.
  const auto& view = camera->_pCamera->mtxView.m;
  const KfVector& d = _vDirection;
  const float x = view[0][0] * d.x + view[1][0] * d.y + view[2][0] * d.z;
  const float y = view[0][1] * d.x + view[1][1] * d.y + view[2][1] * d.z;
  const float z = view[0][2] * d.x + view[1][2] * d.y + view[2][2] * d.z;
  QetRotation r = {0, 0, 0};
  _velkVectorToRotation(&r, x, y, z);
  _fU = segmentShift(kUAt, degreesOf(r.y));
  _fV = segmentShift(kVAt, degreesOf(r.x));
}

void _velmUvScrollByCameraDirection::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmUvScrollByCameraDirection::Exec(QetMatrix*, float) {
  if (VelmActive(*this) && !VelmInert(*this)) VelmUvShift(*this, _pMomParam.wordS32(kLayerAt), _fU, _fV);
}
