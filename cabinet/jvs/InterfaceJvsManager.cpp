// The JVS manager: its state, the bus set-up (reset, addresses, identification), the node
// records and the general-output queue. The per-frame exchange is in
// InterfaceJvsManager_exchange.cpp.
#include "cabinet/jvs/InterfaceJvsManager.h"

#include "cabinet/ArcadeManager.h"
#include "cabinet/jvs/InterfaceJvsManager_local.h"
#include "platform/Platform.h"

#include <cstdlib>
#include <cstring>

int32_t _sInterfaceJvsManager::_nDetectNodes = 0;
uint8_t _sInterfaceJvsManager::_nPushswData = 0;
uint8_t _sInterfaceJvsManager::_nDipswData = 0;
bool _sInterfaceJvsManager::_bUseCredit = true;

namespace arcade::jvs::manager {

namespace {

constexpr int32_t kIdentifyAttempts = 3;
// A bus that keeps talking must not hold the frame: at most this many bytes per answer.
constexpr size_t kMaxBytesPerAnswer = 4 * kMaxEncodedFrame;

int32_t simulatedCountFromEnvironment() {
  const char* text = std::getenv("VANTOR_JVS_NODES");
  if (text == nullptr || *text == '\0') return 1;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*end != '\0' || n < 0 || n > _sInterfaceJvsManager::kMaxNodes) {
    zuvo::Platform::diagnosis(zuvo::WARNING, "jvs: VANTOR_JVS_NODES=%s is not 0 to %d; using 1\n", text,
                              static_cast<int>(_sInterfaceJvsManager::kMaxNodes));
    return 1;
  }
  return static_cast<int32_t>(n);
}

void buildStandIn(ManagerState& s) {
  const int32_t count = s.simulatedCount >= 0 ? s.simulatedCount : simulatedCountFromEnvironment();
  if (s.builtinReady && static_cast<int32_t>(s.simulated.size()) == count) return;
  s.builtin.detachAll();
  s.simulated.clear();
  for (int32_t i = 0; i < count; ++i) {
    s.simulated.push_back(std::make_unique<SimulatedNode>());
    s.builtin.attach(s.simulated.back().get());
  }
  s.builtinReady = true;
}

void clearNodes(ManagerState& s) {
  for (NodeState& n : s.nodes) n = NodeState{};
  s.exchangeOpen = false;
  s.exchangeNode = 0;
  s.requestSent = false;
  s.decoder.reset();
}

void syncDecoderCounters(ManagerState& s) {
  const DecodeCounters& c = s.decoder.counters();
  s.stats.badChecksum = c.badChecksum;
  s.stats.badLength = c.badLength;
  s.stats.badEscape = c.badEscape;
}

bool assignAddress(uint8_t address) {
  Request r;
  r.setAddress(address);
  if (!sendRequest(kBroadcastAddress, r)) return false;
  Reply reply;
  return readAnswer(r, &reply) && reply.addressTaken;
}

bool identify(NodeState& node) {
  Request r;
  r.ident();
  r.commandRevision();
  r.jvsRevision();
  r.commVersion();
  r.featureCheck();
  for (int32_t attempt = 0; attempt < kIdentifyAttempts; ++attempt) {
    if (!sendRequest(node.info.ucAddress, r)) continue;
    Reply reply;
    if (!readAnswer(r, &reply)) continue;
    std::memcpy(node.info.strIdent, reply.ident, sizeof node.info.strIdent);
    node.info.ucCommandRevision = reply.commandRevision;
    node.info.ucJvsRevision = reply.jvsRevision;
    node.info.ucCommVersion = reply.commVersion;
    node.info.features = reply.features;
    node.info.bAnswered = true;
    return true;
  }
  return false;
}

}  // namespace

ManagerState& state() {
  static ManagerState s;
  return s;
}

Transport* transport() {
  ManagerState& s = state();
  if (s.external != nullptr) return s.external;
  buildStandIn(s);
  return &s.builtin;
}

bool sendRequest(uint8_t address, const Request& request) {
  ManagerState& s = state();
  Transport* t = transport();
  // Whatever is still on the line belongs to no request; it must not pass for this answer.
  const size_t stale = t->discardInput();
  if (stale > 0) ++s.stats.stale;
  uint8_t bytes[kMaxEncodedFrame];
  const size_t size = encodeFrame(address, request.payload(), request.size(), bytes, sizeof bytes);
  if (size == 0 || !t->send(bytes, size)) return false;
  ++s.stats.framesSent;
  return true;
}

