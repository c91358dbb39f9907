// The maths layer's matrices and vectors: each family of operations over a table of cases,
// checked against products computed here element by element.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "kit2d/math/qet_matrix.h"

namespace {

// The layout test holds these sixteen elements against the engine's own unit matrix, so the other
// tests can use the result as a known starting point.
QetMatrix identity() {
  QetMatrix m;
  QetMatrixInit(&m);
  return m;
}

// Values fill the matrix row by row, so the fourth, eighth and twelfth are the x, y and z
// translation. A shorter list leaves the remaining elements 0, and a list must not hold more than
// sixteen.
QetMatrix of(std::initializer_list<float> v) {
  QetMatrix m{};
  int i = 0;
  for (float f : v) m.m[i++] = f;
  return m;
}

// a x b by the definition.
QetMatrix product(const QetMatrix& a, const QetMatrix& b) {
  QetMatrix r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      // Element (row, column) sits at row * 4 + column, so this sums row i of a against column j
      // of b. A wrong index here would make correct library products look wrong.
      for (int k = 0; k < 4; ++k) s += a.m[i * 4 + k] * b.m[k * 4 + j];
      r.m[i * 4 + j] = s;
    }
  }
  return r;
}

// A rotated, scaled and moved matrix with a bottom row of its own.
QetMatrix sample() { return of({0.0f, -2.0f, 0.0f, 5.0f, 1.5f, 0.0f, 0.0f, -3.0f, 0.0f, 0.0f, 0.5f, 7.0f, 0, 0, 0, 1}); }

// The tolerance is an absolute difference per element, not one relative to its size, so it suits
// matrices whose elements are small numbers such as those of sample().
void expectNear(const QetMatrix& a, const QetMatrix& b, float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

// Exact float comparison: 0 and -0 count as equal, and a NaN on either side fails. Use it where
// both sides should go through the same arithmetic, and expectNear where rounding may differ.
void expectSame(const QetMatrix& a, const QetMatrix& b) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a.m[i], b.m[i]) << "element " << i;
}

// The vector is taken by value because the calculation works in place; the caller's copy survives
// for later comparison.
KfVector point(const QetMatrix& m, KfVector v) {
  QetMatrixCalcPoint(&v, &m);
  return v;
}

}  // namespace

TEST(QetMatrixLayout, IsTheEngineMatrixAndStartsFromItsUnit) {
  const QetMatrix m = identity();
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m.m[r * 4 + c], _sSerial::_sMatrix44::unit.m[r][c]);
  }
  const QetMatrix s = sample();
  _sSerial::_sMatrix44 engine{};
  QetMatrixToEngine(&engine, s);
  EXPECT_EQ(engine.m[0][3], 5.0f);  // row 0, column 3: the x translation
  EXPECT_EQ(engine.m[1][0], 1.5f);
  QetMatrix back{};
  QetMatrixFromEngine(&back, engine);
  expectSame(back, s);
}

TEST(QetMatrixTrunc, GivesTheProcessorsResultForEveryFloat) {
  struct Case {
    float in;
    int32_t out;
  };
  // 2147483520 is the largest float below 2^31, and -2147483904 is the first one below -2^31. From
  // there outwards on both sides, and for the infinities and NaN, the expected result is INT32_MIN
  // rather than a clamp to the nearer limit. The last row ties degrees to angle units: 90 degrees
  // is 16384, a quarter of 65536.
  const Case cases[] = {
      {1.9f, 1},
      {-1.9f, -1},
      {0.0f, 0},
      {-0.5f, 0},
      {2147483520.0f, 2147483520},
      {-2147483648.0f, INT32_MIN},
      {2147483648.0f, INT32_MIN},
      {-2147483904.0f, INT32_MIN},
      {3e9f, INT32_MIN},
      {std::numeric_limits<float>::infinity(), INT32_MIN},
      {-std::numeric_limits<float>::infinity(), INT32_MIN},
      {std::numeric_limits<float>::quiet_NaN(), INT32_MIN},
      {90.0f * kQetDegreeToAngle, 16384},
  };
  for (const Case& c : cases) EXPECT_EQ(QetTruncToInt32(c.in), c.out) << c.in;
}

