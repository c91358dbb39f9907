// The grey renderer's fast walk (fgGrayLtRen_block.cpp) of an outline whose points lie in one
// contiguous block, into the block of a static or dynamic cell array: the walker, the
// greyscale flattening and the box the walk can reach. It makes the very cells of the general
// walk (fgGrayLtRen.cpp) in the same order with the same arithmetic, and is only organised for
// speed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "fontscaler/PI.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/fgBlues.h"
#include "fontscaler/fgGrayLtRen_local.h"
#include "fontscaler/fgGrayLtSCel.h"
#include "fontscaler/fgOutline.h"
#include "fontscaler/fgSegCell.h"

namespace fgGrayWalk {

constexpr int64_t kRasterMin = fgGrayRasterMin;
constexpr int64_t kRasterMax = fgGrayRasterMax;

// The last piece that reached the cells, and where the walk stopped in a piece whose cells
// failed, for the renderer's row part. The styled walk keeps the piece as it goes; the plain
// walk only says how many points it went through, and the piece is found afterwards
// (lastPlainPiece), which keeps four values out of the registers the walk needs.
struct LastPiece {
  int32_t x0, y0, x1, y1;
  bool have;
  bool stopped;
  uint32_t points;  // points walked
};

// The greyscale flattening of a quadratic (flat when both distances of the ends are at most
// 95, midpoints rounded down, at most 5 levels of splits): the end points of its lines in
// curve order; returns their number. A split keeps its first half and leaves the second
// (control and end point) pending.
// Narrow: every point lies within the converters' range, so that sums and differences of two
// coordinates fit in 32 bits; else they are worked out in 64.
template <bool Narrow>
inline int32_t flattenQuadratic(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t cx, int32_t cy,
                         int32_t (*ends)[2]) {
  using Wide = std::conditional_t<Narrow, int32_t, int64_t>;
  const auto mid = [](int32_t a, int32_t b) { return static_cast<int32_t>((static_cast<Wide>(a) + b) >> 1); };
  // |d| <= 95 as one unsigned comparison.
  const auto near = [](Wide d) { return static_cast<std::make_unsigned_t<Wide>>(d + 95) <= 190; };
  // The pending halves, a field to an array: each is stored and read back as the single word
  // it is, which the processor forwards from store to load at once.
  int32_t pendingBx[5], pendingBy[5], pendingCx[5], pendingCy[5], pendingDepth[5];
  int32_t waiting = 0;
  int32_t depth = 0;
  int32_t count = 0;
  for (;;) {
    for (;;) {
      const Wide dx = static_cast<Wide>(cx) - ax;
      const Wide dy = static_cast<Wide>(cy) - ay;
      if (depth == 5 || (near(dx) && near(dy))) break;
      const int32_t abx = mid(ax, bx), aby = mid(ay, by);
      const int32_t bcx = mid(bx, cx), bcy = mid(by, cy);
      ++depth;
      pendingBx[waiting] = bcx;
      pendingBy[waiting] = bcy;
      pendingCx[waiting] = cx;
      pendingCy[waiting] = cy;
      pendingDepth[waiting] = depth;
      ++waiting;
      cx = mid(abx, bcx);
      cy = mid(aby, bcy);
      bx = abx;
      by = aby;
    }
    ends[count][0] = cx;
    ends[count][1] = cy;
    ++count;
    if (waiting == 0) return count;
    ax = cx;
    ay = cy;
    --waiting;
    bx = pendingBx[waiting];
    by = pendingBy[waiting];
    cx = pendingCx[waiting];
    cy = pendingCy[waiting];
    depth = pendingDepth[waiting];
  }
}

// The same for a cubic.
template <bool Narrow>
inline int32_t flattenCubic(const int32_t (&start)[4][2], int32_t (*ends)[2]) {
  using Wide = std::conditional_t<Narrow, int32_t, int64_t>;
  const auto mid = [](int32_t a, int32_t b) { return static_cast<int32_t>((static_cast<Wide>(a) + b) >> 1); };
  const auto near = [](Wide d) { return static_cast<std::make_unsigned_t<Wide>>(d + 95) <= 190; };
  // The pending halves, as the quadratic's keeps them: a field to an array.
  int32_t pendingP[3][2][5];
  int32_t pendingDepth[5];
  int32_t cur[4][2];
  for (int32_t k = 0; k < 4; ++k) {
    cur[k][0] = start[k][0];
    cur[k][1] = start[k][1];
  }
  int32_t waiting = 0;
  int32_t depth = 0;
  int32_t count = 0;
  for (;;) {
    for (;;) {
      const Wide dx = static_cast<Wide>(cur[3][0]) - cur[0][0];
      const Wide dy = static_cast<Wide>(cur[3][1]) - cur[0][1];
      if (depth == 5 || (near(dx) && near(dy))) break;
      ++depth;
      pendingDepth[waiting] = depth;
      for (int32_t c = 0; c < 2; ++c) {
        const int32_t p01 = mid(cur[0][c], cur[1][c]);
        const int32_t p12 = mid(cur[1][c], cur[2][c]);
        const int32_t p23 = mid(cur[2][c], cur[3][c]);
        const int32_t p012 = mid(p01, p12);
        const int32_t p123 = mid(p12, p23);
        const int32_t p0123 = mid(p012, p123);
        pendingP[0][c][waiting] = p123;
        pendingP[1][c][waiting] = p23;
        pendingP[2][c][waiting] = cur[3][c];
        cur[1][c] = p01;
        cur[2][c] = p012;
        cur[3][c] = p0123;
      }
      ++waiting;
    }
    ends[count][0] = cur[3][0];
    ends[count][1] = cur[3][1];
    ++count;
    if (waiting == 0) return count;
    cur[0][0] = cur[3][0];
    cur[0][1] = cur[3][1];
    --waiting;
    for (int32_t k = 0; k < 3; ++k) {
      cur[k + 1][0] = pendingP[k][0][waiting];
      cur[k + 1][1] = pendingP[k][1][waiting];
    }
    depth = pendingDepth[waiting];
  }
}

// Where a walk's cells go, in the order they are recorded: the block of a static or dynamic
// array, up to the room it has. A piece that might not fit is handed to the general walk,
// which grows the array (or records its failure) cell by cell.
struct ArrayOut {
  // The array and its block, and where the contour's first cell went: reached on rare ways.
  struct Block {
    f_stat_ar* st;
    fgGrayCell* data;
    uint32_t firstIndex;
  };
  Block* block;
  fgGrayCell* wp;     // where the next cell goes
  fgGrayCell* limit;  // the end of the room

