// The wheel board's command table, encoder and decoder.
#include "cabinet/wheel/WheelProtocol.h"

namespace arcade::wheel {

// Builds and reads four-byte commands: a start byte with bit 7 set and the code below it, two
// seven-bit data bytes, and a check byte. makeCommand takes its limits from this table.
// torqueCommand goes around it, because its number is spread over the code and both data bytes.
// decodeCommand checks the frame alone; whether the code is known is for findCommand to tell.
const CommandInfo kCommandTable[] = {
    // code              name           first  second  answered
    {kCMD_SERVO, "servo", 0, 1, false},
    {kCMD_VISCOSITY, "viscosity", 127, 127, false},
    {kCMD_VIBRATION, "vibration", 127, 127, false},
    {kCMD_CENTERING, "centering", 0, 0, false},
    {kCMD_TORQUE, "torque", 127, 127, false},
    {kCMD_TORQUE_HIGH, "torque high", 127, 127, false},
    {kCMD_REQUEST, "request", 127, 127, true},
    {kCMD_STATUS, "status", 0, 0, true},
    {kCMD_SOFT_RESET, "soft reset", 0, 0, false},
    {kCMD_BASE_CENTER, "base center", 0, 0, false},
    {kCMD_DUMMY, "dummy", 0, 0, false},
    {kCMD_NS_TEST, "ns test", 0, 127, false},
    {kCMD_ADV_TEST, "adv test", 0, 127, true},
};
const size_t kCommandCount = sizeof kCommandTable / sizeof kCommandTable[0];

const CommandInfo* findCommand(uint8_t code) {
  for (const CommandInfo& c : kCommandTable) {
    if (c.code == code) return &c;
  }
  return nullptr;
}

// The mask drops the start bit, so the check byte can never look like a start byte.
uint8_t checkByte(uint8_t b0, uint8_t b1, uint8_t b2) { return static_cast<uint8_t>((b0 ^ b1 ^ b2) & 0x7F); }

namespace {

// Compares before narrowing: 1000 with a maximum of 127 gives 127, where a cast first would have
// made it 232.
uint8_t limit(int32_t value, uint8_t max) {
  if (value < 0) return 0;
  return value > max ? max : static_cast<uint8_t>(value);
}

Command frame(uint8_t code, uint8_t first, uint8_t second) {
  Command c;
  c.bytes[0] = static_cast<uint8_t>(0x80 | (code & 0x7F));
  c.bytes[1] = static_cast<uint8_t>(first & 0x7F);
  c.bytes[2] = static_cast<uint8_t>(second & 0x7F);
  c.bytes[3] = checkByte(c.bytes[0], c.bytes[1], c.bytes[2]);
  return c;
}

}  // namespace

Command makeCommand(uint8_t code, int32_t first, int32_t second) {
  const CommandInfo* info = findCommand(code);
  // The dummy's maxima are 0, so the arguments of an unknown code are dropped too.
  if (info == nullptr) info = findCommand(kCMD_DUMMY);
  return frame(info->code, limit(first, info->firstMax), limit(second, info->secondMax));
}

Command servoCommand(bool on) { return makeCommand(kCMD_SERVO, 0, on ? 1 : 0); }

Command torqueCommand(int32_t dir, int32_t power) {
  // The board takes a power of 0 to 100; outside that the sum below would leave the range the
  // command's two data bytes carry.
  const int32_t p = power < 0 ? 0 : (power > 100 ? 100 : power);
  const int32_t d = dir < 0 ? -1 : 1;
  // The offset keeps the sum positive, from 28 to 228. A negative product wraps as unsigned and
  // the addition wraps it back: -100 gives 28.
  const uint32_t v = 128u + static_cast<uint32_t>(d * p);
  Command c;
  c.bytes[0] = static_cast<uint8_t>(0x80 | ((4 + v / 32768) & 0x7F));
  // For 228 the data bytes are 1 and 100.
  c.bytes[1] = static_cast<uint8_t>((v / 128) & 0x7F);
  c.bytes[2] = static_cast<uint8_t>(v & 0x7F);
  c.bytes[3] = checkByte(c.bytes[0], c.bytes[1], c.bytes[2]);
  return c;
}

// Needs four readable bytes; out is left untouched on false.
bool decodeCommand(const uint8_t* bytes, DecodedCommand* out) {
  if ((bytes[0] & 0x80) == 0) return false;
  if ((bytes[1] & 0x80) != 0 || (bytes[2] & 0x80) != 0 || (bytes[3] & 0x80) != 0) return false;
  if (bytes[3] != checkByte(bytes[0], bytes[1], bytes[2])) return false;
  out->code = static_cast<uint8_t>(bytes[0] & 0x7F);
  out->first = bytes[1];
  out->second = bytes[2];
  return true;
}

int32_t torqueOf(const DecodedCommand& command) {
  const uint32_t high = command.code == kCMD_TORQUE_HIGH ? 1u : 0u;
  // Undoes torqueCommand: 1 and 100 give 228, and less 128 that is 100. The result means something
  // only for the two torque codes.
  const uint32_t v = high * 32768u + command.first * 128u + command.second;
  return static_cast<int32_t>(v) - 128;
}

uint8_t faultOf(const uint8_t* status, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (status[i] >= kFaultThreshold) return status[i];
  }
  // Zero stands for no fault, also for an empty status; it cannot be mistaken for one, being below
  // the threshold.
  return 0;
}

}  // namespace arcade::wheel
