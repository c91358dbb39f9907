// Module 150: faces the leaf to the camera.
#include "kit2d/momentum/velm_turn_camera.h"

#include <new>

#include <cmath>
#include "kit2d/momentum/velm_laws.h"

// Aims a leaf's matrix at the current camera and can then slide it along the line to the eye.
// ExecCallingNow borrows the camera for one call and _TurnCamera picks one of three turning
// methods by the block's first word. Each of them reads the leaf's translation and the eye
// position, rewrites the rotation, and ends in approach(). Those methods use _camera without
// checking it, so they must be reached through ExecCallingNow.
_velkMomBase* _velmTurnCamera::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTurnCamera(t, b, l);
}


namespace {

constexpr uint32_t kDistanceAt = 4;
constexpr uint32_t kAxisAt = 8;

KfVector minus(const KfVector& a, const KfVector& b) { return KfVector{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

KfVector cross(const KfVector& a, const KfVector& b) {
  return KfVector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

}  // namespace

_velmTurnCamera::_velmTurnCamera(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmTurnCamera::ExecCallingNow(QetMatrix* m, float) {
  if (VelmBadData(*this) || m == nullptr) return;
  // The pointer is fetched anew on each call and cleared afterwards, so no camera is held between
  // frames.
  _camera = g_pEnv != nullptr ? g_pEnv->_pCurrentCamera : nullptr;
  if (_camera == nullptr) return;
  _TurnCamera(m);
  _camera = nullptr;
}

void _velmTurnCamera::_TurnCamera(QetMatrix* m) {
  switch (_pMomParam.word(0)) {
    case 0:
      _TurnRotateOnly(m);
      break;
    case 1:
      _TurnSameUpVec(m);
      break;
    case 2:
      _TurnFixAxis(m);
      break;
    default:
      break;
  }
}

void _velmTurnCamera::approach(QetMatrix* m, const KfVector& t, const KfVector& d) const {
  const float distance = _pMomParam.wordF32(kDistanceAt);
  // Zero distance leaves the translation untouched. Otherwise d may have any length, as only its
  // direction is used: t at the origin, d (0, 0, 10) and distance 2 give (0, 0, 2).
  if (distance == 0.0f) return;
  KfVector u;
  QetVectorUnit(&u, &d);
  const KfVector moved = {t.x + distance * u.x, t.y + distance * u.y, t.z + distance * u.z, 0.0f};
  QetMatrixSetTranslate(m, &moved);
}

int _velmTurnCamera::_RotationArc(QetMatrix* out, const KfVector* a, const KfVector* b) {
  // For unit vectors at angle h, s equals 2 cos(h/2). Hence w = s/2 is the quaternion's cosine
  // part, and the cross product over s is the axis times sin(h/2).
  const float s = std::sqrt(2.0f * (a->x * b->x + a->y * b->y + a->z * b->z + 1.0f));
  // Near-opposite vectors make s tiny and leave the axis undefined. The negated test also catches
  // NaN, which the root gives if rounding pushes the sum below zero.
  if (!(s >= 0.01f)) {
    QetMatrixInit(out);
    return 0;
  }
  const KfVector c = cross(*a, *b);
  const float x = c.x / s;
  const float y = c.y / s;
  const float z = c.z / s;
  const float w = s * 0.5f;
  // Quaternion to matrix, for column vectors. Turning +Z to +X gives y = w = 0.7071, so the third
  // column becomes (1, 0, 0).
  const float rows[16] = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y), 0.0f,
                          2.0f * (x * y + w * z), 1.0f - 2.0f * (z * z + x * x), 2.0f * (y * z - w * x), 0.0f,
                          2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y), 0.0f,
                          0.0f, 0.0f, 0.0f, 1.0f};
  QetMatrixSet(out, rows);
  return 1;
}

void _velmTurnCamera::_TurnRotateOnly(QetMatrix* m) {
  KfVector t;
  QetMatrixGetTranslate(&t, m);
  KfVector eye;
  _camera->GetPosition(&eye);
  const KfVector d = minus(eye, t);
  QetMatrix n;
  // The direction is taken into the leaf's own space, because the arc below starts from the leaf's
  // own +Z.
  QetMatrixInvert(&n, m);
  KfVector v;
  QetMatrixCalcVector(&v, &n, &d);
  QetVectorUnit(&v);
  const KfVector z = {0.0f, 0.0f, 1.0f, 0.0f};
  QetMatrix r;
  // No unique shortest arc exists when the eye is straight behind, so a half turn about Y takes +Z
  // to -Z instead.
  if (_RotationArc(&r, &z, &v) == 0) {
    QetMatrixInit(&r);
    QetMatrixRotateY(&r, 32768);
  }
  QetMatrixMul(m, &r);
  approach(m, t, d);
}

void _velmTurnCamera::_TurnSameUpVec(QetMatrix* m) {
  KfVector t;
  QetMatrixGetTranslate(&t, m);
  KfVector up = {0.0f, 1.0f, 0.0f, 0.0f};
  if (_camera->_pCamera != nullptr) {
    // The view's rows are the camera's axes; after the transpose they are columns, and column 1 is
    // the up axis. Without a _pCamera, world +Y stays in use.
    const auto& view = _camera->_pCamera->mtxView.m;
    QetMatrix axes;
    const float rows[16] = {view[0][0], view[0][1], view[0][2], view[0][3], view[1][0], view[1][1],
                            view[1][2], view[1][3], view[2][0], view[2][1], view[2][2], view[2][3],
                            0.0f,       0.0f,       0.0f,       1.0f};
    QetMatrixSet(&axes, rows);
    QetMatrixTranspose(&axes);
    QetMatrixGetRotateColumn(&up, &axes, 1);
  }
  QetVectorUnit(&up);
  KfVector eye;
  _camera->GetPosition(&eye);
  KfVector f = minus(eye, t);
  QetVectorUnit(&f);
  // The operand order sets the handedness: up +Y and f +Z give +X.
  KfVector x = cross(up, f);
  QetVectorUnit(&x);
  QetMatrixSetRotateColumn(m, 0, &x);
  QetMatrixSetRotateColumn(m, 1, &up);
  QetMatrixSetRotateColumn(m, 2, &f);
  QetMatrixSetTranslate(m, &t);
  approach(m, t, f);
}

void _velmTurnCamera::_TurnFixAxis(QetMatrix* m) {
  QetMatrix n;
  QetMatrixInvert(&n, m);
  KfVector t;
  QetMatrixGetTranslate(&t, m);
  KfVector eye;
  _camera->GetPosition(&eye);
  const KfVector d = minus(eye, t);
  KfVector v;
  QetMatrixCalcVector(&v, &n, &d);
  switch (_pMomParam.word(kAxisAt)) {
    case 0:
      // Negated because a positive turn about X takes +Z toward -Y, while the Y case below needs
      // no sign change.
      QetMatrixRotateX(m, -QetTruncToInt32(static_cast<float>(std::atan2(v.y, v.z)) * kQetRadianToAngle));
      break;
    case 1:
      QetMatrixRotateY(m, QetTruncToInt32(static_cast<float>(std::atan2(v.x, v.z)) * kQetRadianToAngle));
      break;
    case 2:
      // A turn about Z cannot move the leaf's Z axis, so this case aims +X at the eye instead.
      QetMatrixRotateZ(m, QetTruncToInt32(static_cast<float>(std::atan2(v.y, v.x)) * kQetRadianToAngle));
      break;
    default:
      break;
  }
  // The move uses the untransformed d, not v, and also runs when the axis word matched no case.
  approach(m, t, d);
}
