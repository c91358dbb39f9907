// cRegMarker: a region of a course path shown and edited in the 3D view of the replay-camera
// editor: a ribbon lying on the course between the region's two ends, an arrow head at each
// end, and an invisible grab sphere near each end that the developer drags along the course to
// move that end. Positions are fractional path indices, cyclic over the path's point count n
// (x and x + n are the same place), so a region may run over the path's end.
//
// The editor writes begin and length directly (then resetUI) and reads them back after update.
// Every crossing search is bounded by the point count; on a path of fewer than two points it
// returns its input, and a drag never shrinks the region to 3 path positions or less.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector3d.h"

class cNull3DUI;
class cPathUtil;
class cSphere3DUI;

class cRegMarker {
public:
  static constexpr float kMinimumLength = 3.0f;  // a drag must leave more than this
  static constexpr float kEpsilon = 1.1920929e-7f;

  cRegMarker();
  ~cRegMarker();
  cRegMarker(const cRegMarker&) = delete;
  cRegMarker& operator=(const cRegMarker&) = delete;

  void initialize(const cPathUtil* path, float begin, float length);
  // Both spheres back on the region's ends, no drag left in progress.
  void resetUI();
  // Follows a drag of either sphere; once a frame.
  void update();
  // One frame of a drag of the begin (or end) sphere to the path position b under the cursor:
  // at the drag's start only the offset from the grabbed end is fixed; later frames move that
  // end (keeping the region longer than kMinimumLength) and the sphere.
  void drag(bool beginSphere, float b, bool started);
  // The ribbon and the two arrow heads, with the renderer's line art.
  void draw();
  // One arrow head from the path point at base to the one at tip, lifted by lift; its side
  // direction into side.
  void drawHead(float base, float tip, const _sSerial::_sVector3d& lift, _sSerial::_sVector3d* side);
  // The path position where the path leaves the sphere of radius around the point at position,
  // searching forward (step +1) or backward (-1); the crossing point into point. Without a
  // crossing: position unchanged and the sphere's centre.
  float getIntersection(float position, float radius, long step, _sSerial::_sVector3d& point) const;
  // value brought into [0, period); a period that is not above 0 (or a value that is not
  // finite) gives value unchanged.
  static float roundValue(float value, float period);
  void destroy();

  const cPathUtil* getPath() const { return pPath; }
  cNull3DUI* getGroup() const { return pGroup; }
  cSphere3DUI* getBeginSphere() const { return pSphere[0]; }
  cSphere3DUI* getEndSphere() const { return pSphere[1]; }
  float getDragOffset() const { return fDragOffset; }

  float fBegin = 0.0f;
  float fLength = 0.0f;
  float fHeadWidth = 1.5f;
  float fRibbonWidth = 1.0f;

private:
  void releaseGroup();
  int32_t pointCount() const;
  _sSerial::_sVector3d pointAt(float x) const;
  float sphereRadius() const;

  const cPathUtil* pPath = nullptr;
  cNull3DUI* pGroup = nullptr;
  cSphere3DUI* pSphere[2] = {nullptr, nullptr};
  float fDragOffset = 0.0f;
};
