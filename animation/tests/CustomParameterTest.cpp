// Custom parameters: the value of one parameter, and the evaluator of a set by index and by
// name, its frame, its clone, and the set property through a stream and its copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/CustomParameter.h"
#include "animation/CustomParameterSet.h"
#include "animation/CustomParameterSetProperty.h"
#include "animation/tests/AnimTestSupport.h"

namespace {

using namespace anim_test;
using pelu::CustomParameter;
using pelu::CustomParameterSet;
using pelu::CustomParameterSetProperty;

class CustomParameterTest : public AnimFramework {
protected:
  // A parameter with its default and, when curves are given, animated by them (it holds them).
  static CustomParameter* parameter(const char* name, float defaultValue, std::vector<pelu::AnimCurve*> curves = {},
                                    bool animated = true) {
    auto* p = make<CustomParameter>();
    p->_name = name;
    p->_defaultValue = defaultValue;
    p->_bHasAnim = animated && !curves.empty();
    p->_curveVector.setArraySize(static_cast<int32_t>(curves.size()));
    for (size_t i = 0; i < curves.size(); ++i) {
      p->_curveVector.set(static_cast<int32_t>(i), curves[i]);
      curves[i]->unlink();
    }
    return p;
  }
  // A set of the parameters (it takes them over).
  static CustomParameterSetProperty* set(const char* name, std::vector<CustomParameter*> parameters) {
    auto* s = make<CustomParameterSetProperty>();
    s->_name = name;
    s->_customParameterVector.setArraySize(static_cast<int32_t>(parameters.size()));
    for (size_t i = 0; i < parameters.size(); ++i) {
      s->_customParameterVector.set(static_cast<int32_t>(i), parameters[i]);
      if (parameters[i] != nullptr) parameters[i]->unlink();
    }
    return s;
  }
  // A two-key curve from `from` at frame 0 to `to` at 60 whose slopes follow the line: the
  // 16-bit slope code makes it a little off the line between.
  static pelu::AnimCurve* ramp(float from, float to) {
    return fullFloatCurve(
        {{0, from, pelu::AnimSplineKey(0, 0, (to - from) / 60.0f, pelu::AnimSplineKey::kSPLINE).slope},
         {60, to, pelu::AnimSplineKey(0, 0, (to - from) / 60.0f, pelu::AnimSplineKey::kSPLINE).slope}});
  }
};

// How far the ramp's coded slopes take it from the line.
constexpr float kSlopeStep = 0.05f;

using CustomParameterValue = CustomParameterTest;
using CustomParameterSetQueries = CustomParameterTest;

TEST_F(CustomParameterValue, DefaultUnlessAnimatedAndThenTheFirstCurveOnly) {
  CustomParameter* fresh = make<CustomParameter>();
  EXPECT_EQ(fresh->_defaultValue, 0.0f);
  EXPECT_FALSE(fresh->_bHasAnim);
  EXPECT_EQ(fresh->calcValue(12.0f), 0.0f);
  fresh->unlink();
  CustomParameter* still = parameter("still", 2.5f, {constantCurve(9.0f)}, false);
  EXPECT_EQ(still->calcValue(0.0f), 2.5f);
  EXPECT_EQ(still->calcValue(30.5f), 2.5f);
  still->unlink();
  CustomParameter* two = parameter("two", 1.0f, {constantCurve(7.0f), constantCurve(8.0f)});
  EXPECT_EQ(two->calcValue(3.0f), 7.0f);
  two->unlink();
  // Animated but without a first curve (a damaged stream): the default.
  CustomParameter* bare = parameter("bare", 4.0f);
  bare->_bHasAnim = true;
  EXPECT_EQ(bare->calcValue(3.0f), 4.0f);
  bare->_curveVector.setArraySize(2);  // two empty slots
  EXPECT_EQ(bare->calcValue(3.0f), 4.0f);
  bare->unlink();
}

TEST_F(CustomParameterSetQueries, ByIndexAndByNameAtAFrameOrAtTheStampedOne) {
  CustomParameterSetProperty* property =
      set("spin", {parameter("angle", -1.0f, {ramp(0.0f, 360.0f)}), parameter("dup", 5.0f), parameter("dup", 6.0f),
                   parameter("", 7.0f), nullptr, parameter("late", 8.0f)});
  CustomParameterSet s(property);
  EXPECT_EQ(s._pProperty, property);
  EXPECT_EQ(s._frame, 0.0f);
  ASSERT_NE(s._pIndexMap, nullptr);
  EXPECT_EQ(s._pIndexMap->size(), 4u);                    // angle, dup, "", late
  EXPECT_EQ(s.getValue(static_cast<uint16_t>(0)), 0.0f);  // frame 0 until stamped
  EXPECT_NEAR(s.getValue(static_cast<uint16_t>(0), 15.0f), 90.0f, kSlopeStep);
  EXPECT_NEAR(s.getValue("angle", 30.0f), 180.0f, kSlopeStep);
  s._frame = 45.0f;
  EXPECT_NEAR(s.getValue("angle"), 270.0f, kSlopeStep);
  EXPECT_NEAR(s.getValue(static_cast<uint16_t>(0)), 270.0f, kSlopeStep);
  // A shared name names the first; the second stays reachable by index.
  EXPECT_EQ(s.getValue("dup"), 5.0f);
  EXPECT_EQ(s.getIndex("dup"), 1);
  EXPECT_EQ(s.getValue(static_cast<uint16_t>(2)), 6.0f);
  EXPECT_EQ(s.getValue(""), 7.0f);
  EXPECT_EQ(s.getIndex("late"), 5);
  // No such index or name: 0 (an empty slot too).
  EXPECT_EQ(s.getValue(static_cast<uint16_t>(4)), 0.0f);
  EXPECT_EQ(s.getValue(static_cast<uint16_t>(6)), 0.0f);
  EXPECT_EQ(s.getValue(static_cast<uint16_t>(0xFFFF)), 0.0f);
  EXPECT_EQ(s.getValue("Angle"), 0.0f);
  EXPECT_EQ(s.getValue("angle ", 3.0f), 0.0f);
  EXPECT_EQ(s.getValue(static_cast<const char*>(nullptr)), 0.0f);
  EXPECT_EQ(s.getIndex("nothing"), CustomParameterSet::kNoIndex);
  property->unlink();
  // An empty slot names nothing, not even the empty name of a parameter after it.
  CustomParameterSetProperty* gap = set("gap", {nullptr, parameter("", 9.0f)});
  CustomParameterSet g(gap);
  EXPECT_EQ(g._pIndexMap->size(), 1u);
  EXPECT_EQ(g.getIndex(""), 1);
  EXPECT_EQ(g.getValue(""), 9.0f);
  gap->unlink();
}

TEST_F(CustomParameterSetQueries, AnEmptySetAndAnEvaluatorOfNone) {
  CustomParameterSetProperty* property = set("none", {});
  CustomParameterSet s(property);
  ASSERT_NE(s._pIndexMap, nullptr);
  EXPECT_TRUE(s._pIndexMap->empty());
  EXPECT_EQ(s.getValue(static_cast<uint16_t>(0)), 0.0f);
  EXPECT_EQ(s.getValue(""), 0.0f);
  CustomParameterSet nothing;
  EXPECT_EQ(nothing.getValue(static_cast<uint16_t>(0)), 0.0f);
  EXPECT_EQ(nothing.getValue("x"), 0.0f);
  property->unlink();
}

// A clone answers every query as its source, also after the source is gone; a clone into an
// evaluator that held an index lets that index go.
TEST_F(CustomParameterSetQueries, AClonedEvaluatorOutlivesItsSource) {
  CustomParameterSetProperty* property =
      set("spin", {parameter("angle", 0.0f, {ramp(0.0f, 360.0f)}), parameter("flat", 3.0f)});
  auto source = std::make_unique<CustomParameterSet>(property);
  source->_frame = 20.0f;
  CustomParameterSet copy(property);  // already holds an index of its own
  source->clone(&copy);
  EXPECT_NE(copy._pIndexMap, source->_pIndexMap);
  source.reset();
  EXPECT_EQ(copy._frame, 20.0f);
  EXPECT_EQ(copy._pProperty, property);
  EXPECT_NEAR(copy.getValue("angle"), 120.0f, kSlopeStep);
  EXPECT_EQ(copy.getValue("flat", 2.0f), 3.0f);
  EXPECT_NEAR(copy.getValue(static_cast<uint16_t>(0), 60.0f), 360.0f, kSlopeStep);
  CustomParameterSet fresh;
  copy.clone(&fresh);
  EXPECT_EQ(fresh.getValue("flat"), 3.0f);
  property->unlink();
}

TEST_F(CustomParameterTest, SetPropertiesStreamAndCopyAsTheFrameworkDoes) {
  const kormelin::ClassObject* cls = byName("pelu::CustomParameterSetProperty");
  ASSERT_NE(cls, nullptr);
  const auto names = kormelin_test::fieldNames(cls);
  EXPECT_EQ(names, (std::vector<std::string>{"_name", "_customParameterVector"}));
  EXPECT_EQ(kormelin_test::fieldNames(byName("pelu::CustomParameter")), std::vector<std::string>{"_defaultValue"});

  CustomParameterSetProperty* property =
      set("spin", {parameter("angle", 0.5f, {ramp(0.0f, 360.0f)}), parameter("flat", 3.0f)});
  for (const char* extension : {"kbo", "kbb"}) {
    SCOPED_TRACE(extension);
    kormelin::Object* root = rootOf(streamOf(property, extension));
    auto* back = CustomParameterSetProperty::dynamicCast(root);
    ASSERT_NE(back, nullptr) << DiagnosisLog::all();
    EXPECT_STREQ(back->_name.getText(), "spin");
    ASSERT_EQ(back->_customParameterVector._size, 2);
    CustomParameterSet s(back);
    EXPECT_NEAR(s.getValue("angle", 15.0f), 90.0f, kSlopeStep);
    EXPECT_EQ(s.getValue("flat", 15.0f), 3.0f);
    EXPECT_EQ(back->_customParameterVector[0]->_defaultValue, 0.5f);
    root->unlink();
  }
  auto* deep = static_cast<CustomParameterSetProperty*>(kormelin::ClassObject::clone(property, true));
  auto* shallow = static_cast<CustomParameterSetProperty*>(kormelin::ClassObject::clone(property, false));
  EXPECT_NE(deep->_customParameterVector[0], property->_customParameterVector[0]);
  EXPECT_EQ(shallow->_customParameterVector[0], property->_customParameterVector[0]);
  EXPECT_EQ(property->_customParameterVector[0]->getRefCount(), 2);
  deep->_customParameterVector[1]->_defaultValue = 99.0f;
  EXPECT_EQ(property->_customParameterVector[1]->_defaultValue, 3.0f);
  EXPECT_STREQ(deep->_name.getText(), "spin");
  deep->unlink();
  shallow->unlink();
  property->unlink();
}

}  // namespace
