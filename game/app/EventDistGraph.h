// The result distribution of one region of an event. The server sends sixteen 4-bit values,
// one per bucket of the result scale, packed into 8 bytes; cEventDistGraph keeps them and
// turns them into a natural cubic spline through 18 points (x = 0 to 17, the two ends 0) with
// cEventDistData, which the result screens sample to draw a smooth curve.
#pragma once

#include <cstdint>

class cEventDistData {
public:
  static constexpr uint32_t kPoints = 18;
  static constexpr uint32_t kIntervals = kPoints - 1;
  static constexpr uint32_t kRows = kPoints - 2;

  struct Point {
    float x;
    float y;
  };
  // The polynomial of one interval in t = x - x(i).
  struct Coeff {
    float cubic;
    float quadratic;
    float linear;
    float constant;
  };

  cEventDistData() { clear(); }
  virtual ~cEventDistData() = default;
  cEventDistData(const cEventDistData&) = default;
  cEventDistData& operator=(const cEventDistData&) = default;

  // 18 points (i, 0); coefficients and working storage zero.
  void clear();
  // y(j + 1) = the low 4 bits of v.
  void setValue(unsigned long j, unsigned long v);
  // y(1) to y(16) from 8 bytes, high nibble first; y(0) = y(17) = 0.
  void setValue(const unsigned char* packed);
  void setStep(unsigned long step) { ulStep = static_cast<uint32_t>(step); }
  // The natural spline's coefficients; false for a zero interval width, fewer than five
  // points or a singular system.
  bool calcCoeff();
  // The curve at x; before the first point and from the last on, the last interval's
  // polynomial. Over a flat stretch the swing is cut to a tenth.
  float interpolate(float x) const;
  // The curve is drawn by the screens themselves.
  void plotData() {}

  Point points[kPoints];
  Coeff coeff[kIntervals];
  // The solver's working storage.
  float h[kIntervals];
  float sub[kRows];
  float diag[kRows];
  float super[kRows];
  float rhs[kRows];
  float c[kPoints];  // the quadratic coefficients (halves of the second derivatives)
  uint32_t ulCount = kPoints;
  uint32_t ulStep = 0;
};

class cEventDistGraph {
public:
  static constexpr int32_t kValues = 16;
  static constexpr uint32_t kPackedBytes = 8;

  cEventDistGraph() { clear(); }
  virtual ~cEventDistGraph() = default;
  cEventDistGraph(const cEventDistGraph&) = default;
  cEventDistGraph& operator=(const cEventDistGraph&) = default;

  // The default distribution, its curve computed.
  void clear();
  // The curve of the packed values.
  bool calcGraph();
  // Sets the sampling step to 3; the screens draw the curve.
  void drawGraph(long x, long y);
  bool isAllZero() const;

  // Value j: the low nibble of byte j / 2 for even j, the high nibble for odd j.
  uint32_t getValue(int32_t j) const;
  void setPacked(const uint8_t* bytes);

  uint8_t ucData[kPackedBytes] = {};
  cEventDistData data;
};