  f_stat_ar* array() const { return block->st; }
  void take() {
    block->data = static_cast<fgGrayCell*>(block->st->data);
    wp = block->data + block->st->count;
    const uint32_t capacity = block->st->capacity;
    limit = block->data + (capacity < kSgCellLimit ? capacity : kSgCellLimit);
  }
  void hand() const { block->st->count = static_cast<uint32_t>(wp - block->data); }
  // Signed: an array handed over already past the cell limit starts beyond the end of the room.
  bool fits(uint64_t cells) const { return limit - wp >= static_cast<std::ptrdiff_t>(cells); }
  bool hasRoom() const { return wp < limit; }
  // After a failure no piece has room: each goes to the slow way, which skips it.
  void close() { limit = wp; }
  [[gnu::always_inline]] void put(const fgGrayCell& cell) { *wp++ = cell; }
  void beginContour() { block->firstIndex = static_cast<uint32_t>(wp - block->data); }
  fgGrayCell* contourFirst() const {
    return static_cast<uint32_t>(wp - block->data) > block->firstIndex ? block->data + block->firstIndex : nullptr;
  }
};

// What the walk reaches only on its rare ways, kept apart behind a pointer so that the
// walker's own members are few.
struct WalkCold {
  fgGrayLtRen* ren;
  LastPiece last;
};

// The walk of every contour. The cells and the open cell live in the walker, a local of one
// function; out receives the recorded cells. A piece is walked without a check per cell when
// out has room for every cell it can make (its rows plus its columns, and a little); else the
// general walk renders it and the walker takes its state back. Styled: pieces are sheared and
// emboldened and each moved piece is checked against the range; otherwise the caller has
// checked the whole outline.
template <bool Styled>
struct Walker {
  WalkCold* cold;
  ArrayOut out;
  // The most cells any piece of the walk can make, from the box of every point it can reach
  // (see line), or more cells than any array holds when the pieces may leave that box.
  uint64_t pieceCells;
  int32_t key, cover, area;
  // Entries of the open cell less one, -1 when none is open; counted without a ceiling here
  // (64 bits cannot run over) and stored as the renderer's 8-bit count, which stops at 127.
  int64_t state;

