// The stem-hint scaler's division by a divisor that stays the same for many numerators (the
// units per em for every coordinate of a glyph, the span between two stem edges for every
// coordinate between them). Fitting divides each coordinate once or twice, and a 64-bit
// division costs tens of cycles where a multiplication costs a few.
#pragma once

#include <cstdint>

// Quotients rounded down of non-negative numerators by a positive divisor. For a divisor d from
// 2 to 2^32 - 1 the reciprocal m = floor((2^64 - 1) / d) + 1 exceeds 2^64 / d by e / d with
// 0 <= e < d, so for a numerator n below 2^32, n * m / 2^64 = n / d + n * e / (d * 2^64) lies
// below floor(n / d) + 1 (n * e < 2^64): the high word of n * m is the quotient. Other
// numerators and divisors are divided as they are.
class fsDivider {
public:
  // No divisor yet: divisor() is 0 until one is assigned, and nothing may be divided.
  fsDivider() = default;
  explicit fsDivider(uint64_t divisor) : divisor_(divisor) {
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
  uint64_t divisor_ = 0;
  uint64_t reciprocal_ = 0;  // 0: the numerators are divided as they are
};