TEST(QetMatrixProduct, MultipliesInEveryArgumentForm) {
  const QetMatrix a = sample();
  QetMatrix b = identity();
  // Turning and then moving gives b a rotation and a translation that do not commute with a, so
  // swapped operands would show up in the comparison.
  QetMatrixRotateY(&b, 5000);
  QetMatrixTranslateXYZ(&b, 1.0f, 2.0f, 3.0f);
  QetMatrix d{};
  QetMatrixMul(&d, &a, &b);
  expectNear(d, product(a, b));
  // Null second operand: d := d x a.
  QetMatrix e = b;
  // The destination's old value is the left operand here, hence the expected product(b, a) and not
  // product(a, b).
  QetMatrixMul(&e, &a, nullptr);
  expectNear(e, product(b, a));
  // Every operand the same object: the square.
  QetMatrix s = a;
  // With the destination also being both sources, writing an element before the old values have
  // been read would spoil the later sums.
  QetMatrixMul(&s, &s, &s);
  expectNear(s, product(a, a));
}

TEST(QetMatrixInvert, InvertsAffineMatricesAndTreatsSingularOnesAsTheIdentity) {
  struct Case {
    const char* what;
    QetMatrix in;
    bool singular;
  };
  // The 3x3 determinant of sample() is 1.5, well clear of the limit. The limit itself, 2^-23,
  // still counts as singular, and so does NaN, which fails any ordered comparison.
  const Case cases[] = {
      {"rotated, scaled, moved", sample(), false},
      {"determinant 1e-8", of({1e-8f, 0, 0, 4, 0, 1, 0, 5, 0, 0, 1, 6, 0, 0, 0, 1}), true},
      {"determinant exactly 2^-23", of({1.1920929e-7f, 0, 0, 4, 0, 1, 0, 5, 0, 0, 1, 6, 0, 0, 0, 1}), true},
      {"determinant not a number",
       of({std::numeric_limits<float>::quiet_NaN(), 0, 0, 4, 0, 1, 0, 5, 0, 0, 1, 6, 0, 0, 0, 1}), true},
      {"bottom row 1 2 3 4", of({2, 0, 0, 1, 0, 2, 0, 1, 0, 0, 2, 1, 1, 2, 3, 4}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QetMatrix r{};
    QetMatrixInvert(&r, &c.in);
    EXPECT_EQ(r.m[12], 0.0f);
    EXPECT_EQ(r.m[13], 0.0f);
    EXPECT_EQ(r.m[14], 0.0f);
    EXPECT_EQ(r.m[15], 1.0f);
    if (c.singular) {
      // For a singular input the 3x3 part is taken as the identity but the translation is still
      // undone: 4, 5, 6 becomes -4, -5, -6.
      const QetMatrix expected = of({1, 0, 0, -4, 0, 1, 0, -5, 0, 0, 1, -6, 0, 0, 0, 1});
      expectSame(r, expected);
    } else {
      // Inversion ignores the input's bottom row and writes 0 0 0 1, so the check multiplies by a
      // copy with that row replaced. In the last case the 3x3 part is 2 on the diagonal with
      // translation 1, whose inverse is 0.5 with translation -0.5; the 1 2 3 4 plays no part.
      QetMatrix affine = c.in;
      affine.m[12] = affine.m[13] = affine.m[14] = 0.0f;
      affine.m[15] = 1.0f;
      expectNear(product(affine, r), identity());
    }
    // In place gives the same.
    QetMatrix inPlace = c.in;
    QetMatrixInvert(&inPlace);
    expectSame(inPlace, r);
  }
}

TEST(QetMatrixTranspose, TurnsAllSixteenElements) {
  const QetMatrix a = of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  QetMatrix t{};
  QetMatrixTranspose(&t, &a);
  // Element (0, 1) receives what was at (1, 0), the 5 at index 4. The next two checks cover the
  // opposite corners, which exchange 13 and 4.
  EXPECT_EQ(t.m[1], 5.0f);
  EXPECT_EQ(t.m[3], 13.0f);
  EXPECT_EQ(t.m[12], 4.0f);
  QetMatrix inPlace = a;
  QetMatrixTranspose(&inPlace);
  expectSame(inPlace, t);
}

TEST(QetMatrixTranslate, MovesInTheMatrixOwnFrameInAllFourRows) {
  // A quarter turn about z: the local x axis points along world y.
  QetMatrix m = identity();
  QetMatrixRotateZ(&m, 16384);
  QetMatrixTranslateXYZ(&m, 1.0f, 0.0f, 0.0f, nullptr);
  EXPECT_NEAR(m.m[3], 0.0f, 1e-6f);
  EXPECT_NEAR(m.m[7], 1.0f, 1e-6f);
  EXPECT_NEAR(m.m[11], 0.0f, 1e-6f);
  // All four rows take the move, the bottom one too.
  const QetMatrix a = of({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 4});
  // The w of 9 must not enter the result: the corner becomes 4 + 1 + 2 + 3 = 10, while using w as
  // a factor on the last column would give 42.
  const KfVector v{1.0f, 1.0f, 1.0f, 9.0f};
  QetMatrix t{};
  EXPECT_EQ(QetMatrixTranslate(&t, &v, &a), &t);
  EXPECT_EQ(t.m[15], 4.0f + 1.0f + 2.0f + 3.0f);
  // One component at a time is the same as all three, the bottom row included.
  for (const QetMatrix& from : {sample(), of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})}) {
    // Each copy is moved along one axis and compared with the three-component form given zeros for
    // the others. The second matrix has a bottom row other than 0 0 0 1, so a form that skipped
    // that row would differ.
    QetMatrix x = from, y = from, z = from, xyz = from;
    QetMatrixTranslateX(&x, 2.0f);
    QetMatrixTranslateY(&y, -1.0f);
    QetMatrixTranslateZ(&z, 0.5f);
    QetMatrixTranslateXYZ(&xyz, 2.0f, 0.0f, 0.0f);
    expectSame(x, xyz);
    xyz = from;
    QetMatrixTranslateXYZ(&xyz, 0.0f, -1.0f, 0.0f);
    expectSame(y, xyz);
    xyz = from;
    QetMatrixTranslateXYZ(&xyz, 0.0f, 0.0f, 0.5f);
    expectSame(z, xyz);
  }
}

