// pelu::SkeletonFilter: per-node translation offsets that a scene object hands to every
// translation evaluation of its animations, one offset per node index (the index a node was
// created with). The library never makes or fills one; its owner does. An index the table does
// not reach has no offset.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/zirn_vector3d.h"

namespace pelu {

class SkeletonFilter {
public:
  SkeletonFilter() = default;
  explicit SkeletonFilter(uint32_t nodeCount);

  // Makes room for nodeCount nodes, every offset (0, 0, 0).
  void setNodeCount(uint32_t nodeCount);
  uint32_t getNodeCount() const { return static_cast<uint32_t>(_translationOffsets.size()); }
  // Ignored for an index past the table.
  void setTranslationOffset(uint32_t nodeIndex, const _sSerial::_sVector3d& offset);
  // The offset of the node; (0, 0, 0) past the table.
  const _sSerial::_sVector3d& getTranslationOffset(uint32_t nodeIndex) const;

  std::vector<_sSerial::_sVector3d> _translationOffsets;
};

}  // namespace pelu
