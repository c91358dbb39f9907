// The maths layer's turns: each post-multiplies the matrix by the rotation about one axis, in
// all four rows, from an integer angle of 65536 units per turn.
#include <cmath>
#include <cstring>

#include "kit2d/math/qet_matrix.h"

namespace {

struct SinCos {
  float s;
  float c;
};

// The angle converted to float first, then to radians, in single precision. A turn of 0 (the
// unused axes of most turns) is sin +0 and cos 1 exactly: no call.
SinCos sinCos(int32_t angle) {
  if (angle == 0) return SinCos{0.0f, 1.0f};
  const float radians = static_cast<float>(angle) * kQetAngleToRadian;
  return SinCos{std::sin(radians), std::cos(radians)};
}

float* start(QetMatrix* dst, const QetMatrix* src) {
  if (src != nullptr && src != dst) std::memcpy(dst->m, src->m, sizeof dst->m);
  return dst->m;
}

// Columns a and b of every row become (c a + s b, -s a + c b): the turn that takes axis a
// towards axis b.
void turn(float* m, int a, int b, SinCos t) {
  for (int r = 0; r < 4; ++r) {
    const float ca = m[r * 4 + a];
    const float cb = m[r * 4 + b];
    m[r * 4 + a] = t.c * ca + t.s * cb;
    m[r * 4 + b] = -t.s * ca + t.c * cb;
  }
}

// The same turn the other way: (c a - s b, s a + c b).
void turnBack(float* m, int a, int b, SinCos t) {
  for (int r = 0; r < 4; ++r) {
    const float ca = m[r * 4 + a];
    const float cb = m[r * 4 + b];
    m[r * 4 + a] = t.c * ca - t.s * cb;
    m[r * 4 + b] = t.s * ca + t.c * cb;
  }
}

void rotateX(float* m, int32_t angle) { turn(m, 1, 2, sinCos(angle)); }
void rotateY(float* m, int32_t angle) { turnBack(m, 0, 2, sinCos(angle)); }
void rotateZ(float* m, int32_t angle) { turn(m, 0, 1, sinCos(angle)); }

}  // namespace

void QetMatrixRotateX(QetMatrix* dst, int32_t angle, const QetMatrix* src) { rotateX(start(dst, src), angle); }

void QetMatrixRotateY(QetMatrix* dst, int32_t angle, const QetMatrix* src) { rotateY(start(dst, src), angle); }

void QetMatrixRotateZ(QetMatrix* dst, int32_t angle, const QetMatrix* src) { rotateZ(start(dst, src), angle); }

void QetMatrixRotateXYZ(QetMatrix* dst, int32_t x, int32_t y, int32_t z, const QetMatrix* src) {
  float* m = start(dst, src);
  rotateZ(m, z);
  rotateY(m, y);
  rotateX(m, x);
}

void QetMatrixRotate(QetMatrix* dst, const QetRotation* r, const QetMatrix* src) {
  const QetRotation a = *r;
  QetMatrixRotateXYZ(dst, a.x, a.y, a.z, src);
}

void QetMatrixRotateKept(QetMatrix* m, const QetRotation& r, QetRotationTurns* turns) {
  const int32_t angles[3] = {r.x, r.y, r.z};
  const int32_t kept[3] = {turns->angles.x, turns->angles.y, turns->angles.z};
  for (int k = 0; k < 3; ++k) {
    if (turns->kept && angles[k] == kept[k]) continue;
    const SinCos t = sinCos(angles[k]);
    turns->sines[k] = t.s;
    turns->cosines[k] = t.c;
  }
  turns->angles = r;
  turns->kept = true;
  turn(m->m, 0, 1, SinCos{turns->sines[2], turns->cosines[2]});
  turnBack(m->m, 0, 2, SinCos{turns->sines[1], turns->cosines[1]});
  turn(m->m, 1, 2, SinCos{turns->sines[0], turns->cosines[0]});
}

void QetMatrixRotateZXY(QetMatrix* dst, int32_t a, int32_t b, int32_t c, const QetMatrix* src) {
  float* m = start(dst, src);
  rotateX(m, a);
  rotateY(m, b);
  rotateZ(m, c);
}