TEST(QetMatrixScale, ScalesTheLocalAxesInAllFourRows) {
  const QetMatrix a = of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  QetMatrix s{};
  EXPECT_EQ(QetMatrixScaleXYZ(&s, 2.0f, 3.0f, 4.0f, &a), &s);
  // Columns 0, 1 and 2 are multiplied by 2, 3 and 4, and the translation column stays: the first
  // row 1 2 3 4 becomes 2 6 12 4, and the bottom row 13 14 15 16 becomes 26 42 60 16.
  const QetMatrix expected = of({2, 6, 12, 4, 10, 18, 28, 8, 18, 30, 44, 12, 26, 42, 60, 16});
  expectSame(s, expected);
  QetMatrix one = a;
  QetMatrixScaleX(&one, 2.0f);
  QetMatrixScaleY(&one, 3.0f);
  QetMatrixScaleZ(&one, 4.0f);
  expectSame(one, expected);
  const KfVector v{2.0f, 3.0f, 4.0f, 0.0f};
  QetMatrix byVector = a;
  QetMatrixScale(&byVector, &v);
  expectSame(byVector, expected);
}

TEST(QetMatrixRotate, TurnsAboutEachAxisAsItsMatrixSays) {
  struct Axis {
    void (*turn)(QetMatrix*, int32_t, const QetMatrix*);
    int a;  // the axis that turns towards b
    int b;
  };
  // The pairs run in cyclic order: X turns y towards z, Y turns z towards x, Z turns x towards y.
  // Reversing a pair would flip the expected sign of both sines.
  const Axis axes[] = {{QetMatrixRotateX, 1, 2}, {QetMatrixRotateY, 2, 0}, {QetMatrixRotateZ, 0, 1}};
  // The set includes a negative angle and 40000, which is more than half a turn (32768), so cosine
  // and sine are both negative there.
  for (int32_t angle : {1000, 16384, -7000, 40000}) {
    const float rad = static_cast<float>(angle) * kQetAngleToRadian;
    for (const Axis& axis : axes) {
      QetMatrix m = identity();
      axis.turn(&m, angle, nullptr);
      // Column a of the identity turned: c along a, s along b.
      EXPECT_NEAR(m.m[axis.a * 4 + axis.a], std::cos(rad), 1e-6f);
      // Row b, column a holds the positive sine. For a quarter turn about z that puts 1 at index 4
      // and -1 at index 1.
      EXPECT_NEAR(m.m[axis.b * 4 + axis.a], std::sin(rad), 1e-6f);
      EXPECT_NEAR(m.m[axis.a * 4 + axis.b], -std::sin(rad), 1e-6f);
      // Post-multiplied: turning sample() is sample() x R.
      const QetMatrix from = sample();
      QetMatrix turned{};
      axis.turn(&turned, angle, &from);
      expectNear(turned, product(sample(), m));
    }
  }
  // A whole turn comes back up to the rounding of sin(2 pi).
  QetMatrix whole = sample();
  QetMatrixRotateX(&whole, 65536);
  expectNear(whole, sample(), 1e-5f);
}

