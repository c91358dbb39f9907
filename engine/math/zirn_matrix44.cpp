// The 4 x 4 products, inverses and stored form.
#include "engine/math/zirn_matrix44.h"

#include <cmath>

#include "engine/math/zirn_matrix_local.h"
#include "kormelin/PrimitiveOperator.h"

namespace _sSerial {

namespace {

using matrix_detail::lastRow;
using matrix_detail::loadRows;
using matrix_detail::mulRow;

// Determinants at or below this magnitude are singular for the checked inverses (2^-23).
constexpr float kSingular = 1.1920929e-7f;

void setIdentity(float (&x)[4][4]) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) x[i][j] = i == j ? 1.0f : 0.0f;
  }
}

// An LU factorisation of a copy of the source. Rows of a are never moved: p maps positions to
// rows. Everything lives on the stack.
struct Factorisation {
  float a[4][4];
  int p[4];
  float d;  // the determinant; 0 when the factorisation stopped
};

// The pivot search compares products of entries, so every entry must be an ordered number.
bool isFinite(const _sMatrix44& src) {
  for (const auto& row : src.m) {
    for (const float value : row) {
      if (!std::isfinite(value)) return false;
    }
  }
  return true;
}

// Factorises src into f; false when it stopped at a zero row or a zero pivot (f.d is 0 then).
bool factorise(const _sMatrix44& src, Factorisation& f) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) f.a[r][c] = src.m[r][c];
    f.p[r] = r;
  }
  f.d = 1.0f;

  // Implicit scaling: each row's largest magnitude, taken once before elimination.
  float scale[4];
  for (int r = 0; r < 4; ++r) {
    float big = 0.0f;
    for (int c = 0; c < 4; ++c) {
      const float v = std::fabs(f.a[r][c]);
      if (v > big) big = v;
    }
    if (big == 0.0f) {
      f.d = 0.0f;
      return false;
    }
    scale[r] = 1.0f / big;
  }

  for (int k = 0; k < 4; ++k) {
    int chosen = k;
    float best = std::fabs(f.a[f.p[k]][k]) * scale[f.p[k]];
    for (int i = k + 1; i < 4; ++i) {
      const float v = std::fabs(f.a[f.p[i]][k]) * scale[f.p[i]];
      if (v > best) {  // the first of equal candidates wins
        best = v;
        chosen = i;
      }
    }
    if (chosen != k) {
      const int t = f.p[chosen];
      f.p[chosen] = f.p[k];
      f.p[k] = t;
      f.d = -f.d;
    }
    const float pivot = f.a[f.p[k]][k];
    f.d = f.d * pivot;
    if (pivot == 0.0f) {
      f.d = 0.0f;
      return false;
    }
    for (int i = k + 1; i < 4; ++i) {
      float* row = f.a[f.p[i]];
      const float* pivotRow = f.a[f.p[k]];
      const float factor = row[k] / pivot;
      row[k] = factor;
      for (int j = k + 1; j < 4; ++j) row[j] = row[j] - factor * pivotRow[j];
    }
  }
  return true;
}

// One forward and one back substitution per column of the identity.
void substitute(const Factorisation& f, float (&x)[4][4]) {
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i < 4; ++i) {
      const float* row = f.a[f.p[i]];
      float sum = f.p[i] == c ? 1.0f : 0.0f;
      for (int j = 0; j < i; ++j) sum -= row[j] * x[j][c];
      x[i][c] = sum;
    }
    for (int i = 3; i >= 0; --i) {
      const float* row = f.a[f.p[i]];
      float sum = x[i][c];
      for (int j = i + 1; j < 4; ++j) sum -= row[j] * x[j][c];
      x[i][c] = sum / row[i];
    }
  }
}

// The inverse of src into x. With checked, a determinant at or below the threshold is
// singular too. On singular input x is the identity. src may be the matrix that holds x.
bool invert(const _sMatrix44& src, float (&x)[4][4], bool checked) {
  Factorisation f;
  if (!isFinite(src) || !factorise(src, f) || (checked && !(std::fabs(f.d) > kSingular))) {
    setIdentity(x);
    return false;
  }
  substitute(f, x);
  return true;
}

}  // namespace

_sMatrix44& _sMatrix44::setMul(const _sMatrix44& a, const _sMatrix44& b) {
  const matrix_detail::RightRows rows = loadRows(b.m[0], b.m[1], b.m[2], b.m[3]);
  for (int i = 0; i < 4; ++i) mulRow(a.m[i], rows, m[i]);
  return *this;
}

_sMatrix44& _sMatrix44::setMul(const _sMatrix44& a, const _sMatrix34& b) {
  const matrix_detail::RightRows rows = loadRows(b.m[0], b.m[1], b.m[2], lastRow());
  for (int i = 0; i < 4; ++i) mulRow(a.m[i], rows, m[i]);
  return *this;
}

_sMatrix44& _sMatrix44::setMul(const _sMatrix34& a, const _sMatrix44& b) {
  const matrix_detail::RightRows rows = loadRows(b.m[0], b.m[1], b.m[2], b.m[3]);
  const float last[4] = {b.m[3][0], b.m[3][1], b.m[3][2], b.m[3][3]};
  for (int i = 0; i < 3; ++i) mulRow(a.m[i], rows, m[i]);
  // The implied row of a picks b's row 3 unchanged.
  for (int c = 0; c < 4; ++c) m[3][c] = last[c];
  return *this;
}

_sMatrix44& _sMatrix44::setMul(const _sMatrix34& a, const _sMatrix34& b) {
  const float* last = lastRow();
  const matrix_detail::RightRows rows = loadRows(b.m[0], b.m[1], b.m[2], last);
  for (int i = 0; i < 3; ++i) mulRow(a.m[i], rows, m[i]);
  for (int c = 0; c < 4; ++c) m[3][c] = last[c];
  return *this;
}

_sMatrix44 _sMatrix44::operator*(const _sMatrix44& b) const {
  _sMatrix44 result;
  result.setMul(*this, b);
  return result;
}

_sMatrix44& _sMatrix44::pre(const _sMatrix44& left) { return setMul(left, *this); }

_sMatrix44& _sMatrix44::setInverse44(const _sMatrix44& src) {
  invert(src, m, true);
  return *this;
}

_sMatrix44 _sMatrix44::getInverse44() const {
  _sMatrix44 result;
  invert(*this, result.m, false);
  return result;
}

bool _sMatrix44::getInverse44(_sMatrix44& out) const { return invert(*this, out.m, true); }

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sMatrix44& mat) {
  return matrix_detail::writeRows(op, mat);
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sMatrix44& mat) {
  return matrix_detail::readRows(op, mat);
}

}  // namespace _sSerial
