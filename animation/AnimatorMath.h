// What the transform animators of both forms compute alike, for any property or record that
// evaluates a translation (with a skeleton filter), a rotation and a scale at a frame: the
// node's rotation after the mirror turn and the sign rule, the blends into a running value,
// and the local matrix T * R * S written whole.
#pragma once

#include "animation/SceneElementProperty.h"
#include "animation/SkeletonFilter.h"
#include "engine/math/zirn_matrix34.h"
#include "engine/node/zirn_scene_node.h"

namespace pelu::animator {

// q times the half turn about Y (0, 1, 0, 0), q on the left.
inline _sSerial::_sQuaternion turnedHalfAboutY(const _sSerial::_sQuaternion& q) { return {-q.z, q.w, q.x, -q.y}; }

// The node's rotation at the frame: the mirrored rotation of a node without parent is turned
// half a turn about Y, and a negative w is turned into the same rotation with w >= 0.
template <class P>
_sSerial::_sQuaternion nodeRotation(const P& property, const _sSceneNode* node, float frame, bool mirror) {
  _sSerial::_sQuaternion q;
  property.calcQuaternion(q, frame, mirror);
  if (mirror && node->getParent() == nullptr) q = turnedHalfAboutY(q);
  if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
  return q;
}

// The property's translation, with the filter's offset for the node when there is a filter.
template <class P>
_sSerial::_sVector3d nodeTranslation(const P& property, const _sSceneNode* node, float frame, bool mirror,
                                     const SkeletonFilter* filter) {
  _sSerial::_sVector3d t;
  if (filter != nullptr) {
    property.calcTranslation(t, frame, filter, node->ulID, mirror);
  } else {
    property.calcTranslation(t, frame, mirror);
  }
  return t;
}

// value := a + (1 - w)(value - a): w = 1 gives a, w = 0 leaves value.
inline void blendToward(_sSerial::_sVector3d& value, const _sSerial::_sVector3d& a, float w) {
  const float k = 1.0f - w;
  value = {a.x + k * (value.x - a.x), a.y + k * (value.y - a.y), a.z + k * (value.z - a.z)};
}

// M = T(t) R(q) S(s), the quaternion taken as it is (not normalised).
inline void composeLocal(_sSerial::_sMatrix34& m, const _sSerial::_sVector3d& t, const _sSerial::_sQuaternion& q,
                         const _sSerial::_sVector3d& s) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float xw = q.x * q.w, yw = q.y * q.w, zw = q.z * q.w;
  m.m[0][0] = (1.0f - 2.0f * (yy + zz)) * s.x;
  m.m[0][1] = 2.0f * (xy - zw) * s.y;
  m.m[0][2] = 2.0f * (xz + yw) * s.z;
  m.m[0][3] = t.x;
  m.m[1][0] = 2.0f * (xy + zw) * s.x;
  m.m[1][1] = (1.0f - 2.0f * (zz + xx)) * s.y;
  m.m[1][2] = 2.0f * (yz - xw) * s.z;
  m.m[1][3] = t.y;
  m.m[2][0] = 2.0f * (xz - yw) * s.x;
  m.m[2][1] = 2.0f * (yz + xw) * s.y;
  m.m[2][2] = (1.0f - 2.0f * (xx + yy)) * s.z;
  m.m[2][3] = t.z;
}

inline void writeLocal(_sSceneNode* node, const _sSerial::_sVector3d& t, const _sSerial::_sQuaternion& q,
                       const _sSerial::_sVector3d& s) {
  _sSerial::_sMatrix34 m;
  composeLocal(m, t, q, s);
  node->setLocalMatrix(&m);
}

// The blends of the property's translation, scale and rotation at the frame into a running
// value with weight w (1: the property's value, 0: the value as it was); the rotation along
// the shorter arc.
template <class P>
void blendTranslation(const P& property, const _sSceneNode* node, _sSerial::_sVector3d& value, float frame, float w,
                      bool mirror, const SkeletonFilter* filter) {
  blendToward(value, nodeTranslation(property, node, frame, mirror, filter), w);
}
template <class P>
void blendScale(const P& property, _sSerial::_sVector3d& value, float frame, float w) {
  _sSerial::_sVector3d s;
  property.calcScale(s, frame);
  blendToward(value, s, w);
}
template <class P>
void blendRotation(const P& property, const _sSceneNode* node, _sSerial::_sQuaternion& value, float frame, float w,
                   bool mirror) {
  SceneElementProperty::shortestArc(value, value, nodeRotation(property, node, frame, mirror), w);
}

// The property's pose at the frame written into the node.
template <class P>
void writePose(const P& property, _sSceneNode* node, float frame, bool mirror, const SkeletonFilter* filter) {
  const _sSerial::_sVector3d t = nodeTranslation(property, node, frame, mirror, filter);
  const _sSerial::_sQuaternion q = nodeRotation(property, node, frame, mirror);
  _sSerial::_sVector3d s;
  property.calcScale(s, frame);
  writeLocal(node, t, q, s);
}

}  // namespace pelu::animator