TEST(QetMatrixRotate, TurnsXFirstThenYThenZ) {
  struct Case {
    int32_t x, y;
  };
  // With z held at 0 the expected direction needs only two angles. Turning (0, 0, 1) about x gives
  // (0, -sin x, cos x), and turning that about y gives the three values checked below; {0, 16384}
  // ends on (1, 0, 0).
  for (const Case c : {Case{0, 0}, Case{0, 16384}, Case{8192, 0}, Case{3000, -12000}, Case{-16384, 5000}}) {
    QetMatrix m = identity();
    const QetRotation r{c.x, c.y, 0};
    QetMatrixRotate(&m, &r);
    KfVector v{0.0f, 0.0f, 1.0f, 1.0f};
    QetMatrixCalcVector(&v, &m);
    const float x = static_cast<float>(c.x) * kQetAngleToRadian;
    const float y = static_cast<float>(c.y) * kQetAngleToRadian;
    EXPECT_NEAR(v.x, std::sin(y) * std::cos(x), 1e-6f);
    EXPECT_NEAR(v.y, -std::sin(x), 1e-6f);
    EXPECT_NEAR(v.z, std::cos(y) * std::cos(x), 1e-6f);
  }
  // The three-angle forms against the turns one by one.
  QetMatrix zyx = sample(), byAngles = sample(), zxy = sample(), steps = sample();
  // Each call multiplies on the right, so the last call acts first on a vector. RotateXYZ
  // therefore matches the calls Z, Y, X, and RotateZXY matches X, Y, Z.
  QetMatrixRotateZ(&zyx, 700);
  QetMatrixRotateY(&zyx, -300);
  QetMatrixRotateX(&zyx, 1100);
  QetMatrixRotateXYZ(&byAngles, 1100, -300, 700);
  expectSame(byAngles, zyx);
  QetMatrixRotateZXY(&zxy, 1100, -300, 700);
  QetMatrixRotateX(&steps, 1100);
  QetMatrixRotateY(&steps, -300);
  QetMatrixRotateZ(&steps, 700);
  expectSame(zxy, steps);
}

TEST(QetMatrixRotate, KeptTurnsFollowEveryChangeOfAnAngle) {
  // One kept set of turns over a run of rotations (repeats, one axis changing at a time, all
  // at once, back to an earlier angle, zeros), each against QetMatrixRotate bit for bit.
  const QetRotation run[] = {{0, 0, 273},     {0, 0, 273},    {0, 0, 274},   {1100, 0, 274}, {1100, -300, 274},
                             {1100, -300, 274}, {5, 6, 7},    {0, 0, 273},   {0, 0, 0},      {-16384, 8192, 0},
                             {-16384, 8192, 0}, {0, 8192, 0}};
  // This object must live outside the loop: it carries its state from one rotation to the next, so
  // a turn not refreshed after its angle changed would show as a mismatch.
  QetRotationTurns turns;
  for (const QetRotation& r : run) {
    QetMatrix kept = sample(), fresh = sample();
    QetMatrixRotateKept(&kept, r, &turns);
    QetMatrixRotate(&fresh, &r);
    SCOPED_TRACE(testing::Message() << r.x << " " << r.y << " " << r.z);
    // Comparing bytes is stricter than expectSame, since it also tells -0 from 0.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(std::memcmp(&kept.m[i], &fresh.m[i], sizeof(float)), 0) << i;
  }
}

