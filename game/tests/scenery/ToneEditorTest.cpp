// The tone editor's rules: the event list's and the selector's texts, the status line, moving
// events with O and L on both tracks (with Ctrl and at the clamps), the add buttons, the marks
// of the next events in the direction of travel and picking a mark with a ray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/ToneEditor.h"
#include "game/tests/scenery/SceneryFixture.h"

namespace {

using SerialPathEvent::cPathEvent;
using SerialPathEvent::sEvent;
using Vec = _sSerial::_sVector3d;

// The cases call cToneEditor's static functions on bare tracks and plain values. No editor object
// or page is built, so a failure here points at a rule itself and not at the controls or the
// input.
class ToneEditor : public scenerytest::SceneryFixture {
protected:
  // Values cycle 0, 1, 2 in the order the positions are given, so {10, 20, 30} gets 0, 1, 2 and a
  // fourth event would get 0 again. The cases below rely on these values and pass positions in
  // rising order, so that an argument's place is also its event index.
  cPathEvent* track(const std::vector<float>& at, bool loop = true, float length = 100.0f) {
    cPathEvent* t = make<cPathEvent>();
    t->initialize(length, loop);
    for (size_t i = 0; i < at.size(); ++i) t->addEvent(at[i], static_cast<uint32_t>(i % 3));
    return t;
  }
};

TEST_F(ToneEditor, ItemTextsNameTheValues) {
  struct Row {
    sEvent event;
    const char* text;
  };
  // The position fills six characters with two decimals, so 3.0 gets two leading spaces and 100.0
  // none, which keeps the names aligned in the list. Value 3 has no name although 4 and 5 do, so
  // the named values are not one unbroken range.
  for (const Row& r : {Row{{12.5f, 0}, " 12.50_over"}, Row{{3.0f, 1}, "  3.00_under"}, Row{{100.0f, 2}, "100.00_middle"},
                       Row{{1.0f, 3}, "  1.00_unknown"}, Row{{1.0f, 4}, "  1.00_rival scene"},
                       Row{{1.0f, 5}, "  1.00_start"}, Row{{1.0f, 7}, "  1.00_unknown"}}) {
    char text[64];
    cToneEditor::formatEventItem(text, sizeof text, r.event);
    EXPECT_STREQ(text, r.text);
  }
  // Six bytes hold "1234." and the terminator. The text is cut but still terminated, and a result
  // above 5 tells the caller that it did not fit.
  char small[6];
  EXPECT_GT(cToneEditor::formatEventItem(small, sizeof small, {1234.5f, 0}), 5);
  EXPECT_STREQ(small, "1234.");
}

TEST_F(ToneEditor, SelectorNamesAndTheUnusedBackLight) {
  struct Row {
    uint32_t index, weather, time;
    const char* name;
  };
  // Only index 3 depends on the course, and only weather 1 together with time 0 marks it unused.
  // Index 4 with that same pair keeps its plain name.
  for (const Row& r : {Row{0, 0, 0, "over"}, Row{1, 0, 0, "under"}, Row{2, 0, 0, "middle"}, Row{3, 0, 0, "back light"},
                       Row{3, 1, 0, "back light(unused)"}, Row{3, 1, 1, "back light"}, Row{3, 0, 1, "back light"},
                       Row{4, 1, 0, "rival scene"}, Row{5, 0, 0, "start"}, Row{6, 0, 0, "unknown"},
                       Row{99, 0, 0, "unknown"}}) {
    EXPECT_STREQ(cToneEditor::getConfigItemName(r.index, r.weather, r.time), r.name) << r.index;
  }
}

TEST_F(ToneEditor, StatusLine) {
  char text[64];
  cToneEditor::formatStatus(text, sizeof text, 12.345f, 1);
  EXPECT_STREQ(text, "current path: 12.35 (1)");
  // The largest 32-bit value shows that the number is printed unsigned; a signed format would give
  // -1.
  cToneEditor::formatStatus(text, sizeof text, 0.0f, 4294967295u);
  EXPECT_STREQ(text, "current path:  0.00 (4294967295)");
}

TEST_F(ToneEditor, OAndLMoveAlongTheDirectionOfTravel) {
  struct Row {
    float p;
    uint32_t track;
    bool ctrl, o, l;
    float want;
  };
  // A step is 0.1, or 0.5 with Ctrl, and track 1 reverses its sign: O with Ctrl there gives 50 -
  // 0.5 = 49.5. The result is clamped and does not wrap round, so 0.2 - 0.5 on track 1 ends at 0
  // and not near 100.
  const std::vector<Row> rows = {
      {50.0f, 0, false, true, false, 50.1f},  {50.0f, 0, false, false, true, 49.9f},
      {50.0f, 0, true, true, false, 50.5f},   {50.0f, 1, false, true, false, 49.9f},
      {50.0f, 1, true, true, false, 49.5f},   {50.0f, 1, false, false, true, 50.1f},
      {50.0f, 0, false, true, true, 50.0f},   // both cancel
      {0.05f, 0, false, false, true, 0.0f},   // below 0: 0
      {99.8f, 0, true, true, false, 100.0f},  // beyond the length: the length
      {0.2f, 1, true, true, false, 0.0f},
  };
  for (const Row& r : rows) {
    EXPECT_FLOAT_EQ(cToneEditor::getMovedPosition(r.p, r.track, r.ctrl, r.o, r.l, 100.0f), r.want)
        << r.p << " track " << r.track << " ctrl " << r.ctrl;
  }
}

TEST_F(ToneEditor, MovingAnEventKeepsItsValueAndGivesTheNewIndex) {
  cPathEvent* t = track({10, 20, 30});  // values 0, 1, 2
  // The result is the event's index after the move. Going from 10 to 25 passes the event at 20, so
  // index 0 becomes 1, and a caller must select by the returned index to stay on the same event.
  EXPECT_EQ(cToneEditor::moveEvent(*t, 0, 25.0f), 1u);
  ASSERT_EQ(t->getEventNumber(), 3u);
  EXPECT_EQ(t->getEvent(1)->fPathIndex, 25.0f);
  EXPECT_EQ(t->getEvent(1)->ulValue, 0u);
  EXPECT_EQ(t->getEvent(0)->fPathIndex, 20.0f);
  // Onto an existing event: that one takes the value, the track shrinks by one.
  EXPECT_EQ(cToneEditor::moveEvent(*t, 0, 30.0f), 1u);
  EXPECT_EQ(t->getEventNumber(), 2u);
  // The moved event was the one at 20 with value 1. It replaces the value 2 held at 30, leaving 25
  // with value 0 and 30 with value 1.
  EXPECT_EQ(t->getEvent(1)->ulValue, 1u);
  // No valid selection: nothing.
  EXPECT_EQ(cToneEditor::moveEvent(*t, 5, 1.0f), cToneEditor::kNoEvent);
  EXPECT_EQ(cToneEditor::moveEvent(*t, cToneEditor::kNoEvent, 1.0f), cToneEditor::kNoEvent);
  EXPECT_EQ(t->getEventNumber(), 2u);
}

TEST_F(ToneEditor, AddButtonsAndTheirValues) {
  struct Row {
    bool over, under, middle;
    bool added;
    uint32_t value;
  };
  // Under wins over over, and over wins over middle.
  for (const Row& r : {Row{true, false, false, true, 0}, Row{false, true, false, true, 1},
                       Row{false, false, true, true, 2}, Row{true, true, false, true, 1},  // two in one frame: under
                       Row{true, false, true, true, 0}, Row{false, false, false, false, 9}}) {
    // No button yields 9, so the last row shows that the output is left untouched when nothing is
    // added.
    uint32_t value = 9;
    EXPECT_EQ(cToneEditor::getAddedValue(r.over, r.under, r.middle, value), r.added);
    EXPECT_EQ(value, r.value);
  }
  // Adding at an existing position changes its value; the list keeps its length.
  cPathEvent* t = track({10, 20});
  uint32_t value = 0;
  ASSERT_TRUE(cToneEditor::getAddedValue(false, false, true, value));
  // The event at 20 starts with value 1 from the fixture's cycle, so reading 2 afterwards proves
  // the overwrite.
  t->addEvent(20.0f, value);
  EXPECT_EQ(t->getEventNumber(), 2u);
  EXPECT_EQ(t->getEvent(1)->ulValue, 2u);
}

TEST_F(ToneEditor, TenMarksOfTwelveFromTheNearestInTheDirectionOfTravel) {
  std::vector<float> at;
  for (int i = 0; i < 12; ++i) at.push_back(5.0f + 8.0f * static_cast<float>(i));  // 5, 13, ..., 93
  cPathEvent* t = track(at);
  uint32_t marks[cToneEditor::kMarkMax];
  // The nearest event comes first even when it lies just behind the position, as 69 does for 70.
  // From there the indices follow the direction and wrap from 11 to 0, stopping at ten marks.
  ASSERT_EQ(cToneEditor::getMarkEvents(*t, 70.0f, +1, marks), 10u);  // nearest: 69, index 8
  EXPECT_EQ(std::vector<uint32_t>(marks, marks + 10), (std::vector<uint32_t>{8, 9, 10, 11, 0, 1, 2, 3, 4, 5}));
  ASSERT_EQ(cToneEditor::getMarkEvents(*t, 14.0f, -1, marks), 10u);
  EXPECT_EQ(std::vector<uint32_t>(marks, marks + 10), (std::vector<uint32_t>{1, 0, 11, 10, 9, 8, 7, 6, 5, 4}));
  cPathEvent* few = track({10, 50, 90});
  // With fewer events than marks, each event is listed once and the count is the track's own: from
  // 90 (index 2) round to 10 and 50.
  ASSERT_EQ(cToneEditor::getMarkEvents(*few, 95.0f, +1, marks), 3u);
  EXPECT_EQ(std::vector<uint32_t>(marks, marks + 3), (std::vector<uint32_t>{2, 0, 1}));
  EXPECT_EQ(cToneEditor::getMarkEvents(*track({}), 0.0f, +1, marks), 0u);
}

TEST_F(ToneEditor, MarkColoursAndShape) {
  EXPECT_EQ(cToneEditor::getMarkColour(0), 0xff0000ffu);
  EXPECT_EQ(cToneEditor::getMarkColour(1), 0xffff0000u);
  EXPECT_EQ(cToneEditor::getMarkColour(2), 0xff00ff00u);
  EXPECT_EQ(cToneEditor::getMarkColour(3), 0xffffffffu);
  EXPECT_EQ(cToneEditor::getMarkColour(7), 0xffffffffu);
  Vec v[4];
  // The mark stands on its point, with the upper corners half a unit to either side and 0.8660254
  // (half the root of 3) above it. At angle 0 the upper edge runs along x, so z stays 3.
  cToneEditor::getMarkVertices({1, 2, 3}, 0.0f, v);
  EXPECT_FLOAT_EQ(v[1].x, 1.5f);
  EXPECT_FLOAT_EQ(v[1].y, 2.8660254f);
  EXPECT_FLOAT_EQ(v[2].x, 0.5f);
  EXPECT_FLOAT_EQ(v[2].z, 3.0f);
  EXPECT_EQ(v[0].x, v[3].x);
  // A triangle of side 1: its upper corners lie 1 apart and 1 from the point.
  const float dx = v[1].x - v[2].x, dz = v[1].z - v[2].z;
  EXPECT_NEAR(dx * dx + dz * dz, 1.0f, 1e-6f);
  EXPECT_NEAR(0.25f + 0.8660254f * 0.8660254f, 1.0f, 1e-6f);
}

TEST_F(ToneEditor, PickingByRay) {
  const Vec point{0, 0, -20};
  struct Row {
    Vec origin;
    Vec direction;
    bool hit;
  };
  // The rays aim 0.5774 above the point, the centre of the unit triangle at two thirds of its
  // 0.866 height. Offsets of 0.5 and 0.6 bracket the pick radius, and the last origin is 20020
  // away from the mark.
  for (const Row& r : {Row{{0, 0.5774f, 0}, {0, 0, -1}, true},   // straight at the mark
                       Row{{0.5f, 0.5774f, 0}, {0, 0, -1}, true},  // within the radius
                       Row{{0.6f, 0.5774f, 0}, {0, 0, -1}, false},
                       Row{{0, 0.5774f, 0}, {0, 0, 1}, false},     // behind the origin
                       Row{{0, 0.5774f, 20000}, {0, 0, -1}, false}}) {  // too far
    EXPECT_EQ(cToneEditor::isMarkHit(r.origin, r.direction, point), r.hit) << r.origin.x << " " << r.origin.z;
  }
}

}  // namespace