bool readAnswer(const Request& request, Reply* reply) {
  ManagerState& s = state();
  Transport* t = transport();
  FrameDecoder& d = s.decoder;
  d.reset();
  bool gotFrame = false;
  bool good = false;
  size_t total = 0;
  uint8_t buffer[256];
  while (!gotFrame && total < kMaxBytesPerAnswer) {
    const size_t n = t->receive(buffer, sizeof buffer, _sInterfaceJvsManager::kReplyTimeoutMs);
    if (n == 0) break;
    total += n;
    for (size_t i = 0; i < n; ++i) {
      if (!d.push(buffer[i])) continue;
      if (gotFrame) {
        // A second frame in the same answer: nobody was asked for it.
        ++s.stats.stale;
        continue;
      }
      const Frame& f = d.frame();
      if (f.address != kMasterAddress) {
        ++s.stats.unknownNode;
        continue;
      }
      gotFrame = true;
      if (reply->read(f.payload, f.size, request.expected(), request.expectedCount()) == kREPLY_OK) {
        good = true;
        ++s.stats.repliesRead;
      } else {
        ++s.stats.badReply;
      }
    }
  }
  // A frame still open when the line went quiet was cut short (or ended inside an escape).
  d.finish();
  if (!gotFrame) ++s.stats.timeouts;
  syncDecoderCounters(s);
  return good;
}

}  // namespace arcade::jvs::manager

using namespace arcade::jvs;
using namespace arcade::jvs::manager;

int32_t _sInterfaceJvsManager::initialize() {
  ManagerState& s = state();
  clearNodes(s);
  _nDetectNodes = 0;
  Transport* t = transport();
  t->discardInput();

  // Two resets, as a node that missed the first one (still starting) must not keep an address.
  Request reset;
  reset.reset();
  sendRequest(kBroadcastAddress, reset);
  sendRequest(kBroadcastAddress, reset);

  int32_t found = 0;
  while (found < kMaxNodes) {
    if (t->sense() == Transport::kSENSE_ALL_ADDRESSED) break;
    const uint8_t address = static_cast<uint8_t>(kFirstNodeAddress + found);
    if (!assignAddress(address)) break;
    s.nodes[found].info.ucAddress = address;
    ++found;
  }
  for (int32_t i = 0; i < found; ++i) {
    // A node that took an address but cannot say what it has still counts as found; it has
    // no features, which is for the game to judge.
    if (!identify(s.nodes[i])) {
      zuvo::Platform::diagnosis(zuvo::WARNING, "jvs: node %d did not identify itself\n",
                                static_cast<int>(s.nodes[i].info.ucAddress));
    }
  }
  _nDetectNodes = found;
  return found;
}

void _sInterfaceJvsManager::terminate() {
  ManagerState& s = state();
  clearNodes(s);
  _nDetectNodes = 0;
}

const _sJvsNodeInfo* _sInterfaceJvsManager::getNodeInfo(NODE_NUMBER node) {
  if (node < kNODE_0 || node > kNODE_4) return nullptr;
  return &state().nodes[node].info;
}

int32_t _sInterfaceJvsManager::setGeneralOutput(int32_t address, int32_t count, const uint8_t* bytes) {
  if (bytes == nullptr || count <= 0 || count > kMaxGeneralOutputBytes) return -1;
  ManagerState& s = state();
  for (int32_t i = 0; i < _nDetectNodes && i < kMaxNodes; ++i) {
    NodeState& n = s.nodes[i];
    if (n.info.ucAddress != address) continue;
    if (count > n.info.features.generalOutputBytes()) return -1;
    if (n.outputPending) return -1;
    std::memcpy(n.output, bytes, static_cast<size_t>(count));
    n.outputCount = static_cast<uint8_t>(count);
    n.outputPending = true;
    return 0;
  }
  return -1;
}

void _sInterfaceJvsManager::setUseCredit(bool use) {
  _bUseCredit = use;
  arcade::_sArcadeManager::setUseCredit(use);
}

void _sInterfaceJvsManager::setTransport(Transport* transport) {
  ManagerState& s = state();
  s.external = transport;
  clearNodes(s);
  _nDetectNodes = 0;
}

Transport* _sInterfaceJvsManager::getTransport() { return transport(); }

SimulatedNode* _sInterfaceJvsManager::getSimulatedNode(int32_t index) {
  ManagerState& s = state();
  if (s.external != nullptr || index < 0 || index >= static_cast<int32_t>(s.simulated.size())) return nullptr;
  return s.simulated[static_cast<size_t>(index)].get();
}

void _sInterfaceJvsManager::setSimulatedNodeCount(int32_t count) {
  state().simulatedCount = count < 0 ? -1 : (count > kMaxNodes ? kMaxNodes : count);
}

const _sInterfaceJvsManager::Statistics& _sInterfaceJvsManager::getStatistics() { return state().stats; }

void _sInterfaceJvsManager::resetForTest() {
  ManagerState& s = state();
  s.external = nullptr;
  s.builtin.detachAll();
  s.builtin.setReplyFilter(nullptr);
  s.builtin.discardInput();
  s.simulated.clear();
  s.simulatedCount = -1;
  s.builtinReady = false;
  clearNodes(s);
  s.decoder.clearCounters();
  s.stats = Statistics{};
  arcade::_sArcadeManager::setUseCredit(true);
  s.previousPush = 0;
  _nDetectNodes = 0;
  _nPushswData = 0;
  _nDipswData = 0;
  _bUseCredit = true;
}
