// _sSceneNode: a tree node that stands for one bone: its local, world and default transforms,
// its world bounding sphere and its slot in the skinning matrix list.
#pragma once

#include <xmmintrin.h>

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "engine/node/zirn_node.h"

namespace _sSerial {
class _sBone;
}

class _sSceneNode : public _sNode {
public:
  _sSerial::_sVector4d vBSphere;  // centre and radius; all zero is empty
  int32_t slBlendIndex;           // -1: none
  _sSerial::_sMatrix34 mtxLocal;
  _sSerial::_sMatrix34 mtxWorld;
  _sSerial::_sMatrix34 mtxDefault;
  _sSerial::_sBone* pBone;  // not owned

  _sSceneNode(uint32_t id, _sSerial::_sBone* bone, uint32_t state);
  ~_sSceneNode() override;

  const char* getType() const override { return "_sSceneNode"; }
  const char* putConsole(char* buffer, uint32_t size) const override;

  // Copy the matrix and set bit 0x1 of ulState.
  void setLocalMatrix(const _sSerial::_sMatrix34* matrix);
  void setWorldMatrix(const _sSerial::_sMatrix34* matrix);
  void setDefaultMatrix(const _sSerial::_sMatrix34* matrix);

  // Grows sphere a to the smallest sphere that encloses a and b.
  static void mergeBSphere(_sSerial::_sVector4d* a, const _sSerial::_sVector4d* b);
  static bool isEmptySphere(const _sSerial::_sVector4d& s) {
    // All four lanes equal to zero (-0 included, NaN not), in one compare.
    const __m128 v = _mm_loadu_ps(&s.x);
    return _mm_movemask_ps(_mm_cmpeq_ps(v, _mm_setzero_ps())) == 0xF;
  }
};
