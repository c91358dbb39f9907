/*
 * Serves a connection by sending a block, deciphering the 48-byte answer with the connection's key
 * and then playing the steps: wait for a command, gather the step's messages into one buffer, send
 * it. Commands read on the way are stored under a mutex and announced through a condition
 * variable, so a test thread can wait for one while serve runs. Each connection copies the steps
 * after its answer is read, so setSteps must come before that.
 */
#include "game/tests/network/MatchFakes.h"

#include <poll.h>
#include <sys/socket.h>

#include <chrono>

#include "game/util/LittleEndian.h"

namespace matchtest {

// The type fills bytes 0 and 1 and the length bytes 2 and 3, so length must be at least 4.
std::vector<uint8_t> message(int16_t type, int length) {
  std::vector<uint8_t> m(static_cast<size_t>(length), 0);
  le::put16(m.data(), static_cast<uint16_t>(type));
  le::put16(m.data() + 2, static_cast<uint32_t>(length));
  return m;
}

int commandLength(int16_t type) {
  switch (type) {
    case 1: return 176;
    case 8: return 10;
    case 18: return 12;
    default: return 4;
  }
}

void FakeMatchServer::setSteps(std::vector<MatchStep> steps) {
  std::lock_guard<std::mutex> lock(mutex_);
  steps_ = std::move(steps);
}

std::vector<Command> FakeMatchServer::commands() {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

bool FakeMatchServer::waitForCommand(int16_t type, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate is tested before the first wait, so a command recorded earlier counts too.
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    for (const Command& c : commands_)
      if (static_cast<int16_t>(le::get16(c.plain.data())) == type) return true;
    return false;
  });
}

bool FakeMatchServer::readCommand(int fd, const std::vector<uint8_t>& key, int16_t* type) {
  uint8_t first[16];
  if (!readExactly(fd, first, sizeof first)) return false;
  std::vector<uint8_t> wire(first, first + 16);
  // Only the deciphered type tells how long the command is, so the first block is read alone.
  std::vector<uint8_t> plain = gstest::aesEcb(key, first, 16, false);
  *type = static_cast<int16_t>(le::get16(plain.data()));
  const int length = commandLength(*type);
  // Rounded up to whole 16-byte cipher blocks: 10 gives 16, 176 stays 176.
  const int wireLength = (length + 15) / 16 * 16;
  if (wireLength > 16) {
    wire.resize(static_cast<size_t>(wireLength));
    if (!readExactly(fd, wire.data() + 16, wire.size() - 16)) return false;
    plain = gstest::aesEcb(key, wire.data(), wire.size(), false);
  }
  plain.resize(static_cast<size_t>(length));
  std::lock_guard<std::mutex> lock(mutex_);
  commands_.push_back({plain, wireLength});
  changed_.notify_all();
  return true;
}

void FakeMatchServer::serve(int fd, const gstest::ConnectionScript& script, gstest::ConnectionRecord* record) {
  if (script.closeAt == gstest::ConnectionScript::kBeforeBlock) return;
  if (!sendBlock(fd, script, record, 72)) return;
  uint8_t answer[48];
  if (!readExactly(fd, answer, sizeof answer)) return;
  record->answerPlain = gstest::aesEcb(record->key, answer, sizeof answer, false);
  std::vector<MatchStep> steps;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    steps = steps_;
  }
  for (const MatchStep& step : steps) {
    if (step.awaitCommand >= 0) {
      int16_t type = -1;
      // Commands of other types are recorded and passed over.
      while (type != step.awaitCommand)
        if (!readCommand(fd, record->key, &type)) return;
    }
    std::vector<uint8_t> segment;
    for (const std::vector<uint8_t>& m : step.messages) {
      if (step.raw) {
        segment.insert(segment.end(), m.begin(), m.end());
        continue;
      }
      std::vector<uint8_t> padded = m;
      padded.resize((m.size() + 15) / 16 * 16, 0);
      const std::vector<uint8_t> wire = gstest::aesEcb(record->key, padded.data(), padded.size(), true);
      segment.insert(segment.end(), wire.begin(), wire.end());
    }
    if (!segment.empty() && !sendAll(fd, segment.data(), segment.size())) return;
    if (step.close) return;
  }
  int16_t type = -1;
  // Later commands are still recorded until reading fails; the early returns above do not set
  // completed.
  while (readCommand(fd, record->key, &type)) {
  }
  record->completed = true;
}

}  // namespace matchtest
