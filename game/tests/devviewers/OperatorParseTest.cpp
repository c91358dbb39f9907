// The parsers of script words: words and modes, the words each operator uses (composites and
// their operands included), words that build nothing, lines short of words, the cases of the
// constant parameters, and "STRIP" counts and node words beyond what the line holds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/carmodel/CarState.h"
#include "game/devviewers/ActColor8.h"
#include "game/devviewers/ActFloat.h"
#include "game/devviewers/ActFloatZoomCarFov.h"
#include "game/devviewers/ActVector.h"
#include "game/tests/devviewers/DevviewersFixtures.h"

namespace devviewers_test {
namespace {

// Pi / 180 as a float, the factor for expected angles: 90 * kDeg is about 1.5707963.
constexpr float kDeg = 0.017453292f;
constexpr auto kAsWritten = cAdvEntity::kFLOATCONVMODE_AS_WRITTEN;
constexpr auto kDegree = cAdvEntity::kFLOATCONVMODE_DEGREE;

// Builds the line and returns the animator only if it is a T. A null result therefore means either
// that nothing was built or that the type was wrong, and the ASSERT_NE checks on it cover both.
template <class T>
std::unique_ptr<T> parse(Kind kind, const std::string& line, int32_t* used = nullptr,
                         cAdvEntity::FLOATCONVMODE mode = kAsWritten) {
  std::unique_ptr<cActionParam> a(build(kind, line, mode, used));
  T* t = dynamic_cast<T*>(a.get());
  if (t == nullptr) return nullptr;
  // Ownership moves only after the cast has succeeded. On a wrong type the first pointer still
  // owns the animator and frees it on return.
  a.release();
  return std::unique_ptr<T>(t);
}

// Every car slot on one car state, the course's paths along +x.
class DevviewersOperatorsInContext : public ::testing::Test {
protected:
  cCarState car_;
  // All slots share one car, so cases on this fixture cannot tell which slot a word picked;
  // CarAndPathWordsPickTheirInputs uses a separate car for each.
  cCarState* cars_[cAdvEntity::kCarSlots] = {&car_, &car_, &car_, &car_, &car_, &car_};
  const std::unique_ptr<cCourse> course_ = pathCourse(straightPoints(10));
  // Declared last on purpose: members are destroyed in reverse order, so the shared context is
  // cleared before the course and the car it points to are gone.
  ContextScope scope_{course_.get(), cars_};
};

TEST_F(DevviewersOperatorsInContext, WordsUsedByEachOperator) {
  // The count includes the operator's own word, and a composite adds up its operands.
  // INTERPOLATEOP 60 is 2 words, its LINEAR operand 9 and its FIX operand 4, which makes 15. The
  // mixed spellings show that case does not matter.
  const struct {
    Kind kind;
    const char* line;
    int32_t used;
  } cases[] = {
      {Kind::kVector, "fix 1 2 3", 4},
      {Kind::kVector, "CAR1 0 0 0", 4},
      {Kind::kVector, "car6 0 0 0", 4},
      {Kind::kVector, "LINEAR 0 0 0 1 1 1 30 STOP", 9},
      {Kind::kVector, "PATH CENTER 0 1 0 0 0", 7},
      {Kind::kVector, "SHOOT 0 0 0 1 0 0 1 1", 9},
      {Kind::kVector, "INTERPOLATEOP 60 LINEAR 0 0 0 1 1 1 30 STOP FIX 1 2 3", 15},
      {Kind::kVector, "BLENDOP 0.5 INTERPOLATEOP 10 FIX 0 0 0 FIX 1 1 1 FIX 7 8 9", 16},
      {Kind::kVector, "DAMPINGOP 0.5 SHOOT 0 0 0 1 0 0 1 1", 11},
      {Kind::kVector2d, "Fix 4 5", 3},
      {Kind::kFloat, "FIX 1", 2},
      {Kind::kFloat, "ZOOMCAR CAR2 3.5", 3},
      {Kind::kFloat, "LINEAR 0 1 2 STOP", 5},
      {Kind::kFloat, "RATIONAL 0 1 0.5", 4},
      {Kind::kFloat, "STRIP 3 0:0 1:1 2:2", 5},
      {Kind::kFloat, "INTERPOLATEOP 5 FIX 0 DAMPINGOP 0.5 FIX 1", 8},
      {Kind::kColour, "FIX 1 2 3 4", 5},
      {Kind::kColour, "LINEAR 0 0 0 0 1 1 1 1 9", 10},
      {Kind::kColour, "linear2 0 0 0 0 1 1 1 1 9", 10},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    // No operator uses -7 words, so a count that was never written is noticed.
    int32_t used = -7;
    std::unique_ptr<cActionParam> a(build(k.kind, k.line, kAsWritten, &used));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(used, k.used);
    std::unique_ptr<cActionParam> b(build(k.kind, k.line, kAsWritten, nullptr));
    EXPECT_NE(b, nullptr) << "the words used are optional";
  }
  // The nested blend's second operand is the third constant.
  auto blend = parse<cActVectorBlend>(Kind::kVector, "BLENDOP 0.5 INTERPOLATEOP 10 FIX 0 0 0 FIX 1 1 1 FIX 7 8 9");
  ASSERT_NE(blend, nullptr);
  ASSERT_NE(dynamic_cast<cActVectorInterpolate*>(blend->pFrom), nullptr);
  // The second operand's place follows from the count of the first: BLENDOP and its weight take 2
  // words, the nested interpolation 10, so the last FIX is read from index 12. A wrong inner count
  // would make the blend read it from the middle of another operand.
  ASSERT_NE(dynamic_cast<cActVectorFix*>(blend->pTo), nullptr);
  EXPECT_TRUE(near(valueOf(blend->pTo), {7, 8, 9}, 0.0f));
  EXPECT_EQ(blend->fWeight, 0.5f);
}

TEST_F(DevviewersOperatorsInContext, WordsThatBuildNothing) {
  // Several reasons end in null here: car words that are not accepted although their slots are
  // filled, unknown words, a word that merely begins like a known one (FIXED), an operator that
  // exists for another kind only (STRIP for a vector, SHOOT for a float), a missing or refused
  // argument, and an empty line.
  const struct {
    Kind kind;
    const char* line;
  } cases[] = {
      {Kind::kVector, "CAR3 0 0 0"},        {Kind::kVector, "CAR5 0 0 0"},
      {Kind::kVector, "WOBBLE 1 2 3"},      {Kind::kVector, "FIXED 1 2 3"},
      {Kind::kVector, "PATH SIDEWAYS 0 1 0 0 0"},  // begun, then freed
      {Kind::kVector, "RATIONAL 0 1 0.5"},  {Kind::kVector, "STRIP 1 0:0"},
      {Kind::kVector2d, "LINEAR 0 0 1 1 5"}, {Kind::kFloat, "ZOOMCAR CAR3 1"},  // begun, then freed
      {Kind::kFloat, "ZOOMCAR"},            {Kind::kFloat, "BLENDOP 0.5 FIX 0 FIX 1"},
      {Kind::kFloat, "SHOOT 0 0 0 1 1 1 1 1"}, {Kind::kColour, "RATIONAL 0 1 2"},
      {Kind::kColour, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line);
    int32_t used = -7;
    EXPECT_EQ(build(k.kind, k.line, kAsWritten, &used), nullptr);
    // Since a failed build reports no count, a composite cannot take one from it and has to assume
    // a length for the failed operand itself, as the interpolation below does.
    EXPECT_EQ(used, -7) << "the words used are left alone";
  }
  // The array is null while the count claims 5 words, so the pointer has to be checked before the
  // count is relied on.
  EXPECT_EQ(cAdvEntity::createVectorOperator(nullptr, 5, nullptr), nullptr) << "no words at all";
  // An unknown first operand counts as its one word: the second starts right behind it.
  auto i = parse<cActFloatInterpolate>(Kind::kFloat, "INTERPOLATEOP 10 NOTHING FIX 4");
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->pFrom, nullptr);
  ASSERT_NE(i->pTo, nullptr);
  EXPECT_EQ(i->pTo->fValue, 4.0f);
  // 9 is neither the default nor the remaining operand's 4, so any write by update() would show.
  i->fValue = 9.0f;
  i->update();
  EXPECT_EQ(i->fValue, 9.0f) << "a missing operand: nothing happens";
}

TEST(DevviewersOperators, ModesConvertTheAnglesOnly) {
  auto fix = parse<cActFloatFix>(Kind::kFloat, "FIX 90", nullptr, kDegree);
  ASSERT_NE(fix, nullptr);
  EXPECT_FLOAT_EQ(fix->fValue, 90 * kDeg);
  EXPECT_NEAR(fix->fValue, 1.5707963f, 1e-6f);
  // Start and end are angles and are converted, while the duration of 10 is a plain count and
  // stays 10 in either mode.
  auto linear = parse<cActFloatLinear>(Kind::kFloat, "LINEAR 30 60 10 STOP", nullptr, kDegree);
  EXPECT_FLOAT_EQ(linear->fStart, 30 * kDeg);
  EXPECT_FLOAT_EQ(linear->fValue, 30 * kDeg) << "the value starts at the start";
  EXPECT_FLOAT_EQ(linear->fEnd, 60 * kDeg);
  EXPECT_EQ(linear->slDuration, 10);
  EXPECT_TRUE(linear->bStop);
  auto rational = parse<cActFloatRationalHoming>(Kind::kFloat, "RATIONAL 10 20 0.5", nullptr, kDegree);
  EXPECT_FLOAT_EQ(rational->fTarget, 20 * kDeg);
  EXPECT_EQ(rational->fRate, 0.5f) << "the rate is never converted";
  // The mode has to be handed down to the operand: 180 becomes about 3.1416, while the damper's
  // own rate stays 0.25.
  auto damper = parse<cActFloatDamper>(Kind::kFloat, "DAMPINGOP 0.25 FIX 180", nullptr, kDegree);
  EXPECT_EQ(damper->fRate, 0.25f);
  EXPECT_TRUE(damper->bFirst);
  EXPECT_FLOAT_EQ(damper->pSource->fValue, 180 * kDeg) << "operands in the same mode";
  auto interpolate = parse<cActFloatInterpolate>(Kind::kFloat, "INTERPOLATEOP 10 FIX 90 FIX 180", nullptr, kDegree);
  ASSERT_NE(interpolate, nullptr);
  ASSERT_TRUE(interpolate->pFrom != nullptr && interpolate->pTo != nullptr);
  EXPECT_FLOAT_EQ(interpolate->pFrom->fValue, 90 * kDeg);
  EXPECT_FLOAT_EQ(interpolate->pTo->fValue, 180 * kDeg) << "both operands in the same mode";
  auto zoom = parse<cActFloatZoomCarFov>(Kind::kFloat, "ZOOMCAR CAR1 45", nullptr, kDegree);
  EXPECT_EQ(zoom->fRadius, 45.0f) << "the radius as written";
  // Strip values are always degrees.
  for (auto mode : {kAsWritten, kDegree}) {
    // Each node word is frame:value, and the frame may be negative. Both modes must give the same
    // 90 * kDeg: a value left as written in one mode, or converted twice in the other, would fail.
    auto strip = parse<cActFloatStrip>(Kind::kFloat, "STRIP 2 -5:90 :45", nullptr, mode);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->slNodeNumber, 2);
    EXPECT_EQ(strip->pNode[0].slFrame, -5);
    EXPECT_FLOAT_EQ(strip->pNode[0].fValue, 90 * kDeg);
    EXPECT_EQ(strip->pNode[1].slFrame, 0) << "a word that begins with ':' has frame 0";
    EXPECT_FLOAT_EQ(strip->pNode[1].fValue, 45 * kDeg);
  }
  // The number is read first and scaled afterwards. Signs and exponents count, text without a
  // number in front gives 0, and a null word also reads as 0.
  EXPECT_EQ(cAdvEntity::convertAsciiToFloat("1.5e1", kAsWritten), 15.0f);
  EXPECT_FLOAT_EQ(cAdvEntity::convertAsciiToFloat("-45", kDegree), -45 * kDeg);
  EXPECT_EQ(cAdvEntity::convertAsciiToFloat("abc", kDegree), 0.0f);
  EXPECT_EQ(cAdvEntity::convertAsciiToFloat("2.5xyz", kAsWritten), 2.5f) << "the longest number in front";
  EXPECT_EQ(cAdvEntity::convertAsciiToFloat(nullptr, kAsWritten), 0.0f);
}

