#include "game/attract/AttractMakers.h"

#include "game/attract/SeqAdvertise.h"
#include "game/attract/SeqLogo.h"
#include "game/attract/SeqUpdateRankTable.h"

namespace attract_makers {

cSequence* seqUpdateRankTable(bool currentEventOnly) { return new ::seqUpdateRankTable(currentEventOnly); }

cSequence* seqLogo(const char* path, uint32_t mask, uint32_t durationMs, float speed) {
  return new ::seqLogo(path, mask, durationMs, speed);
}

cSequence* seqAdvertise() { return new ::seqAdvertise(); }

}  // namespace attract_makers
