// The fixture of the card tests: the card-unit stand-in serving a mailbox under a private key
// (tests run in parallel, and the cabinet's key is machine-wide) on a thread of its own, the
// job pool, and the unit-backed card interface on top, over the cabinet services' fixture
// (backup memory for the save-failure copies and the bookkeeping).
#pragma once

#include "cabinet/cardunit/CardUnitService.h"
#include "game/playerdata/RealCardIF.h"
#include "game/tests/util/CabinetFixture.h"
#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace card_test {

// A key of this process's own, different for every call.
int privateKey();

// A record of 1,334 bytes with every word set from seed.
std::vector<uint8_t> makeRecord(uint16_t seed);

class CardUnitFixture : public cabinet_services_test::CabinetServicesFixture {
protected:
  void SetUp() override;
  void TearDown() override;

  // The stand-in, a card in its cards folder, the interface initialised.
  void startUnit(bool startService = true);
  void startCardIF();
  // Puts a card of the given state into the cards folder and returns its uid.
  uint32_t makeCard(uint16_t state, const std::vector<uint8_t>& data = {}, uint32_t uid = 0);
  // Damages the card's file (one byte of its record inverted): the unit cannot read it.
  void garbleCard(uint32_t uid);
  // Inserts it at the slot and loads it (job 128), so that _card_state is 1.
  void insertAndLoad(uint32_t uid, bool wrongSide = false);

  // A new service, quiet, takes the mailbox over from the one that went (service_), which is
  // closed; it becomes service_.
  void takeOverTheMailbox();
  // Runs until the descriptor is done; false after 20 s (a stuck job fails the test).
  bool waitDone(cJobDesc& job);
  std::vector<uint8_t> commandsSeen() const;
  std::vector<uint32_t> parametersSeen() const;

  int key_ = 0;
  std::string unitDir_;
  std::unique_ptr<arcade::cardunit::CardUnitService> service_;
  std::unique_ptr<cJobThread> pool_;
  std::unique_ptr<cRealCardIF> card_;
  cJobDesc job_;
};

}  // namespace card_test
