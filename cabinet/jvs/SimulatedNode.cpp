// The simulated JVS I/O node.
#include "cabinet/jvs/SimulatedNode.h"

#include <cstring>

namespace arcade::jvs {

NodeConfig::NodeConfig() {
  features.players = 2;
  features.switchesPerPlayer = 16;
  features.coinSlots = 2;
  features.analogChannels = 8;
  features.analogBits = 10;
  features.generalOutputs = 24;
}

NodeConfig NodeConfig::withoutAnalog() {
  NodeConfig c;
  c.features.analogChannels = 0;
  c.features.analogBits = 0;
  return c;
}

SimulatedNode::SimulatedNode(const NodeConfig& config) : _config(config) {
  _config.ident[kMaxIdentLength] = '\0';
  // The wheel in the middle and the pedals released, a little above the bottom of their
  // travel as real pedals rest.
  _analog[0] = 0x8000;
  _analog[1] = 0x2000;
  _analog[2] = 0x2000;
}

void SimulatedNode::setPlayerSwitches(int player, int byteIndex, uint8_t bits) {
  if (player < 0 || player >= kMaxPlayers || byteIndex < 0 || byteIndex >= kMaxSwitchBytes) return;
  _switches[player][byteIndex] = bits;
}

void SimulatedNode::setSwitch(int player, int byteIndex, uint8_t mask, bool on) {
  if (player < 0 || player >= kMaxPlayers || byteIndex < 0 || byteIndex >= kMaxSwitchBytes) return;
  uint8_t& b = _switches[player][byteIndex];
  b = on ? static_cast<uint8_t>(b | mask) : static_cast<uint8_t>(b & ~mask);
}

uint8_t SimulatedNode::playerSwitches(int player, int byteIndex) const {
  if (player < 0 || player >= kMaxPlayers || byteIndex < 0 || byteIndex >= kMaxSwitchBytes) return 0;
  return _switches[player][byteIndex];
}

void SimulatedNode::setAnalog(int channel, uint16_t value) {
  if (channel < 0 || channel >= kMaxAnalogChannels) return;
  _analog[channel] = value;
}

uint16_t SimulatedNode::analog(int channel) const {
  if (channel < 0 || channel >= kMaxAnalogChannels) return 0;
  return _analog[channel];
}

bool SimulatedNode::insertCoin(int slot, uint16_t count) {
  if (slot < 0 || slot >= _config.features.coinSlots || slot >= kMaxCoinSlots) return false;
  const uint32_t sum = static_cast<uint32_t>(_coins[slot]) + count;
  // A mechanism's counter stops at its top instead of wrapping to nothing.
  _coins[slot] = static_cast<uint16_t>(sum > kCoinCountMask ? kCoinCountMask : sum);
  return true;
}

uint16_t SimulatedNode::coinCount(int slot) const {
  if (slot < 0 || slot >= kMaxCoinSlots) return 0;
  return _coins[slot];
}

void SimulatedNode::setCoinCondition(int slot, CoinCondition condition) {
  if (slot < 0 || slot >= kMaxCoinSlots) return;
  _coinCondition[slot] = condition;
}

bool SimulatedNode::handle(const Frame& request, bool downstreamAddressed, uint8_t* out, size_t capacity,
                           size_t* outSize) {
  *outSize = 0;
  if (request.address == kBroadcastAddress) {
    const CommandLayout* command = request.size > 0 ? findCommand(request.payload[0]) : nullptr;
    Arguments arguments;
    if (command == nullptr || !command->broadcast ||
        readArguments(*command, request.payload + 1, request.size - 1u, &arguments) != kARGS_OK) {
      return false;
    }
    if (command->code == kCMD_RESET) {
      _address = 0;
      _outputBytes = 0;
      ++_resets;
      return false;
    }
    // Only the node whose sense input sees the rest of the chain addressed takes an address.
    if (command->code == kCMD_SET_ADDRESS && _address == 0 && downstreamAddressed) {
      _address = static_cast<uint8_t>(arguments.value[0]);
      const uint8_t reply[2] = {kSTATUS_NORMAL, kREPORT_NORMAL};
      *outSize = encodeFrame(kMasterAddress, reply, sizeof reply, out, capacity);
      ++_answered;
      return *outSize > 0;
    }
    return false;
  }
  if (_address == 0 || request.address != _address) return false;

  if (request.size == 1 && request.payload[0] == kCMD_RETRANSMIT && _lastReplySize > 0) {
    if (_lastReplySize > capacity) return false;
    std::memcpy(out, _lastReply, _lastReplySize);
    *outSize = _lastReplySize;
    ++_answered;
    return true;
  }

  uint8_t reply[kMaxPayload];
  const size_t size = answer(request, reply, sizeof reply);
  *outSize = encodeFrame(kMasterAddress, reply, size, out, capacity);
  if (*outSize == 0) return false;
  if (*outSize <= sizeof _lastReply) {
    std::memcpy(_lastReply, out, *outSize);
    _lastReplySize = *outSize;
  }
  ++_answered;
  return true;
}

// The reply payload as the node fills it; a byte that does not fit marks an overflow.
struct ReplyWriter {
  uint8_t* reply;
  size_t capacity;
  size_t used;
  bool overflow;

