// fgRasterizerDraw: the choice of scan converter and its render and sweep passes.
#include "fontscaler/fgRasterizer.h"

#include "fontscaler/PI.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/fgGrayLtSCel.h"
#include "fontscaler/fgMonSCel.h"

namespace {

constexpr uint32_t kCellSize = 8;

int32_t dropOutMode(uint32_t flags) {
  switch (flags & kRasterDropOutMask) {
    case 1: return 1;
    case 2: return 2;
    default: return 0;
  }
}

// tally: the grey set's row tally, which the sweep may believe without checking each cell when
// nothing ran between Render and it.
int32_t run(fgSgCell* cells, tagCgOutline* outline, SweptPixelMap* sink, fgGrayRowTally* tally = nullptr) {
  const int32_t err = cells->funcs->render(cells, outline, nullptr);
  if (err != kFsOk) {
    cells->funcs->dt(cells);
    return err;
  }
  if (tally != nullptr) tally->fresh = true;
  cells->funcs->sweep(cells, sink);
  cells->funcs->dt(cells);
  return kFsOk;
}

}  // namespace

int32_t fgRasterizerDraw(tagCgOutline* outline, f_ar* cellArray, SweptPixelMap* sink, uint32_t flags,
                         const fgiBlue* italic, const fgBBlue* bold) {
  const int32_t err = cellArray->funcs->format(cellArray, kCellSize);
  if (err != kFsOk) return err;
  if ((flags & kRasterGray) != 0) {
    fgGrayLtSCel cells;
    fgGrayLtSCel_ct(&cells, cellArray, italic, bold);
    // Render counts the cells' rows into it and the sweep places them by row.
    fgGrayRowTally tally;
    tally.rows = 0;
    tally.cells = 0;
    tally.columnsKnown = false;
    tally.fresh = false;
    cells.tally = &tally;
    return run(&cells, outline, sink, &tally);
  }
  fgMonSCel cells;
  fgMonSCel_ct(&cells, cellArray, dropOutMode(flags), italic, bold);
  return run(&cells, outline, sink);
}
