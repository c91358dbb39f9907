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
    if (request.size >= 2 && request.payload[0] == kCMD_RESET && request.payload[1] == kResetArgument) {
      _address = 0;
      _outputBytes = 0;
      ++_resets;
      return false;
    }
    // Only the node whose sense input sees the rest of the chain addressed takes an address.
    if (request.size >= 2 && request.payload[0] == kCMD_SET_ADDRESS && _address == 0 && downstreamAddressed) {
      const uint8_t address = request.payload[1];
      if (address < kFirstNodeAddress || address > kLastNodeAddress) return false;
      _address = address;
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

size_t SimulatedNode::answer(const Frame& request, uint8_t* reply, size_t capacity) {
  const NodeFeatures& f = _config.features;
  const uint8_t* p = request.payload;
  const size_t size = request.size;
  size_t pos = 0;
  size_t used = 1;
  reply[0] = kSTATUS_NORMAL;

  // A reply that would not fit a frame is answered by its status alone.
  bool overflow = false;
  auto put = [&](uint8_t byte) {
    if (used >= capacity) {
      overflow = true;
      return;
    }
    reply[used++] = byte;
  };
  auto params = [&](size_t n) { return size - pos >= n; };

  while (pos < size && !overflow) {
    const uint8_t command = p[pos++];
    switch (command) {
      case kCMD_IO_IDENT: {
        put(kREPORT_NORMAL);
        for (const char* c = _config.ident; *c != '\0'; ++c) put(static_cast<uint8_t>(*c));
        put(0);
        break;
      }
      case kCMD_COMMAND_REVISION:
        put(kREPORT_NORMAL);
        put(_config.commandRevision);
        break;
      case kCMD_JVS_REVISION:
        put(kREPORT_NORMAL);
        put(_config.jvsRevision);
        break;
      case kCMD_COMM_VERSION:
        put(kREPORT_NORMAL);
        put(_config.commVersion);
        break;
      case kCMD_FEATURE_CHECK: {
        put(kREPORT_NORMAL);
        uint8_t records[kMaxPayload];
        const size_t n = f.write(records, sizeof records);
        for (size_t i = 0; i < n; ++i) put(records[i]);
        break;
      }
      case kCMD_MAIN_ID: {
        const void* nul = std::memchr(p + pos, 0, size - pos);
        if (nul == nullptr) {
          put(kREPORT_PARAMETER_COUNT);
          return used;
        }
        pos = static_cast<size_t>(static_cast<const uint8_t*>(nul) - p) + 1;
        put(kREPORT_NORMAL);
        break;
      }
      case kCMD_SWITCH_INPUT: {
        if (!params(2)) {
          put(kREPORT_PARAMETER_COUNT);
          return used;
        }
        const uint8_t players = p[pos];
        const uint8_t bytes = p[pos + 1];
        pos += 2;
        if (players == 0 || players > f.players || players > kMaxPlayers || bytes == 0 ||
            bytes > f.switchBytesPerPlayer() || bytes > kMaxSwitchBytes) {
          put(kREPORT_PARAMETER_DATA);
          return used;
        }
        put(kREPORT_NORMAL);
        put(_system);
        for (uint8_t player = 0; player < players; ++player) {
          for (uint8_t b = 0; b < bytes; ++b) put(_switches[player][b]);
        }
        break;
      }
      case kCMD_COIN_INPUT: {
        if (!params(1)) {
          put(kREPORT_PARAMETER_COUNT);
          return used;
        }
        const uint8_t slots = p[pos++];
        if (slots == 0 || slots > f.coinSlots || slots > kMaxCoinSlots) {
          put(kREPORT_PARAMETER_DATA);
          return used;
        }
        put(kREPORT_NORMAL);
        for (uint8_t slot = 0; slot < slots; ++slot) {
          put(static_cast<uint8_t>(_coinCondition[slot] << 6 | (_coins[slot] >> 8 & 0x3F)));
          put(static_cast<uint8_t>(_coins[slot]));
        }
        break;
      }
      case kCMD_ANALOG_INPUT: {
        if (!params(1)) {
          put(kREPORT_PARAMETER_COUNT);
          return used;
        }
        const uint8_t channels = p[pos++];
        if (channels == 0 || channels > f.analogChannels || channels > kMaxAnalogChannels) {
          put(kREPORT_PARAMETER_DATA);
          return used;
        }
        const uint8_t bits = f.analogBits == 0 || f.analogBits > 16 ? 16 : f.analogBits;
        const uint16_t mask = static_cast<uint16_t>(0xFFFFu << (16 - bits));
        put(kREPORT_NORMAL);
        for (uint8_t ch = 0; ch < channels; ++ch) {
          const uint16_t v = _analog[ch] & mask;
          put(static_cast<uint8_t>(v >> 8));
          put(static_cast<uint8_t>(v));
        }
        break;
      }
      case kCMD_COIN_DECREASE:
      case kCMD_COIN_INCREASE: {
        if (!params(3)) {
          put(kREPORT_PARAMETER_COUNT);
          return used;
        }
        const uint8_t slot = p[pos];
        const uint16_t count = static_cast<uint16_t>(p[pos + 1] << 8 | p[pos + 2]);
        pos += 3;
        if (slot == 0 || slot > f.coinSlots || slot > kMaxCoinSlots) {
          put(kREPORT_PARAMETER_DATA);
          return used;
        }
        uint16_t& c = _coins[slot - 1];
        if (command == kCMD_COIN_DECREASE) {
          c = count > c ? 0 : static_cast<uint16_t>(c - count);
        } else {
          const uint32_t sum = static_cast<uint32_t>(c) + count;
          c = static_cast<uint16_t>(sum > kCoinCountMask ? kCoinCountMask : sum);
        }
        put(kREPORT_NORMAL);
        break;
      }
      case kCMD_GENERAL_OUTPUT: {
        if (!params(1) || !params(1u + p[pos])) {
          put(kREPORT_PARAMETER_COUNT);
          return used;
        }
        const uint8_t count = p[pos];
        if (count == 0 || count > f.generalOutputBytes() || count > kMaxGeneralOutputBytes) {
          put(kREPORT_PARAMETER_DATA);
          return used;
        }
        std::memcpy(_output, p + pos + 1, count);
        _outputBytes = count;
        ++_outputWrites;
        pos += 1u + count;
        put(kREPORT_NORMAL);
        break;
      }
      default:
        // The node stops at a command it does not know and says so in the status.
        reply[0] = kSTATUS_UNKNOWN_COMMAND;
        return 1;
    }
  }
  if (overflow) {
    reply[0] = kSTATUS_OVERFLOW;
    return 1;
  }
  return used;
}

}  // namespace arcade::jvs
