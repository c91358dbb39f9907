// arcade::jvs::Reply: a node's answer to one request, read against the answers that request
// expects, each measured by the layout of its command in the command list. The reply is read
// whole or not at all: a status other than normal, a report other than normal, an answer cut
// short or bytes left over make the read fail, and the caller then takes nothing from it.
#pragma once

#include "cabinet/jvs/JvsFeatures.h"
#include "cabinet/jvs/JvsProtocol.h"
#include "cabinet/jvs/JvsRequest.h"

#include <cstddef>
#include <cstdint>

namespace arcade::jvs {

enum ReplyError : uint8_t {
  kREPLY_OK = 0,
  kREPLY_EMPTY,      // no status byte
  kREPLY_STATUS,     // the status byte was not normal
  kREPLY_REPORT,     // a command's report was not normal
  kREPLY_TRUNCATED,  // an answer is shorter than its command asks for
  kREPLY_TRAILING,   // bytes after the last answer
  kREPLY_UNEXPECTED  // a command this reader cannot answer for
};

struct Reply {
  uint8_t status = 0;
  uint8_t failedReport = 0;  // the report that stopped the read (kREPLY_REPORT)

  bool hasIdent = false;
  char ident[kMaxIdentLength + 1] = {};
  uint8_t commandRevision = 0;
  uint8_t jvsRevision = 0;
  uint8_t commVersion = 0;
  bool hasFeatures = false;
  NodeFeatures features;

  bool hasSwitches = false;
  uint8_t players = 0;
  uint8_t switchBytes = 0;
  uint8_t systemSwitch = 0;
  uint8_t playerSwitch[kMaxPlayers][kMaxSwitchBytes] = {};

  bool hasCoins = false;
  uint8_t coinSlots = 0;
  uint16_t coinCount[kMaxCoinSlots] = {};
  uint8_t coinCondition[kMaxCoinSlots] = {};

  bool hasAnalog = false;
  uint8_t analogChannels = 0;
  uint16_t analog[kMaxAnalogChannels] = {};

  uint8_t coinDecreased = 0;  // bit n: the decrease of slot n was accepted
  bool generalOutputDone = false;
  bool addressTaken = false;

  // Reads payload (a reply frame's) against the expected answers; on failure *this holds no
  // usable values.
  ReplyError read(const uint8_t* payload, size_t size, const ExpectedAnswer* expected, size_t count);

private:
  ReplyError parse(const uint8_t* payload, size_t size, const ExpectedAnswer* expected, size_t count);
  // Stores one answer, already measured against the command list.
  void take(const ExpectedAnswer& expected, const uint8_t* answer, size_t size);
};

}  // namespace arcade::jvs