TEST(QetMatrixAccess, ReadsAndWritesRowsColumnsAndTranslation) {
  const QetMatrix a = of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  // Starting from -1 makes the written w of 0 visible, as a reader that left w alone would leave
  // -1.
  KfVector v{-1, -1, -1, -1};
  QetMatrixGetRotateRow(&v, &a, 1);
  EXPECT_EQ(v.x, 5.0f);
  EXPECT_EQ(v.z, 7.0f);
  EXPECT_EQ(v.w, 0.0f);
  QetMatrixGetRotateColumn(&v, &a, 2);
  EXPECT_EQ(v.x, 3.0f);
  EXPECT_EQ(v.y, 7.0f);
  EXPECT_EQ(v.z, 11.0f);
  // An index outside 0 to 2 touches nothing.
  const KfVector untouched{-1, -2, -3, -4};
  for (int32_t bad : {3, -1}) {
    KfVector w = untouched;
    QetMatrixGetRotateRow(&w, &a, bad);
    QetMatrixGetRotateColumn(&w, &a, bad);
    EXPECT_EQ(w.x, -1.0f);
    EXPECT_EQ(w.w, -4.0f);
    QetMatrix b = a;
    QetMatrixSetRotateRow(&b, bad, &untouched);
    QetMatrixSetRotateColumn(&b, bad, &untouched);
    expectSame(b, a);
  }
  QetMatrix b = a;
  // Only the three rotation elements are written: index 3 keeps its translation of 4, and below,
  // setting column 1 leaves the bottom row's 14 in place.
  QetMatrixSetRotateRow(&b, 0, &untouched);
  EXPECT_EQ(b.m[2], -3.0f);
  EXPECT_EQ(b.m[3], 4.0f);
  QetMatrixSetRotateColumn(&b, 1, &untouched);
  EXPECT_EQ(b.m[9], -3.0f);
  EXPECT_EQ(b.m[13], 14.0f);

  QetMatrixGetTranslate(&v, &a);
  EXPECT_EQ(v.x, 4.0f);
  EXPECT_EQ(v.y, 8.0f);
  EXPECT_EQ(v.z, 12.0f);
  EXPECT_EQ(v.w, 0.0f);
  QetMatrix c = identity();
  QetMatrixSetTranslate(&c, &a);
  EXPECT_EQ(c.m[7], 8.0f);
  // The vector form takes x, y and z only; the -4 in w does not reach the corner, which stays 1.
  QetMatrixSetTranslate(&c, &untouched);
  EXPECT_EQ(c.m[11], -3.0f);
  EXPECT_EQ(c.m[15], 1.0f);

  QetMatrix unitRotate{};
  // This keeps the source's translation and resets the rest, bottom row included. UnitTranslate
  // below does the reverse: it clears the three translation elements and keeps the bottom row 13
  // 14 15 16.
  QetMatrixUnitRotate(&unitRotate, &a);
  expectSame(unitRotate, of({1, 0, 0, 4, 0, 1, 0, 8, 0, 0, 1, 12, 0, 0, 0, 1}));
  QetMatrix unitTranslate = a;
  QetMatrixUnitTranslate(&unitTranslate, &unitTranslate);
  expectSame(unitTranslate, of({1, 2, 3, 0, 5, 6, 7, 0, 9, 10, 11, 0, 13, 14, 15, 16}));
  // The nines mark the destination's bottom row, which the call leaves alone. Despite its name it
  // copies the translation column along with the rotation.
  QetMatrix rotate = of({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9});
  QetMatrixGetRotate(&rotate, &a);
  expectSame(rotate, of({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 9, 9, 9, 9}));
  QetMatrix copy{};
  EXPECT_EQ(QetMatrixCopy(&copy, &a), &copy);
  expectSame(copy, a);
  const float values[16] = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  QetMatrixSet(&copy, values);
  EXPECT_EQ(copy.m[0], 16.0f);
  EXPECT_EQ(copy.m[15], 1.0f);
}

