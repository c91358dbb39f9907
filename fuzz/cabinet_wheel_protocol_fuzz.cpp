// Fuzzes the wheel board's command decoder and the status fault reader with any bytes: every
// 4-byte window of the input is decoded from an exact copy (so that a read past the command is
// seen), and what the decoder takes must keep the frame rule, name the bytes it came from and,
// for a code of the table with data in its ranges, encode back to the same bytes. The fault
// reader, over the whole input and over every window, must give the first byte of 192 or
// more, or 0.
#include "cabinet/wheel/WheelProtocol.h"
#include "fuzz/fuzz_checks.h"

#include <cstdint>
#include <cstring>
#include <vector>

using namespace arcade::wheel;
using fuzzcheck::check;

namespace {

constexpr size_t kMaxInput = 1 << 16;

uint8_t firstFault(const uint8_t* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] >= 192) return bytes[i];
  }
  return 0;
}

void checkCommand(const std::vector<uint8_t>& window) {
  const uint8_t* b = window.data();
  DecodedCommand d{0xFF, 0xFF, 0xFF};
  const bool taken = decodeCommand(b, &d);
  const bool framed = (b[0] & 0x80) != 0 && (b[1] & 0x80) == 0 && (b[2] & 0x80) == 0 && (b[3] & 0x80) == 0 &&
                      b[3] == ((b[0] ^ b[1] ^ b[2]) & 0x7F);
  check(taken == framed);
  if (!taken) return;
  check(d.code == (b[0] & 0x7F) && d.first == b[1] && d.second == b[2]);
  check(d.first < 128 && d.second < 128);
  if (d.code == kCMD_TORQUE || d.code == kCMD_TORQUE_HIGH) {
    const int32_t t = torqueOf(d);
    check(t >= -128 && t <= 32768 + 127 * 128 + 127 - 128);
  }
  const CommandInfo* info = findCommand(d.code);
  if (info == nullptr) return;
  check(info->code == d.code);
  if (d.first > info->firstMax || d.second > info->secondMax) return;
  const Command again = makeCommand(d.code, d.first, d.second);
  check(std::memcmp(again.bytes, b, kCommandSize) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::vector<uint8_t> all(data, data + size);
  check(faultOf(all.data(), all.size()) == firstFault(data, size));
  for (size_t at = 0; at + kCommandSize <= size; ++at) {
    const std::vector<uint8_t> window(data + at, data + at + kCommandSize);
    checkCommand(window);
    const uint8_t fault = faultOf(window.data(), kStatusSize);
    check(fault == firstFault(window.data(), kStatusSize));
    check(fault == 0 || fault >= kFaultThreshold);
  }
  return 0;
}
