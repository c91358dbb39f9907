// The maths layer's matrices and vectors: copies, products, the affine inverse, translations,
// scales, the element accessors and the vector transforms. The turns are in
// qet_matrix_rotate.cpp.
#include "kit2d/math/qet_matrix.h"

#include <cmath>
#include <cstring>

#include "engine/math/zirn_vector3d.h"

namespace {

// Below this a determinant or a squared length counts as zero (2^-23).
constexpr float kEpsilon = 1.1920929e-7f;

// The destination, after the source (when given) has been copied into it.
QetMatrix* start(QetMatrix* dst, const QetMatrix* src) {
  // A null source means dst already holds the matrix to work on. The same-object test is needed
  // because memcpy must not be given overlapping memory.
  if (src != nullptr && src != dst) std::memcpy(dst->m, src->m, sizeof dst->m);
  return dst;
}

}  // namespace

// One block copy can stand for a conversion only because the header asserts that size and layout
// agree; changing either struct has to keep those asserts true.
void QetMatrixFromEngine(QetMatrix* dst, const _sSerial::_sMatrix44& src) { std::memcpy(dst->m, src.m, sizeof dst->m); }

void QetMatrixToEngine(_sSerial::_sMatrix44* dst, const QetMatrix& src) { std::memcpy(dst->m, src.m, sizeof src.m); }

QetMatrix* QetMatrixCopy(QetMatrix* dst, const QetMatrix* src) {
  if (dst != src) std::memcpy(dst->m, src->m, sizeof dst->m);
  return dst;
}

void QetMatrixInit(QetMatrix* m) { QetMatrixFromEngine(m, _sSerial::_sMatrix44::unit); }

// memmove, since the values may lie inside the destination itself.
void QetMatrixSet(QetMatrix* m, const float values[16]) { std::memmove(m->m, values, sizeof m->m); }

void QetMatrixMul(QetMatrix* dst, const QetMatrix* a, const QetMatrix* b) {
  // b null: dst := dst x a.
  const QetMatrix left = b != nullptr ? *a : *dst;
  // Both factors are whole copies, so dst may be either of them. As points are columns, the right
  // factor acts on a point first: a translation times a scale scales, then moves.
  const QetMatrix right = b != nullptr ? *b : *a;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      dst->m[i * 4 + j] = left.m[i * 4 + 0] * right.m[0 * 4 + j] + left.m[i * 4 + 1] * right.m[1 * 4 + j] +
                          left.m[i * 4 + 2] * right.m[2 * 4 + j] + left.m[i * 4 + 3] * right.m[3 * 4 + j];
    }
  }
}

void QetMatrixTranspose(QetMatrix* dst, const QetMatrix* src) {
  // Without the copy, a transpose in place would write element 1 from element 4 and later read
  // element 1 back already changed.
  const QetMatrix s = src != nullptr ? *src : *dst;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) dst->m[r * 4 + c] = s.m[c * 4 + r];
  }
}

