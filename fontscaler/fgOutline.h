// The glyph outline: the exchange format between the font readers and the scan converters.
// Up to 72 contours of glyph points (moves, lines, cubic and quadratic curves) in 26.6 fixed
// point, y up. The points of all contours lie in one point array, contour after contour; the
// outline records how many points each contour has. By default it owns a dynamic point array;
// a caller may hand it an array of its own.
#pragma once

#include <cstdint>

#include "fontscaler/f_ar.h"

// Point types.
constexpr uint32_t kGlPtMove = 0;
constexpr uint32_t kGlPtLine = 1;
constexpr uint32_t kGlPtCubic = 2;
constexpr uint32_t kGlPtQuadratic = 3;
constexpr uint32_t kGlPtNone = 4;

// One glyph point, 28 bytes.
struct fGlPt {
  uint32_t type;
  int32_t x, y;    // the point reached (a move's contour start)
  int32_t x1, y1;  // first control point (cubic and quadratic)
  int32_t x2, y2;  // second control point (cubic)
};
static_assert(sizeof(fGlPt) == 28, "glyph points are 28 bytes");

void fGlPt_ct(fGlPt* pt);

constexpr uint32_t kOutMaxContours = 72;

struct tagCgOutline {
  uint32_t pointSize;  // always 28
  uint32_t contourCount;
  uint32_t contourSizes[kOutMaxContours];
  f_ar* store;  // the point array in use: the embedded one or the caller's
  f_dy_ar points;
  int32_t unitsPerEm;
  // The glyph's advance width in font units (26.6), as the glyph reader found it. Fitting
  // the outline to a pixel size leaves it in font units: callers scale it with their own
  // pixels per em.
  int32_t advance;
};

struct tagCgOutlineIt {
  uint32_t contour;
  uint32_t position;
  f_ar_it point;
  tagCgOutline* outline;
};

int32_t fgOut_ct(tagCgOutline* out, int32_t unitsPerEm, f_ar* pointArray);
int32_t fgOut_cct(tagCgOutline* out, const tagCgOutline* source);
void fgOut_dt(tagCgOutline* out);
void fgOutFree(tagCgOutline* out);
void fgOutClear(tagCgOutline* out);
int32_t fgOutAddContour(tagCgOutline* out);
int32_t fgOutInsertPoint(tagCgOutline* out, uint32_t contour, uint32_t position, const fGlPt* point,
                         tagCgOutlineIt* itOut);
int32_t fgOutRemovePoint(tagCgOutline* out, tagCgOutlineIt* it);
int32_t fgOutRemoveContour(tagCgOutline* out, uint32_t contour);
uint32_t fgOutSize(const tagCgOutline* out, uint32_t contour);
void fgOutBegin(tagCgOutline* out, uint32_t contour, tagCgOutlineIt* it);
void fgOutSeek(tagCgOutline* out, tagCgOutlineIt* it, int32_t n);
fGlPt* fgOutAt(tagCgOutline* out, tagCgOutlineIt* it);
fGlPt* fgOutGetArray(tagCgOutline* out, uint32_t contour);
