// The tests' online match server: certifies with the test key table like the other game-server
// fakes, then plays a script of steps, each optionally waiting for a command of a type and then
// sending its messages (each enciphered on its own) in one segment. Every command the cabinet
// sends is recorded, deciphered, with the bytes it took on the wire.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "game/tests/network/GameServerFakes.h"

namespace matchtest {

// A zeroed server message of the type with its length field set.
std::vector<uint8_t> message(int16_t type, int length);
// The wire length of a cabinet command of the type (the cabinet's own table).
int commandLength(int16_t type);

struct MatchStep {
  int16_t awaitCommand = -1;  // wait for this command first (-1: no wait)
  std::vector<std::vector<uint8_t>> messages;  // plain, enciphered one by one, sent together
  bool close = false;         // close the connection after sending
  bool raw = false;           // messages[0] is sent as it is, without the cipher
};

struct Command {
  std::vector<uint8_t> plain;  // the command's own length
  int wireBytes = 0;
};

class FakeMatchServer : public gstest::FakeServerBase {
public:
  // The script of every connection (a restart plays it again).
  void setSteps(std::vector<MatchStep> steps);
  std::vector<Command> commands();
  // Waits (bounded) until a command of the type has come; false on time-out.
  bool waitForCommand(int16_t type, int timeoutMs = 20000);

protected:
  void serve(int fd, const gstest::ConnectionScript& script, gstest::ConnectionRecord* record) override;

private:
  bool readCommand(int fd, const std::vector<uint8_t>& key, int16_t* type);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<MatchStep> steps_;
  std::vector<Command> commands_;
};

}  // namespace matchtest
