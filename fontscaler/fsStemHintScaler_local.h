// The stem-hint scaler's private parts shared with its tests: the search for the span between
// two stem edges that holds a point, and the division by a divisor that stays the same for
// many numerators (the units per em for every coordinate of a glyph, the span between two stem
// edges for every coordinate between them). Fitting divides each coordinate once or twice, and
// a 64-bit division costs tens of cycles where a multiplication costs a few.
#pragma once

#include <cstdint>

// Quotients rounded down of non-negative numerators by a positive divisor. For a divisor d from
// 2 to 2^32 - 1 the reciprocal m = floor((2^64 - 1) / d) + 1 exceeds 2^64 / d by e / d with
// 0 <= e < d, so for a numerator n below 2^32, n * m / 2^64 = n / d + n * e / (d * 2^64) lies
// below floor(n / d) + 1 (n * e < 2^64): the high word of n * m is the quotient. Other
// numerators and divisors are divided as they are.
class fsDivider {
public:
  // Left undefined (tables of dividers are filled as they are needed); assign one before use.
  fsDivider() = default;
  explicit fsDivider(uint64_t divisor) : divisor_(divisor), reciprocal_(0) {
#if defined(__SIZEOF_INT128__)
    if (divisor >= 2 && divisor <= UINT32_MAX) reciprocal_ = UINT64_MAX / divisor + 1;
#endif
  }

  uint64_t divisor() const { return divisor_; }

  uint64_t divide(uint64_t n) const {
#if defined(__SIZEOF_INT128__)
    if (reciprocal_ != 0 && n <= UINT32_MAX) {
      return static_cast<uint64_t>((static_cast<unsigned __int128>(n) * reciprocal_) >> 64);
    }
#endif
    return n / divisor_;
  }

private:
  uint64_t divisor_;
  uint64_t reciprocal_;  // 0: the numerators are divided as they are
};

// A stem edge of the scaler's map of one dimension: where it lies scaled, where it is snapped.
struct fsStemEdge {
  int64_t from;  // scaled position
  int64_t to;    // snapped position
  int32_t stem;  // hint index of the stem the edge belongs to
};

// The span holding c of count edges whose places rise strictly, with edges[0].from < c <
// edges[count - 1].from: the index of the last edge at or before c. Maps of few edges count
// the edges before c without a branch; larger ones are searched by halves.
constexpr int32_t kStemSpanCountedEdges = 16;

inline int32_t fsStemSpanByCount(const fsStemEdge* edges, int32_t count, int64_t c) {
  int32_t a = 0;
  for (int32_t i = 1; i < count - 1; ++i) a += edges[i].from <= c ? 1 : 0;
  return a;
}

inline int32_t fsStemSpanBySearch(const fsStemEdge* edges, int32_t count, int64_t c) {
  int32_t a = 0;
  int32_t b = count - 1;
  while (b - a > 1) {
    const int32_t m = (a + b) / 2;
    if (edges[m].from <= c) {
      a = m;
    } else {
      b = m;
    }
  }
  return a;
}
