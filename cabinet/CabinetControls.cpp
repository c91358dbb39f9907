// The cabinet's own controls: switches and the hand coin, over the base board and the JVS bus.
#include "cabinet/CabinetControls.h"

#include "cabinet/board/BaseBoard.h"
#include "cabinet/jvs/InterfaceJvsManager.h"
#include "cabinet/jvs/JvsTransport.h"

namespace arcade {

namespace {

// The node whose coin mechanism a hand coin stands for: the far end of the chain.
constexpr uint8_t kHandCoinAddress = 1;

}  // namespace

uint8_t getPushSwitches() { return board::BaseBoard::instance().pushSwitches(); }

uint8_t getDipSwitches() { return board::BaseBoard::instance().dipSwitches(); }

bool insertCoinByHand(int slot) {
  // Only a bus whose nodes have their addresses can take one; asking for the transport
  // otherwise would set up the stand-in bus as a side effect.
  if (_sInterfaceJvsManager::_nDetectNodes > 0) {
    jvs::Transport* bus = _sInterfaceJvsManager::getTransport();
    if (bus != nullptr && bus->dropCoin(kHandCoinAddress, slot)) return true;
  }
  return board::insertCoin(slot);
}

}  // namespace arcade
