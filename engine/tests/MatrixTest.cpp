// The matrix routines: products against hand-computed values in every operand form, products
// written over an operand, the two inverses with their singular cases, and point transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/math/zirn_math.h"

using _sSerial::_sMatrix34;
using _sSerial::_sMatrix44;
using _sSerial::_sVector3d;
using _sSerial::_sVector4d;

namespace {

using Flat = std::vector<float>;

// R is deduced from the array bound, so the same helper takes the 3 x 4 and the 4 x 4 member
// arrays. The values are copied out row by row, which lets a test pass the array of a temporary
// matrix: the copy is finished before the temporary dies.
template <int R>
Flat flat(const float (&m)[R][4]) {
  return Flat(&m[0][0], &m[0][0] + R * 4);
}

// The list is read row by row, so entries 3, 7 and 11 are the translation column. v must hold at
// least 12 floats, since the copy length comes from the matrix and not from v.
_sMatrix34 m34(const Flat& v) {
  _sMatrix34 m;
  std::memcpy(m.m, v.data(), sizeof(m.m));
  return m;
}

_sMatrix44 m44(const Flat& v) {
  _sMatrix44 m;
  std::memcpy(m.m, v.data(), sizeof(m.m));
  return m;
}

template <class M>
bool sameBits(const M& a, const M& b) {
  // Stricter than comparing floats: 0.0f and -0.0f differ here, while a NaN matches another NaN
  // with the same bits. Tests that accept either sign of zero compare through flat() or expectNear
  // instead.
  return std::memcmp(&a, &b, sizeof(M)) == 0;
}

void expectNear(const Flat& got, const Flat& want, float tolerance) {
  // Guards the indexing of want below. A fatal failure leaves just this helper, and the calling
  // test carries on.
  ASSERT_EQ(got.size(), want.size());
  // A tolerance of 0 still accepts -0.0f for 0.0f, because their difference is 0. A NaN in got
  // fails at any tolerance.
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "element " << i;
}

const Flat kA34 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
const Flat kB34 = {2, 0, 1, -1, 0, 1, 0, 2, 1, -1, 3, 0};
// The last row is (0, 2, 0, 1) and not the affine (0, 0, 0, 1), so a routine that skipped row 3 or
// took w as 1 would give wrong numbers.
const Flat kA44 = {1, 0, 2, 0, 0, 1, 0, 3, 4, 0, 1, 0, 0, 2, 0, 1};
const Flat kB44 = {1, 2, 0, 0, 0, 1, 1, 0, 0, 0, 1, 2, 1, 0, 0, 1};
// Row 3 deliberately not (0, 0, 0, 1).
const Flat kB44Row3 = {1, 2, 0, 0, 0, 1, 1, 0, 0, 0, 1, 2, 1, 2, 3, 4};

const Flat kTranslate123 = {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3};
// A quarter turn about z.
const Flat kRotateZ = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

// Awkward values for the aliasing checks: results must agree to the bit.
const Flat kOdd34 = {0.3f, -1.7f, 2.25f, 9.5f, 1e-3f, 4.0f, -0.5f, -3.0f, 7.0f, 0.125f, 1.5f, 0.1f};
// The first twelve entries are those of kOdd34. The inverse tests also fill their output matrices
// with this before a call, so that finding the identity afterwards proves that the call wrote it.
const Flat kOdd44 = {0.3f, -1.7f, 2.25f, 9.5f, 1e-3f, 4.0f, -0.5f, -3.0f,
                     7.0f, 0.125f, 1.5f, 0.1f, -2.0f, 0.7f, 0.9f,  1.1f};
const Flat kOther44 = {1.1f, 0.2f, -0.3f, 4.0f, 0.5f, 1.6f, 0.7f, -0.8f,
                       -0.9f, 1.0f, 1.1f, 1.2f, 0.0f, 0.4f, -0.6f, 2.0f};

}  // namespace

