// The greyscale scan converter. Render cuts the outline into straight pieces (curves
// flattened, italic shear and emboldening applied), walks each piece through the pixels it
// crosses and records per pixel a cell with the piece's exact signed coverage at 1/64-pixel
// precision; Sweep sorts the cells and accumulates them along each row into grey levels 0 to
// 4095 under the non-zero winding rule. Integer arithmetic only.
#pragma once

#include <cstdint>

#include "fontscaler/fgRenderer.h"
#include "fontscaler/fgSegCell.h"

struct fgiBlue;
struct fgBBlue;

// One grey cell, 8 bytes.
struct fgGrayCell {
  int32_t key;
  int16_t cover;  // sum of the vertical extents of the pieces in the pixel, 1/64 pixel
  int16_t area;   // sum of ((fx_in + fx_out) * d) >> 1, 1/4096 pixel
};
static_assert(sizeof(fgGrayCell) == 8, "grey cells are 8 bytes");

// The box of a glyph's cells, as Render found it from the outline, and the cells it recorded:
// the sweep then places the cells by row (and column) within the box, instead of sorting the
// whole array; counts is its room for counting them. The draw lends one to its cell set; a set
// without one sorts.
constexpr uint32_t kGrayTallyRows = 1024;
struct fgGrayRowTally {
  int32_t firstRow;  // the row of counts[0]
  uint32_t rows;     // rows of the box; 0 when Render found none
  uint32_t cells;    // cells recorded
  bool columnsKnown;  // every cell's column lies in firstColumn to lastColumn
  // The cells are those Render recorded, untouched since: the sweep need not check each one
  // against the box. Render clears it; only the draw, which runs the sweep right after Render,
  // sets it.
  bool fresh;
  int32_t firstColumn, lastColumn;
  uint32_t counts[kGrayTallyRows];
};

struct fgGrayLtSCel : fgSgCell {
  const fgiBlue* italic;
  const fgBBlue* bold;
  fgGrayRowTally* tally;  // none unless the caller lends one
};

// The grey renderer: the open cell and the row part being walked.
struct fgGrayLtRen : fgRen {
  int32_t cellKey;
  int16_t cover;
  int16_t area;
  int8_t cellState;  // -1 no cell open, else one less than the times the open cell was entered
  uint32_t targetKey;  // row of the row part in the high half
  int32_t x1, x2;      // row part, 26.6
  int32_t fy1, fy2;    // y within the row, 0 to 64
  int32_t yStep;
  int32_t dy, absDy;
  int32_t xStep;
  fgGrayLtSCel* cells;
};

extern const sgSegCellsFuncs sgGrayLtSegCells;

void fgGrayLtSCel_ct(fgGrayLtSCel* cells, f_ar* cellArray, const fgiBlue* italic, const fgBBlue* bold);
fgGrayLtRen* fgGrayLtRen_ct(fgGrayLtRen* ren);

int32_t fgGrayLtSCelRender(fgSgCell* cells, tagCgOutline* outline, int16_t* bounds);
// Render on a given renderer and cell set; the cell array is not emptied first.
int32_t fgGrayLtRenRender(fgGrayLtRen* ren, tagCgOutline* outline, fgGrayLtSCel* cells, int16_t* bounds,
                          const fgiBlue* italic, const fgBBlue* bold);
void fgGrayLtRenRenderLine(fgGrayLtRen* ren, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void fgGrayLtRenRenderSubLine(fgGrayLtRen* ren, bool flush);
fgGrayCell* fgGrayLtSCelRecordSegmentCell(fgGrayLtSCel* cells, const fgGrayCell* cell);
void fgGrayLtSCelSwap(fgSgCell* cells, void* a, void* b);
void fgGrayLtSCelQSort(fgGrayLtSCel* cells);
void fgGrayLtSCelSweep(fgSgCell* cells, SweptPixelMap* sink);
