// pelu::SceneNodeProperty: the full-form animation of one scene node's transform. Curve slots
// 0-2 are the translation x, y, z, 3-6 the rotation quaternion x, y, z, w and 7-9 the scale x,
// y, z (the rotation before the scale, although the stored fields put the scale first); an empty
// slot takes the static component. Rotations are sampled from their curves at whole frames only
// and interpolated on the sphere in between.
//
// The mirror flag reflects the evaluation through the plane z = 0: a translation's z, a
// rotation's z and w are negated; the scale is never mirrored.
#pragma once

#include <cstdint>

#include "animation/SceneElementProperty.h"

namespace pelu {

class SkeletonFilter;

class SceneNodeProperty : public SceneElementProperty {
  KORMELIN_CLASS(SceneNodeProperty, SceneElementProperty)

public:
  // The curve slots.
  enum SLOT : uint32_t {
    kSLOT_TRANSLATION = 0,  // x, y, z
    kSLOT_ROTATION = 3,     // x, y, z, w
    kSLOT_SCALE = 7,        // x, y, z
    kSLOT_COUNT = 10,
  };

  _sSerial::_sVector3d _translation = {0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d _scale = {1.0f, 1.0f, 1.0f};
  _sSerial::_sQuaternion _quaternion = {0.0f, 0.0f, 0.0f, 1.0f};
  KORMELIN_FIELDS((VALUE, _translation, "_sVector3d", 1), (VALUE, _scale, "_sVector3d", 1, 1.0f, 1.0f, 1.0f),
                  (VALUE, _quaternion, "_sQuaternion", 1, 0.0f, 0.0f, 0.0f, 1.0f))

public:
  // Not stored: how many earlier scene-node properties of the database carry the same name. The
  // database sets it when it is registered.
  uint8_t _sameNameIndex = 0;

  void calcTranslation(_sSerial::_sVector3d& out, float frame, bool mirror) const;
  // The same plus the filter's offset for the node, whose z is negated too when mirrored. A null
  // filter adds nothing.
  void calcTranslation(_sSerial::_sVector3d& out, float frame, const SkeletonFilter* filter, unsigned long nodeIndex,
                       bool mirror) const;
  void calcScale(_sSerial::_sVector3d& out, float frame) const;
  // At a whole frame the four curve values, not normalised; between whole frames the
  // shortest-arc interpolation of the values at the frames on either side.
  void calcQuaternion(_sSerial::_sQuaternion& out, float frame, bool mirror) const;

private:
  _sSerial::_sQuaternion _rotationAt(float frame) const;
};

}  // namespace pelu
