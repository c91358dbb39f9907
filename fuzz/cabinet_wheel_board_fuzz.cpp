// Fuzzes the simulated wheel board with any bytes on its line: byte 0 sets the status length
// (bits 0 to 2) and whether a fault is injected (bit 3, the fault byte 1), the rest goes down
// a new pseudo-terminal line as the driver would send it, in pieces, each read by the board
// before the next goes. The board, whose record of bytes and commands is kept to 256 bytes and
// 16 commands, must count every good and broken command as a plain decoder of the same bytes
// does, answer each answered command, hold the newest bytes and commands within its limits
// and count those it dropped; every status byte it sends is below 128 or the fault.
#include "cabinet/wheel/SerialPort.h"
#include "cabinet/wheel/WheelBoardSimulator.h"
#include "cabinet/wheel/WheelProtocol.h"
#include "fuzz/fuzz_checks.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace arcade::wheel;
using fuzzcheck::check;

namespace {

constexpr size_t kMaxInput = 1 << 14;
constexpr size_t kPiece = 512;
constexpr size_t kKeptBytes = 256;
constexpr size_t kKeptCommands = 16;

// The frame rule on a stream, as the board applies it.
struct Reference {
  uint8_t partial[kCommandSize] = {};
  size_t length = 0;
  uint32_t good = 0;
  uint32_t bad = 0;
  uint32_t answered = 0;
  bool servoOn = false;
  int32_t torque = 0;
  std::vector<Command> commands;

  void push(uint8_t b) {
    if ((b & 0x80) != 0) {
      if (length > 0) ++bad;
      partial[0] = b;
      length = 1;
      return;
    }
    if (length == 0) {
      ++bad;
      return;
    }
    partial[length++] = b;
    if (length < kCommandSize) return;
    length = 0;
    DecodedCommand d;
    const CommandInfo* info = decodeCommand(partial, &d) ? findCommand(d.code) : nullptr;
    if (info == nullptr) {
      ++bad;
      return;
    }
    ++good;
    Command c;
    std::memcpy(c.bytes, partial, kCommandSize);
    commands.push_back(c);
    if (info->answered) ++answered;
    if (d.code == kCMD_SERVO) servoOn = d.second != 0;
    if (d.code == kCMD_TORQUE || d.code == kCMD_TORQUE_HIGH) torque = torqueOf(d);
    if (d.code == kCMD_SOFT_RESET) {
      servoOn = false;
      torque = 0;
    }
  }
};

// Services the board until it has read n bytes in all. The terminal hands written bytes over
// a little later, and much later on a loaded machine, so the wait is for the bytes, never for
// a time; the board never reads more than was written.
void serviceUntil(WheelBoardSimulator& board, uint64_t n) {
  while (board.observed().receivedBytes < n) {
    if (board.service() == 0 && board.observed().receivedBytes < n) ::usleep(100);
  }
  check(board.observed().receivedBytes == n);
}

void checkStatusBytes(SerialPort& port, uint8_t fault) {
  uint8_t buffer[256];
  for (size_t n = port.read(buffer, sizeof buffer); n != 0; n = port.read(buffer, sizeof buffer)) {
    for (size_t i = 0; i < n; ++i) check(buffer[i] < 128 || (fault >= kFaultThreshold && buffer[i] == fault));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > kMaxInput) return 0;
  static WheelBoardSimulator board;
  if (!board.open()) return 0;
  SerialPort port;
  if (!port.open(board.devicePath().c_str(), kBaudRate)) return 0;
  const size_t statusLength = data[0] & 7;
  const uint8_t fault = (data[0] & 8) != 0 ? data[1] : 0;
  board.setKeptLimits(kKeptBytes, kKeptCommands);
  board.setStatusLength(statusLength);
  board.injectFault(fault, false);
  const uint8_t* line = data + 2;
  const size_t lineSize = size - 2;

  Reference ref;
  for (size_t at = 0; at < lineSize; at += kPiece) {
    const size_t n = lineSize - at < kPiece ? lineSize - at : kPiece;
    check(port.write(line + at, n));
    for (size_t i = 0; i < n; ++i) ref.push(line[at + i]);
    serviceUntil(board, at + n);
    checkStatusBytes(port, fault);
  }

  const WheelBoardSimulator::Observed seen = board.observed();
  check(seen.commands == ref.good && seen.badCommands == ref.bad);
  check(seen.statusAnswers == (statusLength != 0 ? ref.answered : 0));
  check(seen.servoOn == ref.servoOn && seen.torque == ref.torque);
  const size_t keptBytes = lineSize < kKeptBytes ? lineSize : kKeptBytes;
  check(seen.receivedBytes == lineSize && seen.droppedBytes == lineSize - keptBytes);
  const std::vector<uint8_t> received = board.takeReceived();
  check(received.size() == keptBytes);
  check(keptBytes == 0 || std::memcmp(received.data(), line + lineSize - keptBytes, keptBytes) == 0);
  const size_t keptCommands = ref.commands.size() < kKeptCommands ? ref.commands.size() : kKeptCommands;
  check(seen.droppedCommands == ref.commands.size() - keptCommands);
  const std::vector<Command> commands = board.takeCommands();
  check(commands.size() == keptCommands);
  for (size_t i = 0; i < keptCommands; ++i) {
    const Command& want = ref.commands[ref.commands.size() - keptCommands + i];
    check(std::memcmp(commands[i].bytes, want.bytes, kCommandSize) == 0);
  }
  port.close();
  board.close();
  return 0;
}