  // A cell could not be recorded or a piece lay out of range (the array's error word is set):
  // the walk ends. The output then has no room, so that the unstyled walk needs no test of its
  // own for it.
  bool failed() const { return out.array()->error != kFsOk; }

  // The open cell to and from the renderer, where the general walk keeps it.
  void toRenderer() const {
    out.hand();
    fgGrayLtRen* ren = cold->ren;
    ren->cellKey = key;
    ren->cover = static_cast<int16_t>(cover);
    ren->area = static_cast<int16_t>(area);
    ren->cellState = static_cast<int8_t>(state > 127 ? 127 : state);
  }
  void fromRenderer() {
    out.take();
    const fgGrayLtRen* ren = cold->ren;
    key = ren->cellKey;
    cover = ren->cover;
    area = ren->area;
    state = ren->cellState;
  }

  // Records the open cell; cover and area restart at 0. Cover and area add up in 32 bits and
  // are kept as their low 16 bits, which is what 16-bit sums give.
  [[gnu::always_inline]] void record() {
    out.put(fgGrayCell{key, static_cast<int16_t>(cover), static_cast<int16_t>(area)});
    cover = 0;
    area = 0;
  }
  // Enters the pixel with key k: a different open cell is recorded first.
  [[gnu::always_inline]] void enter(int32_t k) {
    if (state >= 0 && key != k) {
      record();
      state = -1;
    }
    key = k;
    ++state;
  }
  // A cell part with fx at entry plus fx at exit fxSum and vertical extent d.
  [[gnu::always_inline]] void add(int32_t fxSum, int32_t d) {
    cover += d;
    area += (fxSum * d) >> 1;
  }

  // A row part crossing several columns, rightwards or leftwards: the first column may add to
  // the open cell, the others are new; every column but the last is left through its
  // boundary and recorded, unless this part was its only visit and gave it nothing.
  template <bool Up, bool Right>
  [[gnu::always_inline]] void acrossColumns(int32_t rowKey, int32_t xa, int32_t xb, int32_t fya, int32_t fyb,
                                            int32_t c0, int32_t c1, int32_t fxa, int32_t fxb) {
    constexpr int32_t step = Right ? 1 : -1;
    const int64_t absDx = Right ? xb - xa : xa - xb;
    const int64_t absD = Up ? fyb - fya : fya - fyb;
    const int64_t twoDen = 2 * absDx;
    int64_t q, r;
    fgGrayDivide(2 * (Right ? 64 - fxa : fxa) * absD + absDx, twoDen, &q, &r);
    int32_t fyOut = Up ? fya + static_cast<int32_t>(q) : fya - static_cast<int32_t>(q);
    enter(rowKey | (c0 & 0xFFFF));
    add(fxa + (Right ? 64 : 0), fyOut - fya);
    if (fyOut != fya || state != 0) record();
    state = -1;
    if (c0 + step != c1) [[unlikely]] {
      acrossMany<Up, Right>(*this, rowKey, fya, fyb, c0, c1, fxb, q, r, fyOut, twoDen, absD);
      return;
    }
    key = rowKey | (c1 & 0xFFFF);
    state = 0;
    add((Right ? 0 : 64) + fxb, fyb - fyOut);
  }

  // The rest of a row part crossing more than one column boundary: the columns crossed whole,
  // each adding 32 x its extent, then the last. Out of line, so that the usual parts keep
  // their registers; the walker goes by reference, so that its fields are stored and read back
  // one by one (a copy of the whole walker is read in wider pieces than it was written, which
  // the processor cannot forward from its stores).
  template <bool Up, bool Right>
  [[gnu::noinline]] static void acrossMany(Walker& w, int32_t rowKey, int32_t fya, int32_t fyb, int32_t c0,
                                             int32_t c1, int32_t fxb, int64_t q, int64_t r, int32_t fyIn,
                                             int64_t twoDen, int64_t absD) {
    constexpr int32_t step = Right ? 1 : -1;
    int64_t stepQ, stepR;
    fgGrayDivide(128 * absD, twoDen, &stepQ, &stepR);
    for (int32_t c = c0 + step; c != c1; c += step) {
      q += stepQ;
      r += stepR;
      if (r >= twoDen) {
        ++q;
        r -= twoDen;
      }
      const int32_t fyOut = Up ? fya + static_cast<int32_t>(q) : fya - static_cast<int32_t>(q);
      w.key = rowKey | (c & 0xFFFF);
      const int32_t part = fyOut - fyIn;
      w.cover = part;
      w.area = 32 * part;
      if (part != 0) w.record();
      fyIn = fyOut;
    }
    w.key = rowKey | (c1 & 0xFFFF);
    w.state = 0;
    w.add((Right ? 0 : 64) + fxb, fyb - fyIn);
  }

