// The numbers of the JVS bus between the cabinet's base board and its I/O nodes: frame marks,
// addresses, status and report bytes, and the feature codes a node lists when it is asked what
// it has. Everything that speaks the bus (the manager, the simulated node, the frame decoder)
// takes its numbers from here; the commands are listed in JvsCommands.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace arcade::jvs {

// Every frame starts with the sync byte; a sync or escape byte inside a frame is sent as the
// escape byte followed by the byte minus one.
constexpr uint8_t kSync = 0xE0;
constexpr uint8_t kEscape = 0xD0;

constexpr uint8_t kMasterAddress = 0x00;  // replies go to the master
constexpr uint8_t kBroadcastAddress = 0xFF;
constexpr uint8_t kFirstNodeAddress = 0x01;
constexpr uint8_t kLastNodeAddress = 0x1F;

// The length byte counts the payload and the checksum, so a payload has at most 254 bytes.
constexpr size_t kMaxPayload = 254;
// A frame on the wire: sync, then address, length, payload and checksum, each possibly escaped.
constexpr size_t kMaxEncodedFrame = 1 + 2 * (kMaxPayload + 3);

// The argument of a reset.
constexpr uint8_t kResetArgument = 0xD9;

// First byte of every reply.
enum Status : uint8_t {
  kSTATUS_NORMAL = 0x01,
  kSTATUS_UNKNOWN_COMMAND = 0x02,
  kSTATUS_CHECKSUM_ERROR = 0x03,  // the node received a frame whose checksum failed
  kSTATUS_OVERFLOW = 0x04,        // the reply would not fit a frame
};

// Byte in front of each command's answer within a reply.
enum Report : uint8_t {
  kREPORT_NORMAL = 0x01,
  kREPORT_PARAMETER_COUNT = 0x02,
  kREPORT_PARAMETER_DATA = 0x03,
  kREPORT_BUSY = 0x04,
};

// Feature records of the feature check: code and three parameters.
enum Feature : uint8_t {
  kFEATURE_END = 0x00,
  kFEATURE_SWITCH = 0x01,          // players, switches per player, 0
  kFEATURE_COIN = 0x02,            // slots, 0, 0
  kFEATURE_ANALOG = 0x03,          // channels, significant bits, 0
  kFEATURE_ROTARY = 0x04,          // channels, 0, 0
  kFEATURE_KEYCODE = 0x05,         // 0, 0, 0
  kFEATURE_SCREEN = 0x06,          // x bits, y bits, channels
  kFEATURE_MISC_SWITCH = 0x07,     // switches high, low, 0
  kFEATURE_CARD = 0x10,            // slots, 0, 0
  kFEATURE_HOPPER = 0x11,          // channels, 0, 0
  kFEATURE_GENERAL_OUTPUT = 0x12,  // outputs, 0, 0
  kFEATURE_ANALOG_OUTPUT = 0x13,   // channels, 0, 0
  kFEATURE_CHARACTER = 0x14,       // columns, rows, type
  kFEATURE_BACKUP = 0x15,          // 0, 0, 0
};

// Coin condition in the top two bits of a slot's count.
enum CoinCondition : uint8_t {
  kCOIN_NORMAL = 0,
  kCOIN_JAM = 1,
  kCOIN_DISCONNECTED = 2,
  kCOIN_BUSY = 3,
};
constexpr uint16_t kCoinCountMask = 0x3FFF;

// Switch bits of the system byte and of a player's first byte.
constexpr uint8_t kSYSTEM_TEST = 0x80;
constexpr uint8_t kPLAYER_START = 0x80;
constexpr uint8_t kPLAYER_SERVICE = 0x40;
constexpr uint8_t kPLAYER_UP = 0x20;
constexpr uint8_t kPLAYER_DOWN = 0x10;
constexpr uint8_t kPLAYER_LEFT = 0x08;
constexpr uint8_t kPLAYER_RIGHT = 0x04;
constexpr uint8_t kPLAYER_PUSH1 = 0x02;
constexpr uint8_t kPLAYER_PUSH2 = 0x01;

// The longest identification text a node may send (without its NUL).
constexpr size_t kMaxIdentLength = 100;

}  // namespace arcade::jvs
