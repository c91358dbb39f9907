// iCarObjectCombiner: what both car combiners share (the combined object's and the shadow's):
// the list of sources the caller fills, one per shape header of a part object, and the box
// corners of a header in car space.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"

namespace _sSerial {
class _sShapeHeader;
}

class iCarObjectCombiner {
public:
  // Shapes ulFirst .. ulFirst + ulCount - 1 of a header, placed by the owner's world matrix
  // (read when combining); transparent shapes are ordered per sort group.
  struct sSource {
    _sSerial::_sShapeHeader* pShapeHeader = nullptr;
    uint32_t ulFirst = 0;
    uint32_t ulCount = 0;
    _sSerial::_sMatrix34* pOwnerMatrix = nullptr;
    uint16_t usSortGroup = 0;
  };

  virtual ~iCarObjectCombiner() = default;
  // Both empty the source list; the caller then appends its sources.
  virtual void initialize() { sources.clear(); }
  virtual void destroy() { sources.clear(); }

  // Corner 0..7 of the header's box (centre + half the size times the corner's signs) through
  // the matrix; a corner past 7 or a null header gives the matrix's translation.
  _sSerial::_sVector3d getBBoxPosition(const _sSerial::_sShapeHeader* header, uint32_t corner,
                                       const _sSerial::_sMatrix34& matrix) const;

  std::vector<sSource> sources;
};
