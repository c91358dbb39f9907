// What the grey renderer's two walks share (fgGrayLtRen.cpp, the general one, and
// fgGrayLtRen_block.cpp, the one over contiguous blocks): the range of the converters, the
// exact division and crossings, and the renderer's row part.
#pragma once

#include <array>
#include <cstdint>

struct fgGrayLtRen;
struct fgGrayLtSCel;
struct fgiBlue;
struct fgBBlue;
struct tagCgOutline;

// Columns and rows are 16-bit: pieces must stay within these 26.6 coordinates.
constexpr int64_t fgGrayRasterMin = -32768 * 64;
constexpr int64_t fgGrayRasterMax = 32767 * 64 + 63;

// ceil(2^32 / d) for d = 2 to fgGrayReciprocals - 1 (entries 0 and 1 are unused).
constexpr uint32_t fgGrayReciprocals = 257;
constexpr std::array<uint32_t, fgGrayReciprocals> fgGrayMakeReciprocals() {
  std::array<uint32_t, fgGrayReciprocals> m{};
  for (uint32_t d = 2; d < fgGrayReciprocals; ++d) m[d] = static_cast<uint32_t>(((uint64_t{1} << 32) + d - 1) / d);
  return m;
}
inline constexpr std::array<uint32_t, fgGrayReciprocals> fgGrayReciprocal = fgGrayMakeReciprocals();

// a / b and a % b for a >= 0 and b >= 1 by a 32-bit division whenever both fit, else by a
// 64-bit one.
void fgGrayDivideLarge(int64_t a, int64_t b, int64_t* q, int64_t* r);

// The same for any a >= 0 and b >= 1; small operands, those of every piece of a flattened
// curve, take a multiplication with a reciprocal from the table. With m = ceil(2^32 / b),
// (a * m) >> 32 is floor(a / b) whenever a * b < 2^32: the excess of m over 2^32 / b adds less
// than a / 2^32 < 1 / b to the quotient.
inline void fgGrayDivide(int64_t a, int64_t b, int64_t* q, int64_t* r) {
  if (static_cast<uint64_t>(a) < 65536 && static_cast<uint64_t>(b - 2) < fgGrayReciprocals - 2) {
    const auto ua = static_cast<uint32_t>(a);
    const auto ub = static_cast<uint32_t>(b);
    const auto quotient = static_cast<uint32_t>((static_cast<uint64_t>(ua) * fgGrayReciprocal[ub]) >> 32);
    *q = quotient;
    *r = ua - quotient * ub;
    return;
  }
  fgGrayDivideLarge(a, b, q, r);
}

namespace fgGray {

// A flattened curve has at most 2^5 lines: the room for one curve's straight pieces.
constexpr int32_t kCurveLines = 32;

// floor(first * step / den + 1/2) for first = dist, dist + 64, dist + 128, ..., kept as a
// quotient and a remainder held at twice its value. What each further 64 units add is worked
// out on the first advance: most pieces of a flattened curve cross one boundary only.
struct Crossing {
  int64_t q, r;          // current value and its remainder against 2 * den
  int64_t stepQ, stepR;  // what each further 64 units add, once stepped
  int64_t twoDen;
  int64_t slope;
  bool stepped;

  void start(int64_t dist, int64_t slopeOf, int64_t den) {
    twoDen = 2 * den;
    slope = slopeOf;
    stepped = false;
    fgGrayDivide(2 * dist * slopeOf + den, twoDen, &q, &r);
  }

  void advance() {
    if (!stepped) {
      fgGrayDivide(128 * slope, twoDen, &stepQ, &stepR);
      stepped = true;
    }
    q += stepQ;
    r += stepR;
    if (r >= twoDen) {
      ++q;
      r -= twoDen;
    }
  }
};

}  // namespace fgGray

// Sets the renderer's row-part members to a row part, as fgGrayLtRenRenderSubLine reads them.
void fgGrayHoldRowPart(fgGrayLtRen* ren, int32_t row, int32_t xa, int32_t xb, int32_t fya, int32_t fyb);

// Render's walk when the outline's points and the cell array are contiguous blocks: the same
// cells, the same error word and the same renderer state as the general walk (the row part
// only when rowPart is set: a renderer nobody reads afterwards need not have it). False, with
// nothing done, for outlines and arrays it does not take; else *result is Render's result.
bool fgGrayLtRenRenderBlock(fgGrayLtRen* ren, tagCgOutline* outline, fgGrayLtSCel* cells, const fgiBlue* italic,
                            const fgBBlue* bold, bool rowPart, int32_t* result);

// fgGrayLtRenRender for a renderer of the cell set's own, which nobody reads after Render: the
// renderer's row part may be left as the walk leaves it.
int32_t fgGrayLtRenRenderOwn(fgGrayLtRen* ren, tagCgOutline* outline, fgGrayLtSCel* cells, const fgiBlue* italic,
                             const fgBBlue* bold);