  // The first and last columns of a row part from xa to xb: one that starts on a column
  // boundary and runs left starts in the column to its left; one that ends on a boundary puts
  // nothing in the column beyond; a vertical part lies in its one column.
  template <bool Right>
  [[gnu::always_inline]] static void columnsOf(int32_t xa, int32_t xb, int32_t& c0, int32_t& c1) {
    if constexpr (Right) {
      c0 = xa >> 6;
      c1 = (xb - 1) >> 6;
      c1 = c1 < c0 ? c0 : c1;
    } else {
      c1 = xb >> 6;
      c0 = (xa - 1) >> 6;
      c0 = c0 < c1 ? c1 : c0;
    }
  }

  // The row part from (xa, fya) to (xb, fyb) in the row of rowKey, in the columns columnsOf
  // gives; its last cell stays open.
  template <bool Up, bool Right>
  [[gnu::always_inline]] void rowPart(int32_t rowKey, int32_t xa, int32_t xb, int32_t fya, int32_t fyb) {
    int32_t c0, c1;
    columnsOf<Right>(xa, xb, c0, c1);
    const int32_t fxa = xa - c0 * 64;
    const int32_t fxb = xb - c1 * 64;
    if (c0 == c1) {
      enter(rowKey | (c0 & 0xFFFF));
      add(fxa + fxb, fyb - fya);
      return;
    }
    acrossColumns<Up, Right>(rowKey, xa, xb, fya, fyb, c0, c1, fxa, fxb);
  }

  // A piece that is neither horizontal nor vertical, cut at every row boundary it crosses;
  // every row but the last is left through its boundary, which records the cell open there.
  // A falling piece that starts on a row boundary starts in the row below; a piece that ends
  // on a boundary puts nothing in the row beyond.
  template <bool Up, bool Right>
  [[gnu::always_inline]] void slanted(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t r0 = Up ? y0 >> 6 : (y0 - 1) >> 6;
    const int32_t r1 = Up ? (y1 - 1) >> 6 : y1 >> 6;
    const int32_t fyStart = y0 - r0 * 64;
    const int32_t fyEnd = y1 - r1 * 64;
    auto rowKey = static_cast<uint32_t>(r0) << 16;
    if (r0 == r1) {
      rowPart<Up, Right>(static_cast<int32_t>(rowKey), x0, x1, fyStart, fyEnd);
      return;
    }
    const int64_t absDy = Up ? y1 - y0 : y0 - y1;
    const int64_t absDx = Right ? x1 - x0 : x0 - x1;
    const int64_t twoDen = 2 * absDy;
    int64_t q, r;
    fgGrayDivide(2 * (Up ? 64 - fyStart : fyStart) * absDx + absDy, twoDen, &q, &r);
    constexpr int32_t fyLeave = Up ? 64 : 0;
    const int32_t xb = Right ? x0 + static_cast<int32_t>(q) : x0 - static_cast<int32_t>(q);
    rowPart<Up, Right>(static_cast<int32_t>(rowKey), x0, xb, fyStart, fyLeave);
    record();
    state = -1;
    rowKey += Up ? 0x10000u : 0xFFFF0000u;
    const auto lastKey = static_cast<uint32_t>(r1) << 16;
    if (rowKey != lastKey) [[unlikely]] {
      manyRows<Up, Right>(*this, x0, x1, fyEnd, rowKey, lastKey, xb, q, r, twoDen, absDx);
      return;
    }
    rowPart<Up, Right>(static_cast<int32_t>(lastKey), xb, x1, 64 - fyLeave, fyEnd);
  }