TEST(MatrixProductTest, HandComputedProducts) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing and read namespace
    // constants. The product is computed in the loop below, so a failure there is reported under
    // the name of its case.
    Flat (*compute)();
    Flat want;
  };
  // The inputs are small integers, so the products are exact and can be compared without a
  // tolerance. Example for a x b: row 0 of a is (1, 2, 3, 4) and column 0 of b is (2, 0, 1),
  // giving 2 + 0 + 3 = 5. In the last column a's own translation is added: -1 + 4 + 0 + 4 = 7.
  const Case cases[] = {
      {"34 a x b",
       [] { return flat(_sMatrix34().setMul(m34(kA34), m34(kB34)).m); },
       {5, -1, 10, 7, 17, -1, 26, 15, 29, -1, 42, 23}},
      {"34 b x a",
       [] { return flat(_sMatrix34().setMul(m34(kB34), m34(kA34)).m); },
       {11, 14, 17, 19, 5, 6, 7, 10, 23, 26, 29, 32}},
      {"34 operator*", [] { return flat((m34(kA34) * m34(kB34)).m); }, {5, -1, 10, 7, 17, -1, 26, 15, 29, -1, 42, 23}},
      {"34 translate x rotate keeps the translation",
       [] { return flat(_sMatrix34().setMul(m34(kTranslate123), m34(kRotateZ)).m); },
       {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3}},
      {"34 rotate x translate rotates the translation",
       [] { return flat(_sMatrix34().setMul(m34(kRotateZ), m34(kTranslate123)).m); },
       {0, -1, 0, -2, 1, 0, 0, 1, 0, 0, 1, 3}},
      {"44 x 44",
       [] { return flat(_sMatrix44().setMul(m44(kA44), m44(kB44)).m); },
       {1, 2, 2, 4, 3, 1, 1, 3, 4, 8, 1, 2, 1, 2, 2, 1}},
      {"44 operator*", [] { return flat((m44(kA44) * m44(kB44)).m); }, {1, 2, 2, 4, 3, 1, 1, 3, 4, 8, 1, 2, 1, 2, 2, 1}},
      {"44 pre: b x this",
       [] {
         // pre puts its argument on the left, so starting from kB44 and passing kA44 gives a x b,
         // the same numbers as the 44 x 44 case.
         _sMatrix44 m = m44(kB44);
         return flat(m.pre(m44(kA44)).m);
       },
       {1, 2, 2, 4, 3, 1, 1, 3, 4, 8, 1, 2, 1, 2, 2, 1}},
      {"44 x 34 (implied row)",
       [] { return flat(_sMatrix44().setMul(m44(kA44), m34(kB34)).m); },
       {4, -2, 7, -1, 0, 1, 0, 5, 9, -1, 7, -4, 0, 2, 0, 5}},
      {"34 x 44 copies b's row 3",
       [] { return flat(_sMatrix44().setMul(m34(kA34), m44(kB44Row3)).m); },
       {5, 12, 17, 22, 13, 32, 37, 46, 21, 52, 57, 70, 1, 2, 3, 4}},
      {"34 x 34 into 44",
       [] { return flat(_sMatrix44().setMul(m34(kA34), m34(kB34)).m); },
       {5, -1, 10, 7, 17, -1, 26, 15, 29, -1, 42, 23, 0, 0, 0, 1}},
      {"unit x a", [] { return flat(_sMatrix34().setMul(_sMatrix34::unit, m34(kA34)).m); }, kA34},
      {"a x unit", [] { return flat(_sMatrix44().setMul(m44(kA44), _sMatrix44::unit).m); }, kA44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.compute(), c.want);
  }
}

// setMul written over its left operand, its right operand or both gives the bits of a fresh
// product, and so does operator*.
template <class M>
void expectProductOverOperands(const M& a, const M& b) {
  M fresh;
  fresh.setMul(a, b);
  // The destination starts as a copy of an operand. A routine that stored elements while it still
  // needed the old ones would drift from fresh here.
  M left = a;
  left.setMul(left, b);
  M right = b;
  right.setMul(a, right);
  EXPECT_TRUE(sameBits(left, fresh));
  EXPECT_TRUE(sameBits(right, fresh));
  EXPECT_TRUE(sameBits(a * b, fresh));
  M square = a;
  // The hardest overlap: both operands and the destination are one object.
  square.setMul(square, square);
  EXPECT_TRUE(sameBits(square, a * a));
}

TEST(MatrixProductTest, ProductWrittenOverAnOperandEqualsAFreshResult) {
  const _sMatrix34 a34 = m34(kOdd34), b34 = m34(kB34);
  const _sMatrix44 a44 = m44(kOdd44), b44 = m44(kOther44);
  {
    SCOPED_TRACE("3 x 4");
    expectProductOverOperands(a34, b34);
  }
  {
    SCOPED_TRACE("4 x 4");
    expectProductOverOperands(a44, b44);
  }

  // Mixed forms: the 4 x 4 operand may be the destination.
  _sMatrix44 freshMixed;
  freshMixed.setMul(a44, b34);
  _sMatrix44 leftMixed = a44;
  leftMixed.setMul(leftMixed, b34);
  EXPECT_TRUE(sameBits(leftMixed, freshMixed));
  // freshMixed is reused, so the comparison with leftMixed has to come before this line.
  freshMixed.setMul(a34, b44);
  _sMatrix44 rightMixed = b44;
  rightMixed.setMul(a34, rightMixed);
  EXPECT_TRUE(sameBits(rightMixed, freshMixed));

  // pre: m x this, with m another matrix and with m this itself (a square).
  _sMatrix44 pre = b44;
  pre.pre(a44);
  EXPECT_TRUE(sameBits(pre, a44 * b44));
  _sMatrix44 self = a44;
  // The argument is the object being overwritten, so pre must not read it after storing its first
  // results.
  self.pre(self);
  EXPECT_TRUE(sameBits(self, a44 * a44));
}