// The constants of every kind, as the scripts write them in any case.
TEST(DevviewersOperators, ConstantsSurviveUpdate) {
  auto v = parse<cActVectorFix>(Kind::kVector, "FIX 1.5 -2 3e2");
  auto p = parse<cActVector2dFix>(Kind::kVector2d, "fix 4 5");
  auto f = parse<cActFloatFix>(Kind::kFloat, "Fix 0.25");
  // The words come in the order red, green, blue, alpha, which is not the order of the packed
  // bytes: 10, 20, 30, 40 are 0A, 14, 1E, 28, and the 28 moves to the top.
  auto c = parse<cActColor8Fix>(Kind::kColour, "FIX 10 20 30 40");
  ASSERT_TRUE(v && p && f && c);
  for (int frame = 0; frame < 100; ++frame) {
    v->update();
    p->update();
    f->update();
    c->update();
  }
  // A tolerance of 0 is possible because 1.5, -2 and 300 are exact as floats; after 100 updates
  // even the smallest drift would fail.
  EXPECT_TRUE(near(valueOf(v.get()), {1.5f, -2, 300}, 0.0f));
  EXPECT_TRUE(near(valueOf(p.get()), {4, 5}, 0.0f));
  EXPECT_EQ(f->fValue, 0.25f);
  // Alpha in the top byte, then red, green, blue.
  EXPECT_EQ(c->colValue.ulColor, 0x280A141Eu);
}

