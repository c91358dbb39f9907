// The renderer base of the scan converters: the curve subdivision buffer and parameter stack,
// the pixel bounds of what was rendered, and the curve flattening scheme. A curve is split at
// its parameter midpoint (de Casteljau) over 2^5 parameter steps until its pieces are flat by
// the caller's rule, so no curve becomes more than 32 lines.
#pragma once

#include <cstdint>

struct f_ar;
struct tagCgOutline;
struct fgRen;

struct sgRendererFuncs {
  void (*dt)(fgRen* ren);
};

constexpr int32_t kRenBufferPoints = 192;
constexpr int32_t kRenParams = 64;

struct fgRen {
  const sgRendererFuncs* funcs;
  int32_t buffer[kRenBufferPoints][2];
  int16_t params[kRenParams];
  int16_t top, left, bottom, right;  // pixels
  int32_t splitShift;
};

extern const sgRendererFuncs sgRenderer;

// The flatness rules. Segments: flat when both the x and the y distance of the piece's ends
// lie in 1 to 63 (a piece whose ends share an x or a y is split further), midpoints rounded
// toward zero. Grey: flat when both distances are at most 95, midpoints rounded down.
enum class fgFlatRule { Segments, Grey };

// Receives each line of a flattened curve, in curve order, as its end point.
using fgRenEmit = void (*)(void* context, int32_t x, int32_t y);

// The flattening itself, for a quadratic (Degree 2) or cubic (3) curve under one rule, handing
// each line's end point to emit(x, y); fgRenFlatten is this with a callback. Kept here so that
// a scan converter's emit can be inlined into the loop.
template <int Degree, fgFlatRule Rule, typename Emit>
void fgRenFlattenCurve(fgRen* ren, const int32_t (*points)[2], Emit&& emit);

fgRen* fgRen_ct(fgRen* ren);
void fgRen_dt(fgRen* ren);
void fgRenRecordBounds(fgRen* ren, int32_t x, int32_t y);
// points holds degree + 1 points (x, y pairs) of a quadratic (degree 2) or cubic (3) curve.
void fgRenFlatten(fgRen* ren, fgFlatRule rule, const int32_t (*points)[2], int32_t degree, fgRenEmit emit,
                  void* context);
// Flattens one contour into pointArray, an array of 8-byte points (x, y): moves and line ends
// as they are, curves as the ends of their lines. Errors of pointArray are not reported.
void fgRenComputeSegments(fgRen* ren, tagCgOutline* outline, uint32_t contour, f_ar* pointArray);

template <int Degree, fgFlatRule Rule, typename Emit>
void fgRenFlattenCurve(fgRen* ren, const int32_t (*points)[2], Emit&& emit) {
  static_assert(Degree == 2 || Degree == 3, "quadratic or cubic curves");
  // Room a split needs in the subdivision buffer: fewer than 190 points in use for a cubic,
  // fewer than 191 for a quadratic.
  constexpr int32_t room = Degree == 3 ? 190 : 191;
  const auto flat = [](const int32_t* p0, const int32_t* p3) {
    // Distances of points within 32 bits can reach 33 bits.
    const int64_t dx = static_cast<int64_t>(p3[0]) - p0[0];
    const int64_t dy = static_cast<int64_t>(p3[1]) - p0[1];
    const int64_t ax = dx < 0 ? -dx : dx;
    const int64_t ay = dy < 0 ? -dy : dy;
    if constexpr (Rule == fgFlatRule::Grey) {
      return ax <= 95 && ay <= 95;
    } else {
      return ax >= 1 && ax <= 63 && ay >= 1 && ay <= 63;
    }
  };
  const auto mid = [](int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if constexpr (Rule == fgFlatRule::Grey) {
      return static_cast<int32_t>(sum >> 1);
    } else {
      return static_cast<int32_t>(sum / 2);
    }
  };
  int32_t cur[Degree + 1][2];
  for (int32_t k = 0; k <= Degree; ++k) {
    cur[k][0] = points[k][0];
    cur[k][1] = points[k][1];
  }
  int32_t t0 = 0;
  int32_t t1 = 1 << ren->splitShift;
  int32_t used = 0;  // buffer points in use
  int32_t marks = 0;
  for (;;) {
    while ((t0 & 1) == 0 && (t1 & 1) == 0 && used < room && marks < kRenParams && !flat(cur[0], cur[Degree])) {
      // de Casteljau: midpoints of neighbours, then of those, down to the curve's midpoint.
      // The second half without its end point is pushed with its start on top (cubic: P23,
      // P123, P0123; quadratic: P12, P012); the first half becomes the current piece.
      for (int32_t c = 0; c < 2; ++c) {
        if constexpr (Degree == 3) {
          const int32_t p01 = mid(cur[0][c], cur[1][c]);
          const int32_t p12 = mid(cur[1][c], cur[2][c]);
          const int32_t p23 = mid(cur[2][c], cur[3][c]);
          const int32_t p012 = mid(p01, p12);
          const int32_t p123 = mid(p12, p23);
          const int32_t p0123 = mid(p012, p123);
          ren->buffer[used][c] = p23;
          ren->buffer[used + 1][c] = p123;
          ren->buffer[used + 2][c] = p0123;
          cur[1][c] = p01;
          cur[2][c] = p012;
          cur[3][c] = p0123;
        } else {
          const int32_t p01 = mid(cur[0][c], cur[1][c]);
          const int32_t p12 = mid(cur[1][c], cur[2][c]);
          const int32_t p012 = mid(p01, p12);
          ren->buffer[used][c] = p12;
          ren->buffer[used + 1][c] = p012;
          cur[1][c] = p01;
          cur[2][c] = p012;
        }
      }
      used += Degree;
      ren->params[marks++] = static_cast<int16_t>(t1);
      t1 = (t0 + t1) / 2;
    }
    emit(cur[Degree][0], cur[Degree][1]);
    if (marks == 0) return;
    // The next piece starts where the last line ended; its control points come off the buffer
    // and it ends where the piece below it starts, or at the curve's end.
    cur[0][0] = cur[Degree][0];
    cur[0][1] = cur[Degree][1];
    used -= 1;  // its start, the same point as the last line's end
    for (int32_t k = 1; k < Degree; ++k) {
      --used;
      cur[k][0] = ren->buffer[used][0];
      cur[k][1] = ren->buffer[used][1];
    }
    if (used > 0) {
      cur[Degree][0] = ren->buffer[used - 1][0];
      cur[Degree][1] = ren->buffer[used - 1][1];
    } else {
      cur[Degree][0] = points[Degree][0];
      cur[Degree][1] = points[Degree][1];
    }
    t0 = t1;
    t1 = ren->params[--marks];
  }
}
