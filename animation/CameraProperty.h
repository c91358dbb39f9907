// pelu::CameraProperty: the full-form animation of a camera. Curve slots 0-2 are the eye
// position, 3-5 the up vector, 6-8 the target and 9 the vertical field of view (radians), in
// the order of the stored fields; an empty slot takes the static component. The camera animator
// reads the slots and the static values directly.
#pragma once

#include <cstdint>

#include "animation/SceneElementProperty.h"

namespace pelu {

class CameraProperty : public SceneElementProperty {
  KORMELIN_CLASS(CameraProperty, SceneElementProperty)

public:
  enum SLOT : uint32_t {
    kSLOT_POSITION = 0,  // x, y, z
    kSLOT_UP_VECTOR = 3,
    kSLOT_TARGET = 6,
    kSLOT_FOV_Y = 9,
    kSLOT_COUNT = 10,
  };

  _sSerial::_sVector3d _position = {0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d _upVector = {0.0f, 1.0f, 0.0f};
  _sSerial::_sVector3d _target = {0.0f, 0.0f, 0.0f};
  float _fovY = 0.0f;
  KORMELIN_FIELDS((VALUE, _position, "_sVector3d", 1), (VALUE, _upVector, "_sVector3d", 1, 0.0f, 1.0f, 0.0f),
                  (VALUE, _target, "_sVector3d", 1), (VALUE, _fovY, "f32", 1))

public:
  // The position, up vector and target come from calcVector with their first slot and static
  // vector.
  // The field of view at the frame.
  float calcFovY(float frame) const { return _bHasAnim ? calcChannel(kSLOT_FOV_Y, frame, _fovY) : _fovY; }
};

}  // namespace pelu
