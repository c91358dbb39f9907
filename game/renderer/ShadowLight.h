// cShadowLight: the camera a shadow map is drawn from, fitted every frame around the casters
// that can throw a shadow into the player's view. Casters register cShadowClipper boxes; the
// fit keeps the boxes whose light lines cross the light-facing faces of the view frustum,
// warps the light's space so that texels gather near the viewer (unless the view looks along
// the light or a caster straddles the near plane), and crops the map to the casters' points
// turned onto their main axis, one texel of border on each side and depth over [0, 1].
//
// The tables are allocated once by initialize and reused, so the fit allocates nothing in the
// steady state; clippers and points beyond the capacities are not stored.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_camera.h"

namespace _sSerial {
class _sShapeHeader;
}

// A caster's box corners in its own space and, after update, in the world.
class cShadowClipper {
public:
  cShadowClipper();
  ~cShadowClipper();
  cShadowClipper(const cShadowClipper&) = delete;
  cShadowClipper& operator=(const cShadowClipper&) = delete;

  void initialize(_sSerial::_sShapeHeader* header, _sSerial::_sMatrix34* matrix);
  void initialize(const _sSerial::_sVector3d& center, const _sSerial::_sVector3d& size, _sSerial::_sMatrix34* matrix);
  // The header's bounding box, or its bounding sphere when the box has no extent.
  void appendClipper(_sSerial::_sShapeHeader* header);
  // The world points from the caster matrix (the local points unchanged without one).
  void update();
  void destroy();

  _sSerial::_sVector3d* pLocalPoints;
  uint32_t pointCount;  // a multiple of 8
  _sSerial::_sMatrix34* pMatrix;
  _sSerial::_sVector3d* pWorldPoints;

private:
  void appendBox(const _sSerial::_sVector3d& center, const _sSerial::_sVector3d& half);
};

class cShadowLight : public _sCamera {
public:
  static _sSerial::_sMatrix44 s_m4Proj2ShadowMap;
  static _sSerial::_sMatrix44 s_m4Proj2ShadowMap_CorrectDepth;

  cShadowLight();
  ~cShadowLight() override;
  cShadowLight(const cShadowLight&) = delete;
  cShadowLight& operator=(const cShadowLight&) = delete;

  void initialize(unsigned long maxClippers, unsigned long maxPoints);
  void destroy();
  void setMapSize(unsigned long width, unsigned long height);
  void setDistanceToNear(float distance) { fDistanceToNear = distance; }

  // The new clipper count (unchanged when the table is full).
  unsigned long addClipper(cShadowClipper* clipper);
  void removeClippers() { clipperCount = 0; }
  unsigned long getAddedClipperNumber() const { return clipperCount; }
  cShadowClipper* getAddedClipper(unsigned long index) const;
  unsigned long getPointNumber() const { return pointCount; }
  const _sSerial::_sVector4d* getPoints() const { return pPoints; }

  // The fit for this frame, the two world-to-map matrices with the depth offset added, and
  // with clearClippers the clipper list emptied for the next frame.
  void update(const _sCamera* viewCamera, bool clearClippers, float depthOffset);
  _sSerial::_sMatrix44* getWorld2ShadowMapMatrix(bool correctDepth) {
    return correctDepth ? &m4World2ShadowMapCorrectDepth : &m4World2ShadowMap;
  }

  void applyLightSpacePerspective(float distanceToNear, const _sCamera* viewCamera, _sCamera& light);
  void clipShadowMap(const _sSerial::_sVector4d* points, unsigned long count, _sCamera& light);

  cShadowClipper** pClippers;
  unsigned long clipperCapacity;
  unsigned long clipperCount;
  _sSerial::_sVector4d* pPoints;
  unsigned long pointCapacity;
  unsigned long pointCount;
  std::vector<_sSerial::_sVector3d> projectedPoints;
  _sSerial::_sMatrix44 m4World2ShadowMap;
  _sSerial::_sMatrix44 m4World2ShadowMapCorrectDepth;
  float fMapWidth;
  float fMapHeight;
  float fDistanceToNear;
};
