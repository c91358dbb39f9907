// The grey renderer's walk for the usual case: points in one contiguous block, cells into the
// block of a static or dynamic array, no bounds wanted, through the fast walker of
// fgGrayLtRen_walk.h:
//   - an outline whose points (control points included) all lie within the converters' range
//     needs no check per piece: flattened points stay within the hull of their curve;
//   - curves are flattened by recursion straight into the piece walk;
//   - the crossings divide through a table of reciprocals when the operands are small, as they
//     are for every piece of a flattened curve;
//   - the renderer's row part is worked out once, for the last piece, when the walk ends;
//   - with a row tally lent by the draw, the box of the outline's rows and columns is kept, so
//     that the sweep places the cells by row and column instead of sorting them; the cells are
//     counted there, in one pass over the array, rather than here as each is recorded.
// Italic shear and emboldening move the ends of every piece, so a styled outline keeps the
// range check of every moved piece, as the general walk does.
#include <climits>
#include <cstdint>

#include "fontscaler/PI.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/fgGrayLtRen_local.h"
#include "fontscaler/fgGrayLtRen_walk.h"
#include "fontscaler/fgGrayLtSCel.h"
#include "fontscaler/fgOutline.h"

void fgGrayDivideLarge(int64_t a, int64_t b, int64_t* q, int64_t* r) {
  if (a <= UINT32_MAX && b <= UINT32_MAX) {
    const auto ua = static_cast<uint32_t>(a);
    const auto ub = static_cast<uint32_t>(b);
    *q = ua / ub;
    *r = ua % ub;
    return;
  }
  *q = a / b;
  *r = a % b;
}

namespace {

using fgGrayWalk::ArrayOut;
using fgGrayWalk::Hull;
using fgGrayWalk::LastPiece;
using fgGrayWalk::inRange;

// The walk of every contour into the array, from the renderer's open cell and back to it.
template <bool Styled>
int32_t walk(fgGrayLtRen* ren, tagCgOutline* outline, const fGlPt* pts, fgGrayLtSCel* set, const fgiBlue* italic,
             const fgBBlue* bold, uint64_t pieceCells, LastPiece& lastOut) {
  fgGrayWalk::WalkCold cold{ren, lastOut};
  ArrayOut::Block block{static_cast<f_stat_ar*>(set->cells), nullptr, 0};
  fgGrayWalk::walkContours<Styled>(&cold, &block, outline, pts, italic, bold, pieceCells);
  lastOut = cold.last;
  return block.st->error;
}

// The last piece of an unstyled walk through the first count points that is not horizontal
// (those reach no cell): the walk's current point before point j is point j - 1, or (0, 0),
// and a curve's pieces are those of the walk's flattening. False when there is none.
bool lastPlainPiece(const fGlPt* pts, uint32_t count, LastPiece& last) {
  for (uint32_t j = count; j-- > 0;) {
    const fGlPt& pt = pts[j];
    const int32_t px = j > 0 ? pts[j - 1].x : 0;
    const int32_t py = j > 0 ? pts[j - 1].y : 0;
    if (pt.type == kGlPtLine) {
      if (py == pt.y) continue;
      last.x0 = px;
      last.y0 = py;
      last.x1 = pt.x;
      last.y1 = pt.y;
      return true;
    }
    if (pt.type != kGlPtQuadratic && pt.type != kGlPtCubic) continue;
    int32_t ends[fgGray::kCurveLines][2];
    int32_t pieces;
    if (pt.type == kGlPtQuadratic) {
      pieces = fgGrayWalk::flattenQuadratic<true>(px, py, pt.x1, pt.y1, pt.x, pt.y, ends);
    } else {
      const int32_t cp[4][2] = {{px, py}, {pt.x1, pt.y1}, {pt.x2, pt.y2}, {pt.x, pt.y}};
      pieces = fgGrayWalk::flattenCubic<true>(cp, ends);
    }
    for (int32_t k = pieces; k-- > 0;) {
      const int32_t sx = k > 0 ? ends[k - 1][0] : px;
      const int32_t sy = k > 0 ? ends[k - 1][1] : py;
      if (sy == ends[k][1]) continue;
      last.x0 = sx;
      last.y0 = sy;
      last.x1 = ends[k][0];
      last.y1 = ends[k][1];
      return true;
    }
  }
  return false;
}

// The renderer's row part for the last row of the piece, as the general walk leaves it.
void holdLastRowPart(fgGrayLtRen* ren, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const bool rising = y1 > y0;
  const int32_t r0 = rising ? y0 >> 6 : (y0 - 1) >> 6;
  const int32_t r1 = rising ? (y1 - 1) >> 6 : y1 >> 6;
  const int32_t fyStart = y0 - r0 * 64;
  const int32_t fyEnd = y1 - r1 * 64;
  int32_t xa = x0;
  int32_t fya = fyStart;
  if (r0 != r1) {
    // The last row starts at the crossing of its lower (rising) or upper (falling) boundary.
    const int64_t absDy = rising ? static_cast<int64_t>(y1) - y0 : static_cast<int64_t>(y0) - y1;
    const int64_t absDx = x1 >= x0 ? static_cast<int64_t>(x1) - x0 : static_cast<int64_t>(x0) - x1;
    const int64_t rows = rising ? static_cast<int64_t>(r1) - r0 : static_cast<int64_t>(r0) - r1;
    const int64_t dist = (rising ? static_cast<int64_t>(r0 + 1) * 64 - y0 : fyStart) + 64 * (rows - 1);
    int64_t q, r;
    fgGrayDivide(2 * dist * absDx + absDy, 2 * absDy, &q, &r);
    xa = x1 >= x0 ? x0 + static_cast<int32_t>(q) : x0 - static_cast<int32_t>(q);
    fya = rising ? 0 : 64;
  }
  fgGrayHoldRowPart(ren, r1, xa, x1, fya, fyEnd);
  ren->yStep = rising ? 1 : -1;
}

}  // namespace

