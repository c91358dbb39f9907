// The natural cubic spline of an event's result distribution and the packed values it is
// drawn from.
#include "game/app/EventDistGraph.h"

#include <cmath>
#include <cstring>

namespace {

// The sixteen buckets a region shows before the server's distribution arrives.
constexpr uint8_t kDefaultDistribution[cEventDistGraph::kValues] = {0, 1, 3, 5, 6, 6, 8, 10, 12, 15, 12, 9, 7, 4, 1, 0};

// 2^-23: neighbouring values closer than this count as equal for the flat-stretch test.
constexpr float kFlatEpsilon = 1.1920929e-7f;

}  // namespace

// cEventDistData ------------------------------------------------------------------------------

void cEventDistData::clear() {
  // The unit spacing of x set here makes every h equal to 1 in calcCoeff(), which rules out its
  // zero-width failure.
  ulCount = kPoints;
  for (uint32_t i = 0; i < kPoints; ++i) points[i] = {static_cast<float>(i), 0.0f};
  std::memset(coeff, 0, sizeof coeff);
  std::memset(h, 0, sizeof h);
  std::memset(sub, 0, sizeof sub);
  std::memset(diag, 0, sizeof diag);
  std::memset(super, 0, sizeof super);
  std::memset(rhs, 0, sizeof rhs);
  std::memset(c, 0, sizeof c);
}

void cEventDistData::setValue(unsigned long j, unsigned long v) {
  // Bucket j lands on point j + 1, so buckets 0 to 15 fill points 1 to 16 and leave both ends at
  // 0.
  if (j + 1 >= kPoints) return;
  points[j + 1].y = static_cast<float>(v & 0xFu);
}

void cEventDistData::setValue(const unsigned char* packed) {
  points[0].y = 0.0f;
  points[kPoints - 1].y = 0.0f;
  if (packed == nullptr) return;
  for (uint32_t i = 0; i < cEventDistGraph::kPackedBytes; ++i) {
    // A byte 0x53 at i = 1 gives point 3 the value 5 and point 4 the value 3. This order is the
    // reverse of cEventDistGraph::getValue(), which takes the low nibble first.
    points[1 + 2 * i].y = static_cast<float>(packed[i] >> 4);
    points[2 + 2 * i].y = static_cast<float>(packed[i] & 0xFu);
  }
}

// Solves a tridiagonal system by forward elimination and back substitution. The coefficients are
// written only after every check has passed, so a false return leaves the earlier ones in place.
bool cEventDistData::calcCoeff() {
  const uint32_t n = ulCount < kPoints ? ulCount : kPoints;
  if (n < 2) return false;
  for (uint32_t i = 0; i + 1 < n; ++i) {
    h[i] = points[i + 1].x - points[i].x;
    if (h[i] == 0.0f) return false;
  }
  if (n - 2 <= 2) return false;

  // Row i solves for c(i + 1); c(0) and c(n - 1) stay 0 (the natural ends).
  const uint32_t rows = n - 2;
  for (uint32_t i = 0; i < rows; ++i) {
    sub[i] = i == 0 ? 0.0f : h[i];
    diag[i] = 2.0f * (h[i] + h[i + 1]);
    super[i] = i + 1 == rows ? 0.0f : h[i + 1];
    // Three times the change of slope at point i + 1. With unit spacing and heights 0, 1, 3 the
    // slopes are 1 and 2, so the entry is 3.
    rhs[i] = 3.0f * ((points[i + 2].y - points[i + 1].y) / h[i + 1] - (points[i + 1].y - points[i].y) / h[i]);
  }
  for (uint32_t i = 1; i < rows; ++i) {
    if (diag[i - 1] == 0.0f) break;
    // Removes the entry left of the diagonal. With unit spacing the first step has m = 1/4, which
    // turns the second pivot from 4 into 3.75.
    const float m = sub[i] / diag[i - 1];
    diag[i] -= m * super[i - 1];
    rhs[i] -= m * rhs[i - 1];
  }
  if (diag[rows - 1] == 0.0f) return false;
  c[0] = 0.0f;
  c[n - 1] = 0.0f;
  c[rows] = rhs[rows - 1] / diag[rows - 1];
  for (uint32_t i = rows - 1; i-- > 0;) {
    // A pivot the elimination stopped at leaves its unknown 0 rather than dividing by it.
    c[i + 1] = diag[i] != 0.0f ? (rhs[i] - super[i] * c[i + 2]) / diag[i] : 0.0f;
  }

  for (uint32_t i = 0; i + 1 < n; ++i) {
    Coeff& k = coeff[i];
    k.constant = points[i].y;
    k.quadratic = c[i];
    // This slope makes the polynomial reach the next point's height exactly at t = h, so
    // neighbouring intervals join.
    k.linear = (points[i + 1].y - points[i].y) / h[i] - h[i] * (2.0f * c[i] + c[i + 1]) / 3.0f;
    k.cubic = (c[i + 1] - c[i]) / (3.0f * h[i]);
  }
  return true;
}

