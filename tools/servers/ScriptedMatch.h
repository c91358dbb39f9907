// The tests' scripted online match server (the stateful one is MatchServer, whose command
// reader and message sender it shares): certifies with the test key table like the other
// game-server fakes, then plays a script of steps, each optionally waiting for a command of a type and then
// sending its messages (each enciphered on its own) in one segment. Every command the cabinet
// sends is recorded, deciphered, with the bytes it took on the wire.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <netinet/in.h>

#include "tools/servers/ScriptedServers.h"
#include "tools/servers/UdpEndpoint.h"

namespace servers {

// A zeroed server message of the type with its length field set.
std::vector<uint8_t> message(int16_t type, int length);

struct MatchStep {
  int16_t awaitCommand = -1;  // wait for this command first (-1: no wait)
  std::vector<std::vector<uint8_t>> messages;  // plain, enciphered one by one, sent together
  bool close = false;         // close the connection after sending
  bool raw = false;           // messages[0] is sent as it is, without the cipher
  int delayMs = 0;            // real time to wait before sending
};

struct Command {
  std::vector<uint8_t> plain;  // the command's own length
  int wireBytes = 0;
};

class ScriptedMatchServer : public servers::CertifyingServer {
public:
  // The script of every connection (a restart plays it again).
  void setSteps(std::vector<MatchStep> steps);
  std::vector<Command> commands();
  // Waits (bounded) until a command of the type has come; false on time-out.
  bool waitForCommand(int16_t type, int timeoutMs = 20000);

protected:
  void serve(int fd, const servers::ConnectionScript& script, servers::ConnectionRecord* record) override;

private:
  bool readCommand(int fd, const std::vector<uint8_t>& key, int16_t* type);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<MatchStep> steps_;
  std::vector<Command> commands_;
};

// The match server's UDP side. Registrations (tag 0x5052) come to the send port (kinds 1 and
// 2) and hole-punching requests to the receive port; each is answered to the cabinet's address
// and port with the flags of what has been confirmed (bit 0 the send port: a kind 1 came; bit 1
// the receive port: a kind 2 came), the request's clock word echoed, or with answerFlags when
// that is set (0 and above). Keep-alives and first packets are counted.
class MatchUdpServer {
public:
  bool start(const char* address, uint16_t sendPort, uint16_t recvPort, const char* cabinet, uint16_t cabinetPort);
  void stop();

  std::atomic<bool> answer{true};
  std::atomic<int> answerFlags{-1};
  std::atomic<int> kind1{0};
  std::atomic<int> kind2{0};
  std::atomic<int> punchRequests{0};
  std::atomic<int> keepAlives{0};
  std::atomic<int> firstPackets{0};
  std::atomic<uint32_t> lastPunchId{0};
  std::atomic<uint32_t> lastRegistrationId{0};

private:
  void handle(const std::vector<uint8_t>& d, bool receivePort);
  UdpEndpoint send_;
  UdpEndpoint recv_;
  std::string cabinet_;
  uint16_t cabinetPort_ = 0;
  std::atomic<bool> sendSeen_{false};
  std::atomic<bool> recvSeen_{false};
};

// The offered peer cabinet: answers trace requests (hole punching and the connection test) and
// pings to the cabinet's address and port. A ping's answer carries the peer's stamp, the
// request's send time less lead (ms); the first ping is held back for holdFirstMs of real time
// and answered with firstLead, so that only the later, shorter round trips give the offset.
class PeerCabinet {
public:
  bool start(const char* address, uint16_t port, const char* cabinet, uint16_t cabinetPort);
  void stop();

  std::atomic<bool> answerTraces{true};
  std::atomic<bool> answerPings{true};
  std::atomic<uint32_t> lead{1234};
  std::atomic<uint32_t> firstLead{50000};
  std::atomic<int> holdFirstMs{150};
  std::atomic<int> traces{0};
  std::atomic<int> pings{0};
  std::atomic<uint32_t> pingIdA{0};
  std::atomic<uint32_t> pingIdB{0};

private:
  void handle(const std::vector<uint8_t>& d);
  UdpEndpoint socket_;
  std::string cabinet_;
  uint16_t cabinetPort_ = 0;
};

}  // namespace servers