TEST(DevviewersOperators, ColourChannelsAreClamped) {
  // Covers both sides of each limit (-1 and 0, 255 and 256) and the two ends of the 32-bit range.
  const struct {
    int32_t in, out;
  } kCases[] = {{-5, 0}, {300, 255}, {128, 128}, {0, 0}, {255, 255}, {256, 255}, {-1, 0}, {INT32_MIN, 0}, {INT32_MAX, 255}};
  for (const auto& k : kCases) EXPECT_EQ(cActColor8::clampStimulus(k.in), k.out) << k.in;
  // Clamping already happens while parsing, so the stored colour never holds a channel that spills
  // into its neighbour.
  auto c = parse<cActColor8Fix>(Kind::kColour, "FIX 300 -5 128 255");
  EXPECT_TRUE(near(valueOf(c.get()), {255, 0, 128, 255}, 0.0f));
  // Beyond 32 bits a number is held at the end of the range, then clamped.
  auto big = parse<cActColor8Fix>(Kind::kColour, "FIX -99999999999 0 0 99999999999");
  // The first word is held at the lowest 32-bit value and becomes 0, the last at the highest and
  // becomes 255. A number that wrapped round instead could end up as any channel value.
  EXPECT_TRUE(near(valueOf(big.get()), {0, 0, 0, 255}, 0.0f));
  // Four words for the start, four for the end, then the duration. Both colours are packed with
  // alpha on top, so 1 2 3 4 becomes 04010203.
  auto linear = parse<cActColor8Linear>(Kind::kColour, "LINEAR 1 2 3 4 5 6 7 8 9");
  EXPECT_EQ(linear->colStart.ulColor, 0x04010203u);
  EXPECT_EQ(linear->colValue.ulColor, 0x04010203u) << "the value starts at the start";
  EXPECT_EQ(linear->colEnd.ulColor, 0x08050607u);
  EXPECT_EQ(linear->slDuration, 9);
  // parse() also accepts classes derived from the one asked for, so it takes this extra check to
  // show that LINEAR did not build the LINEAR2 animator.
  EXPECT_EQ(dynamic_cast<cActColor8Linear2*>(linear.get()), nullptr);
  EXPECT_NE(parse<cActColor8Linear2>(Kind::kColour, "LINEAR2 1 2 3 4 5 6 7 8 9"), nullptr);
}