void QetMatrixInvert(QetMatrix* dst, const QetMatrix* src) {
  const float* m = (src != nullptr ? src : dst)->m;
  const float m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3];
  const float m4 = m[4], m5 = m[5], m6 = m[6], m7 = m[7];
  const float m8 = m[8], m9 = m[9], m10 = m[10], m11 = m[11];
  // Expanded along the first row of the 3 x 3 part; the source's bottom row plays no role anywhere
  // in this function.
  const float det = m0 * (m5 * m10 - m6 * m9) - m1 * (m4 * m10 - m6 * m8) + m2 * (m4 * m9 - m5 * m8);
  float r[16];
  // The limit applies to the determinant, which goes with the cube of a uniform scale: 0.005 gives
  // 1.25e-7 and is inverted, 0.004 gives 6.4e-8 and takes the identity.
  if (std::fabs(det) > kEpsilon) {
    r[0] = (m5 * m10 - m9 * m6) / det;
    r[1] = (m2 * m9 - m1 * m10) / det;
    r[2] = (m1 * m6 - m5 * m2) / det;
    r[4] = (m6 * m8 - m10 * m4) / det;
    r[5] = (m10 * m0 - m2 * m8) / det;
    r[6] = (m2 * m4 - m0 * m6) / det;
    r[8] = (m4 * m9 - m5 * m8) / det;
    r[9] = (m8 * m1 - m9 * m0) / det;
    r[10] = (m5 * m0 - m1 * m4) / det;
  } else {
    // Singular, or a determinant that is not a number.
    r[0] = 1.0f, r[1] = 0.0f, r[2] = 0.0f;
    r[4] = 0.0f, r[5] = 1.0f, r[6] = 0.0f;
    r[8] = 0.0f, r[9] = 0.0f, r[10] = 1.0f;
  }
  // The new translation is the old one sent through the inverted 3 x 3 part and negated, so that
  // part must be complete first. Scale 2 with translation 6 gives 0.5 and -3: point 1 goes to 8
  // and back to 1. After the identity fallback it is simply the negated translation.
  r[3] = -(r[0] * m3 + r[1] * m7 + r[2] * m11);
  r[7] = -(r[4] * m3 + r[5] * m7 + r[6] * m11);
  r[11] = -(r[8] * m3 + r[9] * m7 + r[10] * m11);
  r[12] = 0.0f, r[13] = 0.0f, r[14] = 0.0f, r[15] = 1.0f;
  // Written only now, from a separate array, so dst may be the source.
  std::memcpy(dst->m, r, sizeof r);
}

QetMatrix* QetMatrixTranslateXYZ(QetMatrix* dst, float x, float y, float z, const QetMatrix* src) {
  float* m = start(dst, src)->m;
  // Only column 3 changes and it is not read for the other terms, so this works in place. A row
  // with x scale 2 and translation 5, moved by x = 3, ends at 5 + 3 * 2 = 11: the move is scaled
  // by what the matrix already holds.
  for (int r = 0; r < 4; ++r) m[r * 4 + 3] += x * m[r * 4] + y * m[r * 4 + 1] + z * m[r * 4 + 2];
  return dst;
}

QetMatrix* QetMatrixTranslate(QetMatrix* dst, const KfVector* v, const QetMatrix* src) {
  // The components are passed by value, so v is read before start() overwrites dst.
  return QetMatrixTranslateXYZ(dst, v->x, v->y, v->z, src);
}

QetMatrix* QetMatrixTranslateX(QetMatrix* dst, float x, const QetMatrix* src) {
  float* m = start(dst, src)->m;
  // TranslateXYZ with the other two amounts at zero, without their products; the Y and Z forms do
  // the same with their own column.
  for (int r = 0; r < 4; ++r) m[r * 4 + 3] += x * m[r * 4];
  return dst;
}

QetMatrix* QetMatrixTranslateY(QetMatrix* dst, float y, const QetMatrix* src) {
  float* m = start(dst, src)->m;
  for (int r = 0; r < 4; ++r) m[r * 4 + 3] += y * m[r * 4 + 1];
  return dst;
}

QetMatrix* QetMatrixTranslateZ(QetMatrix* dst, float z, const QetMatrix* src) {
  float* m = start(dst, src)->m;
  for (int r = 0; r < 4; ++r) m[r * 4 + 3] += z * m[r * 4 + 2];
  return dst;
}

QetMatrix* QetMatrixScaleXYZ(QetMatrix* dst, float x, float y, float z, const QetMatrix* src) {
  float* m = start(dst, src)->m;
  // Column 3 is left out, so the matrix's position stays and only what is transformed through it
  // later is scaled.
  for (int r = 0; r < 4; ++r) {
    m[r * 4] *= x;
    m[r * 4 + 1] *= y;
    m[r * 4 + 2] *= z;
  }
  return dst;
}

