// The skeleton filter's offset table.
#include "animation/SkeletonFilter.h"

namespace pelu {

namespace {
// Holds one translation offset per node index; writes past the table are dropped and reads past it
// return this shared zero vector.
const _sSerial::_sVector3d kNoOffset = {0.0f, 0.0f, 0.0f};
}

SkeletonFilter::SkeletonFilter(uint32_t nodeCount) { setNodeCount(nodeCount); }

// assign() also overwrites existing entries, so earlier offsets are lost and references from
// getTranslationOffset() become invalid.
void SkeletonFilter::setNodeCount(uint32_t nodeCount) { _translationOffsets.assign(nodeCount, kNoOffset); }

void SkeletonFilter::setTranslationOffset(uint32_t nodeIndex, const _sSerial::_sVector3d& offset) {
  if (nodeIndex < _translationOffsets.size()) _translationOffsets[nodeIndex] = offset;
}

const _sSerial::_sVector3d& SkeletonFilter::getTranslationOffset(uint32_t nodeIndex) const {
  return nodeIndex < _translationOffsets.size() ? _translationOffsets[nodeIndex] : kNoOffset;
}

}  // namespace pelu
