// The attract, car select, garage and tune-shop sequences the game flow starts (the attract
// folder builds them). Each installs its maker here; until one is installed its maker gives
// the stand-in below:
//   - the attract loop: seqDefaultAttract (the 2D kit demo, the attract logo and version, the
//     credit line and the coin prompt), ending with result 1 on a paid start;
//   - the car select: seqDefaultCarSelect, which puts the car table's first selectable car into
//     an empty garage and ends with its mode as result;
//   - the garage and the tune shop: a sequence that ends at once with result 0.
//
// Main thread only.
#pragma once

#include <cstdint>

class cJobDesc;
class cSequence;

namespace flow_sequences {

// The attract loop's results.
enum ADVERTISE_RESULT : int32_t { kADVERTISE_GAME_START = 1, kADVERTISE_INTERIM_CARD = 2 };
// The car select's modes (also its result).
enum CAR_SELECT_MODE : int32_t { kCAR_SELECT_GUEST = 0, kCAR_SELECT_CARD = 1, kCAR_SELECT_BOUGHT = 2 };

struct sMakers {
  cSequence* (*advertise)() = nullptr;
  cSequence* (*carSelect)(int32_t mode) = nullptr;
  cSequence* (*garage)(cJobDesc* job) = nullptr;
  cSequence* (*customShop)() = nullptr;
};

// A null field keeps that stand-in; null restores every stand-in.
void install(const sMakers* makers);
// The makers installed now (null fields: the stand-ins).
sMakers installed();

cSequence* makeAdvertise();
cSequence* makeCarSelect(int32_t mode);
cSequence* makeGarage(cJobDesc* job);
cSequence* makeCustomShop();

// The story ending's title and staff roll (the ending player of the attract folder): started
// once, ticked and drawn once a frame, its title's end starting the ending's song and replay.
// Until the attract folder installs its maker the stand-in's title has ended at once and it
// draws nothing.
class iEndingPlayer {
public:
  virtual ~iEndingPlayer() = default;
  virtual void initialize() {}
  virtual void tick() {}
  virtual void draw() {}
  virtual bool isTitleEnd() const { return true; }
  virtual void terminate() {}
};
// Null restores the stand-in; the maker installed before is returned.
using EndingPlayerMaker = iEndingPlayer* (*)();
EndingPlayerMaker installEndingPlayer(EndingPlayerMaker maker);
// A new ending player (the caller owns it).
iEndingPlayer* makeEndingPlayer();

}  // namespace flow_sequences
