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

fgRen* fgRen_ct(fgRen* ren);
void fgRen_dt(fgRen* ren);
void fgRenRecordBounds(fgRen* ren, int32_t x, int32_t y);
// points holds degree + 1 points (x, y pairs) of a quadratic (degree 2) or cubic (3) curve.
void fgRenFlatten(fgRen* ren, fgFlatRule rule, const int32_t (*points)[2], int32_t degree, fgRenEmit emit,
                  void* context);
// Flattens one contour into pointArray, an array of 8-byte points (x, y): moves and line ends
// as they are, curves as the ends of their lines. Errors of pointArray are not reported.
void fgRenComputeSegments(fgRen* ren, tagCgOutline* outline, uint32_t contour, f_ar* pointArray);
