// The grey renderer: a straight piece is cut at every pixel row boundary and each row part at
// every column boundary; every cell part adds its vertical extent to the cell's cover and its
// trapezoid to the cell's area. Crossings are exact in 1/64 units, halves rounded away from
// the piece's start, and computed incrementally: one division per piece and per row part for
// the first crossing and the step, none per cell.
#include "fontscaler/fgGrayLtSCel.h"

#include <cstdint>

#include "fontscaler/f_ar.h"

namespace {

// Columns and rows are 16-bit: pieces must stay within these 26.6 coordinates.
constexpr int64_t kRasterMin = -32768 * 64;
constexpr int64_t kRasterMax = 32767 * 64 + 63;

inline void recordOpenCell(fgGrayLtRen* ren) {
  const fgGrayCell cell = {ren->cellKey, ren->cover, ren->area};
  fgGrayLtSCelRecordSegmentCell(ren->cells, &cell);
  ren->cover = 0;
  ren->area = 0;
}

// Enters the pixel with the given key: a different open cell is recorded first.
inline void enterCell(fgGrayLtRen* ren, int32_t key) {
  if (ren->cellState >= 0 && ren->cellKey != key) {
    recordOpenCell(ren);
    ren->cellState = -1;
  }
  ren->cellKey = key;
  if (ren->cellState < 127) ren->cellState += 1;
}

inline void addPart(fgGrayLtRen* ren, int32_t fxIn, int32_t fxOut, int32_t d) {
  ren->cover = static_cast<int16_t>(ren->cover + d);
  ren->area = static_cast<int16_t>(ren->area + (((fxIn + fxOut) * d) >> 1));
}

// a / b and a % b for non-negative values; 32-bit division whenever both fit, which is
// nearly always and several times faster.
inline void divide(int64_t a, int64_t b, int64_t* q, int64_t* r) {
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

// floor(first * step / den + 1/2) for first = dist, dist + 64, dist + 128, ..., kept as a
// quotient and a remainder held at twice its value.
struct Crossing {
  int64_t q, r;          // current value and its remainder against 2 * den
  int64_t stepQ, stepR;  // what each further 64 units add
  int64_t twoDen;

  void start(int64_t dist, int64_t slope, int64_t den) {
    twoDen = 2 * den;
    divide(2 * dist * slope + den, twoDen, &q, &r);
    divide(128 * slope, twoDen, &stepQ, &stepR);
  }

  void advance() {
    q += stepQ;
    r += stepR;
    if (r >= twoDen) {
      ++q;
      r -= twoDen;
    }
  }
};

}  // namespace

fgGrayLtRen* fgGrayLtRen_ct(fgGrayLtRen* ren) {
  fgRen_ct(ren);
  ren->cellKey = 0;
  ren->cover = 0;
  ren->area = 0;
  ren->cellState = -1;
  ren->targetKey = 0;
  ren->x1 = ren->x2 = 0;
  ren->fy1 = ren->fy2 = 0;
  ren->yStep = 1;
  ren->dy = ren->absDy = 0;
  ren->xStep = 1;
  ren->cells = nullptr;
  return ren;
}

void fgGrayLtRenRenderSubLine(fgGrayLtRen* ren, bool flush) {
  const int32_t row = static_cast<int32_t>(ren->targetKey) >> 16;
  const int32_t xa = ren->x1;
  const int32_t xb = ren->x2;
  const int32_t fya = ren->fy1;
  const int32_t fyb = ren->fy2;
  ren->dy = fyb - fya;
  ren->absDy = ren->dy < 0 ? -ren->dy : ren->dy;
  ren->xStep = xb >= xa ? 1 : -1;
  const int32_t d = ren->dy;

  if (xa == xb) {
    // A vertical part lies in one column.
    enterCell(ren, fgCellKey(xa >> 6, row));
    addPart(ren, xa & 63, xa & 63, d);
  } else {
    // A part that starts on a column boundary and runs left starts in the column to its left;
    // one that ends on a boundary puts nothing in the column beyond.
    int32_t c0, c1, fxa, fxb;
    if (xb > xa) {
      c0 = xa >> 6;
      c1 = (xb - 1) >> 6;
    } else {
      c0 = (xa - 1) >> 6;
      c1 = xb >> 6;
    }
    fxa = xa - c0 * 64;
    fxb = xb - c1 * 64;
    if (c0 == c1) {
      enterCell(ren, fgCellKey(c0, row));
      addPart(ren, fxa, fxb, d);
    } else {
      const int64_t absDx = xb > xa ? static_cast<int64_t>(xb) - xa : static_cast<int64_t>(xa) - xb;
      const int32_t step = ren->xStep;
      const int64_t dist = step > 0 ? static_cast<int64_t>(c0 + 1) * 64 - xa : fxa;
      Crossing cross;
      cross.start(dist, ren->absDy, absDx);
      const int32_t sign = d < 0 ? -1 : 1;
      int32_t fyIn = fya;
      int32_t fxIn = fxa;
      for (int32_t c = c0;; c += step) {
        const bool last = c == c1;
        const int32_t fyOut = last ? fyb : fya + sign * static_cast<int32_t>(cross.q);
        const int32_t fxOut = last ? fxb : (step > 0 ? 64 : 0);
        const int32_t part = fyOut - fyIn;
        enterCell(ren, fgCellKey(c, row));
        addPart(ren, fxIn, fxOut, part);
        if (last) break;
        // A cell left within the row is recorded, unless this part was its only visit and
        // gave it nothing.
        if (part != 0 || ren->cellState != 0) recordOpenCell(ren);
        ren->cover = 0;
        ren->area = 0;
        ren->cellState = -1;
        cross.advance();
        fyIn = fyOut;
        fxIn = step > 0 ? 0 : 64;
      }
    }
  }
  if (flush && ren->cellState >= 0) {
    recordOpenCell(ren);
    ren->cellState = -1;
  }
}

void fgGrayLtRenRenderLine(fgGrayLtRen* ren, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (y0 == y1) return;
  f_ar* array = ren->cells->cells;
  if (array->error != 0) return;
  if (x0 < kRasterMin || x0 > kRasterMax || x1 < kRasterMin || x1 > kRasterMax || y0 < kRasterMin ||
      y0 > kRasterMax || y1 < kRasterMin || y1 > kRasterMax) {
    // Beyond 16-bit rows and columns a cell would stand for another pixel.
    array->error = -1;
    return;
  }
  const bool rising = y1 > y0;
  ren->yStep = rising ? 1 : -1;
  // A falling piece that starts on a row boundary starts in the row below; a piece that ends
  // on a boundary puts nothing in the row beyond.
  const int32_t r0 = rising ? y0 >> 6 : (y0 - 1) >> 6;
  const int32_t r1 = rising ? (y1 - 1) >> 6 : y1 >> 6;
  const int32_t fyStart = y0 - r0 * 64;
  const int32_t fyEnd = y1 - r1 * 64;
  if (r0 == r1) {
    ren->targetKey = static_cast<uint32_t>(fgCellKey(0, r0));
    ren->x1 = x0;
    ren->x2 = x1;
    ren->fy1 = fyStart;
    ren->fy2 = fyEnd;
    fgGrayLtRenRenderSubLine(ren, false);
    return;
  }
  const int64_t absDy = rising ? static_cast<int64_t>(y1) - y0 : static_cast<int64_t>(y0) - y1;
  const int64_t absDx = x1 >= x0 ? static_cast<int64_t>(x1) - x0 : static_cast<int64_t>(x0) - x1;
  const int32_t sx = x1 >= x0 ? 1 : -1;
  const int64_t dist = rising ? static_cast<int64_t>(r0 + 1) * 64 - y0 : fyStart;
  Crossing cross;
  cross.start(dist, absDx, absDy);
  int32_t xa = x0;
  int32_t fya = fyStart;
  for (int32_t row = r0; row != r1; row += ren->yStep) {
    const int32_t xb = x0 + sx * static_cast<int32_t>(cross.q);
    ren->targetKey = static_cast<uint32_t>(fgCellKey(0, row));
    ren->x1 = xa;
    ren->x2 = xb;
    ren->fy1 = fya;
    ren->fy2 = rising ? 64 : 0;
    fgGrayLtRenRenderSubLine(ren, true);
    if (array->error != 0) return;
    cross.advance();
    xa = xb;
    fya = rising ? 0 : 64;
  }
  ren->targetKey = static_cast<uint32_t>(fgCellKey(0, r1));
  ren->x1 = xa;
  ren->x2 = x1;
  ren->fy1 = fya;
  ren->fy2 = fyEnd;
  fgGrayLtRenRenderSubLine(ren, false);
}
