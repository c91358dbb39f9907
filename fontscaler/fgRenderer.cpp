// The renderer base: bounds and curve flattening.
#include "fontscaler/fgRenderer.h"

#include <climits>

#include "fontscaler/f_ar.h"
#include "fontscaler/fgOutline.h"

namespace {

// Tracks pixel bounds and turns curves into line ends for the scan converters. A contour is walked
// point by point with the previous point as each curve's start, and the flattening template passes
// every line end to a callback, here one that appends to a point array. Pieces still to be drawn
// wait in the fgRen's buffer while the callback runs, so a callback must not flatten with the same
// fgRen.
constexpr int32_t kSplitShift = 5;

struct ArrayEmit {
  f_ar* array;
};

void appendPoint(void* context, int32_t x, int32_t y) {
  f_ar* array = static_cast<ArrayEmit*>(context)->array;
  const int32_t pt[2] = {x, y};
  array->funcs->insert(array, UINT32_MAX, pt, nullptr);
}

}  // namespace

const sgRendererFuncs sgRenderer = {fgRen_dt};

fgRen* fgRen_ct(fgRen* ren) {
  ren->funcs = &sgRenderer;
  // The bounds start inverted, so the first recorded point replaces all four.
  ren->top = -32768;
  ren->left = 32767;
  ren->bottom = 32767;
  ren->right = -32768;
  ren->splitShift = kSplitShift;
  return ren;
}

void fgRen_dt(fgRen*) {}

// Rounds left and bottom down and right and top up: x = 70 gives left 1 and right 2, while x = 64
// gives 1 for both. The sum is 64-bit because adding 63 could overflow, and pixel values have to
// fit 16 bits.
void fgRenRecordBounds(fgRen* ren, int32_t x, int32_t y) {
  const auto left = static_cast<int16_t>(x >> 6);
  const auto bottom = static_cast<int16_t>(y >> 6);
  const auto right = static_cast<int16_t>((static_cast<int64_t>(x) + 63) >> 6);
  const auto top = static_cast<int16_t>((static_cast<int64_t>(y) + 63) >> 6);
  if (left < ren->left) ren->left = left;
  if (bottom < ren->bottom) ren->bottom = bottom;
  if (right > ren->right) ren->right = right;
  if (top > ren->top) ren->top = top;
}

void fgRenFlatten(fgRen* ren, fgFlatRule rule, const int32_t (*points)[2], int32_t degree, fgRenEmit emit,
                  void* context) {
  // Wraps the callback and its context as the callable the template expects.
  const auto to = [emit, context](int32_t x, int32_t y) { emit(context, x, y); };
  // Only quadratic and cubic curves are flattened.
  if (degree != 2 && degree != 3) return;
  if (degree == 3) {
    if (rule == fgFlatRule::Grey) {
      fgRenFlattenCurve<3, fgFlatRule::Grey>(ren, points, to);
    } else {
      fgRenFlattenCurve<3, fgFlatRule::Segments>(ren, points, to);
    }
  } else if (rule == fgFlatRule::Grey) {
    fgRenFlattenCurve<2, fgFlatRule::Grey>(ren, points, to);
  } else {
    fgRenFlattenCurve<2, fgFlatRule::Segments>(ren, points, to);
  }
}

void fgRenComputeSegments(fgRen* ren, tagCgOutline* outline, uint32_t contour, f_ar* pointArray) {
  pointArray->funcs->clear(pointArray);
  const uint32_t n = fgOutSize(outline, contour);
  if (n == 0) return;
  ArrayEmit sink{pointArray};
  tagCgOutlineIt it;
  fgOutBegin(outline, contour, &it);
  int32_t curX = 0;
  int32_t curY = 0;
  for (uint32_t i = 0; i < n; ++i, fgOutSeek(outline, &it, 1)) {
    const fGlPt* pt = fgOutAt(outline, &it);
    switch (pt->type) {
      case kGlPtMove:
      case kGlPtLine: appendPoint(&sink, pt->x, pt->y); break;
      case kGlPtCubic: {
        const int32_t p[4][2] = {{curX, curY}, {pt->x1, pt->y1}, {pt->x2, pt->y2}, {pt->x, pt->y}};
        fgRenFlatten(ren, fgFlatRule::Segments, p, 3, appendPoint, &sink);
        break;
      }
      case kGlPtQuadratic: {
        const int32_t p[3][2] = {{curX, curY}, {pt->x1, pt->y1}, {pt->x, pt->y}};
        fgRenFlatten(ren, fgFlatRule::Segments, p, 2, appendPoint, &sink);
        break;
      }
      // A point of another type emits nothing, yet it still becomes the start of the next curve.
      default: break;
    }
    curX = pt->x;
    curY = pt->y;
  }
}
