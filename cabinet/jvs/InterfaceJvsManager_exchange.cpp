// The JVS manager's per-frame exchange: the base board's switches, one request per node, the
// answers, coins and service credits.
#include "cabinet/ArcadeManager.h"
#include "cabinet/board/BaseBoard.h"
#include "cabinet/jvs/InterfaceJvsManager.h"
#include "cabinet/jvs/InterfaceJvsManager_local.h"

#include <algorithm>
#include <cstring>

namespace arcade::jvs::manager {

namespace {

constexpr uint8_t kPushService = 0x02;

Request buildCycleRequest(NodeState& n) {
  Request r;
  const NodeFeatures& f = n.info.features;
  const uint8_t slots = std::min<uint8_t>(f.coinSlots, static_cast<uint8_t>(_sJvsNodeInfo::kCoinSlots));
  // The decreases go first, so that the coin read of the same request reports what is left.
  for (uint8_t slot = 0; slot < slots; ++slot) {
    n.sentDecrease[slot] = 0;
    if (n.pendingDecrease[slot] > 0 && r.coinDecrease(slot, n.pendingDecrease[slot])) {
      n.sentDecrease[slot] = n.pendingDecrease[slot];
    }
  }
  const uint8_t players = std::min<uint8_t>(f.players, static_cast<uint8_t>(_sJvsNodeInfo::kPlayers));
  const uint8_t bytes = std::min<uint8_t>(f.switchBytesPerPlayer(), static_cast<uint8_t>(_sJvsNodeInfo::kPlayerBytes));
  if (players > 0 && bytes > 0) r.switchInput(players, bytes);
  if (slots > 0) r.coinInput(slots);
  const uint8_t channels = std::min<uint8_t>(f.analogChannels, static_cast<uint8_t>(_sJvsNodeInfo::kAnalogChannels));
  if (channels > 0) r.analogInput(channels);
  if (n.outputPending) r.generalOutput(n.output, n.outputCount);
  return r;
}

void startNode(int32_t index) {
  ManagerState& s = state();
  NodeState& n = s.nodes[index];
  s.request = buildCycleRequest(n);
  s.requestSent = !s.request.empty() && sendRequest(n.info.ucAddress, s.request);
  // A sent output is no longer queued, whatever becomes of the answer: the next request may
  // carry the next state.
  if (s.requestSent) n.outputPending = false;
}

void takeCoins(NodeState& n, const Reply& reply) {
  board::BaseBoard& board = board::BaseBoard::instance();
  for (int32_t slot = 0; slot < _sJvsNodeInfo::kCoinSlots; ++slot) {
    if ((reply.coinDecreased & (1u << slot)) != 0) {
      const uint16_t sent = n.sentDecrease[slot];
      n.pendingDecrease[slot] = sent > n.pendingDecrease[slot] ? 0 : static_cast<uint16_t>(n.pendingDecrease[slot] - sent);
    }
    n.sentDecrease[slot] = 0;
    if (!reply.hasCoins || slot >= reply.coinSlots) continue;
    n.info.usCoin[slot] = reply.coinCount[slot];
    n.info.ucCoinCondition[slot] = reply.coinCondition[slot];
    const uint16_t counted = reply.coinCount[slot];
    const uint16_t fresh = counted > n.pendingDecrease[slot] ? static_cast<uint16_t>(counted - n.pendingDecrease[slot]) : 0;
    // Coins the board cannot take (not open yet) stay on the node and are tried again.
    if (fresh > 0 && board.insertCoin(slot, fresh)) n.pendingDecrease[slot] = static_cast<uint16_t>(n.pendingDecrease[slot] + fresh);
  }
}

void commit(NodeState& n, const Reply& reply) {
  _sJvsNodeInfo& info = n.info;
  info.bAnswered = true;
  if (reply.hasSwitches) {
    info.ucSystemSw = reply.systemSwitch;
    std::memset(info.ucPlayerSw, 0, sizeof info.ucPlayerSw);
    const int32_t players = std::min<int32_t>(reply.players, _sJvsNodeInfo::kPlayers);
    const int32_t bytes = std::min<int32_t>(reply.switchBytes, _sJvsNodeInfo::kPlayerBytes);
    for (int32_t p = 0; p < players; ++p) {
      std::memcpy(info.ucPlayerSw + p * _sJvsNodeInfo::kPlayerBytes, reply.playerSwitch[p], static_cast<size_t>(bytes));
    }
    uint8_t service = 0;
    for (int32_t p = 0; p < players; ++p) {
      if ((info.ucPlayerSw[p * _sJvsNodeInfo::kPlayerBytes] & kPLAYER_SERVICE) != 0) service |= static_cast<uint8_t>(1u << p);
    }
    const uint8_t pressed = static_cast<uint8_t>(service & ~n.previousService);
    n.previousService = service;
    if (_sInterfaceJvsManager::_bUseCredit) {
      for (int32_t p = 0; p < players; ++p) {
        if ((pressed & (1u << p)) != 0) board::BaseBoard::instance().requestServiceCredit(p);
      }
    }
  }
  if (reply.hasAnalog) {
    const int32_t channels = std::min<int32_t>(reply.analogChannels, _sJvsNodeInfo::kAnalogChannels);
    for (int32_t ch = 0; ch < channels; ++ch) info.usAnalog[ch] = reply.analog[ch];
  }
  takeCoins(n, reply);
}

void finishNode(int32_t index) {
  ManagerState& s = state();
  NodeState& n = s.nodes[index];
  if (!s.requestSent) {
    n.info.bAnswered = false;
    return;
  }
  s.requestSent = false;
  Reply reply;
  if (!readAnswer(s.request, &reply)) {
    // Nothing of a lost or broken answer is used; a decrease that may not have happened is
    // asked for again.
    n.info.bAnswered = false;
    std::memset(n.sentDecrease, 0, sizeof n.sentDecrease);
    return;
  }
  commit(n, reply);
}

}  // namespace

void pollBoard() {
  ManagerState& s = state();
  board::BaseBoard& board = board::BaseBoard::instance();
  _sInterfaceJvsManager::_nPushswData = board.pushSwitches();
  _sInterfaceJvsManager::_nDipswData = board.dipSwitches();
  // Applied every frame, not only on a change: a restart of the platform's credit service
  // turns credit use back on, and the test mode must keep it off.
  arcade::_sArcadeManager::setUseCredit(_sInterfaceJvsManager::_bUseCredit);
  const uint8_t pressed = static_cast<uint8_t>(_sInterfaceJvsManager::_nPushswData & ~s.previousPush);
  s.previousPush = _sInterfaceJvsManager::_nPushswData;
  if ((pressed & kPushService) != 0 && _sInterfaceJvsManager::_bUseCredit) board.requestServiceCredit(0);
}

}  // namespace arcade::jvs::manager

using namespace arcade::jvs::manager;

void _sInterfaceJvsManager::executeReq() {
  ManagerState& s = state();
  // A cycle still open is finished first, so that no answer is taken for the wrong request.
  if (s.exchangeOpen) executeAck();
  pollBoard();
  if (_nDetectNodes <= 0) return;
  s.exchangeOpen = true;
  s.exchangeNode = 0;
  startNode(0);
}

void _sInterfaceJvsManager::executeAck() {
  ManagerState& s = state();
  if (!s.exchangeOpen) return;
  const int32_t count = std::min(_nDetectNodes, kMaxNodes);
  for (;;) {
    finishNode(s.exchangeNode);
    if (++s.exchangeNode >= count) break;
    startNode(s.exchangeNode);
  }
  s.exchangeOpen = false;
}
