// The flow's attract, car select, garage and shop makers, and the stand-ins of the last three.
#include "game/sequence/seam/FlowSequences.h"

#include <cstring>

#include "game/app/GameSession.h"
#include "game/app/Sequence.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Player.h"
#include "game/sequence/seam/DefaultAttract.h"

namespace flow_sequences {
namespace {

void nameAs(cSequence& sequence, const char* name) {
  delete[] sequence.strName;
  const size_t n = std::strlen(name) + 1;
  sequence.strName = new char[n];
  std::memcpy(sequence.strName, name, n);
}

// A step whose maker no unit installed: it ends at its first tick with result 0.
class seqEndsAtOnce : public cSequence {
public:
  explicit seqEndsAtOnce(const char* name) : pszName(name) {}
  void onTick(void*) override {
    slResult = 0;
    kill();
  }
  void makeName() override { nameAs(*this, pszName); }
  const char* pszName;
};

// The first car of the table a player may choose, makers in order; kEmptyCarID when none.
uint16_t firstSelectableCar(const cCarDB& cars) {
  for (int32_t maker = 0; maker < cars.getMakerCount() && maker < cCarDB::kMakersMax; ++maker) {
    for (int32_t number = 0; number < cars.getModelCount(maker) && number < cCarDB::kCarsPerMakerMax; ++number) {
      const uint16_t id = static_cast<uint16_t>((maker << 8) | number);
      if (cars.isValidCarID(id)) return id;
    }
  }
  return cCarSpec::kEmptyCarID;
}

// The car select when no unit installed its own maker: the player's garage, when empty, gets the
// car table's first selectable car; the result is the mode.
class seqDefaultCarSelect : public cSequence {
public:
  explicit seqDefaultCarSelect(int32_t mode) : slMode(mode) {}
  void onTick(void*) override {
    const cGameSession* session = cGameSession::_pInstance;
    const cCarDB* cars = cCarDB::_pInstance;
    if (session != nullptr && session->pPlayer != nullptr && cars != nullptr) {
      cGarage& garage = session->pPlayer->playerData.garage;
      if (garage.count == 0) {
        const uint16_t id = firstSelectableCar(*cars);
        cCarSpec car;
        car.nCarID = id;
        if (id != cCarSpec::kEmptyCarID && garage.add(&car, false) >= 0) garage.current = 0;
      }
    }
    slResult = slMode;
    kill();
  }
  void makeName() override { nameAs(*this, "CarSelect"); }
  int32_t slMode;
};

sMakers g_makers;
EndingPlayerMaker g_endingPlayer = nullptr;

}  // namespace

EndingPlayerMaker installEndingPlayer(EndingPlayerMaker maker) {
  const EndingPlayerMaker before = g_endingPlayer;
  g_endingPlayer = maker;
  return before;
}
iEndingPlayer* makeEndingPlayer() { return g_endingPlayer != nullptr ? g_endingPlayer() : new iEndingPlayer(); }

void install(const sMakers* makers) { g_makers = makers != nullptr ? *makers : sMakers(); }
sMakers installed() { return g_makers; }

cSequence* makeAdvertise() { return g_makers.advertise != nullptr ? g_makers.advertise() : new seqDefaultAttract; }
cSequence* makeCarSelect(int32_t mode) {
  return g_makers.carSelect != nullptr ? g_makers.carSelect(mode) : new seqDefaultCarSelect(mode);
}
cSequence* makeGarage(cJobDesc* job) {
  return g_makers.garage != nullptr ? g_makers.garage(job) : new seqEndsAtOnce("Garage");
}
cSequence* makeCustomShop() {
  return g_makers.customShop != nullptr ? g_makers.customShop() : new seqEndsAtOnce("CustomShop");
}

}  // namespace flow_sequences
