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
  for (size_t i = 0; i < count; ++i) {
    const ExpectedAnswer& e = expected[i];
    const CommandLayout* command = findCommand(e.command);
    // Broadcast commands have no answer of their own, except the address a node takes.
    if (command != nullptr && command->answer == kANSWER_NONE) continue;
    if (pos >= size) return kREPLY_TRUNCATED;
    const uint8_t report = payload[pos++];
    if (report != kREPORT_NORMAL) {
      failedReport = report;
      return kREPLY_REPORT;
    }
    // A repeat is a whole reply, never one answer among others.
    if (command == nullptr || command->answer == kANSWER_REPEAT || !inRange(*command, e.value)) {
      return kREPLY_UNEXPECTED;
    }
    size_t used = 0;
    if (!measureAnswer(*command, e.value, payload + pos, size - pos, &used)) return kREPLY_TRUNCATED;
    take(e, payload + pos, used);
    pos += used;
  }
  if (pos != size) return kREPLY_TRAILING;
  return kREPLY_OK;
}

void Reply::take(const ExpectedAnswer& e, const uint8_t* p, size_t size) {
  switch (e.command) {
    case kCMD_IO_IDENT: {
      // A longer text than a node may send is kept to its first characters.
      const size_t length = size - 1;
      const size_t kept = length < kMaxIdentLength ? length : kMaxIdentLength;
      std::memcpy(ident, p, kept);
      ident[kept] = '\0';
      hasIdent = true;
      break;
    }
    case kCMD_COMMAND_REVISION: commandRevision = p[0]; break;
    case kCMD_JVS_REVISION: jvsRevision = p[0]; break;
    case kCMD_COMM_VERSION: commVersion = p[0]; break;
    case kCMD_FEATURE_CHECK: hasFeatures = features.read(p, size, nullptr); break;
    case kCMD_SWITCH_INPUT: {
      players = static_cast<uint8_t>(e.value[0]);
      switchBytes = static_cast<uint8_t>(e.value[1]);
      systemSwitch = p[0];
      for (uint8_t player = 0; player < players; ++player) {
        std::memcpy(playerSwitch[player], p + 1 + player * switchBytes, switchBytes);
      }
      hasSwitches = true;
      break;
    }
    case kCMD_COIN_INPUT: {
      coinSlots = static_cast<uint8_t>(e.value[0]);
      // The table's bound already holds the count to kMaxCoinSlots; the second test says so to
      // the compiler, which cannot see it through the table.
      for (uint8_t slot = 0; slot < coinSlots && slot < kMaxCoinSlots; ++slot) {
        const uint16_t word = readWord(p + 2 * slot);
        coinCondition[slot] = coinWordCondition(word);
        coinCount[slot] = coinWordCount(word);
      }
      hasCoins = true;
      break;
    }
    case kCMD_ANALOG_INPUT: {
      analogChannels = static_cast<uint8_t>(e.value[0]);
      for (uint8_t ch = 0; ch < analogChannels; ++ch) analog[ch] = readWord(p + 2 * ch);
      hasAnalog = true;
      break;
    }
    case kCMD_COIN_DECREASE: coinDecreased |= static_cast<uint8_t>(1u << (e.value[0] - 1)); break;
    case kCMD_GENERAL_OUTPUT: generalOutputDone = true; break;
    case kCMD_SET_ADDRESS: addressTaken = true; break;
    default: break;  // an answer that only reports
  }
}

}  // namespace arcade::jvs
