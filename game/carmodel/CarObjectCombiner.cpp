#include "game/carmodel/CarObjectCombiner.h"

#include "engine/database/zirn_shapde_header.h"

namespace {

// Signs of the half size added to the centre, by corner.
constexpr float kCorner[8][3] = {{-1, +1, -1}, {-1, -1, -1}, {+1, -1, -1}, {+1, +1, -1},
                                 {-1, +1, +1}, {-1, -1, +1}, {+1, -1, +1}, {+1, +1, +1}};

}  // namespace

_sSerial::_sVector3d iCarObjectCombiner::getBBoxPosition(const _sSerial::_sShapeHeader* header, uint32_t corner,
                                                         const _sSerial::_sMatrix34& matrix) const {
  if (header == nullptr || corner >= 8) return matrix.transformPoint(_sSerial::_sVector3d{0, 0, 0});
  const _sSerial::_sVector3d& c = header->BBoxCenter;
  const _sSerial::_sVector3d& s = header->BBoxSize;
  const _sSerial::_sVector3d p{c.x + 0.5f * s.x * kCorner[corner][0], c.y + 0.5f * s.y * kCorner[corner][1],
                               c.z + 0.5f * s.z * kCorner[corner][2]};
  return matrix.transformPoint(p);
}