// Numbers that are none read as 0; words past the line's end are empty.
TEST(DevviewersOperators, MalformedNumbersAndShortLines) {
  auto notNumber = parse<cActFloatFix>(Kind::kFloat, "FIX abc");
  ASSERT_NE(notNumber, nullptr);
  EXPECT_EQ(notNumber->fValue, 0.0f);
  int32_t used = 0;
  auto shortVector = parse<cActVectorFix>(Kind::kVector, "FIX 1 2", &used);
  ASSERT_NE(shortVector, nullptr);
  EXPECT_TRUE(near(valueOf(shortVector.get()), {1, 2, 0}, 0.0f));
  // Only three words are there, yet 4 are reported. A count can therefore point past the end of
  // the line, and whoever adds counts up must still compare the sum with the number of words.
  EXPECT_EQ(used, 4) << "an operator uses its fixed number of words";
  auto shortLinear = parse<cActFloatLinear>(Kind::kFloat, "LINEAR 0 10");
  ASSERT_NE(shortLinear, nullptr);
  EXPECT_EQ(shortLinear->slDuration, 0);
  EXPECT_FALSE(shortLinear->bStop);
  // With a duration of 0 the first update goes straight to the end value, 10.
  shortLinear->update();
  EXPECT_EQ(shortLinear->fValue, 10.0f);
  // Composites whose operands are missing keep null operands and do nothing.
  for (const char* line : {"INTERPOLATEOP 10", "BLENDOP 0.5 FIX 1 2 3", "DAMPINGOP 0.5"}) {
    SCOPED_TRACE(line);
    int32_t n = 0;
    std::unique_ptr<cActionParam> a(build(Kind::kVector, line, kAsWritten, &n));
    ASSERT_NE(a, nullptr);
    // Compared with the value right after the build, so the case does not depend on what a
    // composite starts with.
    const Values before = valueOf(a.get());
    for (int i = 0; i < 5; ++i) a->update();
    EXPECT_TRUE(near(valueOf(a.get()), before, 0.0f));
  }
  // Only the words up to the count are read, whatever the array holds behind them.
  const char* const words[] = {"FIX", "1", "2", "3"};
  // The count of 2 covers FIX and 1 only. The 2 and 3 behind it exist in the array, but y and z
  // stay 0.
  std::unique_ptr<cActVector> cut(cAdvEntity::createVectorOperator(words, 2, nullptr));
  EXPECT_TRUE(near(valueOf(cut.get()), {1, 0, 0}, 0.0f));
  const char* const withNull[] = {"FIX", nullptr, "2"};
  // A null word inside the count reads as 0 and keeps its place, so the 2 still lands in y and
  // does not move up to x.
  std::unique_ptr<cActVector2d> holes(cAdvEntity::createVector2dOperator(withNull, 3, nullptr));
  EXPECT_TRUE(near(valueOf(holes.get()), {0, 2}, 0.0f));
}

