// arcade::wheel: the serial protocol of the cabinet's force-feedback wheel board, 38400 baud,
// 8 data bits, no parity.
//
// Every command is four bytes: the command byte with bit 7 set, two data bytes of 7 bits, and
// a check byte, the exclusive-or of the first three masked to 7 bits. Only bytes with bit 7
// set start a command, so a receiver that lost a byte finds the next command again.
//
// The commands and how each uses its two data bytes are the table kCommandTable (one entry
// per code); the encoder takes its limits from it and the board simulator its meanings. The
// servo and torque commands are the board's own; the other codes and their data are this
// project's choice, kept to the same frame rule.
//
// The board answers the status and request commands with four status bytes: state, servo
// (0 or 1), the last command code it received and a running count of commands (7 bits). A
// state of 192 or more is a fault; the other bytes are always below 128, so any status byte of
// 192 or more reports a fault.
#pragma once

#include <cstddef>
#include <cstdint>

namespace arcade::wheel {

constexpr size_t kCommandSize = 4;
constexpr size_t kStatusSize = 4;
constexpr int32_t kBaudRate = 38400;
constexpr uint8_t kFaultThreshold = 192;

enum CommandCode : uint8_t {
  kCMD_SERVO = 0x00,        // first 0; second 1 on, 0 off
  kCMD_VISCOSITY = 0x01,    // first, second: the damping pair (0, 0 off)
  kCMD_VIBRATION = 0x02,    // first amplitude, second rate (0, 0 stops)
  kCMD_CENTERING = 0x03,    // the board pulls the wheel to its centre
  kCMD_TORQUE = 0x04,       // v = 128 + dir * power: first v / 128, second v mod 128
  kCMD_TORQUE_HIGH = 0x05,  // the same for v of 32768 and more (never with powers 0 to 100)
  kCMD_REQUEST = 0x06,      // a 14-bit request word, high 7 bits first; answered by a status
  kCMD_STATUS = 0x07,       // answered by a status
  kCMD_SOFT_RESET = 0x08,   // effects and faults cleared, servo off
  kCMD_BASE_CENTER = 0x09,  // the wheel's present position becomes its centre
  kCMD_DUMMY = 0x0A,        // nothing; keeps the line alive
  kCMD_NS_TEST = 0x0B,      // second: the spring test mode (0 off)
  kCMD_ADV_TEST = 0x0C,     // second: the step of the board's self test; answered by a status
};

struct CommandInfo {
  uint8_t code;
  const char* name;
  uint8_t firstMax;   // the largest first data byte (0 when unused)
  uint8_t secondMax;  // the largest second data byte
  bool answered;      // the board answers with its status
};

extern const CommandInfo kCommandTable[];
extern const size_t kCommandCount;
// The table entry of a code; null for a code the board does not know.
const CommandInfo* findCommand(uint8_t code);

struct Command {
  uint8_t bytes[kCommandSize];
};

uint8_t checkByte(uint8_t b0, uint8_t b1, uint8_t b2);
// A command of the table with its data bytes limited to the entry's ranges (negative values
// give 0). An unknown code gives the dummy command.
Command makeCommand(uint8_t code, int32_t first, int32_t second);
Command servoCommand(bool on);
// dir is -1 or +1 and power 0 to 100 (limited to that range).
Command torqueCommand(int32_t dir, int32_t power);

struct DecodedCommand {
  uint8_t code;
  uint8_t first;
  uint8_t second;
};
// Checks the start bit, the 7-bit data bytes and the check byte.
bool decodeCommand(const uint8_t* bytes, DecodedCommand* out);
// The signed torque (dir * power) of a decoded torque command.
int32_t torqueOf(const DecodedCommand& command);

enum BoardState : uint8_t {
  kSTATE_READY = 0x00,
  kSTATE_SELF_TEST = 0x01,
};
// The first status byte of 192 or more, 0 when the status reports no fault.
uint8_t faultOf(const uint8_t* status, size_t size);

}  // namespace arcade::wheel
