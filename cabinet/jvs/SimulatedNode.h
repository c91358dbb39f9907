// arcade::jvs::SimulatedNode: a JVS I/O node of our own, for a machine without the cabinet's
// I/O board. It answers the requests of the bus as a node does (reset, address assignment,
// identification and feature queries, switch, coin and analog inputs, coin decrease and
// general outputs) from a panel state that tests and the keyboard set. What it has is
// configurable, so that a node without analog inputs or without outputs can be tried.
#pragma once

#include "cabinet/jvs/JvsCommands.h"
#include "cabinet/jvs/JvsFeatures.h"
#include "cabinet/jvs/JvsFrame.h"
#include "cabinet/jvs/JvsProtocol.h"
#include "cabinet/jvs/JvsRequest.h"

#include <cstddef>
#include <cstdint>

namespace arcade::jvs {

struct ReplyWriter;

struct NodeConfig {
  char ident[kMaxIdentLength + 1] = "VANTOR;I/O STAND-IN;Ver1.00;driving cabinet";
  uint8_t commandRevision = 0x13;
  uint8_t jvsRevision = 0x30;
  uint8_t commVersion = 0x10;
  NodeFeatures features;

  // The node of the driving cabinet: two players of 16 switches, two coin slots, eight analog
  // channels of 10 bits and 24 general outputs.
  NodeConfig();
  static NodeConfig withoutAnalog();
};

class SimulatedNode {
public:
  explicit SimulatedNode(const NodeConfig& config = NodeConfig());

  const NodeConfig& config() const { return _config; }
  // 0 until the master gave the node an address.
  uint8_t address() const { return _address; }

  // The bus side: one request frame as the node receives it. downstreamAddressed is what the
  // node's sense input tells it: every node farther down the chain has its address (an
  // address assignment is only for such a node). When the node answers, the encoded reply is
  // written to out and its size to *outSize.
  bool handle(const Frame& request, bool downstreamAddressed, uint8_t* out, size_t capacity, size_t* outSize);

  // The panel: switches, analog inputs and coin mechanisms.
  void setSystemSwitches(uint8_t bits) { _system = bits; }
  uint8_t systemSwitches() const { return _system; }
  void setPlayerSwitches(int player, int byteIndex, uint8_t bits);
  void setSwitch(int player, int byteIndex, uint8_t mask, bool on);
  uint8_t playerSwitches(int player, int byteIndex) const;
  // Left-aligned 16-bit value; only the node's significant bits are reported.
  void setAnalog(int channel, uint16_t value);
  void setAnalog8(int channel, uint8_t value) { setAnalog(channel, static_cast<uint16_t>(value << 8)); }
  uint16_t analog(int channel) const;
  // Coins counted by a slot's mechanism (up to 0x3FFF).
  bool insertCoin(int slot, uint16_t count = 1);
  uint16_t coinCount(int slot) const;
  void setCoinCondition(int slot, CoinCondition condition);

  // What the master last wrote to the general outputs.
  const uint8_t* generalOutput() const { return _output; }
  uint8_t generalOutputBytes() const { return _outputBytes; }
  uint32_t generalOutputWrites() const { return _outputWrites; }
  uint32_t requestsAnswered() const { return _answered; }
  uint32_t resets() const { return _resets; }

private:
  // Appends the answers of the request's commands to the reply payload.
  size_t answer(const Frame& request, uint8_t* reply, size_t capacity);
  // Writes what one command answers after its report byte (arguments already checked
  // against the command list and the node's features) and does what it asks.
  void respond(const CommandLayout& command, const Arguments& arguments, ReplyWriter& out);

  NodeConfig _config;
  uint8_t _address = 0;
  uint8_t _system = 0;
  uint8_t _switches[kMaxPlayers][kMaxSwitchBytes] = {};
  uint16_t _analog[kMaxAnalogChannels] = {};
  uint16_t _coins[kMaxCoinSlots] = {};
  uint8_t _coinCondition[kMaxCoinSlots] = {};
  uint8_t _output[kMaxGeneralOutputBytes] = {};
  uint8_t _outputBytes = 0;
  uint32_t _outputWrites = 0;
  uint32_t _answered = 0;
  uint32_t _resets = 0;
  // The last reply, for a retransmission request.
  uint8_t _lastReply[kMaxEncodedFrame] = {};
  size_t _lastReplySize = 0;
};

}  // namespace arcade::jvs