TEST(DevviewersOperators, StripCountsAndLongNodeWords) {
  struct Case {
    std::string line;
    int32_t nodes;
    int32_t used;
  };
  // 133 characters with the ':' at index 130, beyond the 127 that are kept of a word.
  const std::string longWord = std::string(130, '7') + ":90";
  // The node count is the claimed number held between 0 and the words left, and the words used are
  // 2 plus that count. STRIP 5 with two node words gives 2 nodes and 4 words.
  const Case cases[] = {
      {"STRIP -3 0:0", 0, 2},                        // a negative count is 0
      {"STRIP 5 0:0 10:1", 2, 4},                    // cut to the words left
      {"STRIP 2000000000 0:0", 1, 3},                // a claim allocates nothing
      {"STRIP 3 0:0 nocolon 20:5", 3, 5},            // a word without ':' leaves 0, 0
      {"STRIP 2 0:0 " + longWord, 2, 4},             // the long word is cut before its ':'
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    int32_t used = 0;
    auto strip = parse<cActFloatStrip>(Kind::kFloat, k.line, &used);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->slNodeNumber, k.nodes);
    EXPECT_EQ(used, k.used);
    // No array is made for an empty strip, so pNode may be null and slNodeNumber has to be checked
    // before it is read.
    EXPECT_EQ(strip->pNode == nullptr, k.nodes == 0);
    // Only has to run through without a crash, which matters most for the strip without nodes.
    for (int i = 0; i < 3; ++i) strip->update();
  }
  auto holes = parse<cActFloatStrip>(Kind::kFloat, "STRIP 3 0:0 nocolon 20:5");
  // The unreadable word keeps its place as node 1 with frame 0, so the frames of a strip need not
  // rise: here they run 0, 0, 20.
  EXPECT_EQ(holes->pNode[1].slFrame, 0);
  EXPECT_EQ(holes->pNode[1].fValue, 0.0f);
  auto cut = parse<cActFloatStrip>(Kind::kFloat, "STRIP 2 0:0 " + longWord);
  EXPECT_EQ(cut->pNode[1].slFrame, 0) << "127 characters hold no ':'";
  EXPECT_EQ(cut->pNode[1].fValue, 0.0f);
  // 127 characters with the ':' inside them still count.
  const std::string fits = "9:" + std::string(125, '1');
  // 2 + 125 = 127 characters, the longest word that is kept whole. Its 125 digits exceed what a
  // float can hold, so the check below asks only for a very large value, which infinity also
  // meets.
  auto kept = parse<cActFloatStrip>(Kind::kFloat, "STRIP 1 " + fits);
  EXPECT_EQ(kept->pNode[0].slFrame, 9);
  EXPECT_GT(kept->pNode[0].fValue, 1e30f);
}