TEST(QetMatrixCalc, TransformsPointsAndVectorsLeavingW) {
  const QetMatrix m = sample();
  const KfVector p{1.0f, 2.0f, 3.0f, 7.0f};
  // For x, row 0 gives -2 * 2 + 5 = 1; for z, row 2 gives 0.5 * 3 + 7 = 8.5. The w of 7 neither
  // scales the translation nor changes.
  const KfVector q = point(m, p);
  EXPECT_EQ(q.x, -4.0f + 5.0f);
  EXPECT_EQ(q.y, 1.5f - 3.0f);
  EXPECT_EQ(q.z, 1.5f + 7.0f);
  EXPECT_EQ(q.w, 7.0f);
  KfVector d{};
  QetMatrixCalcVector(&d, &m, &p);
  EXPECT_EQ(d.x, -4.0f);
  EXPECT_EQ(d.z, 1.5f);

  KfVector three[3] = {{1, 0, 0, 5}, {0, 1, 0, 6}, {0, 0, 1, 7}};
  KfVector before[3] = {three[0], three[1], three[2]};
  // A count of zero or below must leave the array alone; a negative count read as unsigned would
  // run far past its three elements.
  for (int32_t n : {0, -1, -100}) {
    QetMatrixCalcPoints(three, &m, n);
    QetMatrixCalcVectors(three, &m, n);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(three[i].x, before[i].x);
  }
  QetMatrixCalcPoints(three, &m, 3);
  for (int i = 0; i < 3; ++i) {
    const KfVector expected = point(m, before[i]);
    EXPECT_EQ(three[i].x, expected.x);
    EXPECT_EQ(three[i].y, expected.y);
    EXPECT_EQ(three[i].z, expected.z);
    EXPECT_EQ(three[i].w, before[i].w);
  }
  KfVector out[3] = {};
  QetMatrixCalcVectors(out, &m, 3, before);
  // Vectors take no translation: the x axis gives 1.5 from column 0, where a point would also get
  // the -3.
  EXPECT_EQ(out[0].y, 1.5f);
  EXPECT_EQ(out[1].x, -2.0f);
}

TEST(QetMatrixVector, NormalisesAndFallsBackToUnitX) {
  KfVector zero{0.0f, 0.0f, 0.0f, 9.0f};
  // There is no direction to keep, so the result is the x axis instead of a division by zero, and
  // w stays 9 as this is the in-place form.
  QetVectorUnit(&zero);
  EXPECT_EQ(zero.x, 1.0f);
  EXPECT_EQ(zero.y, 0.0f);
  EXPECT_EQ(zero.w, 9.0f);
  const KfVector src{3.0f, 0.0f, 4.0f, 5.0f};
  KfVector dst{0.0f, 0.0f, 0.0f, 8.0f};
  // The length of (3, 0, 4) is 5, giving 0.6 and 0.8; w takes no part in the length.
  QetVectorUnit(&dst, &src);
  EXPECT_FLOAT_EQ(dst.x, 0.6f);
  EXPECT_EQ(dst.y, 0.0f);
  EXPECT_FLOAT_EQ(dst.z, 0.8f);
  EXPECT_EQ(dst.w, 0.0f);  // a separate source clears w
  KfVector inPlace = src;
  QetVectorUnit(&inPlace);
  EXPECT_EQ(inPlace.w, 5.0f);
  // A tiny vector counts as zero.
  KfVector tiny{1e-4f, 0.0f, 0.0f, 0.0f};
  QetVectorUnit(&tiny);
  EXPECT_EQ(tiny.x, 1.0f);

  const KfVector tri[3] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}};
  KfVector n{0, 0, 0, 3};
  // The edges from the first point are (1, 0, 0) and (0, 1, 0), so the order of the points decides
  // that the normal is +z; swapping the last two would give -z. The destination's w of 3 is kept.
  QetCollisionGetPlaneNormal2(&n, &tri[0], &tri[1], &tri[2]);
  EXPECT_EQ(n.x, 0.0f);
  EXPECT_EQ(n.y, 0.0f);
  EXPECT_EQ(n.z, 1.0f);
  EXPECT_EQ(n.w, 3.0f);
  KfVector m{};
  const KfVector big[3] = {{1, 1, 1, 0}, {3, 1, 1, 0}, {1, 1, 4, 0}};
  QetCollisionGetPlaneNormal(&m, big);
  EXPECT_EQ(m.y, -6.0f);  // (2, 0, 0) x (0, 0, 3), not normalised
}
