// cPlanes: one car's collision triangles for the particles ("planes"), each kept with its plane
// equation, the mask of its dominant normal axis and three edge planes, so that testing whether
// a point on the plane lies inside the triangle is three dot products. Sparks and roadside
// debris bounce off the set whose index their seed names.
//
// Plane and corner indices are not checked: callers keep plane indices below
// getPlaneNumber() and corner indices within 0 to 2, and give triangles of non-zero area.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/zirn_math.h"

class cPlanes {
public:
  struct sPlane {
    _sSerial::_sVector3d vPoint[3];
    // Unit normal (P1 - P0) x (P2 - P0) normalised; the plane is N . X + D = 0.
    _sSerial::_sVector3d vNormal;
    float fDistance;
    // 0 on the dominant axis of the normal, 1 on the other two.
    _sSerial::_sVector3d vMask;
    // Per edge (P0P1, P1P2, P2P0): a unit vector perpendicular to the dominant axis and the edge.
    _sSerial::_sVector3d vEdgeNormal[3];
    // The side of each edge plane that the third corner lies on.
    float fEdgeSign[3];
  };

  cPlanes() = default;

  // Empties the list and appends n ground triangles (0, 0, 0), (0, 0, 1), (1, 0, 0): normal
  // (0, 1, 0), distance 0.
  void initialize(uint32_t n);
  // Empties the list, keeping its storage.
  void destroy();
  void setPlane(uint32_t plane, const _sSerial::_sVectorStruct3d& p0, const _sSerial::_sVectorStruct3d& p1,
                const _sSerial::_sVectorStruct3d& p2);
  void setPoint(uint32_t plane, uint32_t corner, const _sSerial::_sVectorStruct3d& point);
  const _sSerial::_sVector3d& getPoint(uint32_t plane, uint32_t corner) const { return planes[plane].vPoint[corner]; }
  const _sSerial::_sVector3d& getNormal(uint32_t plane) const { return planes[plane].vNormal; }
  float getDistance(uint32_t plane) const { return planes[plane].fDistance; }
  uint32_t getPlaneNumber() const { return static_cast<uint32_t>(planes.size()); }
  const sPlane& getPlane(uint32_t plane) const { return planes[plane]; }
  // Whether a point of the plane lies inside the triangle (edges count as inside). The test
  // works across the dominant axis: any point whose projection along it falls inside passes.
  bool isOnPlane(uint32_t plane, const _sSerial::_sVector3d& point) const { return isInside(planes[plane], point); }
  static bool isInside(const sPlane& plane, const _sSerial::_sVector3d& point);
  // The same planes as the source: copied in place when the counts agree, else the list made
  // anew (room reserved for them) with copies of all.
  void copy(const cPlanes& source);
  // Normal, distance, axis mask, edge normals and edge signs from the corners.
  void updatePlane(sPlane& plane) const;
  // The debug drawing: every triangle's three edges and its normal from the centroid.
  void draw() const;

private:
  std::vector<sPlane> planes;
};