TEST(MatrixTransformTest, PointsAndDirections) {
  const _sVector3d p{1, -2, 3};
  // With the translation, x is 1 - 4 + 9 + 4 = 10. transformVector below leaves out the last
  // column and gives 6.
  const _sVector3d q = m34(kA34).transformPoint(p);
  EXPECT_EQ((Flat{q.x, q.y, q.z}), (Flat{10, 22, 34}));
  const _sVector3d d = m34(kA34).transformVector(p);
  EXPECT_EQ((Flat{d.x, d.y, d.z}), (Flat{6, 14, 22}));
  // The point enters with w = 1 and the result is not divided by w: row 3 gives 2 * -2 + 1 = -3.
  // With w = 0, as in the next call, the same row gives -4 and the last column drops out.
  const _sVector4d h = m44(kA44).transformPoint(p);
  EXPECT_EQ((Flat{h.x, h.y, h.z, h.w}), (Flat{7, 1, 7, -3}));
  const _sVector4d v = m44(kA44).transform(_sVector4d{1, -2, 3, 0});
  EXPECT_EQ((Flat{v.x, v.y, v.z, v.w}), (Flat{7, -2, 7, -4}));

  // A product applies its right operand first.
  const _sMatrix34 rt = m34(kRotateZ) * m34(kTranslate123);
  const _sVector3d viaProduct = rt.transformPoint(p);
  const _sVector3d stepwise = m34(kRotateZ).transformPoint(m34(kTranslate123).transformPoint(p));
  EXPECT_EQ((Flat{viaProduct.x, viaProduct.y, viaProduct.z}), (Flat{stepwise.x, stepwise.y, stepwise.z}));
}

TEST(MatrixInverseTest, AffineInverseOfARigidTransform) {
  // (R, t)^-1 = (R^T, -R^T t) for the quarter turn after the translation by (1, 2, 3).
  const _sMatrix34 m = m34(kRotateZ) * m34(kTranslate123);
  // m holds the turned translation (-2, 1, 3). R^T takes it back to (1, 2, 3), and the negation
  // gives the last column. The entries are whole numbers, so no tolerance is needed.
  expectNear(flat(m.getInverse().m), {0, 1, 0, -1, -1, 0, 0, -2, 0, 0, 1, -3}, 0.0f);

  // Neither orthogonal nor symmetric, so a transpose cannot pass for the inverse as it does for
  // the rigid transform above.
  const _sMatrix34 general = m34({2, 1, 0, 3, 0, 1, 4, -1, 1, 0, 1, 2});
  const _sMatrix34 product = general * general.getInverse();
  expectNear(flat(product.m), flat(_sMatrix34::unit.m), 1e-6f);
  // Column by column against the adjugate worked out by hand: det = 6.
  expectNear(flat(general.getInverse().m),
             {1.0f / 6, -1.0f / 6, 4.0f / 6, -2.0f, 4.0f / 6, 2.0f / 6, -8.0f / 6, 1.0f, -1.0f / 6, 1.0f / 6,
              2.0f / 6, 0.0f},
             1e-6f);
}

