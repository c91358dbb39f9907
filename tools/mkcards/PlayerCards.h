// The sample player cards of the data tree: eight cards of the card-unit stand-in, each a card
// file (uid, state, plays left) holding a record written with the card-record unit.
//
//   5a000001  a current online card: two cars, time-attack records, battle records, a stock
//   5a000002  an offline card issued while the cabinet was not logged in
//   5a000003  a card of the previous version (0x5200) with battle records to clear
//   5a000004  a predecessor edition's card (0x4109), its whole 1,808-byte record
//   5a000005  an interim (reissued) card
//   5a000006  a used-up card
//   5a000007  a current card with a damaged block (a write interrupted)
//   5a000008  a current card with play data not yet sent to the server (flags bit 0)
#pragma once

#include <cstdint>
#include <vector>

#include "cabinet/cardunit/CardFile.h"

namespace player_cards {

struct sSampleCard {
  const char* name;  // what the card shows a developer
  arcade::cardunit::CardFile file;
};

// The cars on the sample cards, of the data tree's car table.
constexpr uint16_t kFirstCar = 0x0200;
constexpr uint16_t kSecondCar = 0x0100;
constexpr uint32_t kFirstUid = 0x5A000001;

std::vector<sSampleCard> sampleCards();

// The cards of the card entry's later flows, written beside the sample cards:
//   5a000009  a current online card with no plays left (the renewal offer)
//   5a00000a  an offline card with no plays left (registered on the way to the renewal)
//   5a00000b  a card of the previous version (0x5200) that holds no car (no upgrade possible)
std::vector<sSampleCard> entryFlowCards();

}  // namespace player_cards