QetMatrix* QetMatrixScale(QetMatrix* dst, const KfVector* v, const QetMatrix* src) {
  return QetMatrixScaleXYZ(dst, v->x, v->y, v->z, src);
}

QetMatrix* QetMatrixScaleX(QetMatrix* dst, float x, const QetMatrix* src) {
  float* m = start(dst, src)->m;
  for (int r = 0; r < 4; ++r) m[r * 4] *= x;
  return dst;
}

QetMatrix* QetMatrixScaleY(QetMatrix* dst, float y, const QetMatrix* src) {
  float* m = start(dst, src)->m;
  for (int r = 0; r < 4; ++r) m[r * 4 + 1] *= y;
  return dst;
}

QetMatrix* QetMatrixScaleZ(QetMatrix* dst, float z, const QetMatrix* src) {
  float* m = start(dst, src)->m;
  for (int r = 0; r < 4; ++r) m[r * 4 + 2] *= z;
  return dst;
}

void QetMatrixUnitRotate(QetMatrix* dst, const QetMatrix* src) {
  float* m = start(dst, src)->m;
  // Saved first because QetMatrixInit overwrites all sixteen elements, the translation among them.
  const float t[3] = {m[3], m[7], m[11]};
  QetMatrixInit(dst);
  m[3] = t[0], m[7] = t[1], m[11] = t[2];
}

void QetMatrixUnitTranslate(QetMatrix* dst, const QetMatrix* src) {
  float* m = start(dst, src)->m;
  m[3] = 0.0f, m[7] = 0.0f, m[11] = 0.0f;
}

void QetMatrixSetTranslate(QetMatrix* m, const KfVector* v) {
  // Copied first because v may overlay the matrix, where writing element 3 could change a
  // component still to be read.
  const KfVector t = *v;
  m->m[3] = t.x, m->m[7] = t.y, m->m[11] = t.z;
}

void QetMatrixSetTranslate(QetMatrix* m, const QetMatrix* from) {
  const float t[3] = {from->m[3], from->m[7], from->m[11]};
  m->m[3] = t[0], m->m[7] = t[1], m->m[11] = t[2];
}

void QetMatrixGetTranslate(KfVector* out, const QetMatrix* m) { *out = KfVector{m->m[3], m->m[7], m->m[11], 0.0f}; }

// Twelve floats cover the translation column too; memmove allows dst and src to be the same
// matrix.
void QetMatrixGetRotate(QetMatrix* dst, const QetMatrix* src) { std::memmove(dst->m, src->m, 12 * sizeof(float)); }

void QetMatrixGetRotateRow(KfVector* out, const QetMatrix* m, int32_t row) {
  // Index 3 is refused as well, so neither the bottom row nor, in the column form, the translation
  // can be reached here.
  if (row < 0 || row > 2) return;
  const float* p = m->m + row * 4;
  *out = KfVector{p[0], p[1], p[2], 0.0f};
}

void QetMatrixGetRotateColumn(KfVector* out, const QetMatrix* m, int32_t column) {
  if (column < 0 || column > 2) return;
  // Elements of one column lie four floats apart, hence 0, 4 and 8 from its first element.
  const float* p = m->m + column;
  *out = KfVector{p[0], p[4], p[8], 0.0f};
}

void QetMatrixSetRotateRow(QetMatrix* m, int32_t row, const KfVector* v) {
  if (row < 0 || row > 2) return;
  // The copy lets v point into the matrix itself, for example at a row being moved to another; its
  // w is ignored.
  const KfVector s = *v;
  float* p = m->m + row * 4;
  p[0] = s.x, p[1] = s.y, p[2] = s.z;
}

void QetMatrixSetRotateColumn(QetMatrix* m, int32_t column, const KfVector* v) {
  if (column < 0 || column > 2) return;
  const KfVector s = *v;
  float* p = m->m + column;
  p[0] = s.x, p[4] = s.y, p[8] = s.z;
}

