// Reading a JVS reply against its request.
#include "cabinet/jvs/JvsReply.h"

#include <cstring>

namespace arcade::jvs {

ReplyError Reply::read(const uint8_t* payload, size_t size, const ExpectedAnswer* expected, size_t count) {
  *this = Reply{};
  const ReplyError error = parse(payload, size, expected, count);
  if (error != kREPLY_OK) {
    // Nothing of a reply that failed may be taken: only why it failed stays.
    const uint8_t keptStatus = status;
    const uint8_t keptReport = failedReport;
    *this = Reply{};
    status = keptStatus;
    failedReport = keptReport;
  }
  return error;
}

ReplyError Reply::parse(const uint8_t* payload, size_t size, const ExpectedAnswer* expected, size_t count) {
  if (size == 0 || payload == nullptr) return kREPLY_EMPTY;
  status = payload[0];
  if (status != kSTATUS_NORMAL) return kREPLY_STATUS;

  size_t pos = 1;
  auto remaining = [&]() { return size - pos; };
  for (size_t i = 0; i < count; ++i) {
    const ExpectedAnswer& e = expected[i];
    // Broadcast commands have no answer of their own, except the address a node takes.
    if (e.command == kCMD_RESET) continue;
    if (remaining() < 1) return kREPLY_TRUNCATED;
    const uint8_t report = payload[pos++];
    if (report != kREPORT_NORMAL) {
      failedReport = report;
      return kREPLY_REPORT;
    }
    const uint8_t* p = payload + pos;
    switch (e.command) {
      case kCMD_IO_IDENT: {
        const void* nul = std::memchr(p, 0, remaining());
        if (nul == nullptr) return kREPLY_TRUNCATED;
        const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - p);
        // A longer text than a node may send is kept to its first characters.
        const size_t kept = length < kMaxIdentLength ? length : kMaxIdentLength;
        std::memcpy(ident, p, kept);
        ident[kept] = '\0';
        hasIdent = true;
        pos += length + 1;
        break;
      }
      case kCMD_COMMAND_REVISION:
      case kCMD_JVS_REVISION:
      case kCMD_COMM_VERSION: {
        if (remaining() < 1) return kREPLY_TRUNCATED;
        uint8_t& target = e.command == kCMD_COMMAND_REVISION ? commandRevision
                          : e.command == kCMD_JVS_REVISION   ? jvsRevision
                                                             : commVersion;
        target = *p;
        ++pos;
        break;
      }
      case kCMD_FEATURE_CHECK: {
        size_t used = 0;
        if (!features.read(p, remaining(), &used)) return kREPLY_TRUNCATED;
        hasFeatures = true;
        pos += used;
        break;
      }
      case kCMD_SWITCH_INPUT: {
        if (e.first == 0 || e.first > kMaxPlayers || e.second == 0 || e.second > kMaxSwitchBytes) {
          return kREPLY_UNEXPECTED;
        }
        const size_t need = 1 + static_cast<size_t>(e.first) * e.second;
        if (remaining() < need) return kREPLY_TRUNCATED;
        systemSwitch = p[0];
        for (uint8_t player = 0; player < e.first; ++player) {
          std::memcpy(playerSwitch[player], p + 1 + player * e.second, e.second);
        }
        players = e.first;
        switchBytes = e.second;
        hasSwitches = true;
        pos += need;
        break;
      }
      case kCMD_COIN_INPUT: {
        if (e.first == 0 || e.first > kMaxCoinSlots) return kREPLY_UNEXPECTED;
        const size_t need = 2u * e.first;
        if (remaining() < need) return kREPLY_TRUNCATED;
        for (uint8_t slot = 0; slot < e.first; ++slot) {
          const uint16_t word = static_cast<uint16_t>(p[2 * slot] << 8 | p[2 * slot + 1]);
          coinCondition[slot] = static_cast<uint8_t>(word >> 14);
          coinCount[slot] = word & kCoinCountMask;
        }
        coinSlots = e.first;
        hasCoins = true;
        pos += need;
        break;
      }
      case kCMD_ANALOG_INPUT: {
        if (e.first == 0 || e.first > kMaxAnalogChannels) return kREPLY_UNEXPECTED;
        const size_t need = 2u * e.first;
        if (remaining() < need) return kREPLY_TRUNCATED;
        for (uint8_t ch = 0; ch < e.first; ++ch) {
          analog[ch] = static_cast<uint16_t>(p[2 * ch] << 8 | p[2 * ch + 1]);
        }
        analogChannels = e.first;
        hasAnalog = true;
        pos += need;
        break;
      }
      case kCMD_COIN_DECREASE:
        if (e.first >= kMaxCoinSlots) return kREPLY_UNEXPECTED;
        coinDecreased |= static_cast<uint8_t>(1u << e.first);
        break;
      case kCMD_GENERAL_OUTPUT: generalOutputDone = true; break;
      case kCMD_SET_ADDRESS: addressTaken = true; break;
      case kCMD_MAIN_ID:
      case kCMD_COIN_INCREASE: break;
      default: return kREPLY_UNEXPECTED;
    }
  }
  if (pos != size) return kREPLY_TRAILING;
  return kREPLY_OK;
}

}  // namespace arcade::jvs
