// XolScreen: the kit's questions about the screen: window size and centre, the 2D aspect,
// whether a sphere is on screen, and where a world point lands. No member reads its object,
// so any instance serves (the motion-set module makes a placeholder one its environment's
// current screen). Sizes come from the engine window; projections from the current
// environment's scene manager.
#pragma once

#include "kit2d/math/qet_matrix.h"

// Rows 0 to 2 of a QetMatrix; callers pass the view matrix of the current camera.
struct QetMatrix34 {
  float m[12];
};
static_assert(sizeof(QetMatrix34) == 48, "three rows of four floats");

class XolScreen {
public:
  float GetWidth() const;
  float GetHeight() const;
  void GetSize(float* w, float* h) const;
  // Half the window size.
  void GetCenter(float* x, float* y) const;
  // (0.5, 0.5) and (1, 1).
  void GetCenter2D(float* x, float* y) const;
  void GetAspect2D(float* x, float* y) const;
  // 1 (inside) for every sphere: no branch or leaf is ever clipped by it.
  int CheckInnerSphere(const QetMatrix34* view, const KfVector* centre, float radius) const;
  // The point taken through the view and the current scene manager's camera projection to
  // viewport pixels: x to the right from the viewport's left edge, y down from its top edge.
  // Returns 1; 0, writing nothing, without a current scene manager.
  int CalculateProjection(const QetMatrix34* view, const KfVector* p, float* x, float* y) const;
  // The same into out.x and out.y; out.z and out.w stay.
  int CalculateProjection(const QetMatrix34* view, const KfVector* p, KfVector* out) const;
};
