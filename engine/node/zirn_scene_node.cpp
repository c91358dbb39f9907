// _sSceneNode: transforms and the bounding-sphere merge.
#include "engine/node/zirn_scene_node.h"

#include <cmath>

_sSceneNode::_sSceneNode(uint32_t id, _sSerial::_sBone* bone, uint32_t state)
    : _sNode(id, state),
      vBSphere(_sSerial::_sVector4d::zero),
      slBlendIndex(-1),
      mtxLocal(_sSerial::_sMatrix34::unit),
      mtxWorld(_sSerial::_sMatrix34::unit),
      mtxDefault(_sSerial::_sMatrix34::unit),
      pBone(bone) {
  // _sTree tests this bit before it casts a _sNode to _sSceneNode.
  ulType |= kSCENE_NODE;
}

_sSceneNode::~_sSceneNode() = default;

const char* _sSceneNode::putConsole(char* /*buffer*/, uint32_t /*size*/) const { return getType(); }

void _sSceneNode::setLocalMatrix(const _sSerial::_sMatrix34* matrix) {
  mtxLocal = *matrix;
  ulState |= kSTATE_MATRIX_SET;
}

void _sSceneNode::setWorldMatrix(const _sSerial::_sMatrix34* matrix) {
  mtxWorld = *matrix;
  ulState |= kSTATE_MATRIX_SET;
}

void _sSceneNode::setDefaultMatrix(const _sSerial::_sMatrix34* matrix) {
  mtxDefault = *matrix;
  ulState |= kSTATE_MATRIX_SET;
}

// An empty sphere must not count as a point at the origin, or it would stretch the result towards
// it.
void _sSceneNode::mergeBSphere(_sSerial::_sVector4d* a, const _sSerial::_sVector4d* b) {
  if (isEmptySphere(*a)) {
    *a = *b;
    return;
  }
  if (isEmptySphere(*b)) return;
  const float dx = b->x - a->x;
  const float dy = b->y - a->y;
  const float dz = b->z - a->z;
  const float d2 = dx * dx + dy * dy + dz * dz;
  const float delta = b->w - a->w;
  // One sphere encloses the other when the radii differ by at least the centre distance.
  // Concentric spheres end here too, so d is not zero in the division below.
  if (delta * delta >= d2) {
    if (delta >= 0.0f) *a = *b;
    return;
  }
  const float d = std::sqrt(d2);
  // Radius 1 at x = 0 and radius 2 at x = 4 give d = 4, t = 5 / 8, centre 2.5 and radius 3.5,
  // which spans -1 to 6.
  const float t = (b->w + d - a->w) / (2.0f * d);
  a->x += dx * t;
  a->y += dy * t;
  a->z += dz * t;
  a->w = (d + a->w + b->w) * 0.5f;
}