  // The rest of a piece crossing more than one row boundary, from the second row: the rows
  // crossed whole, then the last. Out of line, so that the usual pieces keep their registers;
  // the walker goes by reference, as for acrossMany.
  template <bool Up, bool Right>
  [[gnu::noinline]] static void manyRows(Walker& w, int32_t x0, int32_t x1, int32_t fyEnd, uint32_t rowKey,
                                           uint32_t lastKey, int32_t xa, int64_t q, int64_t r, int64_t twoDen,
                                           int64_t absDx) {
    constexpr int32_t fyLeave = Up ? 64 : 0;
    int64_t stepQ, stepR;
    fgGrayDivide(128 * absDx, twoDen, &stepQ, &stepR);
    // A row crossed whole starts with no cell open and ends recorded, so the parts of the usual
    // row, in one column or across one boundary, go straight in as cells; wider ones take the
    // row part's own way.
    constexpr int32_t whole = Up ? 64 : -64;
    do {
      q += stepQ;
      r += stepR;
      if (r >= twoDen) {
        ++q;
        r -= twoDen;
      }
      const int32_t xb = Right ? x0 + static_cast<int32_t>(q) : x0 - static_cast<int32_t>(q);
      int32_t c0, c1;
      columnsOf<Right>(xa, xb, c0, c1);
      const int32_t fxa = xa - c0 * 64;
      const int32_t fxb = xb - c1 * 64;
      const auto rk = static_cast<int32_t>(rowKey);
      const int32_t partDx = Right ? xb - xa : xa - xb;
      if (c0 == c1) {
        w.out.put(fgGrayCell{rk | (c0 & 0xFFFF), static_cast<int16_t>(whole),
                             static_cast<int16_t>(((fxa + fxb) * whole) >> 1)});
      } else if (c0 + (Right ? 1 : -1) == c1) {
        int64_t cq, cr;
        fgGrayDivide(2 * (Right ? 64 - fxa : fxa) * 64 + partDx, 2 * partDx, &cq, &cr);
        const int32_t first = Up ? static_cast<int32_t>(cq) : -static_cast<int32_t>(cq);
        // The first column is recorded unless this part gave it nothing.
        if (first != 0) {
          w.out.put(fgGrayCell{rk | (c0 & 0xFFFF), static_cast<int16_t>(first),
                               static_cast<int16_t>(((fxa + (Right ? 64 : 0)) * first) >> 1)});
        }
        const int32_t rest = whole - first;
        w.out.put(fgGrayCell{rk | (c1 & 0xFFFF), static_cast<int16_t>(rest),
                             static_cast<int16_t>((((Right ? 0 : 64) + fxb) * rest) >> 1)});
      } else {
        w.template rowPart<Up, Right>(rk, xa, xb, 64 - fyLeave, fyLeave);
        w.record();
        w.state = -1;
      }
      xa = xb;
      rowKey += Up ? 0x10000u : 0xFFFF0000u;
    } while (rowKey != lastKey);
    w.template rowPart<Up, Right>(static_cast<int32_t>(lastKey), xa, x1, 64 - fyLeave, fyEnd);
  }

  // A vertical piece (a stem's edge): every row part lies in the piece's column, so the rows
  // between its first and last are whole cells of their own.
  template <bool Up>
  [[gnu::always_inline]] void vertical(int32_t x, int32_t y0, int32_t y1) {
    const int32_t r0 = Up ? y0 >> 6 : (y0 - 1) >> 6;
    const int32_t r1 = Up ? (y1 - 1) >> 6 : y1 >> 6;
    const int32_t fyStart = y0 - r0 * 64;
    const int32_t fyEnd = y1 - r1 * 64;
    const int32_t fx = x & 63;
    const auto column = static_cast<uint32_t>(x >> 6) & 0xFFFFu;
    auto k = (static_cast<uint32_t>(r0) << 16) | column;
    if (r0 == r1) {
      enter(static_cast<int32_t>(k));
      add(2 * fx, fyEnd - fyStart);
      return;
    }
    constexpr int32_t fyLeave = Up ? 64 : 0;
    enter(static_cast<int32_t>(k));
    add(2 * fx, fyLeave - fyStart);
    record();
    constexpr uint32_t keyStep = Up ? 0x10000u : 0xFFFF0000u;
    const auto lastKey = (static_cast<uint32_t>(r1) << 16) | column;
    constexpr int32_t whole = Up ? 64 : -64;
    const auto middleCover = static_cast<int16_t>(whole);
    const auto middleArea = static_cast<int16_t>(whole * fx);
    for (k += keyStep; k != lastKey; k += keyStep) out.put(fgGrayCell{static_cast<int32_t>(k), middleCover, middleArea});
    key = static_cast<int32_t>(lastKey);
    state = 0;
    add(2 * fx, fyEnd - (64 - fyLeave));
  }

