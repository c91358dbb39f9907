// Glyph outlines: contours over one point array.
#include <gtest/gtest.h>

#include "fontscaler/fgOutline.h"
#include "fontscaler/tests/TestSupport.h"

namespace {

using fonttest::point;

// Each test gets a fresh outline, and a point's x serves as its identity, so an x read back shows
// which point now sits at a place.
class OutlineTest : public ::testing::Test {
protected:
  // Contours with the given sizes; point k of the whole outline has x = k.
  void build(const std::vector<uint32_t>& sizes) {
    // The counter runs on across contours: sizes {3, 5} give x 0 to 2 in contour 0 and 3 to 7 in
    // contour 1. ASSERT macros return without a value, so this helper has to stay void.
    int32_t k = 0;
    for (uint32_t n : sizes) {
      const int32_t c = fgOutAddContour(&o_.out);
      ASSERT_GE(c, 0);
      for (uint32_t i = 0; i < n; ++i) {
        // UINT32_MAX as the position appends to the contour; a size of 0 leaves it without points.
        const fGlPt p = point(i == 0 ? kGlPtMove : kGlPtLine, k++, 0);
        ASSERT_EQ(fgOutInsertPoint(&o_.out, static_cast<uint32_t>(c), UINT32_MAX, &p, nullptr), 0);
      }
    }
  }
  // Reads the whole store in element order, ignoring contour borders, so shifts between contours
  // show up.
  std::vector<int32_t> xs() {
    std::vector<int32_t> v;
    auto* data = static_cast<fGlPt*>(o_.out.store->funcs->get_array(o_.out.store));
    for (uint32_t i = 0; i < o_.out.store->count; ++i) v.push_back(data[i].x);
    return v;
  }
  fonttest::Outline o_;
};

TEST_F(OutlineTest, AppendingToAnEarlierContourShiftsTheLaterOnes) {
  build({3, 5});
  const fGlPt p = point(kGlPtLine, 100, 0);
  ASSERT_EQ(fgOutInsertPoint(&o_.out, 0, UINT32_MAX, &p, nullptr), 0);
  // Contour 0 held elements 0 to 2, so the new point takes element 3 and the old 3 to 7 become 4
  // to 8.
  EXPECT_EQ(xs()[3], 100);
  EXPECT_EQ(fgOutGetArray(&o_.out, 1)->x, 3);  // contour 1 now starts at element 4
  EXPECT_EQ(fgOutSize(&o_.out, 0), 4u);
}

TEST_F(OutlineTest, InsertInsideAContourReportsItsPlace) {
  build({3, 2});
  const fGlPt p = point(kGlPtLine, 100, 0);
  tagCgOutlineIt it{};
  ASSERT_EQ(fgOutInsertPoint(&o_.out, 0, 1, &p, &it), 0);
  EXPECT_EQ(it.contour, 0u);
  EXPECT_EQ(it.position, 1u);
  EXPECT_EQ(fgOutAt(&o_.out, &it)->x, 100);
  EXPECT_EQ(xs(), (std::vector<int32_t>{0, 100, 1, 2, 3, 4}));
  EXPECT_EQ(fgOutInsertPoint(&o_.out, 2, 0, &p, nullptr), -1);  // no such contour
}

TEST_F(OutlineTest, SizesBeginAndArrays) {
  build({4, 6, 0});
  EXPECT_EQ(fgOutSize(&o_.out, 72), 0u);
  EXPECT_EQ(fgOutSize(&o_.out, 3), 0u);
  auto* data = static_cast<fGlPt*>(o_.out.store->funcs->get_array(o_.out.store));
  // An empty contour still has a start: 4 + 6 = 10, one past the last point, so this pointer is
  // only compared.
  EXPECT_EQ(fgOutGetArray(&o_.out, 2), data + 10);
  tagCgOutlineIt it{};
  it.contour = 77;
  fgOutBegin(&o_.out, 2, &it);  // empty contour: iterator untouched
  EXPECT_EQ(it.contour, 77u);
  fgOutBegin(&o_.out, 1, &it);
  EXPECT_EQ(fgOutAt(&o_.out, &it)->x, 4);
  fgOutSeek(&o_.out, &it, 6);  // past the contour's end: into the next one (none here)
  EXPECT_EQ(it.position, 6u);
}

TEST_F(OutlineTest, RemovingPointsAndContours) {
  build({2, 3, 4});
  // Drops x 0 and 1, leaving 9 - 2 = 7 points; the later contours move down one index, so index 2
  // is refused below.
  EXPECT_EQ(fgOutRemoveContour(&o_.out, 0), 0);
  EXPECT_EQ(o_.out.contourCount, 2u);
  EXPECT_EQ(fgOutSize(&o_.out, 0), 3u);
  EXPECT_EQ(fgOutSize(&o_.out, 1), 4u);
  EXPECT_EQ(o_.out.store->count, 7u);
  EXPECT_EQ(fgOutRemoveContour(&o_.out, 2), -1);
  tagCgOutlineIt it{};
  fgOutBegin(&o_.out, 1, &it);
  // Contour 1 now holds x 5 to 8, so position 1 is the point with x 6.
  fgOutSeek(&o_.out, &it, 1);
  EXPECT_EQ(fgOutRemovePoint(&o_.out, &it), 0);
  EXPECT_EQ(fgOutAt(&o_.out, &it)->x, 7);  // now on the point that followed
  EXPECT_EQ(xs(), (std::vector<int32_t>{2, 3, 4, 5, 7, 8}));
  // Three points remain at positions 0 to 2, so 3 is just past the end.
  it.position = 3;
  EXPECT_EQ(fgOutRemovePoint(&o_.out, &it), -1);
}

TEST_F(OutlineTest, SeventyThirdContourIsRefused) {
  for (int i = 0; i < 72; ++i) ASSERT_EQ(fgOutAddContour(&o_.out), i);
  EXPECT_EQ(fgOutAddContour(&o_.out), -1);
  EXPECT_EQ(o_.out.contourCount, 72u);
}

TEST_F(OutlineTest, ClearKeepsCapacity) {
  build({300});
  const uint32_t capacity = o_.out.points.capacity;
  EXPECT_EQ(capacity, 304u);
  fgOutClear(&o_.out);
  EXPECT_EQ(o_.out.contourCount, 0u);
  EXPECT_EQ(o_.out.points.capacity, capacity);
}

TEST(OutlineCopyTest, CopyOfACallersArrayUsesItsOwn) {
  f_dy_ar mine{};
  ASSERT_EQ(f_dy_ar_ct(&mine, sizeof(fGlPt), 8, 8, 0), 0);
  tagCgOutline src{};
  ASSERT_EQ(fgOut_ct(&src, 2048, &mine), 0);
  EXPECT_EQ(src.store, &mine);
  for (int c = 0; c < 2; ++c) {
    fgOutAddContour(&src);
    for (int i = 0; i < 3; ++i) {
      // x is c * 10 + i, so point 2 of contour 1 must read 12 in the copy.
      const fGlPt p = point(i == 0 ? kGlPtMove : kGlPtCubic, c * 10 + i, i, 1, 2, 3, 4);
      fgOutInsertPoint(&src, static_cast<uint32_t>(c), UINT32_MAX, &p, nullptr);
    }
  }
  src.advance = 640;
  tagCgOutline copy{};
  ASSERT_EQ(fgOut_cct(&copy, &src), 0);
  EXPECT_EQ(copy.store, &copy.points);
  EXPECT_EQ(copy.unitsPerEm, 2048);
  EXPECT_EQ(copy.advance, 640);
  ASSERT_EQ(copy.contourCount, 2u);
  EXPECT_EQ(fgOutGetArray(&copy, 1)[2].x, 12);
  EXPECT_EQ(fgOutGetArray(&copy, 1)[2].y2, 4);
  fgOut_dt(&copy);
  fgOut_dt(&src);
  // The array struct remains the caller's, so its own dt still runs afterwards, on storage already
  // released.
  EXPECT_EQ(mine.data, nullptr);  // the outline releases the storage of the array it uses
  mine.funcs->dt(&mine);
}

TEST(OutlineCopyTest, FailedCopyLeavesNoHalfCopy) {
  fonttest::Outline src;
  src.polygon({{0, 0}, {64, 0}, {64, 64}});
  tagCgOutline copy{};
  {
    // Only requests of 28 * 256 = 7168 bytes or more fail, and the source was filled before this
    // scope began.
    fonttest::FailingMemory fail([](uint32_t size, int) { return size >= 28 * 256; });
    EXPECT_EQ(fgOut_cct(&copy, &src.out), -108);
  }
  EXPECT_EQ(copy.contourCount, 0u);
  EXPECT_EQ(copy.points.data, nullptr);
  fgOut_dt(&copy);
}

}  // namespace
