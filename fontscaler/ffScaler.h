// The scaler record that a font makes for each pixel size: it fits outlines in font units to
// the pixel grid. The stem-hint scaler (fsStemHintScaler.h) is the one the FiT and FiT1K
// fonts make; other kinds begin with the same table.
#pragma once

#include <cstdint>

struct tagCfHint;
struct tagCgOutline;
struct tagCfScaler;

struct tagCfScalerFuncs {
  void (*destroy)(tagCfScaler* scaler);
  // Back to the state after construction: no pixel size, default parameters.
  int32_t (*initialize)(tagCfScaler* scaler);
  int32_t (*setup)(tagCfScaler* scaler, int32_t edgeSnap, int32_t widthSnap, int32_t minWidth);
  int32_t (*setPixelSize)(tagCfScaler* scaler, int32_t ppemX, int32_t ppemY);
  // Rewrites the outline's points (26.6 font units) in 26.6 pixels, y up, origin on the
  // baseline; a hint record of a kind the scaler knows snaps its stems to the grid. The
  // advance width stays in font units. 0, or -1 when the scaler
  // has no size or the outline lands outside the scaler's window.
  int32_t (*fit)(tagCfScaler* scaler, tagCgOutline* outline, const tagCfHint* hint);
};

struct tagCfScaler {
  const tagCfScalerFuncs* funcs;
};