  // The general walk renders the piece into the array, the walker's state handed over and
  // taken back. The walker goes in and out by value, so that the walk keeps its own copy.
  [[gnu::noinline]] static Walker slowly(Walker w, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (w.failed()) return w;
    w.toRenderer();
    fgGrayLtRenRenderLine(w.cold->ren, x0, y0, x1, y1);
    w.fromRenderer();
    if (w.failed()) {
      // The general walk left the renderer's row part where it stopped.
      w.cold->last.stopped = true;
      w.out.close();
    }
    return w;
  }

  // One straight piece within the range.
  [[gnu::always_inline]] void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (y0 == y1) return;
    if constexpr (Styled) cold->last = {x0, y0, x1, y1, true, cold->last.stopped, cold->last.points};
    // A piece makes at most a cell per row part and per column boundary crossed, and a piece
    // within the box of the walk's points no more than pieceCells: while there is room for
    // that many, the piece itself need not be measured.
    if (!out.fits(pieceCells)) [[unlikely]] {
      const uint32_t dy = y1 > y0 ? static_cast<uint32_t>(y1 - y0) : static_cast<uint32_t>(y0 - y1);
      const uint32_t dx = x1 > x0 ? static_cast<uint32_t>(x1 - x0) : static_cast<uint32_t>(x0 - x1);
      if (!out.fits(static_cast<uint64_t>(dy >> 6) + (dx >> 6) + 8u)) {
        *this = slowly(*this, x0, y0, x1, y1);
        return;
      }
    }
    if (x0 == x1) {
      if (y1 > y0) {
        vertical<true>(x0, y0, y1);
      } else {
        vertical<false>(x0, y0, y1);
      }
    } else if (y1 > y0) {
      if (x1 > x0) {
        slanted<true, true>(x0, y0, x1, y1);
      } else {
        slanted<true, false>(x0, y0, x1, y1);
      }
    } else if (x1 > x0) {
      slanted<false, true>(x0, y0, x1, y1);
    } else {
      slanted<false, false>(x0, y0, x1, y1);
    }
  }

  // A piece as the walk meets it: moved and checked when styled.
  [[gnu::always_inline]] void piece(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                    const fgiBlue* italic, const fgBBlue* bold) {
    if (Styled && failed()) return;
    if constexpr (Styled) {
      int64_t ax = x0;
      int64_t bx = x1;
      if (italic != nullptr) {
        ax += italic->funcs->getShiftValue(italic, y0);
        bx += italic->funcs->getShiftValue(italic, y1);
      }
      if (bold != nullptr && y0 < y1) {
        ax += bold->amount;
        bx += bold->amount;
      }
      if (y0 == y1) return;
      if (ax < kRasterMin || ax > kRasterMax || bx < kRasterMin || bx > kRasterMax || y0 < kRasterMin ||
          y0 > kRasterMax || y1 < kRasterMin || y1 > kRasterMax) {
        // Beyond 16-bit rows and columns a cell would stand for another pixel. The renderer's
        // row part stays that of the last piece rendered.
        out.array()->error = -1;
        out.close();
        return;
      }
      line(static_cast<int32_t>(ax), y0, static_cast<int32_t>(bx), y1);
    } else {
      line(x0, y0, x1, y1);
    }
  }

  // Records the open cell where there may be no room left: through the general recording.
  [[gnu::noinline]] static Walker recordSlowly(Walker w) {
    const fgGrayCell cell = {w.key, static_cast<int16_t>(w.cover), static_cast<int16_t>(w.area)};
    w.out.hand();
    fgGrayLtSCelRecordSegmentCell(w.cold->ren->cells, &cell);
    w.out.take();
    w.cover = 0;
    w.area = 0;
    if (w.failed()) w.out.close();
    return w;
  }

  // The contour closes where it began: its last cell may be its first one.
  [[gnu::always_inline]] void closeContour() {
    if (state < 0) return;
    fgGrayCell* first = out.contourFirst();
    if (first != nullptr && first->key == key) {
      first->cover = static_cast<int16_t>(first->cover + cover);
      first->area = static_cast<int16_t>(first->area + area);
    } else if (out.hasRoom()) {
      record();
    } else {
      *this = recordSlowly(*this);
    }
    state = -1;
  }
};