  void put(uint8_t byte) {
    if (used >= capacity) {
      overflow = true;
      return;
    }
    reply[used++] = byte;
  }
  void putWord(uint16_t word) {
    uint8_t b[2];
    writeWord(b, word);
    put(b[0]);
    put(b[1]);
  }
};

size_t SimulatedNode::answer(const Frame& request, uint8_t* reply, size_t capacity) {
  const uint8_t* p = request.payload;
  const size_t size = request.size;
  size_t pos = 0;
  reply[0] = kSTATUS_NORMAL;
  ReplyWriter out{reply, capacity, 1, false};

  while (pos < size && !out.overflow) {
    const CommandLayout* command = findCommand(p[pos++]);
    // The node stops at a command it does not know, or one that is not for it alone, and
    // says so in the status.
    if (command == nullptr || command->broadcast || command->answer == kANSWER_REPEAT) {
      reply[0] = kSTATUS_UNKNOWN_COMMAND;
      return 1;
    }
    Arguments arguments;
    const ArgumentError error = readArguments(*command, p + pos, size - pos, &arguments);
    if (error == kARGS_SHORT) {
      out.put(kREPORT_PARAMETER_COUNT);
      return out.used;
    }
    if (error != kARGS_OK || !withinNode(*command, arguments.value, _config.features)) {
      out.put(kREPORT_PARAMETER_DATA);
      return out.used;
    }
    pos += arguments.size;
    out.put(kREPORT_NORMAL);
    respond(*command, arguments, out);
  }
  // A reply that would not fit a frame is answered by its status alone.
  if (out.overflow) {
    reply[0] = kSTATUS_OVERFLOW;
    return 1;
  }
  return out.used;
}

void SimulatedNode::respond(const CommandLayout& command, const Arguments& arguments, ReplyWriter& out) {
  const NodeFeatures& f = _config.features;
  switch (command.code) {
    case kCMD_IO_IDENT:
      for (const char* c = _config.ident; *c != '\0'; ++c) out.put(static_cast<uint8_t>(*c));
      out.put(0);
      break;
    case kCMD_COMMAND_REVISION: out.put(_config.commandRevision); break;
    case kCMD_JVS_REVISION: out.put(_config.jvsRevision); break;
    case kCMD_COMM_VERSION: out.put(_config.commVersion); break;
    case kCMD_FEATURE_CHECK: {
      uint8_t records[kMaxPayload];
      const size_t n = f.write(records, sizeof records);
      for (size_t i = 0; i < n; ++i) out.put(records[i]);
      break;
    }
    case kCMD_SWITCH_INPUT:
      out.put(_system);
      for (uint16_t player = 0; player < arguments.value[0]; ++player) {
        for (uint16_t b = 0; b < arguments.value[1]; ++b) out.put(_switches[player][b]);
      }
      break;
    case kCMD_COIN_INPUT:
      for (uint16_t slot = 0; slot < arguments.value[0]; ++slot) {
        out.putWord(coinWord(_coinCondition[slot], _coins[slot]));
      }
      break;
    case kCMD_ANALOG_INPUT: {
      const uint8_t bits = f.analogBits == 0 || f.analogBits > 16 ? 16 : f.analogBits;
      const uint16_t mask = static_cast<uint16_t>(0xFFFFu << (16 - bits));
      for (uint16_t ch = 0; ch < arguments.value[0]; ++ch) out.putWord(_analog[ch] & mask);
      break;
    }
    case kCMD_COIN_DECREASE: {
      uint16_t& c = _coins[arguments.value[0] - 1];
      const uint16_t count = arguments.value[1];
      c = count > c ? 0 : static_cast<uint16_t>(c - count);
      break;
    }
    case kCMD_COIN_INCREASE: {
      uint16_t& c = _coins[arguments.value[0] - 1];
      const uint32_t sum = static_cast<uint32_t>(c) + arguments.value[1];
      c = static_cast<uint16_t>(sum > kCoinCountMask ? kCoinCountMask : sum);
      break;
    }
    case kCMD_GENERAL_OUTPUT:
      std::memcpy(_output, arguments.tail, arguments.tailSize);
      _outputBytes = static_cast<uint8_t>(arguments.tailSize);
      ++_outputWrites;
      break;
    default: break;  // an answer that only reports (the master's own text)
  }
}

}  // namespace arcade::jvs