void QetMatrixCalcPoint(KfVector* out, const QetMatrix* m, const KfVector* in) {
  // Taken whole before any write, which makes in place use work: y and z need the old x.
  const KfVector v = in != nullptr ? *in : *out;
  const float* a = m->m;
  const float x = a[0] * v.x + a[1] * v.y + a[2] * v.z + a[3];
  const float y = a[4] * v.x + a[5] * v.y + a[6] * v.z + a[7];
  const float z = a[8] * v.x + a[9] * v.y + a[10] * v.z + a[11];
  // Stored only after all three sums are done, as the matrix may share memory with out.
  out->x = x, out->y = y, out->z = z;
}

void QetMatrixCalcVector(KfVector* out, const QetMatrix* m, const KfVector* in) {
  const KfVector v = in != nullptr ? *in : *out;
  const float* a = m->m;
  // Suits directions and offsets. Any scale in the matrix stays in the result, so a unit vector
  // may come out with another length.
  const float x = a[0] * v.x + a[1] * v.y + a[2] * v.z;
  const float y = a[4] * v.x + a[5] * v.y + a[6] * v.z;
  const float z = a[8] * v.x + a[9] * v.y + a[10] * v.z;
  out->x = x, out->y = y, out->z = z;
}

void QetMatrixCalcPoints(KfVector* out, const QetMatrix* m, int32_t n, const KfVector* in) {
  const QetMatrix copy = *m;  // m may lie in the vectors being written
  // A null source is passed on as null for each element, which makes every vector its own input;
  // adding i to it would turn it into a bogus address.
  for (int32_t i = 0; i < n; ++i) QetMatrixCalcPoint(out + i, &copy, in != nullptr ? in + i : nullptr);
}

void QetMatrixCalcVectors(KfVector* out, const QetMatrix* m, int32_t n, const KfVector* in) {
  // Copied for the same reason as in QetMatrixCalcPoints: an early write must not alter the matrix
  // used for later vectors.
  const QetMatrix copy = *m;
  for (int32_t i = 0; i < n; ++i) QetMatrixCalcVector(out + i, &copy, in != nullptr ? in + i : nullptr);
}

void QetVectorUnit(KfVector* dst, const KfVector* src) {
  const KfVector v = src != nullptr ? *src : *dst;
  const float len2 = v.x * v.x + v.y * v.y + v.z * v.z;
  // Tested on the squared length, so vectors shorter than about 0.000345 take the fixed direction
  // and the division below never meets zero. A component that is not a number fails the test and
  // spreads to x, y and z.
  if (len2 < kEpsilon) {
    const _sSerial::_sVector3d& u = _sSerial::_sVector3d::unitPX;
    dst->x = u.x, dst->y = u.y, dst->z = u.z;
    return;
  }
  const float k = 1.0f / std::sqrt(len2);
  dst->x = v.x * k, dst->y = v.y * k, dst->z = v.z * k;
  if (src != nullptr) dst->w = 0.0f;
}

void QetCollisionGetPlaneNormal2(KfVector* out, const KfVector* p1, const KfVector* p2, const KfVector* p3) {
  // Both edges are taken before out is written, so out may be one of the three points.
  const float ax = p2->x - p1->x, ay = p2->y - p1->y, az = p2->z - p1->z;
  const float bx = p3->x - p1->x, by = p3->y - p1->y, bz = p3->z - p1->z;
  // Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1); swapping the last two flips the sign. The
  // length is twice the triangle's area, so coinciding corners or corners on one line give a zero
  // vector, which QetVectorUnit would turn into (1,0,0).
  out->x = ay * bz - az * by;
  out->y = az * bx - ax * bz;
  out->z = ax * by - ay * bx;
}

void QetCollisionGetPlaneNormal(KfVector* out, const KfVector triangle[3]) {
  QetCollisionGetPlaneNormal2(out, &triangle[0], &triangle[1], &triangle[2]);
}