// Walks every contour of the outline, whose points pts holds in one block, into the block's
// array, from the renderer's open cell (cold->ren) and back to it: the cells and the error of
// the general walk's Render (the array's error word tells a failed recording or a piece out of
// range), and the count of points walked goes to cold->last.points. The walker is this
// function's own, made here, so that it lives in registers (a walker handed in or out whole
// would be read in wider pieces than it was written). pieceCells: the most cells a piece can
// make (Walker::pieceCells).
template <bool Styled>
[[gnu::hot]] void walkContours(WalkCold* cold, ArrayOut::Block* block, const tagCgOutline* outline, const fGlPt* pts,
                               const fgiBlue* italic, const fgBBlue* bold, uint64_t pieceCells) {
  Walker<Styled> w;
  w.cold = cold;
  w.out.block = block;
  w.pieceCells = pieceCells;
  w.fromRenderer();
  int32_t x = 0, y = 0;  // the current point, carried from contour to contour
  uint32_t at = 0;
  for (uint32_t c = 0; c < outline->contourCount; ++c) {
    // No cell is open as a contour starts.
    w.out.beginContour();
    w.cover = 0;
    w.area = 0;
    w.state = -1;
    const uint32_t n = outline->contourSizes[c];
    const fGlPt* p = pts + at;
    at += n;
    for (uint32_t i = 0; i < n; ++i) {
      const fGlPt& pt = p[i];
      // A line is one piece, a curve the lines of its flattening, a move none: all pieces go
      // through one place, so the walk is inlined once and its state stays in registers.
      if (pt.type == kGlPtLine) {
        w.piece(x, y, pt.x, pt.y, italic, bold);
      } else if (pt.type == kGlPtQuadratic || pt.type == kGlPtCubic) {
        int32_t ends[fgGray::kCurveLines][2];
        int32_t pieces;
        if (pt.type == kGlPtQuadratic) {
          pieces = flattenQuadratic<!Styled>(x, y, pt.x1, pt.y1, pt.x, pt.y, ends);
        } else {
          const int32_t cp[4][2] = {{x, y}, {pt.x1, pt.y1}, {pt.x2, pt.y2}, {pt.x, pt.y}};
          pieces = flattenCubic<!Styled>(cp, ends);
        }
        // Each piece runs from the end of the one before.
        for (int32_t k = 0; k < pieces; ++k) {
          w.piece(x, y, ends[k][0], ends[k][1], italic, bold);
          x = ends[k][0];
          y = ends[k][1];
        }
      }
      // A move only moves; a curve's last line ends at its point already.
      x = pt.x;
      y = pt.y;
    }
    if (w.failed()) break;
    w.closeContour();
    if (w.failed()) break;
  }
  w.cold->last.points = at;
  w.toRenderer();
}

inline bool inRange(int64_t v) { return v >= kRasterMin && v <= kRasterMax; }

// The box of every point the walk can reach: every point and control point of the contours,
// and the current point it starts from (0, 0) when the first record draws from it rather than
// moving away. Flattened points stay inside it.
struct Hull {
  int64_t xlo, xhi, ylo, yhi;
};

inline Hull hullOf(const fGlPt* pts, uint32_t total) {
  if (total == 0) return {0, 0, 0, 0};
  const bool fromStart = pts[0].type != kGlPtMove;
  int32_t xlo = fromStart ? 0 : pts[0].x, xhi = xlo, ylo = fromStart ? 0 : pts[0].y, yhi = ylo;
  const auto take = [&](int32_t x, int32_t y) {
    xlo = x < xlo ? x : xlo;
    xhi = x > xhi ? x : xhi;
    ylo = y < ylo ? y : ylo;
    yhi = y > yhi ? y : yhi;
  };
  for (uint32_t i = 0; i < total; ++i) {
    const fGlPt& p = pts[i];
    take(p.x, p.y);
    if (p.type == kGlPtQuadratic || p.type == kGlPtCubic) {
      take(p.x1, p.y1);
      if (p.type == kGlPtCubic) take(p.x2, p.y2);
    }
  }
  return {xlo, xhi, ylo, yhi};
}

}  // namespace fgGrayWalk
