// The program's makers of the attract loop, car select, garage and tune shop for the game flow,
// installed in place of the flow's stand-ins when the program starts. This unit is linked into
// the program `vantor` (beside its start-up hooks) and into the tests of the assembled program,
// not into the game library: the other tests choose their own makers.
#include "game/attract/AttractMakers.h"
#include "game/attract/SeqCarSelect.h"
#include "game/attract/SeqCustomShop.h"
#include "game/attract/SeqGarage.h"
#include "game/sequence/seam/FlowSequences.h"

namespace {

cSequence* carSelect(int32_t mode) { return new seqCarSelect(mode); }
cSequence* garage(cJobDesc* job) { return new seqGarage(job); }
cSequence* customShop() { return new seqCustomShop(); }

const bool g_installed = [] {
  static const flow_sequences::sMakers makers{attract_makers::seqAdvertise, carSelect, garage, customShop};
  flow_sequences::install(&makers);
  return true;
}();

}  // namespace
