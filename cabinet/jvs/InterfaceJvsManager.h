// _sInterfaceJvsManager: the master of the cabinet's JVS bus. initialize resets the bus,
// hands out node addresses and asks each node who it is and what it has. Then, once per
// frame, executeReq reads the base board's push and DIP switches and sends the first node its
// request (switches, coins, analog inputs, and a queued general output), and executeAck reads
// the answer and goes through the other nodes in turn: the bus is half duplex, so a node is
// only asked once the one before it has answered or timed out.
//
// Coins counted by a node go to the base board (and from there to the credit service) and are
// taken off the node's counter with a coin decrease; while _bUseCredit is off (the test mode)
// they are counted but give no credit. A SERVICE press outside the test mode asks the base
// board for a service credit of that player.
//
// Answers are read whole or not at all: a frame that fails its checksum, its length or its
// escapes, an answer addressed to anyone but the master, and an answer that does not match
// its request are dropped and counted, and the node's record keeps its previous values.
//
// Without a transport of its own, the manager runs the stand-in of this machine: an in-process
// bus with VANTOR_JVS_NODES (0 to 5, default 1) simulated nodes of the driving cabinet.
#pragma once

#include "cabinet/jvs/JvsFeatures.h"

#include <cstdint>

namespace arcade::jvs {
class SimulatedNode;
class Transport;
}  // namespace arcade::jvs

// One node as the master last read it.
struct _sJvsNodeInfo {
  static constexpr int32_t kPlayers = 2;
  static constexpr int32_t kPlayerBytes = 4;
  static constexpr int32_t kAnalogChannels = 8;
  static constexpr int32_t kCoinSlots = 4;

  uint8_t ucAddress;  // the node's bus address; 0 for a record without a node
  bool bAnswered;     // the answer of the latest exchange was read
  char strIdent[101];
  uint8_t ucCommandRevision;
  uint8_t ucJvsRevision;
  uint8_t ucCommVersion;
  arcade::jvs::NodeFeatures features;
  uint8_t ucSystemSw;                           // bit 7 TEST
  uint8_t ucPlayerSw[kPlayers * kPlayerBytes];  // player 1's four bytes, then player 2's
  uint16_t usAnalog[kAnalogChannels];           // left-aligned: the high byte is the 8-bit reading
  uint16_t usCoin[kCoinSlots];                  // coins the node still counts
  uint8_t ucCoinCondition[kCoinSlots];

  uint8_t getAnalog8(int32_t channel) const {
    return channel >= 0 && channel < kAnalogChannels ? static_cast<uint8_t>(usAnalog[channel] >> 8) : 0;
  }
};

class _sInterfaceJvsManager {
public:
  enum NODE_NUMBER : int32_t { kNODE_0 = 0, kNODE_1, kNODE_2, kNODE_3, kNODE_4 };
  static constexpr int32_t kMaxNodes = 5;
  // How long a node may take to answer, for transports that wait.
  static constexpr int32_t kReplyTimeoutMs = 20;
  // A general output request carries at most this many bytes.
  static constexpr int32_t kMaxGeneralOutputBytes = 32;

  struct Statistics {
    uint32_t framesSent;
    uint32_t repliesRead;
    uint32_t badChecksum;  // answers dropped by the frame decoder
    uint32_t badLength;
    uint32_t badEscape;
    uint32_t unknownNode;  // frames addressed to someone other than the master
    uint32_t badReply;     // answers that did not match their request, or reported an error
    uint32_t timeouts;     // requests without an answer
    uint32_t stale;        // bytes or frames that came when no answer was awaited
  };

  static int32_t _nDetectNodes;
  static uint8_t _nPushswData;  // bit 0 TEST, bit 1 SERVICE
  static uint8_t _nDipswData;   // DIP switches 1 to 4 as bits 0 to 3
  static bool _bUseCredit;      // while false coins give no credit (the test mode)

  // Resets the bus, assigns addresses and identifies the nodes; _nDetectNodes.
  static int32_t initialize();
  // Ends the exchange; the records are cleared and no node counts as detected.
  static void terminate();

  static void executeReq();
  static void executeAck();

  // The record of node 0 to 4 (zeros where no node was found); null outside that range.
  static const _sJvsNodeInfo* getNodeInfo(NODE_NUMBER node);
  // Queues general-output bytes (lamps) for the node with that bus address, sent by the next
  // exchange. -1 for null bytes, a count of 0 or above the node's outputs, an address that no
  // detected node has or a node without outputs, or when a request for that node is already
  // queued (that one stays); else 0.
  static int32_t setGeneralOutput(int32_t address, int32_t count, const uint8_t* bytes);
  // Switches credit use; the credit service follows at once. A write to _bUseCredit is
  // followed by the next executeReq.
  static void setUseCredit(bool use);

  // The bus; null gives back the built-in stand-in. The manager does not own the transport.
  static void setTransport(arcade::jvs::Transport* transport);
  static arcade::jvs::Transport* getTransport();
  // The simulated nodes of the built-in stand-in, nearest the master first; null with another
  // transport or beyond the chain.
  static arcade::jvs::SimulatedNode* getSimulatedNode(int32_t index);
  // Nodes of the built-in stand-in from the next initialize (0 to 5).
  static void setSimulatedNodeCount(int32_t count);

  static const Statistics& getStatistics();
  static void resetForTest();
};