TEST(DevviewersOperators, CarAndPathWordsPickTheirInputs) {
  cCarState cars[cAdvEntity::kCarSlots];
  cCarState* table[cAdvEntity::kCarSlots];
  // One car per slot, so the address found in an animator tells exactly which slot its word chose.
  for (int i = 0; i < cAdvEntity::kCarSlots; ++i) table[i] = &cars[i];
  const std::unique_ptr<cCourse> course = pathCourse(straightPoints(10));
  // Made after the cars and the course, hence destroyed before them, so the shared context never
  // points to objects that are gone.
  ContextScope scope(course.get(), table);
  const struct {
    const char* word;
    // The slot is the word's number less one: CAR4 reads entry 3.
    int entry;
  } carWords[] = {{"CAR1", 0}, {"CAR2", 1}, {"CAR4", 3}, {"CAR6", 5}};
  for (const auto& k : carWords) {
    SCOPED_TRACE(k.word);
    auto v = parse<cActVectorCar>(Kind::kVector, std::string(k.word) + " 1 2 3");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->pCarState, &cars[k.entry]);
    EXPECT_TRUE(near({v->vecOffset.x, v->vecOffset.y, v->vecOffset.z}, {1, 2, 3}, 0.0f));
    auto z = parse<cActFloatZoomCarFov>(Kind::kFloat, std::string("ZOOMCAR ") + k.word + " 2");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->pCarState, &cars[k.entry]);
  }
  auto center = parse<cActVectorPath>(Kind::kVector, "PATH CENTER 3 -0.5 1 2 3");
  // Compares addresses: the animator refers to the course's own path and does not copy it, so the
  // course has to outlive it.
  EXPECT_EQ(center->pPath, course->pCenterPath);
  EXPECT_EQ(center->fPosition, 3.0f);
  EXPECT_EQ(center->fSpeed, -0.5f);
  auto record = parse<cActVectorPath>(Kind::kVector, "PATH Record 0 1 0 0 0");
  EXPECT_EQ(record->pPath, course->pRecordPath);
  // Clears the course for the rest of the case only; the animators built above keep the paths they
  // were given. The scope's destructor sets the pointer to null again, which does no harm.
  cAdvEntity::_pCourse = nullptr;
  auto none = parse<cActVectorPath>(Kind::kVector, "PATH CENTER 0 1 0 0 0");
  ASSERT_NE(none, nullptr) << "no course: a path animator without a path";
  EXPECT_EQ(none->pPath, nullptr);
  // Without a path the update must leave the value at 0, 0, 0.
  none->update();
  EXPECT_TRUE(near(valueOf(none.get()), {0, 0, 0}, 0.0f));
  auto shot = parse<cActVectorShoot>(Kind::kVector, "SHOOT 1 1 1 1 1 4 6 0.5");
  // The second three numbers are a point to aim at, not a direction. From (1, 1, 1) to (1, 1, 4)
  // is (0, 0, 3), made unit length (0, 0, 1), times the speed 6 gives (0, 0, 6).
  EXPECT_TRUE(near({shot->vecVelocity.x, shot->vecVelocity.y, shot->vecVelocity.z}, {0, 0, 6}, 1e-6f));
  EXPECT_EQ(shot->fDecay, 0.5f);
  EXPECT_TRUE(near(valueOf(shot.get()), {1, 1, 1}, 0.0f));
}

}  // namespace
}  // namespace devviewers_test
