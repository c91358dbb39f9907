// The stem-hint scaler: scales outlines from font units to a pixel size and, with a stem hint
// record, snaps the stems in force at each point to whole pixels, moving the points between
// and beyond the stem edges with them so that the outline keeps its shape.
//
// The three set-up values: edgeSnap, the largest distance (1/64 pixel) a stem edge moves to
// reach the grid (64: always); widthSnap, the largest difference (1/64 pixel) between a stem
// and its stem class's standard width for the stem to take the standard width; minWidth, the
// thinnest stem (1/64 pixel) that is still kept at least one pixel wide (0: no minimum). The
// defaults are 16, 16, 0; the text library's stronger setting is 64, 32, 16.
#pragma once

#include <cstdint>

#include "fontscaler/ffScaler.h"

constexpr int32_t kStemHintScalerPairs = 16;

struct tagCfStemHintScaler : tagCfScaler {
  int32_t unitsPerEm;
  int32_t ascender;
  int32_t pairs[kStemHintScalerPairs][2];  // standard stem widths (horizontal, vertical), 26.6
  int32_t pairCount;
  int32_t ppemX, ppemY;  // 0 until a size is set
  int32_t edgeSnap, widthSnap, minWidth;
};

// Outlines that reach further than this many ems from the origin are refused by fit: no glyph
// does, and drawing one would cost time in proportion to its size.
constexpr int32_t kStemHintScalerWindowEms = 16;

extern const tagCfScalerFuncs sfStemHintScaler;

// pairs holds count (at most 16 are kept) pairs of 26.6 widths. -1 when unitsPerEm is not
// positive.
int32_t fsSHr_ct(tagCfStemHintScaler* scaler, int32_t unitsPerEm, int32_t ascender, const int32_t* pairs,
                 int32_t count);
void fsSHr_dt(tagCfScaler* scaler);
int32_t fsSHrInitialize(tagCfScaler* scaler);
int32_t fsSHrSetup(tagCfScaler* scaler, int32_t edgeSnap, int32_t widthSnap, int32_t minWidth);
int32_t fsSHrSetPixelSize(tagCfScaler* scaler, int32_t ppemX, int32_t ppemY);
int32_t fsSHrFit(tagCfScaler* scaler, tagCgOutline* outline, const tagCfHint* hint);
