// Boxes of models and the camera copy that culls them. The course pieces, their occluders and
// the trees along the course compute a box per model when they load, from the vertices of its
// shapes, and test it each frame against a cCullingCamera: a camera whose far distance is
// limited and which knows, per frustum plane, which corner of a box lies farthest along the
// plane's normal, so that a box test costs one dot product per plane.
#pragma once

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_camera.h"

namespace _sSerial {
class _sShape;
class _sShapeHeader;
}  // namespace _sSerial

// A box by its centre and its full edge lengths: it spans centre ± size / 2.
struct sCenterSizeBox {
  _sSerial::_sVector3d vCenter;
  _sSerial::_sVector3d vSize;
};

// Widens maximum and minimum by the positions of the shape's vertices, each transformed by the
// matrix when one is given. A shape without a display list or primitive lists changes nothing.
void recalcBoundaryMaxMin(const _sSerial::_sShape* shape, _sSerial::_sVector3d* maximum, _sSerial::_sVector3d* minimum,
                          const _sSerial::_sMatrix34* matrix = nullptr);
// The world-aligned box of the header's local box after the matrix.
sCenterSizeBox createAABB(const _sSerial::_sShapeHeader* header, const _sSerial::_sMatrix34& matrix);

class cCullingCamera : public _sCamera {
public:
  // A box given by its eight world-space corners.
  struct sBBox {
    _sSerial::_sVector3d vCorner[8];
    sBBox();
    // Corner i = centre + size × the corner factor i.
    sBBox(const _sSerial::_sVector3d& center, const _sSerial::_sVector3d& size);
  };
  struct sParam {
    // The largest far distance the culling camera may use: half the float range by default.
    float fFar = kUNLIMITED_FAR;
  };
  // 2^127 - 2^103: the start of every bound and far limit here (not the largest float).
  static constexpr float kUNLIMITED_FAR = 1.7014117e38f;

  // Per frustum plane, in the camera's plane order: +0.5 for a normal component above 0,
  // -0.5 otherwise (0 included).
  _sSerial::_sVector3d vSelector[6];

  cCullingCamera();
  ~cCullingCamera() override;

  // The camera's state, made a centred perspective of the same vertical field of view with
  // the far distance limited to param.fFar, its planes and selectors recomputed.
  void set(const _sCamera& camera, const sParam& param);
  // False when the box by centre and size lies wholly outside one frustum plane.
  bool isVisible(const _sSerial::_sVector3d& center, const _sSerial::_sVector3d& size) const;
  using _sCamera::isVisible;

  // The shared corner-factor table (corner i of a box is centre + size × factor i).
  static const _sSerial::_sVector3d* cornerFactor();
};

// A box turned about the vertical axis to fit the header's model tightly, as eight
// world-space corners after the matrix. Four turns are tried; the unturned box is not one.
cCullingCamera::sBBox createBBox(const _sSerial::_sShapeHeader* header, const _sSerial::_sMatrix34& matrix);
