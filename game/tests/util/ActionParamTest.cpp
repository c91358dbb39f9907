// Constant action parameters and their script form.
#include <gtest/gtest.h>

#include <memory>

#include "game/util/ActionParam.h"

namespace {

TEST(ActionParam, ConstantsSurviveUpdate) {
  // The keyword matches in any of the three spellings used here. The count passed includes it, so
  // a vector takes 4 strings, a plane vector 3, a number 2 and a colour 5.
  const char* const vector[] = {"FIX", "1.5", "-2", "3e2"};
  std::unique_ptr<cActVector> v(act_param::createVectorFix(vector, 4));
  ASSERT_NE(v, nullptr);
  const char* const plane[] = {"fix", "4", "5"};
  std::unique_ptr<cActVector2d> p(act_param::createVector2dFix(plane, 3));
  ASSERT_NE(p, nullptr);
  const char* const number[] = {"Fix", "0.25"};
  std::unique_ptr<cActFloat> f(act_param::createFloatFix(number, 2, false));
  ASSERT_NE(f, nullptr);
  const char* const colour[] = {"FIX", "10", "20", "30", "40"};
  std::unique_ptr<cActColor8> c(act_param::createColor8Fix(colour, 5));
  ASSERT_NE(c, nullptr);
  for (int frame = 0; frame < 100; ++frame) {
    v->update();
    p->update();
    f->update();
    c->update();
  }
  // Exact comparison works because these values are representable in a float; "3e2" shows that
  // exponents are read.
  EXPECT_EQ(v->value.x, 1.5f);
  EXPECT_EQ(v->value.y, -2.0f);
  EXPECT_EQ(v->value.z, 300.0f);
  EXPECT_EQ(p->value.x, 4.0f);
  EXPECT_EQ(p->value.y, 5.0f);
  EXPECT_EQ(f->value, 0.25f);
  // Blue in the lowest byte, then green, red, alpha.
  EXPECT_EQ(c->value.ulColor, 0x280A141Eu);
}

TEST(ActionParam, ColourComponentsAreClamped) {
  const struct {
    int32_t in, out;
  } kCases[] = {{-5, 0}, {300, 255}, {128, 128}, {0, 0}, {255, 255}, {256, 255}, {-1, 0}, {INT32_MIN, 0}};
  for (const auto& k : kCases) EXPECT_EQ(cActColor8::clampStimulus(k.in), k.out) << k.in;
  // The last word is beyond the int32_t range and must still give a full 255.
  const char* const colour[] = {"FIX", "-5", "300", "128", "99999999999"};
  std::unique_ptr<cActColor8> c(act_param::createColor8Fix(colour, 5));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->value.getRed(), 0);
  EXPECT_EQ(c->value.getGreen(), 255);
  EXPECT_EQ(c->value.getBlue(), 128);
  EXPECT_EQ(c->value.getAlpha(), 255);
}

TEST(ActionParam, AnglesInDegreesAreStoredInRadians) {
  const char* const angle[] = {"FIX", "90"};
  // The last argument asks for the conversion from degrees; with false, as in the first test, the
  // number is stored as written.
  std::unique_ptr<cActFloat> f(act_param::createFloatFix(angle, 2, true));
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(f->value, 90.0f * 0.017453292f);
  // Checked against half pi as well, so the result does not rest on the conversion factor alone.
  EXPECT_NEAR(f->value, 1.5707963f, 1e-6f);
}

TEST(ActionParam, OtherWordsAreNotConstants) {
  const char* const linear[] = {"LINEAR", "1", "2", "3"};
  EXPECT_EQ(act_param::createVectorFix(linear, 4), nullptr);
  const char* const shortVector[] = {"FIX", "1", "2"};
  // Two numbers after the keyword are one too few, and the missing component is not filled in.
  EXPECT_EQ(act_param::createVectorFix(shortVector, 3), nullptr);
  const char* const notNumber[] = {"FIX", "abc"};
  EXPECT_EQ(act_param::createFloatFix(notNumber, 2, false), nullptr);
  const char* const fixed[] = {"FIXED", "1"};
  // The whole word must match: beginning with "FIX" is not enough.
  EXPECT_EQ(act_param::createFloatFix(fixed, 2, false), nullptr);
  // A null array gives null even though the count claims five strings.
  EXPECT_EQ(act_param::createColor8Fix(nullptr, 5), nullptr);
}

}  // namespace
