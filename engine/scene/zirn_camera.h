// _sCamera: the engine's camera. A view matrix from a position, a point of interest and an up
// hint; a projection in the OpenGL clip-space convention (perspective, off-centre perspective,
// general frustum or orthographic); and six world-space planes for sphere culling. The game
// derives its cameras from it and writes the public fields before calling the operations.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"

class _sCamera {
public:
  enum PROJ_KIND : int32_t {
    kPERSPECTIVE = 0,
    kORTHO = 1,
  };

  _sSerial::_sMatrix34 mtxView;
  _sSerial::_sMatrix44 mtxProjection;
  PROJ_KIND projKind;
  _sSerial::_sVector3d vPosition;
  _sSerial::_sVector3d vInterest;
  // Zero means +Y.
  _sSerial::_sVector3d vUp;
  // Kept by the owner equal to the normalised vector from vPosition to vInterest; no camera
  // operation writes it.
  _sSerial::_sVector3d vDirection;
  float fNear;
  float fFar;
  // Off-centre shift of the view window in half widths and half heights.
  float fOffsetX;
  float fOffsetY;
  // Near, far, left, right, bottom, top; normals point inwards.
  _sSerial::_sVector4d vFrustumPlane[6];
  // Kept by the perspective setters; -1 until one of them runs.
  float fFovY;
  float fAspect;

  _sCamera();
  virtual ~_sCamera();

  void setLookAt();
  void setPerspective(float fovY, float aspect, float near, float far);
  void setPerspectiveOffsetCenter(float fovY, float aspect, float near, float far, float offsetX, float offsetY);
  // The vertical bounds first, then the horizontal ones, then near and far.
  void setFrustum(float bottom, float top, float left, float right, float near, float far);
  void setOrtho(float bottom, float top, float left, float right, float near, float far);
  // The planes from the projection fields and mtxView, whose eye must be vPosition.
  void updateViewFrustum();
  // False when the sphere (centre x, y, z, radius w) lies wholly outside one plane.
  bool isVisible(const _sSerial::_sVector4d* sphere) const;
};
