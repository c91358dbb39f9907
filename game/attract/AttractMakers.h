// The attract loop's sequences as the start-up's flow makes them, by plain functions that fit
// its maker table: each returns a new sequence for the caller to register with the sequence
// manager, which then owns it.
#pragma once

#include <cstdint>

class cSequence;

namespace attract_makers {

// seqUpdateRankTable: refreshes the stored rank tables (of the current event only, or all).
cSequence* seqUpdateRankTable(bool currentEventOnly);
// seqLogo: the 2D resource at `path` (a VOST_GAMEPATH) for `durationMs` at `speed`, ended early
// by the parent signals its mask selects.
cSequence* seqLogo(const char* path, uint32_t mask, uint32_t durationMs, float speed);

// seqAdvertise: one pass of the attract loop (the start-up makes one per pass).
cSequence* seqAdvertise();

}  // namespace attract_makers
