// cCamera: the base of the game's cameras. A camera computes, once per frame, an eye position,
// a point of interest, its lens (vertical field of view, near and far) and a view matrix; it
// never draws. Camera channels (cCameraChannel) own cameras and copy the active one into their
// scene manager's engine camera. The kind number tells other parts of the game what a camera
// is (kKIND_ONBOARD marks the in-car view, kKIND_BACK_VIEW the chase view).
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"

class cCamera {
public:
  enum KIND : int32_t {
    kKIND_PLAIN = 0,
    kKIND_RIN = 1,
    kKIND_SUPER_PLAY = 2,
    kKIND_LIVE = 3,
    kKIND_ONBOARD = 4,
    kKIND_BACK_VIEW = 5,
    kKIND_VIEWER = 6,
  };
  static constexpr float kDefaultNear = 0.1f;
  static constexpr float kDefaultFar = 10000.0f;
  static constexpr float kDefaultFovY = 0.7853982f;  // 45 degrees

  // A plane through v3Point; v3Normal need not be of unit length.
  struct sPlane {
    _sSerial::_sVector3d v3Point;
    _sSerial::_sVector3d v3Normal;
  };
  struct sRay {
    _sSerial::_sVector3d v3Origin;
    _sSerial::_sVector3d v3Direction;
  };

  cCamera();
  virtual ~cCamera();
  cCamera(const cCamera&) = default;
  cCamera& operator=(const cCamera&) = default;

  // Rebuilds mtxView from v3Position, v3Interest and v3Up. The pause flag is not used here.
  virtual void update(bool bPause);
  // Near, far and field of view back to their defaults, projection request raised; the pose
  // is left alone.
  virtual void setDefaultCameraSetting();
  // A debugging hook; it does nothing.
  virtual void debugPrint(int32_t a, int32_t b);

  // The near distance at which the lower corners of the view frustum meet the plane (the
  // window's aspect; the sine of half the field of view spreads the corner rays).
  float calcNearClip(const sPlane& plane) const;
  // The ray parameter at which the ray meets the plane; false (t untouched) when they are
  // parallel within 2^-23.
  static bool calcLength(const sPlane& plane, const sRay& ray, float& t);

  // The look-at every camera builds: rows right, up and back (eye minus interest), each with
  // minus its dot product with the eye. A zero up stands for +Y.
  static void buildLookAt(_sSerial::_sMatrix34& view, const _sSerial::_sVector3d& position,
                          const _sSerial::_sVector3d& interest, const _sSerial::_sVector3d& up);

  int32_t slKind;
  _sSerial::_sMatrix34 mtxView;
  bool bEnable;
  bool bUpdateProjection;  // every writer of the lens raises it
  float fNear;
  float fFar;
  float fFovY;
  _sSerial::_sVector3d v3Position;
  _sSerial::_sVector3d v3Interest;
  _sSerial::_sVector3d v3Up;
};
