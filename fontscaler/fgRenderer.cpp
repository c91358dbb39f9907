// The renderer base: bounds and curve flattening.
#include "fontscaler/fgRenderer.h"

#include <climits>

#include "fontscaler/f_ar.h"
#include "fontscaler/fgOutline.h"

namespace {

constexpr int32_t kSplitShift = 5;
// Room a split needs in the subdivision buffer.
constexpr int32_t kCubicRoom = 190;
constexpr int32_t kQuadraticRoom = 191;

bool isFlat(fgFlatRule rule, const int32_t* p0, const int32_t* p3) {
  // Distances of points within 32 bits can reach 33 bits.
  const int64_t dx = static_cast<int64_t>(p3[0]) - p0[0];
  const int64_t dy = static_cast<int64_t>(p3[1]) - p0[1];
  const int64_t ax = dx < 0 ? -dx : dx;
  const int64_t ay = dy < 0 ? -dy : dy;
  if (rule == fgFlatRule::Grey) return ax <= 95 && ay <= 95;
  return ax >= 1 && ax <= 63 && ay >= 1 && ay <= 63;
}

int32_t midpoint(fgFlatRule rule, int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(rule == fgFlatRule::Grey ? sum >> 1 : sum / 2);
}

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
  ren->top = -32768;
  ren->left = 32767;
  ren->bottom = 32767;
  ren->right = -32768;
  ren->splitShift = kSplitShift;
  return ren;
}

void fgRen_dt(fgRen*) {}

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
  const int32_t room = degree == 3 ? kCubicRoom : kQuadraticRoom;
  int32_t cur[4][2];
  for (int32_t k = 0; k <= degree; ++k) {
    cur[k][0] = points[k][0];
    cur[k][1] = points[k][1];
  }
  int32_t t0 = 0;
  int32_t t1 = 1 << ren->splitShift;
  int32_t used = 0;  // buffer points in use
  int32_t marks = 0;
  for (;;) {
    while ((t0 & 1) == 0 && (t1 & 1) == 0 && used < room && marks < kRenParams &&
           !isFlat(rule, cur[0], cur[degree])) {
      // de Casteljau: rows of midpoints down to the curve's midpoint.
      int32_t rows[4][4][2];
      for (int32_t k = 0; k <= degree; ++k) {
        rows[0][k][0] = cur[k][0];
        rows[0][k][1] = cur[k][1];
      }
      for (int32_t r = 1; r <= degree; ++r) {
        for (int32_t k = 0; k + r <= degree; ++k) {
          rows[r][k][0] = midpoint(rule, rows[r - 1][k][0], rows[r - 1][k + 1][0]);
          rows[r][k][1] = midpoint(rule, rows[r - 1][k][1], rows[r - 1][k + 1][1]);
        }
      }
      // The second half without its end point, pushed so that its start lies on top.
      for (int32_t r = degree - 1; r >= 0; --r) {
        // Row r's last point: P23 (r = 1), P123 (r = 2), P0123 (r = 3) for a cubic.
        const int32_t row = degree - r;
        ren->buffer[used][0] = rows[row][r][0];
        ren->buffer[used][1] = rows[row][r][1];
        ++used;
      }
      ren->params[marks++] = static_cast<int16_t>(t1);
      // First half: P0, P01, P012, P0123.
      for (int32_t k = 1; k <= degree; ++k) {
        cur[k][0] = rows[k][0][0];
        cur[k][1] = rows[k][0][1];
      }
      t1 = (t0 + t1) / 2;
    }
    emit(context, cur[degree][0], cur[degree][1]);
    if (marks == 0) return;
    // The next piece starts where the last line ended; its control points come off the buffer
    // and it ends where the piece below it starts, or at the curve's end.
    const int32_t startX = cur[degree][0];
    const int32_t startY = cur[degree][1];
    used -= 1;  // its start, the same point as the last line's end
    cur[0][0] = startX;
    cur[0][1] = startY;
    for (int32_t k = 1; k < degree; ++k) {
      --used;
      cur[k][0] = ren->buffer[used][0];
      cur[k][1] = ren->buffer[used][1];
    }
    if (used > 0) {
      cur[degree][0] = ren->buffer[used - 1][0];
      cur[degree][1] = ren->buffer[used - 1][1];
    } else {
      cur[degree][0] = points[degree][0];
      cur[degree][1] = points[degree][1];
    }
    t0 = t1;
    t1 = ren->params[--marks];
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
      default: break;
    }
    curX = pt->x;
    curY = pt->y;
  }
}