TEST(MatrixInverseTest, AffineInverseOfASingularLinearPart) {
  struct Case {
    const char* name;
    Flat source;
    Flat want;
  };
  // For a singular linear part the result is the identity with the source translation negated, not
  // a plain identity. No NaN may reach the result.
  const Case cases[] = {
      {"linear part all zeros: pure inverse translation",
       {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3},
       {1, 0, 0, -1, 0, 1, 0, -2, 0, 0, 1, -3}},
      {"scale 0.004 (det 6.4e-8) is singular",
       {0.004f, 0, 0, 0, 0, 0.004f, 0, 0, 0, 0, 0.004f, 0},
       {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
      {"a determinant that is not a number is singular",
       {NAN, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0},
       {1, 0, 0, -5, 0, 1, 0, 0, 0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectNear(flat(m34(c.source).getInverse().m), c.want, 0.0f);
  }
  // Just above the threshold the scale is inverted.
  const _sMatrix34 small = m34({0.005f, 0, 0, 1, 0, 0.005f, 0, 0, 0, 0, 0.005f, 0});
  expectNear(flat(small.getInverse().m), {200, 0, 0, -200, 0, 200, 0, 0, 0, 0, 200, 0}, 1e-3f);
}

TEST(MatrixInverseTest, FourByFourInverses) {
  const _sMatrix44 m = m44({2, 0, 0, 1, 0, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const Flat want = {0.5f, 0, 0, -0.5f, 0, 0.25f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The three entry points must agree: one stores into the object from a source, one returns by
  // value, and one fills an argument and reports success.
  expectNear(flat(_sMatrix44().setInverse44(m).m), want, 0.0f);
  expectNear(flat(m.getInverse44().m), want, 0.0f);
  _sMatrix44 out;
  EXPECT_TRUE(m.getInverse44(out));
  expectNear(flat(out.m), want, 0.0f);

  // A matrix that needs row exchanges in the pivot search.
  const _sMatrix44 general = m44(kOther44);
  expectNear(flat((general * general.getInverse44()).m), flat(_sMatrix44::unit.m), 1e-5f);
  expectNear(flat((general.getInverse44() * general).m), flat(_sMatrix44::unit.m), 1e-5f);
  // The top left element is 0 and cannot serve as the first pivot, so the inversion has to bring
  // up another row.
  const _sMatrix44 pivoting = m44({0, 0, 3, 1, 2, 0, 0, 0, 0, 5, 1, 0, 1, 1, 1, 1});
  expectNear(flat((pivoting * pivoting.getInverse44()).m), flat(_sMatrix44::unit.m), 1e-5f);
}

TEST(MatrixInverseTest, FourByFourSingularCases) {
  const _sMatrix44 tiny = m44({0.004f, 0, 0, 0, 0, 0.004f, 0, 0, 0, 0, 0.004f, 0, 0, 0, 0, 1});
  // The checked forms refuse a determinant of 6.4e-8 and give the identity.
  _sMatrix44 out = m44(kOdd44);
  // A refusal still writes: out holds the identity afterwards, not its former contents.
  EXPECT_FALSE(tiny.getInverse44(out));
  EXPECT_TRUE(sameBits(out, _sMatrix44::unit));
  _sMatrix44 set = m44(kOdd44);
  set.setInverse44(tiny);
  EXPECT_TRUE(sameBits(set, _sMatrix44::unit));
  // The by-value form inverts any determinant that is not exactly 0.
  expectNear(flat(tiny.getInverse44().m), {250, 0, 0, 0, 0, 250, 0, 0, 0, 0, 250, 0, 0, 0, 0, 1}, 1e-3f);

  struct Case {
    const char* name;
    Flat source;
  };
  // Here the by-value form falls back to the identity too, unlike for tiny above, whose
  // determinant is small but not 0.
  const Case singular[] = {
      {"a row of zeros", {1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 9, 1, 2, 3}},
      {"a zero pivot (two equal rows)", {1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3}},
      {"the zero matrix", flat(_sMatrix44::zero.m)},
      {"an entry that is not a number", {NAN, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {"an infinite entry", {INFINITY, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
  };
  for (const Case& c : singular) {
    SCOPED_TRACE(c.name);
    const _sMatrix44 src = m44(c.source);
    _sMatrix44 result = m44(kOdd44);
    EXPECT_FALSE(src.getInverse44(result));
    EXPECT_TRUE(sameBits(result, _sMatrix44::unit));
    EXPECT_TRUE(sameBits(_sMatrix44().setInverse44(src), _sMatrix44::unit));
    EXPECT_TRUE(sameBits(src.getInverse44(), _sMatrix44::unit));
  }
}

TEST(MatrixInverseTest, FourByFourExactCases) {
  // The mirror comes back equal in value; its first row's off-diagonal zeros come out negative.
  const _sMatrix44 mirror = m44({-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  _sMatrix44 out;
  ASSERT_TRUE(mirror.getInverse44(out));
  // Compared as float values, where -0.0f equals 0.0f. sameBits would fail on the signs that the
  // next line pins down.
  EXPECT_EQ(flat(out.m), flat(mirror.m));
  EXPECT_TRUE(std::signbit(out.m[0][1]) && std::signbit(out.m[0][2]) && std::signbit(out.m[0][3]));

  // Two row exchanges, determinant 1: its own inverse under every entry point.
  const _sMatrix44 swap = m44({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0});
  EXPECT_EQ(flat(swap.getInverse44().m), flat(swap.m));
  EXPECT_EQ(flat(_sMatrix44().setInverse44(swap).m), flat(swap.m));
  ASSERT_TRUE(swap.getInverse44(out));
  EXPECT_EQ(flat(out.m), flat(swap.m));
}

TEST(MatrixInverseTest, FourByFourInPlace) {
  const _sMatrix44 source = m44(kOther44);
  // Computed into a separate object from a constant source, so it is free of overlap and can serve
  // as the reference for both in-place forms.
  const _sMatrix44 expected = source.getInverse44();

  _sMatrix44 a = source;
  a.setInverse44(a);
  EXPECT_TRUE(sameBits(a, expected));

  _sMatrix44 b = source;
  // The method reads the object through this while out names the same object, so writing the
  // result must not disturb the input still in use.
  ASSERT_TRUE(b.getInverse44(b));
  EXPECT_TRUE(sameBits(b, expected));
}
