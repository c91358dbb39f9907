// cSplineCalculator<T>: a natural cubic spline through a run of samples in ascending time,
// one cubic a + b u + c u^2 + d u^3 per interval (u the time since the interval's first
// sample). T is float or a three-float vector, whose components are independent splines over
// the same times. The caller fills vSample, calls calc once and reads vFactor.
#pragma once

#include <vector>

#include "engine/math/zirn_vector3d.h"

template <class T>
class cSplineCalculator {
public:
  struct sSample {
    float fTime;
    T value;
  };
  struct sFactor {
    T a;
    T b;
    T c;
    T d;
  };
  // One row of the tridiagonal system; after the solve d holds the second derivative.
  struct sTriDlg {
    float a;  // sub-diagonal
    float b;  // diagonal
    float c;  // super-diagonal
    T d;      // right-hand side
  };

  cSplineCalculator() = default;
  ~cSplineCalculator();

  // Fills vFactor from vSample: nothing for no samples, placeholders (a = 1) for one or two,
  // else one factor per interval (the factor array emptied first).
  void calc();

  std::vector<sSample> vSample;
  std::vector<sFactor> vFactor;
};

extern template class cSplineCalculator<float>;
extern template class cSplineCalculator<_sSerial::_sVector3d>;
