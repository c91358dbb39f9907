// The JVS manager's state, shared by its units.
#pragma once

#include "cabinet/jvs/InProcessTransport.h"
#include "cabinet/jvs/InterfaceJvsManager.h"
#include "cabinet/jvs/JvsFrame.h"
#include "cabinet/jvs/JvsReply.h"
#include "cabinet/jvs/JvsRequest.h"
#include "cabinet/jvs/SimulatedNode.h"

#include <memory>
#include <vector>

namespace arcade::jvs::manager {

struct NodeState {
  _sJvsNodeInfo info;
  uint8_t output[_sInterfaceJvsManager::kMaxGeneralOutputBytes];
  uint8_t outputCount;
  bool outputPending;
  // Coins handed to the base board and not yet taken off the node's counter.
  uint16_t pendingDecrease[_sJvsNodeInfo::kCoinSlots];
  // The decreases in the request now in flight.
  uint16_t sentDecrease[_sJvsNodeInfo::kCoinSlots];
  uint8_t previousService;  // bit p: player p's SERVICE switch in the previous answer
};

struct ManagerState {
  Transport* external = nullptr;
  InProcessTransport builtin;
  std::vector<std::unique_ptr<SimulatedNode>> simulated;
  int32_t simulatedCount = -1;  // -1: from the environment
  bool builtinReady = false;

  NodeState nodes[_sInterfaceJvsManager::kMaxNodes] = {};
  bool exchangeOpen = false;
  int32_t exchangeNode = 0;
  Request request;  // the request in flight
  bool requestSent = false;
  FrameDecoder decoder;
  _sInterfaceJvsManager::Statistics stats = {};

  uint8_t previousPush = 0;
};

ManagerState& state();
Transport* transport();
// Sends a request frame to an address; false when the transport refused it.
bool sendRequest(uint8_t address, const Request& request);
// Reads the next answer to the master and checks it against the request. True only for an
// answer that was read whole.
bool readAnswer(const Request& request, Reply* reply);
// Applies the base board's switches and the credit switch; the first part of executeReq.
void pollBoard();

}  // namespace arcade::jvs::manager