bool fgGrayLtRenRenderBlock(fgGrayLtRen* ren, tagCgOutline* outline, fgGrayLtSCel* cells, const fgiBlue* italic,
                            const fgBBlue* bold, bool rowPart, int32_t* result) {
  f_ar* array = cells->cells;
  if (array->funcs != &s_stat_array) return false;
  uint32_t total = 0;
  for (uint32_t c = 0; c < outline->contourCount; ++c) total += outline->contourSizes[c];
  const fGlPt* pts = nullptr;
  if (total > 0) {
    f_ar* store = outline->store;
    pts = static_cast<const fGlPt*>(store->funcs->get_array(store));
    if (pts == nullptr || store->count < total || store->elemSize != sizeof(fGlPt)) return false;
  }
  const bool styled = italic != nullptr || bold != nullptr;
  const Hull hull = fgGrayWalk::hullOf(pts, total);
  // Outside the range every piece is checked; the general walk does that.
  if (!styled && !(inRange(hull.xlo) && inRange(hull.xhi) && inRange(hull.ylo) && inRange(hull.yhi))) return false;

  // Every cell lies in a row of the hull: a piece's rows run from its lower end's row to its
  // upper end's, and shear and emboldening move x only.
  fgGrayRowTally* tally = cells->tally;
  if (tally != nullptr) {
    tally->rows = 0;
    tally->cells = 0;
    // A piece's columns run between its ends' columns; styled pieces are moved off the hull.
    tally->columnsKnown = !styled;
    tally->firstColumn = static_cast<int32_t>(hull.xlo >> 6);
    tally->lastColumn = static_cast<int32_t>(hull.xhi >> 6);
    if (inRange(hull.ylo) && inRange(hull.yhi)) {
      const int64_t first = hull.ylo >> 6;
      const int64_t span = (hull.yhi >> 6) - first + 1;
      if (span <= kGrayTallyRows) {
        tally->firstRow = static_cast<int32_t>(first);
        tally->rows = static_cast<uint32_t>(span);
      }
    }
  }

  array->error = kFsOk;
  LastPiece last{};
  const uint32_t before = array->count;
  // Every piece of an unstyled walk runs between points of the hull, which bounds the cells
  // it can make (a cell per row part and per column boundary crossed, and a little); a styled
  // walk's pieces are moved off it, so each is measured.
  const uint64_t pieceCells = styled ? UINT32_MAX
                                     : static_cast<uint64_t>((hull.yhi - hull.ylo) >> 6) +
                                           static_cast<uint64_t>((hull.xhi - hull.xlo) >> 6) + 8u;
  const int32_t err = styled ? walk<true>(ren, outline, pts, cells, italic, bold, pieceCells, last)
                             : walk<false>(ren, outline, pts, cells, italic, bold, pieceCells, last);
  if (tally != nullptr) tally->cells = array->count - before;
  if (rowPart && !styled && !last.stopped) last.have = lastPlainPiece(pts, last.points, last);
  if (rowPart && last.have && !last.stopped) holdLastRowPart(ren, last.x0, last.y0, last.x1, last.y1);
  *result = err;
  return true;
}
