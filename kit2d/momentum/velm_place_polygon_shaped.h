// _velmPlacePolygonShaped (module 63): spreads the leaves of one emission along the edges of an
// open or closed polygon, evenly by length or by per-edge leaf counts, and, by the orientation
// mode of the edge a leaf lands on, turns it to the edge's direction (or that direction turned
// +90 or -90 degrees about the polygon's normal near the leaf). The placement is computed at
// the window's first frame; every frame in the window then moves and turns the leaf by it.
// Data that names no place (fewer than 2 leaves, too few vertices, a leaf count of 0 on the
// chosen edge, an index past all counts) leaves the leaf unmoved; an up axis outside 0 to 5
// names no up direction, and the leaf is then only moved.
//
// Block (16 bytes): closed flag, spacing (0 by length, other by counts), up axis (0 +X, 1 -X,
// 2 +Y, 3 -Y, 4 +Z, 5 -Z), vertex list (record list of 20-byte vertices). Vertex: x, y, z
// (f32), leaf count of the edge it starts, orientation mode of that edge (1 along the edge, 2
// and 3 turned +90 and -90 degrees, any other none).
#pragma once

#include <memory>

#include "kit2d/velk_mom_base.h"

class _velmPlacePolygonShaped : public _velkMomBase {
public:
  static constexpr unsigned long kId = 63;
  static constexpr uint32_t kBlockBytes = 16;
  static constexpr uint32_t kVertexBytes = 20;

  // One point of the polygon: a vertex (or vertex 0 again, closing the polygon).
  struct Point {
    KfVector position;
    int32_t leafCount;
    int32_t orientation;
  };

  _velmPlacePolygonShaped(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;

  KfVector _vPosition = {0.0f, 0.0f, 0.0f, 0.0f};
  QetRotation _rotation = {0, 0, 0};
  uint32_t _rotationSpare = 0;
  KfVector _vSide = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vNormal = {0.0f, 0.0f, 0.0f, 0.0f};
  int32_t _pointCount = 0;
  _velqMomParam _pVertex;
  std::unique_ptr<Point[]> _pPoints;

private:
  // The edge a leaf lands on and its distance along it; false when the data names none.
  bool choose(uint32_t leaf, uint32_t leaves, int32_t* edge, float* distance) const;
  // Orients the leaf on edge e whose placed offset from its start is v.
  void orient(int32_t edge, KfVector v);
};
