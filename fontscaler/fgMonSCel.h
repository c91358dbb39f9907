// The monochrome scan converter: a pixel is set when its centre lies inside the outline under
// the non-zero winding rule. Render records where every straight piece crosses the horizontal
// lines through pixel centres (and, for drop-out control, the vertical ones); Sweep sorts
// each kind and fills the spans between crossings. Drop-out control keeps thin features: an
// inside stretch that holds no pixel centre sets the pixel nearest its middle, across rows
// (thin vertical stems) and across columns (thin horizontal stems).
#pragma once

#include <cstdint>

#include "fontscaler/fgSegCell.h"

struct fgiBlue;
struct fgBBlue;

// One crossing, 8 bytes: the key names the pixel whose centre is the first at or after the
// crossing along its scan line (row and column for horizontal lines, column and row for
// vertical ones); the value holds the exact crossing coordinate (26.6) times 2, plus 1 when
// the piece runs upward (horizontal lines) or rightward (vertical lines).
struct fgMonoCell {
  int32_t key;
  int32_t value;
};
static_assert(sizeof(fgMonoCell) == 8, "monochrome cells are 8 bytes");

struct fgMonSCel : fgSgCell {
  const fgiBlue* italic;
  const fgBBlue* bold;  // kept, never applied
  int32_t mode;         // drop-out mode 0 to 2
  uint8_t dropOutRows;     // drop-out control along rows (thin vertical stems)
  uint8_t dropOutColumns;  // drop-out control along columns (thin horizontal stems)
  uint32_t rowCrossings;   // cells 0 to rowCrossings - 1 are horizontal-line crossings
};

extern const sgSegCellsFuncs sgMonoSegCells;

void fgMonSCel_ct(fgMonSCel* cells, f_ar* cellArray, int32_t mode, const fgiBlue* italic, const fgBBlue* bold);
int32_t fgMonSCelRender(fgSgCell* cells, tagCgOutline* outline, int16_t* bounds);
void fgMonSCelSweep(fgSgCell* cells, SweptPixelMap* sink);
void fgMonSCelSwap(fgSgCell* cells, void* a, void* b);