float cEventDistData::interpolate(float x) const {
  const uint32_t n = ulCount < kPoints ? ulCount : kPoints;
  if (n < 2) return 0.0f;
  // The last interval is the fallback when the search finds none. At x = 17 it gives i = 16 and t
  // = 1, which is the end point.
  uint32_t i = n - 2;
  for (uint32_t k = 0; k + 1 < n; ++k) {
    if (points[k].x <= x && x < points[k + 1].x) {
      i = k;
      break;
    }
  }
  const Coeff& k = coeff[i];
  const float t = x - points[i].x;
  float r = ((k.cubic * t + k.quadratic) * t + k.linear) * t + k.constant;

  // Inside the curve a stretch is flat only when three neighbouring points agree; at either end
  // two are enough. The default distribution is therefore damped in its first and last intervals,
  // but not between its two neighbouring sixes.
  bool leftFlat = false;
  if (i > 0) {
    leftFlat = std::fabs(points[i + 1].y - points[i].y) <= kFlatEpsilon &&
               std::fabs(points[i + 1].y - points[i - 1].y) <= kFlatEpsilon;
  } else {
    leftFlat = points[0].y == points[1].y;
  }
  bool rightFlat = false;
  if (i == n - 2) {
    rightFlat = points[n - 2].y == points[n - 1].y;
  } else {
    rightFlat = std::fabs(points[i].y - points[i + 1].y) <= kFlatEpsilon &&
                std::fabs(points[i].y - points[i + 2].y) <= kFlatEpsilon;
  }
  // Over a plateau the spline would swing: keep a tenth of its deviation.
  if (leftFlat || rightFlat) r = k.constant + (r - k.constant) * 0.1f;
  return r;
}

// cEventDistGraph -----------------------------------------------------------------------------

uint32_t cEventDistGraph::getValue(int32_t j) const {
  if (j < 0 || j >= kValues) return 0;
  const uint8_t byte = ucData[j / 2];
  return (j & 1) == 0 ? (byte & 0xFu) : (byte >> 4);
}

// Replaces only the packed bytes, so calcGraph() must follow before the curve matches them. A null
// pointer keeps the old values.
void cEventDistGraph::setPacked(const uint8_t* bytes) {
  if (bytes != nullptr) std::memcpy(ucData, bytes, kPackedBytes);
}

void cEventDistGraph::clear() {
  for (uint32_t i = 0; i < kPackedBytes; ++i) {
    // Packs the even bucket low and the odd one high, as getValue() reads them: buckets 2 and 3,
    // holding 3 and 5, become 0x53.
    ucData[i] = static_cast<uint8_t>(kDefaultDistribution[2 * i] | (kDefaultDistribution[2 * i + 1] << 4));
  }
  calcGraph();
}

bool cEventDistGraph::calcGraph() {
  data.clear();
  for (int32_t j = 0; j < kValues; ++j) data.setValue(static_cast<unsigned long>(j), getValue(j));
  return data.calcCoeff();
}

void cEventDistGraph::drawGraph(long x, long y) {
  (void)x;
  (void)y;
  data.setStep(3);
  data.plotData();
}

bool cEventDistGraph::isAllZero() const {
  for (uint8_t byte : ucData) {
    if (byte != 0) return false;
  }
  return true;
}
